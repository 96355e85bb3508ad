/*
 * Interprets play scripts, a line-based language that drives the engine and checks its state. Text
 * flows from runFile to run, which splits each line with tokenize and passes the words to execute,
 * where one branch per command does the work. Errors travel as a ScriptError from any depth back
 * to run, which prints the line number and ends the script with the error's status. Quoted words
 * carry a marker byte from tokenize to execute, so a command can tell the text "5" from the number
 * 5. Queries produce an Answer, which print shows and expect compares.
 */
#include "app/PlayScript.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/Autoplay.h"
#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"
#include "game/bot/LookAngles.h"
#include "game/weapon/FPSController.h"

namespace wildscope {
namespace {

// Ends the script when thrown. Status 1 stands for an expectation that was not met, status 2 for a
// command that is malformed or cannot be carried out, so callers can tell the two apart.
struct ScriptError {
    int status;
    std::string message;
};

[[noreturn]] void bad(const std::string& m) { throw ScriptError{2, m}; }

// Succeeds when the whole word is a number: "12x" fails because from_chars stops before the x. The
// parse does not depend on the locale.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign. A lone "+" leaves an empty range, which
    // fails the parse.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// A query's answer: a text, a number, a flag, or absent.
struct Answer {
    // Raw is text printed without quotes, for null, JSON and preformatted figures; Text is a
    // string value and is printed quoted.
    enum class Kind { Text, Number, Bool, Absent, Raw } kind = Kind::Absent;
    std::string text;
    double number = 0;
    bool flag = false;

