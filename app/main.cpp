// The game executable: a window where there is a display, otherwise headless; with --play it runs
// a play script on a fixed frame step and exits with the script's status.
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSetup.h"
#include "app/PlayScript.h"
#include "engine/core/Log.h"

namespace {

void usage() {
    std::cout << "usage: wildscope [--headless] [--play SCRIPT] [--step SECONDS] [--data-dir DIR] [--fresh] [--free-movers]\n"
                 "                 [--content DIR] [--scene NAME] [--fullscreen] [--size WxH] [--touch]\n"
                 "                 [--screenshot FILE --frames N] [--seconds T] [--autoplay [--level N] [--seed N]]\n";
}

// A whole number in [lo, hi], all of `s` read.
bool wholeNumber(const std::string& s, int lo, int hi, int& out) {
    int v = 0;
    // from_chars accepts no leading space or plus sign and stops at the first character it can't
    // use, so "12x" leaves r.ptr short of the end and fails. Empty text and numbers too big for an
    // int come back as an error in r.ec. On a false return `out` keeps its old value.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Resolves the running program's own path, so the default content folder is found from whatever
// directory the game was started in. If the link can't be read, the error_code form reports it
// without throwing and the current directory stands in.
std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    wildscope::GameOptions opt;
    opt.contentDir = exeDir() + "/content";
    bool levelGiven = false, seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop
        // doesn't read it as an option. The text isn't looked at: in "--play --fresh" the script's
        // name becomes "--fresh". With nothing left the program ends with status 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") opt.headless = true;
        else if (a == "--play") opt.play = next();
        else if (a == "--step") opt.step = std::stod(next());
        else if (a == "--data-dir") opt.dataDir = next();
        else if (a == "--fresh") opt.fresh = true;
        else if (a == "--content") opt.contentDir = next();
        else if (a == "--scene") opt.scene = next();
        else if (a == "--fullscreen") opt.fullscreen = true;
        else if (a == "--touch") opt.touch = true;
        else if (a == "--free-movers") opt.freeMovers = true;
        else if (a == "--screenshot") opt.screenshot = next();
        else if (a == "--frames") opt.frames = std::stoi(next());
        else if (a == "--seconds") opt.seconds = std::stod(next());
        else if (a == "--autoplay") opt.autoplay = true;
        else if (a == "--level") {
            std::string v = next();
            if (!wholeNumber(v, 0, wildscope::kAutoplayLevels - 1, opt.level)) {
                std::cerr << "--level needs a level number from 0 to " << wildscope::kAutoplayLevels - 1 << ", not '" << v << "'\n";
                return 2;
            }
            // Level 0 is a valid choice, so the number alone can't show that the option was used;
            // the check after the loop needs this flag.
            levelGiven = true;
        } else if (a == "--seed") {
            std::string v = next();
            int seed = 0;
            if (!wholeNumber(v, 0, INT_MAX, seed)) {
                std::cerr << "--seed needs a whole number from 0 to " << INT_MAX << ", not '" << v << "'\n";
                return 2;
            }
            // seed lies between 0 and INT_MAX here, so the cast to unsigned keeps its value.
            opt.seed = std::uint32_t(seed);
            seedGiven = true;
        }
        else if (a == "--size") {
            std::string s = next();
            // For "1280x720" x is 4, so the width is read from "1280" and the height from "720".
            auto x = s.find('x');
            if (x == std::string::npos) { usage(); return 2; }
            opt.width = std::stoi(s.substr(0, x));
            opt.height = std::stoi(s.substr(x + 1));
        } else if (a == "--help" || a == "-h") { usage(); return 0; }
        else { std::cerr << "unknown option " << a << "\n"; usage(); return 2; }
    }
    // Checked once all arguments are read, so "--seed 7" may stand before or after "--autoplay".
    // If both options came without it, the message names --level.
    if ((levelGiven || seedGiven) && !opt.autoplay) {
        std::cerr << (levelGiven ? "--level" : "--seed") << " goes with --autoplay\n";
        return 2;
    }
    // A script runs headless, unless it is there to set up a screenshot in a window; the bot plays
    // in the window unless told otherwise.
    if (!opt.play.empty() && opt.screenshot.empty()) opt.headless = true;
    return wildscope::runGame(opt);
}
