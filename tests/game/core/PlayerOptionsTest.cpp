/*
 * Follows the player's options from the settings store through PlayerOptions into the audio mixer
 * and the frame pacing, then drives the same path from the settings panel. stored() reads and
 * clamps, store() writes, and apply() pushes the values out to process-wide state. The panel tests
 * build on the same fixture, so they get its clean-up too: sliders call the panel by method name,
 * and the results are read back from the store, the mixer and the labels.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/PlayerOptions.h"
#include "game/core/StoredKeys.h"
#include "game/menus/SettingPanel.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using wildscope::PlayerOptions;
namespace keys = wildscope::keys;

class PlayerOptionsTest : public wstest::MenuFixture {
protected:
    // Default options are applied before the base fixture is torn down; without this a halved
    // master volume or the battery cap would carry over into the next test.
    void TearDown() override {
        PlayerOptions{}.apply();  // the mixer and the pacing are process-wide
        MenuFixture::TearDown();
    }
};

TEST_F(PlayerOptionsTest, StoredValuesComeBackAndDamagedOnesAreBroughtIntoRange) {
    PlayerOptions o;
    // The four numbers all differ, so two options stored under each other's keys would fail the
    // comparison. Music at 0 also shows that a stored zero is kept and not taken for a missing
    // value.
    o.lookSensitivity = 175;
    o.invertLook = true;
    o.masterVolume = 40;
    o.musicVolume = 0;
    o.effectsVolume = 90;
    o.batteryMode = true;
    o.colorBlindLock = true;
    o.store();
    EXPECT_EQ(PlayerOptions::stored(), o);

    struct Case {
        const char* key;
        int stored;
        // A pointer to member, so that one loop can check whichever option a row is about.
        int PlayerOptions::*field;
        int read;
    };
    const Case cases[] = {
        {keys::LookSensitivity, 0, &PlayerOptions::lookSensitivity, PlayerOptions::kMinSensitivity},
        {keys::LookSensitivity, 100000, &PlayerOptions::lookSensitivity, PlayerOptions::kMaxSensitivity},
        {keys::MasterVolume, -5, &PlayerOptions::masterVolume, 0},
        {keys::MusicVolume, 2147483647, &PlayerOptions::musicVolume, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Written straight to the store, past PlayerOptions, so the clamping has to happen on
        // reading.
        ws::Settings::setInt(c.key, c.stored);
        EXPECT_EQ(PlayerOptions::stored().*c.field, c.read);
    }
    ws::Settings::setInt(keys::InvertLook, 7);  // any non-zero flag is on
    EXPECT_TRUE(PlayerOptions::stored().invertLook);
    // With no keys left, each option falls back to its default.
    ws::Settings::deleteAll();
    EXPECT_EQ(PlayerOptions::stored(), PlayerOptions{});
}

TEST_F(PlayerOptionsTest, ApplyingSetsTheMixerBusesAndTheBatteryFrameCap) {
    auto* music = obj("Music")->addComponent<ws::AudioSource>();
    music->bus = ws::AudioBus::Music;
    music->volume = 0.8f;
    auto* shot = obj("Shot")->addComponent<ws::AudioSource>();
    shot->volume = 0.5f;
    PlayerOptions o;
    o.masterVolume = 50;
    o.musicVolume = 25;
    o.effectsVolume = 100;
    o.batteryMode = true;
    o.apply();
    // The volumes are read from the audio server below, so each source is synced after apply() has
    // changed the buses.
    music->sync();
    shot->sync();
    EXPECT_FLOAT_EQ(ws::AudioListener::volume(), 0.5f);
    // The music source's 0.8 times the 25% music bus gives 0.2. The 50% master volume is not part
    // of it; it sits on the listener. The shot keeps 0.5 because effects are at 100%.
    EXPECT_FLOAT_EQ(audio->server().settings(music->serverSource()).volume, 0.2f);
    EXPECT_FLOAT_EQ(audio->server().settings(shot->serverSource()).volume, 0.5f);
    EXPECT_EQ(ws::Time::pacedFrameRate(), PlayerOptions::kBatteryFrameRate);

    // The rig asks for 1000 frames a second; the player's cap still holds, and lifts with the mode.
    ws::Time::setTargetFrameRate(1000);
    EXPECT_EQ(ws::Time::pacedFrameRate(), PlayerOptions::kBatteryFrameRate);
    // A request below the battery rate passes unchanged: the cap is an upper limit, not a fixed
    // rate.
    ws::Time::setTargetFrameRate(20);
    EXPECT_EQ(ws::Time::pacedFrameRate(), 20);
    PlayerOptions{}.apply();
    ws::Time::setTargetFrameRate(1000);
    EXPECT_EQ(ws::Time::pacedFrameRate(), 1000);
}

class OptionsPanelTest : public PlayerOptionsTest {
protected:
    void SetUp() override {
        PlayerOptionsTest::SetUp();
        // Created inactive, so nothing opens until a test has filled the store and switches the
        // holder on.
        holder = obj("SettingsPanel", nullptr, false);
        auto slider = [&](const char* name, float max, const char* method) {
            auto* s = obj(name, holder)->addComponent<ws::Slider>();
            s->maxValue = max;
            s->wholeNumbers = true;
            // The binding names the component and its method as strings, which is why it can be
            // made before the SettingPanel is added to the holder.
            s->onValueChanged.bindings.push_back({ws::Ref<ws::SceneObject>(holder), "SettingPanel", method, {}});
            return s;
        };
        panel = holder->addComponent<wildscope::SettingPanel>();
        panel->SensitivitySlider = slider("Sensitivity", 12, "SensitivityFun");
        panel->MusicSlider = slider("Music", 10, "MusicVolumeFun");
        panel->InvertLabel = textObj("InvertLabel", holder);
        panel->SensitivityValue = textObj("SensitivityValue", holder);
    }
    ws::SceneObject* holder = nullptr;
    wildscope::SettingPanel* panel = nullptr;
};

TEST_F(OptionsPanelTest, OpeningShowsWhatIsStoredAndEachChangeIsStoredAndApplied) {
    ws::Settings::setInt(keys::LookSensitivity, 150);
    ws::Settings::setInt(keys::InvertLook, 1);
    holder->setActive(true);
    // A stored 150 shows as step 6, which is 25 percent a step.
    EXPECT_FLOAT_EQ(panel->SensitivitySlider->value(), 6);
    EXPECT_EQ(panel->InvertLabel->text, "INVERT LOOK: ON");
    EXPECT_EQ(panel->SensitivityValue->text, "150%");
    // The -1 is the fallback for a missing key, so it proves that filling the sliders on opening
    // wrote nothing back.
    EXPECT_EQ(ws::Settings::getInt(keys::MusicVolume, -1), -1);  // showing stores nothing

    // Music moves in steps of 10 percent: 3 is stored as 30 and reaches the bus as 0.3.
    panel->MusicSlider->setValue(3);
    EXPECT_EQ(ws::Settings::getInt(keys::MusicVolume, -1), 30);
    EXPECT_FLOAT_EQ(ws::AudioListener::busVolume(ws::AudioBus::Music), 0.3f);
    panel->SensitivitySlider->setValue(0);  // below the lowest step: the lowest sensitivity
    EXPECT_EQ(ws::Settings::getInt(keys::LookSensitivity, -1), PlayerOptions::kMinSensitivity);
    panel->InvertFun();
    EXPECT_EQ(ws::Settings::getInt(keys::InvertLook, -1), 0);
    EXPECT_EQ(panel->InvertLabel->text, "INVERT LOOK: OFF");
}

}  // namespace