    std::string print() const {
        switch (kind) {
            case Kind::Text: return ws::quoteText(text);
            case Kind::Number: return ws::formatNumber(number);
            case Kind::Bool: return flag ? "true" : "false";
            case Kind::Absent: return "absent";
            case Kind::Raw: return text;
        }
        return text;
    }
    // Compares with the expected word after its quotes are gone, so a Text answer of 5 matches
    // both 5 and "5" in the script.
    bool matches(const std::string& expected) const {
        switch (kind) {
            case Kind::Text: return text == expected;
            case Kind::Number: {
                double v;
                if (!parseNumber(expected, v)) return false;
                // Whole numbers compare exactly; others as the floats the game holds them in.
                if (v == std::trunc(v) && number == std::trunc(number)) return v == number;
                // A field holding 0.1f reads back as about 0.1000000015 and differs from the
                // double 0.1, but both are the same float. Whole numbers are kept out of this,
                // since 16777216 and 16777217 would also become the same float.
                return v == number || float(v) == float(number);
            }
            case Kind::Bool: return expected == (flag ? "true" : "false");
            case Kind::Absent: return expected == "absent";
            case Kind::Raw: return text == expected;
        }
        return false;
    }
};

// The process's resident memory, for soak runs; 0 where /proc is not there.
long long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The second number in statm is the resident size in pages, so with 4096-byte pages each one
    // counts for 4 kB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Scalars keep their kind so that matches can compare them by value. Lists and objects become JSON
// text, and an expectation has to spell that text exactly.
Answer fromData(const ws::Data& d) {
    Answer a;
    switch (d.kind) {
        case ws::Data::Kind::Null: a.kind = Answer::Kind::Raw; a.text = "null"; break;
        case ws::Data::Kind::Bool: a.kind = Answer::Kind::Bool; a.flag = d.boolean; break;
        case ws::Data::Kind::Number: a.kind = Answer::Kind::Number; a.number = d.number; break;
        case ws::Data::Kind::String: a.kind = Answer::Kind::Text; a.text = d.text; break;
        default: a.kind = Answer::Kind::Raw; a.text = ws::toJson(d); break;
    }
    return a;
}

// Joins the words from index from up to but not including to. Words that are empty or hold blanks,
// quotes or backslashes are quoted again, so the message reads like the script line.
std::string joinForDisplay(const std::vector<std::string>& w, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (!s.empty()) s += ' ';
        bool plain = !w[i].empty() && w[i].find_first_of(" \t\"\\") == std::string::npos;
        s += plain ? w[i] : ws::quoteText(w[i]);
    }
    return s;
}

void collectCarrying(ws::Engine& e, const ws::TypeInfo& t, std::vector<ws::SceneObject*>& out) {
    e.forEachObject([&](ws::SceneObject& o) {
        if (o.getComponent(t)) out.push_back(&o);
    });
}

// Resolves an object word in one of three ways: "*" is the one object carrying the component, a
// word with a slash is a path, anything else is a name that must be unique. Zero or several
// matches end the script instead of picking one, so the returned pointer is not null. Commands
// without a component type pass nullptr and thereby rule out "*".
ws::SceneObject* findTarget(ws::Engine& e, const std::string& spec, const ws::TypeInfo* component) {
    if (spec == "*") {
        if (!component) bad("'*' needs a component type");
        std::vector<ws::SceneObject*> found;
        collectCarrying(e, *component, found);
        if (found.size() != 1)
            bad(std::to_string(found.size()) + " objects carry " + component->name() + " (wanted exactly one for '*')");
        return found.front();
    }
    if (spec.find('/') != std::string::npos) {
        if (ws::SceneObject* o = e.find(spec, true)) return o;
        bad("no object at path '" + spec + "'");
    }
    auto all = e.findAllNamed(spec);
    if (all.empty()) bad("no object named '" + spec + "'");
    if (all.size() > 1) bad(std::to_string(all.size()) + " objects are named '" + spec + "'; give a path");
    return all.front();
}

/// The object at a path or with a unique name; nullptr when there is none or several.
ws::SceneObject* objectNamed(ws::Engine& e, const std::string& where) {
    // Unlike findTarget this does not throw, because the call command must be able to go on to the
    // next overload when an object argument does not resolve.
    if (where.find('/') != std::string::npos) return e.find(where, true);
    auto all = e.findAllNamed(where);
    return all.size() == 1 ? all.front() : nullptr;
}

const ws::TypeInfo& typeNamed(ws::Engine& e, const std::string& name) {
    const ws::TypeInfo* t = e.types().find(name);
    if (!t) bad("unknown component type '" + name + "'");
    return *t;
}

// Handing the type to findTarget is what makes "*" work here. An object found by path or name may
// still lack the component, hence the second check.
ws::Component& componentOf(ws::Engine& e, const std::string& objectSpec, const std::string& typeName) {
    const ws::TypeInfo& t = typeNamed(e, typeName);
    ws::SceneObject* o = findTarget(e, objectSpec, &t);
    ws::Component* c = o->getComponent(t);
    if (!c) bad("object '" + o->path() + "' has no " + typeName);
    return *c;
}

// Picks the argument's type from its spelling: "5" in quotes is text, 5 an int, 5.0 and 5e0
// floats, true and false flags, and any other word text.
ws::Value argValue(const std::string& word, bool quoted) {
    if (quoted) return ws::Value(word);
    if (word == "true") return ws::Value(true);
    if (word == "false") return ws::Value(false);
    double v;
    if (parseNumber(word, v)) {
        // The magnitude is checked before the cast, since converting an out-of-range double to int
        // is undefined. 3000000000 therefore becomes a float.
        if (v == std::floor(v) && std::abs(v) < 2147483648.0 && word.find_first_of(".eE") == std::string::npos)
            return ws::Value(int(v));
        return ws::Value(float(v));
    }
    return ws::Value(word);
}

// Turns the rig's view so that the ray through the screen centre meets `point`: yaw and pitch and
// their targets, applied at once. The camera sits off the turning pivot (the bob), so a few rounds
// settle it.
void aimAt(wildscope::FPSController& rig, ws::Vec3 point) {
    if (!rig.FPSCamera) bad("the look controller has no camera");
    // The rotation goes to the separate main object when the rig has one, otherwise to the rig
    // itself.
    ws::Transform& turned = rig.FPSmain ? rig.FPSmain->transform() : rig.transform();
    for (int round = 0; round < 4; ++round) {
        // Each round measures the angles anew, because the rotation applied in the round before
        // has also moved the camera.
        const LookAngles a = lookAnglesToward(rig, point);
        rig.rotationX = rig.rotationXtemp = a.yaw;
        rig.rotationY = rig.rotationYtemp = a.pitch;
        turned.setLocalRotation(rig.originalRotation * ws::Quat::angleAxis(rig.rotationX, ws::Vec3::up()) *
                                ws::Quat::angleAxis(rig.rotationY + rig.stunY, ws::Vec3{-1, 0, 0}));
    }
}

}  // namespace

