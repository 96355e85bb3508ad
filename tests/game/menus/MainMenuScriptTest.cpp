/*
 * Runs the main menu component in a fresh, empty MainMenu scene and checks what it does when
 * added, how its handlers use the click sound, and how far a handler gets when the click source is
 * absent. The menu() helper builds the objects the component needs and adds the component last.
 * Stored settings and static values that a test wants picked up therefore have to be set before
 * menu() is called.
 */
#include <gtest/gtest.h>

#include "support/GameWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/services/Analytics.h"
#include "game/GameTypes.h"
#include "game/core/GlobalScripts.h"
#include "game/menus/MainMenuScript.h"

namespace {

using wildscope::MainMenuScript;

class MainMenuTest : public wstest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine->newScene("MainMenu");
    }
    MainMenuScript* menu(bool withClickSound) {
        if (withClickSound) {
            auto clip = std::make_unique<ws::AudioClip>();
            std::vector<float> samples(441, 0.5f);
            clip->pcm = ws::WavData::fromMono(samples);
            // The asset store takes ownership of the clip. The pointer for the source comes from
            // add(), because the local unique_ptr is empty after the move.
            auto* c = static_cast<ws::AudioClip*>(engine->assets().add(typeid(ws::AudioClip), "click", std::move(clip)));
            auto* src = engine->createObject("ButtonClickSound")->addComponent<ws::AudioSource>();
            src->clip = c;
            src->playOnAwake = false;
        }
        exitPanel = engine->createObject("ExitPanel");
        exitPanel->setActive(false);
        auto* m = engine->createObject("Menu")->addComponent<MainMenuScript>();
        m->ExitPanel = exitPanel;
        return m;
    }

    ws::SceneObject* exitPanel = nullptr;
};

TEST_F(MainMenuTest, SetUpRestoresTimeScaleAndCopiesTheStoredMission) {
    // A frozen clock and an index of 9, unlike the stored 4, make sure the values checked below
    // can only come from the menu.
    ws::Time::setTimeScale(0);
    store.setInt("CurrentMission", 4);
    wildscope::GlobalScripts::CurrLevelIndex = 9;
    // No frame runs before the checks, so adding the component must do all of this by itself.
    auto* m = menu(true);
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(wildscope::GlobalScripts::CurrLevelIndex, 4);
    EXPECT_EQ(MainMenuScript::instance.getOrNull(), m);
}

TEST_F(MainMenuTest, EveryClickPlaysTheClickSource) {
    auto* m = menu(true);
    engine->frame();
    // Whatever sounded during start-up is dropped, so the two handler calls alone must account for
    // the two plays.
    audio->server().clearPlayHistory();
    m->OnExit();
    m->OnClickNo();
    EXPECT_EQ(audio->server().playHistory().size(), 2u);
    EXPECT_FALSE(exitPanel->activeSelf());
}

TEST_F(MainMenuTest, WithoutTheClickObjectTheRestOfTheOperationDoesNotHappen) {
    auto* m = menu(false);
    engine->frame();
    // Shown by hand, so that a panel still active at the end proves the hiding step was not
    // reached.
    exitPanel->setActive(true);
    // The guard turns the failure inside OnClickNo into an Error log line, and the test goes on to
    // its checks.
    engine->guard(*m, ws::Phase::Message, [&] { m->OnClickNo(); });
    EXPECT_EQ(sink.count("level_started_Exit_No_"), 1);  // before the click
    EXPECT_TRUE(exitPanel->activeSelf());                // after it: never reached
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(ws::Log::lines().empty());
    EXPECT_EQ(ws::Log::lines().back().level, ws::LogLevel::Error);
}

}  // namespace
