#include "app/WindowLoop.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/PlayScript.h"
#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/WindowInput.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiModule.h"
#include "game/core/PlayerOptions.h"

namespace wildscope {

int runWindowed(ws::Engine& engine, const GameOptions& opt) {
    ws::WindowDesc desc;
    desc.width = opt.width;
    desc.height = opt.height;
    desc.fullscreen = opt.fullscreen;
    desc.allowOffscreen = !opt.screenshot.empty();
    auto window = ws::createSdlWindow(desc);
    if (!window) return -1;
    auto renderer = ws::createGlRenderer(*window);
    if (!renderer) {
        ws::Log::error("no OpenGL renderer; running headless");
        return -1;
    }
    ws::WindowInput input(opt.touch);
    input.setWindowHeight(window->height());
    ws::Input::state().setScreenSize({float(window->drawableWidth()), float(window->drawableHeight())});
    // While the bot plays it holds the controls: the window's mouse and keys would steer its aim
    // (a grab's warp alone moves the view), so they stay out and the pointer stays free.
    const bool playerInput = !opt.autoplay;
    if (playerInput) window->addListener(&input);

    if (auto* in = engine.module<ws::InputModule>()) in->setPump([&] { window->pumpEvents(); });
    auto* render = engine.addModule(std::make_unique<ws::RenderModule>(std::move(renderer), window.get()));
    render->server().setRenderScale(PlayerOptions::stored().renderScale());  // the rest was applied at start-up
    // A screenshot run steps a fixed clock so the picture is the same every time; so does the bot,
    // so its hunt in the window is the hunt it plays headless.
    const bool fixedClock = !opt.screenshot.empty() || opt.autoplay;
    engine.setFixedFrameStep(fixedClock ? opt.step : 0.0);
    const int shotFrame = opt.frames > 0 ? opt.frames : 3;

    int frames = 0;
    int pacedTo = 0;
    bool relative = false;
    // One frame of the window: the mouse mode and pacing the game asks for, a screenshot when its
    // frame comes, then the game's frame. False once the game or the window wants to close.
    auto tick = [&] {
        if (engine.quitRequested() || window->quitRequested()) return false;
        // The bot's run for a picture ends with it.
        if (opt.autoplay && !opt.screenshot.empty() && frames >= shotFrame) return false;
        if (bool lock = ws::Input::state().cursorLocked() && !opt.touch && playerInput; lock != relative) {
            window->setRelativeMouse(lock);
            relative = lock;
        }
        if (int fps = ws::Time::pacedFrameRate(); fps != pacedTo) {
            window->setTargetFrameRate(fps);
            pacedTo = fps;
        }
        if (!opt.screenshot.empty() && ++frames == shotFrame) render->requestScreenshot(opt.screenshot);
        engine.frame();
        return true;
    };

    int status = 0;
    if (opt.autoplay) {
        AutoplayOptions ao;
        ao.level = opt.level;
        ao.seed = opt.seed;
        status = runAutoplay(engine, ao, std::cout, tick);
    } else if (!opt.play.empty()) {
        // Play the script in the window, then picture where it left the game.
        PlayScript script(engine, std::cout);
        status = script.runFile(opt.play);
        if (!opt.screenshot.empty()) {
            render->requestScreenshot(opt.screenshot);
            engine.frame();
        }
    } else {
        std::string first = !opt.scene.empty() ? opt.scene : (engine.buildList().empty() ? "" : engine.buildList().front());
        if (!engine.loadSceneNow(first) && !engine.loadSceneNow("MainMenu")) ws::Log::error("no scene to start with");
        while (tick())
            if (!opt.screenshot.empty() && frames >= shotFrame) break;
    }

    if (auto* in = engine.module<ws::InputModule>()) in->setPump({});
    if (playerInput) window->removeListener(&input);
    return status;
}

}  // namespace wildscope
