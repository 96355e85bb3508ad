// render_demo: the render test scene in a window.
//   render_demo [--frames N] [--shot out.png] [--gles] [--offscreen] [--full-terrain] [--size WxH]
// Keys: Escape quits. Prints frame rate, draw calls and triangles once a second.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/core/Log.h"
#include "tests/support/TestTerrainScene.h"

namespace {
// Latches Escape: once set, quit stays true, so the main loop can test it after pumping events.
struct QuitOnEscape : ws::WindowEventListener {
    bool quit = false;
    void onWindowEvent(const ws::WindowEvent& e) override {
        if (e.type == ws::WindowEvent::Type::KeyDown && e.key == "escape") quit = true;
    }
};
}  // namespace

int main(int argc, char** argv) {
    ws::WindowDesc wd;
    wd.title = "Wildscope render demo";
    // With vsync on, the printed frame rate would be capped by the display's refresh.
    wd.vsync = false;
    // Negative means no limit: the loop then runs until the window closes or Escape is pressed.
    int frames = -1;
    std::string shot;
    bool fullTerrain = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails its test here and ends in the
        // unknown-argument branch, exit code 2.
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--shot" && i + 1 < argc) shot = argv[++i];
        else if (a == "--gles") wd.gles = true;
        else if (a == "--offscreen") wd.allowOffscreen = true;
        else if (a == "--full-terrain") fullTerrain = true;
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &wd.width, &wd.height);
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (!shot.empty()) wd.allowOffscreen = true;
    // An explicit --frames wins; otherwise a shot run draws frames 0 to 2 and saves the last.
    if (!shot.empty() && frames < 0) frames = 3;
    auto window = ws::createSdlWindow(wd);
    if (!window) return 1;
    auto renderer = ws::createGlRenderer(*window);
    if (!renderer) return 1;
    ws::TestTerrainSceneOptions opt;
    opt.fullResolutionCopy = fullTerrain;
    ws::TestTerrainScene scene = ws::buildTestTerrainScene(*renderer, opt);
    scene.useFullResolutionTerrain(*renderer, fullTerrain);
    QuitOnEscape keys;
    window->addListener(&keys);
    double last = window->realTime();
    int count = 0;
    for (int f = 0; frames < 0 || f < frames; ++f) {
        if (!window->pumpEvents() || keys.quit) break;
        // A fixed step, independent of real time: a default three-frame shot is taken after 3/60 =
        // 0.05 s of updates on a fast or slow machine.
        renderer->update(1.0f / 60.0f);
        renderer->clearOverlay();
        scene.addOverlay(*renderer);
        renderer->cull();
        renderer->render();
        // Saved after render but before present, because a GL back buffer's contents are undefined
        // once swapped.
        if (!shot.empty() && f == frames - 1 && !renderer->saveScreenshot(shot)) return 1;
        window->present();
        ++count;
        double now = window->realTime();
        // Divides by the time really elapsed, not by one second: 90 frames in 1.2 s print as 75.0
        // fps.
        if (now - last >= 1.0) {
            const ws::RenderStats& s = renderer->stats();
            std::printf("%.1f fps, %d draw calls, %lld triangles\n", count / (now - last), s.drawCalls, (long long)s.triangles);
            last = now;
            count = 0;
        }
    }
    // Runs shorter than a second never reach the periodic print, so this summary is their only
    // statistics output.
    const ws::RenderStats& s = renderer->stats();
    std::printf("last frame: %d draw calls, %lld triangles, %d terrain chunks, renderer %s\n", s.drawCalls,
                (long long)s.triangles, s.terrainChunksDrawn, renderer->rendererName().c_str());
    return 0;
}
