// The headless play-script driver: one command a line, run against the real content.
//
//   settings clear | settings set-int KEY N | settings set-string KEY TEXT
//   load SCENE              a scene by name or build position, at once
//   load-file PATH          a scene file (a test fixture), PATH relative to the script's folder
//   frames N | seconds T    run frames (T in unscaled seconds)
//   click OBJECT            press and release the pointer on OBJECT's button
//   key down|up KEY | axis NAME VALUE | touch ID PHASE X Y
//   call OBJECT COMPONENT METHOD [ARG] | set OBJECT COMPONENT FIELD VALUE
//   aim OBJECT              turn the rig's view so the screen centre's ray meets OBJECT's collider
//   print QUERY | expect QUERY VALUE
//   autoplay LEVEL [SEED]   the hunting bot plays from the current screen to the level's end
//   screenshot FILE         run one frame and write it as a PNG (a window's run only)
//
// Queries: scene, timescale, memory (resident KB), active OBJECT, position OBJECT (world x y z),
// count NAME (objects so named), text OBJECT, pref KEY, field OBJECT COMPONENT FIELD, event NAME,
// log LEVEL TEXT, ads REQUEST INDEX (requests the local ad provider got). OBJECT is a
// path from the scene root, a unique object name, or * for the one object that carries COMPONENT.
// Texts go in double quotes with \" and \\ escapes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ws {
class Engine;
}

namespace wildscope {

class PlayScript {
public:
    explicit PlayScript(ws::Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

    /// Runs a script file; returns the process exit status (0 ok, 1 a failed expect, 2 a bad script).
    int runFile(const std::string& path);
    /// Runs script text; `name` is used in messages.
    int run(const std::string& text, const std::string& name);

    /// Splits a line into words, honouring double quotes and their escapes.
    static bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error);

private:
    void execute(const std::vector<std::string>& words);

    ws::Engine& m_engine;
    std::ostream& m_out;
    /// Folder of the script being run ("" for script text), for load-file.
    std::string m_folder;
};

}  // namespace wildscope
