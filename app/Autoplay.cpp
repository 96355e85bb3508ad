/*
 * Plays one level with the bot and reports the outcome. The run seeds the random generator, raises
 * the unlocked level if needed, makes sure a scene is active and attaches a HuntingBot to an
 * object of its own. It then steps frames until the bot is finished, the engine wants to quit, the
 * frame callback returns false or the frame budget runs out. The bot's counters feed the report,
 * and its result decides the exit status.
 */
#include "app/Autoplay.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/bot/HuntingBot.h"
#include "game/bot/MenuRoute.h"
#include "game/core/StoredKeys.h"

namespace wildscope {

int runAutoplay(ws::Engine& engine, const AutoplayOptions& opt, std::ostream& out, const AutoplayFrame& frame) {
    // Every draw of the level and of the bot comes from here on out of the one seeded generator.
    ws::Random::seed(opt.seed);
    // The menu only opens levels up to the highest unlocked one.
    if (ws::Settings::getInt(keys::Unlocked, 0) < opt.level) {
        ws::Log::info("autoplay: levels up to " + std::to_string(opt.level) + " unlocked for the bot");
        ws::Settings::setInt(keys::Unlocked, opt.level);
    }
    if (!engine.activeScene() && !engine.loadSceneNow("Consent")) {
        out << "autoplay: the consent screen could not be loaded\n";
        return 1;
    }
    ws::SceneObject* holder = engine.createObject("HuntingBot");
    auto* bot = holder->addComponent<HuntingBot>();
    bot->level = opt.level;
    bot->landscape = landscapeFor(opt.level);
    // The bot has to outlive the scene it starts in, because its way through the menus replaces
    // that scene with others.
    engine.dontDestroyOnLoad(*holder);
    ws::Ref<HuntingBot> ref(bot);

    const double step = engine.fixedFrameStep() > 0 ? engine.fixedFrameStep() : 1.0 / 60;
    // The time limit is turned into a frame budget, so slow frames do not use it up faster: 3600 s
    // at a step of 1/60 allows 216000 frames.
    const long long most = (long long)(opt.giveUpAfter / step);
    long long frames = 0;
    bool closed = false;
    for (; frames < most && ref && !ref->finished() && !engine.quitRequested(); ++frames) {
        if (!frame) {
            engine.frame();
        } else if (!frame()) {
            closed = true;
            break;
        }
    }
    if (closed) out << "autoplay: the window stopped the run before the level's end (" << (ref ? ref->stage : "gone") << ")\n";
    if (!ref) {
        out << "autoplay: the bot is gone\n";
        return 1;
    }
    const HuntingBot& b = *ref;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", double(b.huntSeconds));
    out << "autoplay report\n"
        << "  level       " << b.level << "\n"
        << "  landscape   " << b.landscape << "\n"
        << "  result      " << (b.result.empty() ? "undecided" : b.result) << "\n"
        << "  shots       " << b.shots << "\n"
        << "  hits        " << b.hits << "\n"
        << "  head shots  " << b.headShots << "\n"
        << "  coins       " << b.coins << "\n"
        << "  time        " << time << " s\n"
        << "  frames      " << frames << "\n";
    return b.result == "won" ? 0 : 1;
}

}  // namespace wildscope
