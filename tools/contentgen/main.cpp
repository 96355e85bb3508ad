// ws_contentgen: writes the generated content (textures, sounds, animals, the consent and splash pictures)
// into a content folder. Run by the build; deterministic, so a re-run writes identical files.
//   ws_contentgen --out DIR [--font FILE.ttf] [--game-id ID]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AnimalGen.h"
#include "PictureGen.h"
#include "SoundGen.h"
#include "TextureGen.h"
#include "engine/core/Log.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: ws_contentgen --out DIR [--font FILE.ttf] [--game-id ID]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", gameId = "wildscope";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--out") {
            out = argv[++i];
        } else if (a == "--font") {
            font = argv[++i];
        } else if (a == "--game-id") {
            gameId = argv[++i];
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();

    auto start = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;
    const std::string textures = out + "/textures", sounds = out + "/sounds", data = out + "/data";
    std::error_code ec;
    for (const std::string& d : {textures, sounds, data}) {
        fs::create_directories(d, ec);
        if (ec) {
            ws::Log::error("Cannot create '" + d + "': " + ec.message());
            return 1;
        }
    }
    auto timed = [](const char* what, auto&& step) {
        auto t0 = std::chrono::steady_clock::now();
        bool done = step();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ws::Log::info(std::string(what) + ": " + std::to_string(int(ms)) + " ms");
        return done;
    };
    bool ok = timed("textures", [&] { return ws::contentgen::generateTextures(textures); });
    ok = timed("pictures", [&] { return ws::contentgen::generatePictures(data, gameId, font); }) && ok;
    ok = timed("sounds", [&] { return ws::contentgen::generateSounds(sounds); }) && ok;
    ok = timed("animals", [&] { return ws::contentgen::generateAnimals(out); }) && ok;
    if (!ok) {
        ws::Log::error("Content generation failed");
        return 1;
    }
    // The build's record that this run finished; written last so a failed run leaves no stamp.
    std::ofstream(out + "/.contentgen.stamp") << "generated\n";
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ws::Log::info("Generated content in " + out + " (" + std::to_string(int(ms)) + " ms)");
    return 0;
}