// Splits a line at blanks into words and puts a \x01 byte before those that were quoted. The line
// click "Play Button" gives click and \x01Play Button. It returns false and fills error when a
// quote is left open; a blank line or a pure comment succeeds with no words.
bool PlayScript::tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # starts a comment at the beginning of a word and nowhere else, so Item#2 stays one
        // word.
        if (i >= n || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '\\' && i < n) { w += line[i++]; continue; }
                if (c == '"') { closed = true; break; }
                w += c;
            }
            if (!closed) { error = "unterminated text"; return false; }
            // A quoted word is marked so that values keep their kind.
            out.push_back("\x01" + w);
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
            out.push_back(w);
        }
    }
    return true;
}

namespace {
// Because of the marker, an empty quoted word is still one byte long and is recognised as quoted.
bool isQuoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
std::string plain(const std::string& w) { return isQuoted(w) ? w.substr(1) : w; }
}  // namespace

// Returns 2 when the file cannot be read, otherwise whatever run returns.
int PlayScript::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        m_out << "play script: cannot open " << path << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The folder keeps its trailing slash, so scripts/a.play gives scripts/ and load-file can
    // simply put it in front of a name. Without a slash in the path it is empty.
    const size_t slash = path.find_last_of('/');
    m_folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return run(ss.str(), path);
}

// Stops at the first line that fails and returns its status, or 0 after the last line. The name
// appears in messages alone.
int PlayScript::run(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        std::vector<std::string> words;
        std::string err;
        if (!tokenize(line, words, err)) {
            m_out << name << ":" << lineNo << ": " << err << "\n";
            return 2;
        }
        if (words.empty()) continue;
        try {
            execute(words);
        } catch (const ScriptError& e) {
            m_out << name << ":" << lineNo << ": " << e.message << "\n";
            return e.status;
        }
        // Checked after each command. A quit counts as success, and the lines after it,
        // expectations included, are not run.
        if (m_engine.quitRequested()) {
            m_out << name << ":" << lineNo << ": the game quit\n";
            return 0;
        }
    }
    return 0;
}

