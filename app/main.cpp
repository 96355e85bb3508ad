// The game executable: a window where there is a display, otherwise headless; with --play it runs
// a play script on a fixed frame step and exits with the script's status.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/PlayScript.h"
#include "engine/core/Log.h"

namespace {

void usage() {
    std::cout << "usage: wildscope [--headless] [--play SCRIPT] [--step SECONDS] [--data-dir DIR] [--fresh] [--free-movers]\n"
                 "                 [--content DIR] [--scene NAME] [--fullscreen] [--size WxH] [--touch]\n"
                 "                 [--screenshot FILE --frames N] [--seconds T]\n";
}

std::string exeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    wildscope::GameOptions opt;
    opt.contentDir = exeDir() + "/content";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
        else if (a == "--size") {
            std::string s = next();
            auto x = s.find('x');
            if (x == std::string::npos) { usage(); return 2; }
            opt.width = std::stoi(s.substr(0, x));
            opt.height = std::stoi(s.substr(x + 1));
        } else if (a == "--help" || a == "-h") { usage(); return 0; }
        else { std::cerr << "unknown option " << a << "\n"; usage(); return 2; }
    }
    // A script runs headless, unless it is there to set up a screenshot in a window.
    if (!opt.play.empty() && opt.screenshot.empty()) opt.headless = true;
    return wildscope::runGame(opt);
}