// Runs one command. The vectors raw and w have the same indices; w has the quote markers removed,
// and raw is consulted where quoting changes the meaning. Each branch returns or throws, so
// reaching the end means that the command is unknown.
void PlayScript::execute(const std::vector<std::string>& raw) {
    std::vector<std::string> w;
    for (const auto& r : raw) w.push_back(plain(r));
    const std::string& cmd = w[0];
    // Counts the arguments after the command word, so need(2) wants at least three words. Extra
    // words pass this test.
    auto need = [&](size_t n) {
        if (w.size() < n + 1) bad("'" + cmd + "' needs " + std::to_string(n) + " argument(s)");
    };
    auto number = [&](const std::string& s) {
        double v;
        if (!parseNumber(s, v)) bad("'" + s + "' is not a number");
        return v;
    };
    // Counts, indices and ids: a whole number in int range, or a script error (no wrapping cast).
    auto integer = [&](const std::string& s) {
        // The tests come before the cast: NaN differs from its own truncation and infinities fall
        // outside the range, so both are refused as well.
        double v = number(s);
        if (v != std::trunc(v) || v < double(INT_MIN) || v > double(INT_MAX))
            bad("'" + s + "' is not a whole number between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX));
        return int(v);
    };

    if (cmd == "settings") {
        need(1);
        if (w[1] == "clear") ws::Settings::deleteAll();
        else if (w[1] == "set-int") { need(3); ws::Settings::setInt(w[2], integer(w[3])); }
        else if (w[1] == "set-string") { need(3); ws::Settings::setString(w[2], w[3]); }
        else bad("unknown settings command '" + w[1] + "'");
        return;
    }
    if (cmd == "load") {
        need(1);
        std::string scene = w[1];
        double idx;
        // A bare 3 is a position in the build list, while a quoted "3" is a scene of that name.
        if (!isQuoted(raw[1]) && parseNumber(scene, idx)) {
            int i = integer(scene);
            if (i < 0 || i >= int(m_engine.buildList().size())) bad("no scene at build position " + scene);
            scene = m_engine.buildList()[size_t(i)];
        }
        if (!m_engine.loadSceneNow(scene)) bad("scene '" + scene + "' could not be loaded");
        return;
    }
    if (cmd == "load-file") {
        need(1);
        // Scene files are looked up beside the running script, which lets a script and its scenes
        // move together.
        const std::string path = m_folder + w[1];
        std::ifstream in(path);
        if (!in) bad("cannot open scene file '" + path + "'");
        std::stringstream text;
        text << in.rdbuf();
        auto doc = ws::parseJson(text.str());
        if (!doc.ok) bad("scene file '" + path + "' is not JSON");
        if (!m_engine.loadSceneFromData(w[1], doc.data, path)) bad("scene file '" + path + "' could not be loaded");
        return;
    }
    if (cmd == "frames") {
        need(1);
        int n = integer(w[1]);
        for (int i = 0; i < n && !m_engine.quitRequested(); ++i) m_engine.frame();
        return;
    }
    if (cmd == "screenshot") {
        // screenshot FILE: the next frame as a PNG (in a window; headless there is no picture).
        need(1);
        auto* render = m_engine.module<ws::RenderModule>();
        // The request has to come before the frame that fulfils it. A picture that could not be
        // written brings a warning and not an error, so the same script also runs headless.
        if (render) render->requestScreenshot(w[1]);
        m_engine.frame();
        if (!render || !render->lastScreenshotSaved()) ws::Log::warning("play script: no picture written to " + w[1]);
        return;
    }
    if (cmd == "seconds") {
        need(1);
        double t = number(w[1]);
        double step = m_engine.fixedFrameStep() > 0 ? m_engine.fixedFrameStep() : 1.0 / 60;
        // Rounds up so that at least the wanted time passes: 1 s at a step of 0.3 gives 3.33 and
        // so 4 frames. The small subtraction keeps a quotient a hair above 60, left by
        // floating-point division, from turning into 61.
        long long n = std::llround(std::ceil(t / step - 1e-9));
        for (long long i = 0; i < n && !m_engine.quitRequested(); ++i) m_engine.frame();
        return;
    }
    if (cmd == "click") {
        need(1);
        const ws::TypeInfo& bt = typeNamed(m_engine, "Button");
        ws::SceneObject* o = findTarget(m_engine, w[1], &bt);
        auto* b = o->getComponent<ws::Button>();
        if (!b) bad("object '" + o->path() + "' has no button");
        // A press on a dead button has no effect for a player either, so the script goes on after
        // a warning.
        if (!b->isInteractable()) {
            ws::Log::warning("click: '" + o->path() + "' is not interactable or not shown; nothing happens");
            return;
        }
        auto* rt = o->getComponent<ws::RectTransform>();
        ws::Vec2 at = rt ? ws::rectCenter(rt->screenRect()) : ws::Vec2{};
        // Press and release follow each other at the same point with no frame between them, which
        // makes one complete click.
        m_engine.guard(*b, ws::Phase::Message, [&] {
            b->pointerDown(at);
            b->pointerUp(at, true);
        });
        return;
    }
    if (cmd == "key") {
        need(2);
        bool down = w[1] == "down";
        if (!down && w[1] != "up") bad("key needs down or up");
        // The test asks whether the name begins with "mouse ", and the rest is the button number:
        // mouse 0 gives 0. Since the name has a blank, the script must quote it, as in key down
        // "mouse 0".
        if (w[2].rfind("mouse ", 0) == 0) ws::Input::state().setMouseButton(integer(w[2].substr(6)), down);
        else ws::Input::state().setKey(w[2], down);
        return;
    }
    if (cmd == "axis") {
        need(2);
        ws::Input::state().setAxisOverride(w[1], float(number(w[2])));
        return;
    }
    if (cmd == "touch") {
        need(4);
        static const std::pair<const char*, ws::TouchPhase> phases[] = {
            {"began", ws::TouchPhase::Began}, {"moved", ws::TouchPhase::Moved}, {"stationary", ws::TouchPhase::Stationary},
            {"ended", ws::TouchPhase::Ended}, {"canceled", ws::TouchPhase::Canceled}};
        // The words are id, phase, x and y, as in touch 0 began 100 200. An unknown phase leaves
        // the loop without a match and ends the script.
        for (const auto& [n, p] : phases)
            if (w[2] == n) {
                ws::Input::state().touch(integer(w[1]), p, {float(number(w[3])), float(number(w[4]))});
                return;
            }
        bad("unknown touch phase '" + w[2] + "'");
    }
    if (cmd == "aim") {
        need(1);
        ws::SceneObject* target = findTarget(m_engine, w[1], nullptr);
        // A switched-off collider has no place in the physics world (its bounds are the origin):
        // the first one in play is aimed at, its own first, else one below it.
        ws::Collider* col = nullptr;
        // Once col is set, neither loop replaces it, so the order of the two loops gives the
        // object's own colliders precedence.
        for (ws::Collider* c : target->getComponents<ws::Collider>())
            if (!col && c->isActiveAndEnabled()) col = c;
        for (ws::Collider* c : target->getComponentsInChildren<ws::Collider>())
            if (!col && c->isActiveAndEnabled()) col = c;
        if (!col) bad("object '" + target->path() + "' has no collider in play to aim at");
        std::vector<wildscope::FPSController*> rigs;
        m_engine.forEachObject([&](ws::SceneObject& o) {
            // Rigs on inactive objects are left out, so a switched-off one does not make the
            // choice ambiguous.
            if (auto* c = o.getComponent<wildscope::FPSController>(); c && o.activeInHierarchy()) rigs.push_back(c);
        });
        if (rigs.size() != 1) bad(std::to_string(rigs.size()) + " active look controllers (wanted exactly one to aim)");
        aimAt(*rigs.front(), col->bounds().center);
        return;
    }
    if (cmd == "autoplay") {
        // autoplay LEVEL [SEED]: the hunting bot plays on from the current screen to the level's end.
        need(1);
        // Without a second argument the seed keeps its default of 1, which makes the plain command
        // repeat the same draws.
        AutoplayOptions opt;
        opt.level = integer(w[1]);
        if (opt.level < 0 || opt.level >= kAutoplayLevels) bad("no level " + w[1] + " (0 to " + std::to_string(kAutoplayLevels - 1) + ")");
        if (w.size() > 2) {
            const int seed = integer(w[2]);
            if (seed < 0) bad("a seed is not negative");
            opt.seed = std::uint32_t(seed);
        }
        // The status is not used, so a lost or undecided level does not end the script; the
        // outcome shows in the report.
        runAutoplay(m_engine, opt, m_out);
        return;
    }
    if (cmd == "call") {
        need(3);
        ws::Component& c = componentOf(m_engine, w[1], w[2]);
        const std::string& name = w[3];
        // The first four words are the command, object, component and method, so call Door Lock
        // open 3 has one argument given.
        const size_t given = w.size() - 4;
        std::vector<const ws::MethodInfo*> overloads;
        // Walks from the component's own type up through its bases, which puts the methods of the
        // most derived type first in line.
        for (const ws::TypeInfo* t = &c.type(); t; t = t->base())
            for (const auto& m : t->methods())
                if (m.name == name) overloads.push_back(&m);
        if (overloads.empty()) bad(w[2] + " has no method '" + name + "'");
        for (const ws::MethodInfo* m : overloads) {
            // A spare argument to a method without parameters is ignored, as buttons do.
            const bool spare = m->params.empty() && given == 1;
            if (m->params.size() != given && !spare) continue;
            std::vector<ws::Value> args;
            bool fits = true;
            for (size_t i = 0; i < m->params.size() && fits; ++i) {
                const std::string& word = w[4 + i];
                // An object parameter is looked up by path or unique name and everything else is
                // converted by spelling. An object that cannot be found rules out this overload,
                // not the whole command.
                if (m->params[i] != ws::ArgKind::Object) {
                    args.push_back(argValue(word, isQuoted(raw[4 + i])));
                } else if (word == "null") {
                    args.emplace_back(static_cast<ws::Object*>(nullptr));
                } else if (ws::SceneObject* o = objectNamed(m_engine, word)) {
                    args.emplace_back(static_cast<ws::Object*>(o));
                } else {
                    fits = false;
                }
            }
            if (!fits) continue;
            bool ok = false;
            // callWith reports whether the arguments were accepted. The first overload that takes
            // them ends the command, otherwise the next one is tried.
            m_engine.guard(c, ws::Phase::Message, [&] { ok = m->callWith(c, args); });
            if (ok) return;
        }
        bad(w[2] + "." + name + " does not take " + (given ? "those arguments" : "no argument") +
            " (an object argument is a path, a unique name or null)");
    }
    if (cmd == "set") {
        need(4);
        ws::Component& c = componentOf(m_engine, w[1], w[2]);
        ws::Data value;
        // A quoted word is text without further parsing. A bare word is tried as JSON first, so 3,
        // true and [1,2] keep their types, and falls back to text. Bare JSON must not contain
        // blanks, since those would split it into several words.
        if (isQuoted(raw[4])) value = ws::Data::makeString(w[4]);
        else if (auto r = ws::parseJson(w[4]); r.ok) value = r.data;
        else value = ws::Data::makeString(w[4]);
        ws::ReadContext ctx;
        ctx.file = "play script";
        ctx.assets = &m_engine.assets();
        // Fields that refer to objects or prefabs are given as paths, and these two callbacks turn
        // the paths into the engine's own objects.
        ctx.resolveObject = [this](std::string_view p) { return m_engine.find(p, true); };
        ctx.resolvePrefab = [this](std::string_view p) { return m_engine.prefab(p); };
        if (!ws::writeField(c, w[3], value, ctx)) bad("could not set " + w[2] + "." + w[3]);
        return;
    }
    if (cmd == "print" || cmd == "expect") {
        need(1);
        const std::string& q = w[1];
        // The number of words each query takes. It drives the length check below and later
        // separates the query from the expected value.
        size_t args = 0;
        if (q == "scene" || q == "timescale" || q == "memory" || q == "draws") args = 0;
        else if (q == "active" || q == "count" || q == "text" || q == "pref" || q == "event" || q == "gui" || q == "position") args = 1;
        else if (q == "log" || q == "ads" || q == "draws-within" || q == "enabled") args = 2;
        else if (q == "field") args = 3;
        else bad("unknown query '" + q + "'");
        size_t valueWords = cmd == "expect" ? 1 : 0;
        // The count is exact, unlike with need: expect field Player Health hp 100 has 2 + 3 + 1 =
        // 6 words. A text with blanks that was left unquoted is caught here.
        if (w.size() != 2 + args + valueWords) bad("'" + cmd + " " + q + "' has the wrong number of words");

        Answer a;
        if (q == "scene") {
            a.kind = Answer::Kind::Text;
            a.text = m_engine.activeScene() ? m_engine.activeScene()->name() : "";
        } else if (q == "timescale") {
            a.kind = Answer::Kind::Number;
            a.number = m_engine.time().timeScale;
        } else if (q == "memory") {
            a.kind = Answer::Kind::Number;
            a.number = double(residentKilobytes());
        } else if (q == "draws" || q == "draws-within") {
            // What the last frame drew: counted by the GL renderer, estimated headless.
            auto* render = m_engine.module<ws::RenderModule>();
            if (!render) bad("no render module is running");
            const ws::RenderStats& st = render->server().stats();
            if (q == "draws") {
                a.kind = Answer::Kind::Raw;
                // This is a single text with blanks in it, so expect needs the whole answer in
                // quotes.
                a.text = std::to_string(st.drawCalls) + " calls, " + std::to_string(st.triangles) + " triangles";
            } else {
                a.kind = Answer::Kind::Bool;
                // Both limits are inclusive and both must hold.
                a.flag = st.drawCalls <= integer(w[2]) && st.triangles <= integer(w[3]);
            }
        } else if (q == "active") {
            a.kind = Answer::Kind::Bool;
            a.flag = findTarget(m_engine, w[2], nullptr)->activeInHierarchy();
        } else if (q == "position") {
            // position OBJECT: where it stands in the world, to a centimetre.
            const ws::Vec3 p = findTarget(m_engine, w[2], nullptr)->transform().position();
            char buf[96];
            // Compared as text, so an expectation must be quoted and spelled with two decimals, as
            // in "1.00 0.00 -3.50". A tiny negative value prints as -0.00, which does not match
            // 0.00.
            std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
            a.kind = Answer::Kind::Raw;
            a.text = buf;
        } else if (q == "count") {
            a.kind = Answer::Kind::Number;
            // Having no such object is a valid answer of 0 here, where findTarget would end the
            // script.
            a.number = double(m_engine.findAllNamed(w[2]).size());
        } else if (q == "text") {
            ws::SceneObject* o = findTarget(m_engine, w[2], nullptr);
            auto* t = o->getComponent<ws::Text>();
            if (!t) bad("object '" + o->path() + "' has no text");
            a.kind = Answer::Kind::Text;
            a.text = t->text;
        } else if (q == "pref") {
            if (!ws::Settings::hasKey(w[2])) {
                a.kind = Answer::Kind::Absent;
            } else {
                // Settings hold texts and ints. Asking for a text with an unlikely default reveals
                // the kind: getting the default back means that the key, known to exist, holds a
                // number.
                const std::string sentinel = "\x01\x02not-a-string";
                std::string s = ws::Settings::getString(w[2], sentinel);
                if (s == sentinel) { a.kind = Answer::Kind::Number; a.number = ws::Settings::getInt(w[2], 0); }
                else { a.kind = Answer::Kind::Text; a.text = s; }
            }
        } else if (q == "field") {
            ws::Component& c = componentOf(m_engine, w[2], w[3]);
            bool found = false;
            ws::Data d = ws::readField(c, w[4], &found);
            if (!found) bad(w[3] + " has no field '" + w[4] + "'");
            a = fromData(d);
        } else if (q == "enabled") {
            // enabled OBJECT COMPONENT: the component's own switch (a camera left off, say).
            a.kind = Answer::Kind::Bool;
            // This is independent of whether the object itself is active, which the active query
            // answers.
            a.flag = componentOf(m_engine, w[2], w[3]).enabled();
        } else if (q == "gui") {
            // gui TEXT: whether an immediate-mode label drawn in the last frame has TEXT as a line.
            a.kind = Answer::Kind::Bool;
            a.flag = false;
            if (auto* ui = m_engine.module<ws::UiModule>())
                for (const auto& c : ui->drawList()) {
                    if (!c.immediate) continue;
                    std::string_view rest = c.text;
                    // Takes one line at a time off the front. With the label "Score\n12" and TEXT
                    // 12, the first round compares Score and drops six characters, and the second
                    // finds 12. A match also skips the labels that follow.
                    for (size_t nl; !a.flag; rest.remove_prefix(nl + 1)) {
                        nl = rest.find('\n');
                        a.flag = rest.substr(0, nl) == w[2];
                        // Leaves before the loop's increment runs, because npos + 1 wraps to 0 and
                        // the same last line would be compared forever.
                        if (nl == std::string_view::npos) break;
                    }
                }
        } else if (q == "event") {
            a.kind = Answer::Kind::Number;
            auto* sink = ws::Analytics::localSink();
            a.number = sink ? sink->count(w[2]) : 0;
        } else if (q == "ads") {
            // ads REQUEST INDEX: how many requests of that kind the local ad provider got with that
            // placement index ("-" for requests without one, "*" for any).
            auto* ads = dynamic_cast<ws::SimulatedAds*>(ws::Ads::current());
            if (!ads) bad("no local ad provider is running");
            ws::AdRequestKind kind;
            if (!ws::parseAdRequestKind(w[2], kind)) bad("unknown ad request '" + w[2] + "'");
            int placement = w[3] == "*" ? ws::SimulatedAds::kAnyPlacement : w[3] == "-" ? -1 : integer(w[3]);
            a.kind = Answer::Kind::Number;
            a.number = ads->count(kind, placement);
        } else if (q == "log") {
            ws::LogLevel level;
            if (!ws::Log::parseLevel(w[2], level)) bad("unknown log level '" + w[2] + "'");
            a.kind = Answer::Kind::Number;
            a.number = ws::Log::count(level, w[3]);
        }
        // Leaves out the command and the expected value: expect count Coin 3 is shown as count
        // Coin.
        std::string shown = joinForDisplay(w, 1, 2 + args);
        if (cmd == "print") {
            m_out << shown << " = " << a.print() << "\n";
        } else if (!a.matches(w.back())) {
            // Status 1 marks a check that failed in an otherwise valid script. The expected word
            // is quoted again if the script quoted it.
            throw ScriptError{1, "expect " + shown + ": got " + a.print() + ", expected " +
                                     (isQuoted(raw.back()) ? ws::quoteText(w.back()) : w.back())};
        }
        return;
    }
    bad("unknown command '" + cmd + "'");
}

}  // namespace wildscope
