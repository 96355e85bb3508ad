/*
 * Exercises the smaller menu panels: star rating, more apps, scene buttons, sound and quality
 * settings, the pop-up, the loading overlay and the store buttons. Fixtures wire the component
 * fields to plain scene objects, then the tests call the handlers as a button would and read back
 * active flags, log lines, opened addresses and the scene name. Start-up, scene loads and object
 * removal take effect in a later frame, so those checks come after engine->frame(). Some state is
 * static and outlives a test, such as the listener's pause flag and the ads SDK pointer, so
 * fixtures reset it or tests compare with a value read beforehand.
 */
#include <cmath>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/Platform.h"
#include "engine/platform/SimulatedAds.h"
#include "game/menus/MenuScriptxx.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/MoreGames.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateUS.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/loadingcustom.h"
#include "game/services/TolvaraAds.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using wildscope::MenuScriptxx;
using wildscope::SettingPanel;
using MenuPanelsTest = wstest::MenuFixture;

// A complete rating and more-apps menu. Its volume and flags start at values that the component's
// start-up must change, so the first test can see that it ran.
class MenuScriptTest : public wstest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto* sounds = obj("Gamesounds")->addComponent<ws::AudioSource>();
        sounds->playOnAwake = false;
        sounds->volume = 0.3f;
        ms = obj("Menu")->addComponent<MenuScriptxx>();
        ms->Gamesounds = sounds;
        rate = obj("RateUsPanel", nullptr, false);
        empty = list("EmptyStars", 5, rate);
        filled = list("FilledStars", 5, rate, false);
        submit = obj("submitButton", rate, false);
        thanks = obj("ThanksText", rate, false);
        adIcon = obj("Adicon");
        more = obj("MoreAppsPanel", nullptr, false);
        icons = list("adiconsmoreapps", 3, more, false);
        ms->RateUsPanel = rate;
        ms->EmptyStars = refs(empty);
        ms->FilledStars = refs(filled);
        ms->submitButton = submit;
        ms->ThanksText = thanks;
        ms->Adicon = adIcon;
        ms->MoreAppsPanel = more;
        ms->adiconsmoreapps = refs(icons);
        // All three flags start as true and the volume as 0.3, the opposite of what is expected
        // once the frame below has started the component.
        ms->isExit = ms->isLevelSelection = ms->isSettingsPanel = true;
        engine->frame();
    }
    // Counts each star's own flag. The stars hang under RateUsPanel, which is still inactive while
    // the choices are pressed, so a check of the whole hierarchy would count none.
    int filledCount() const {
        int n = 0;
        for (auto* f : filled) n += f->activeSelf();
        return n;
    }

    // These pointers hold nothing usable until SetUp has run.
    MenuScriptxx* ms;
    ws::SceneObject *rate, *submit, *thanks, *adIcon, *more;
    std::vector<ws::SceneObject*> empty, filled, icons;
};

TEST_F(MenuScriptTest, StartRestoresTheMenuVolumeAndClearsTheFlags) {
    EXPECT_EQ(ms->Gamesounds->volume, 1.0f);
    EXPECT_FALSE(ms->isExit);
    EXPECT_FALSE(ms->isLevelSelection);
    EXPECT_FALSE(ms->isSettingsPanel);
    EXPECT_TRUE(MenuScriptxx::PPolicy);
}

TEST_F(MenuScriptTest, StarsFillUpToTheChoiceAndOnlyFourOrFiveLeadToTheStore) {
    struct Case {
        int i, filled;
        bool submit;
    };
    // Pressed in this order, so each row also clears what the one before it showed.
    const Case cases[] = {{4, 5, true}, {2, 3, false}, {3, 4, true}, {0, 1, false}, {-1, 0, false}, {9, 5, true}};
    // The choice counts from zero, so choice 2 fills three stars. Choice -1 fills none, and 9
    // stops at the five stars there are. From choice 3 on the submit button shows, below that the
    // thanks text, and never both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        ms->ActivateStars(c.i);
        EXPECT_EQ(filledCount(), c.filled);
        EXPECT_EQ(submit->activeSelf(), c.submit);
        EXPECT_EQ(thanks->activeSelf(), !c.submit);
    }
    // The last row, choice 9, leaves five filled stars and the submit button showing, which gives
    // OnReset something to clear.
    ms->RateUs();
    EXPECT_TRUE(rate->activeSelf());
    EXPECT_FALSE(adIcon->activeSelf());
    // One empty star is hidden by hand, so OnReset has to switch the empty stars back on as well
    // as clear the filled ones.
    empty[2]->setActive(false);
    ms->OnReset();
    EXPECT_TRUE(empty[2]->activeSelf());
    EXPECT_EQ(filledCount(), 0);
    EXPECT_FALSE(submit->activeSelf());
    EXPECT_FALSE(thanks->activeSelf());
    EXPECT_TRUE(adIcon->activeSelf());
}

TEST_F(MenuScriptTest, MoreAppsIconsAppearAMomentAfterThePanel) {
    ms->MoreApps();
    EXPECT_TRUE(more->activeSelf());
    EXPECT_FALSE(adIcon->activeSelf());
    // The icons' delay is pinned between 1.0 and 1.15 seconds: still hidden at the first check,
    // all shown at the second.
    seconds(1.0);
    EXPECT_FALSE(icons[0]->activeSelf());
    seconds(0.15);
    for (auto* i : icons) EXPECT_TRUE(i->activeSelf());
    // Closing the panel must also clear the icons' own flags. Hiding only the parent would leave
    // them set, and the next opening would show them without the delay.
    ms->OnCancel();
    EXPECT_FALSE(more->activeSelf());
    EXPECT_TRUE(adIcon->activeSelf());
    for (auto* i : icons) EXPECT_FALSE(i->activeSelf());
}

TEST_F(MenuScriptTest, SmallOperations) {
    ws::SceneObject* watch = obj("WatchVideo", nullptr, false);
    ms->WatchVideo = watch;
    ms->shop();
    EXPECT_TRUE(watch->activeSelf());
    ms->No();
    EXPECT_FALSE(watch->activeSelf());

    ws::SceneObject* settings = obj("settings", nullptr, false);
    // EnableMenu flips the object it is given: the first call shows it and the second hides it. A
    // null object costs one error line and the call still returns normally.
    ms->EnableMenu(settings);
    EXPECT_TRUE(settings->activeSelf());
    ms->EnableMenu(settings);
    EXPECT_FALSE(settings->activeSelf());
    ms->EnableMenu(nullptr);
    EXPECT_EQ(errorLines(), 1);

    ms->isPrivacyPolicy = true;
    ms->PrivacyPolicy();
    EXPECT_FALSE(ms->isPrivacyPolicy);

    ms->moreAppsUrl = "https://store.example/dev";
    ms->rateUrl = "https://store.example/rate";
    // The list of opened addresses may already hold entries, so the new ones are looked up from
    // its present size.
    size_t before = ws::Platform::openedUrls().size();
    ms->OnMoreAppsPanel();
    ms->OnSubmit();
    // An assertion, because the two lookups below would run past the end of a shorter list.
    ASSERT_EQ(ws::Platform::openedUrls().size(), before + 2);
    EXPECT_EQ(ws::Platform::openedUrls()[before], "https://store.example/dev");
    EXPECT_EQ(ws::Platform::openedUrls()[before + 1], "https://store.example/rate");
}

TEST_F(MenuScriptTest, SceneButtons) {
    ws::SceneObject* loading = obj("loadingpanel", nullptr, false);
    ms->loadingpanel = loading;
    // Showing the loading panel and muting the menu happen inside Play(), while the scene changes
    // only with the next frame.
    ms->Play();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(ms->Gamesounds->volume, 0.0f);
    engine->frame();
    EXPECT_EQ(sceneName(), "vehicleSelection");

    // The scene has been replaced by now, so a new menu is made in the loaded one and ms is no
    // longer used.
    obj("Menu")->addComponent<MenuScriptxx>()->OnSpinWheel();
    engine->frame();
    EXPECT_EQ(sceneName(), "MainMenu");  // build position 1

    // Consent stands first in the fixture's build list, at position 0.
    obj("Home")->addComponent<wildscope::MiniGameIndex>()->LoadScene();
    engine->frame();
    EXPECT_EQ(sceneName(), "Consent");
}

TEST_F(MenuPanelsTest, QuitComesFromTheExitConfirmation) {
    // YesExit works with none of the panel fields set, and the request can be read without running
    // a frame.
    obj("Menu")->addComponent<MenuScriptxx>()->YesExit();
    EXPECT_TRUE(engine->quitRequested());
}

// The listener's pause flag is static, so it is cleared before and after each test. A test that
// ends while paused would otherwise hand that state to the next one.
class SettingPanelTest : public wstest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ws::AudioListener::setPause(false);
        slider = obj("MySLider")->addComponent<ws::Slider>();
        // The range has to reach past 42.7, because that value must arrive at the panel uncut for
        // 42 to be logged.
        slider->maxValue = 100;
        panel = obj("SettingPanel")->addComponent<SettingPanel>();
        panel->MySLider = slider;
    }
    void TearDown() override {
        ws::AudioListener::setPause(false);
        MenuFixture::TearDown();
    }
    ws::Slider* slider;
    SettingPanel* panel;
};

TEST_F(SettingPanelTest, SoundSwitchPausesAndResumesEverything) {
    // issound is true while the sound is paused: the first press sets both to true, the second
    // sets both back to false.
    panel->Soundfun();
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(ws::AudioListener::pause());
    panel->Soundfun();
    EXPECT_FALSE(SettingPanel::issound);
    EXPECT_FALSE(ws::AudioListener::pause());
    // The starting value of this static is read and not assumed. Two presses must bring it back.
    bool music = SettingPanel::ismusic;
    panel->Musicfun();
    EXPECT_NE(SettingPanel::ismusic, music);
    panel->Musicfun();
    EXPECT_EQ(SettingPanel::ismusic, music);
}

TEST_F(SettingPanelTest, QualityIsTheTruncatedSliderValueKeptToTheBuildsLevels) {
    struct Case {
        float value;
        const char* logged;
        int level;
    };
    // Room below zero lets -3.5 reach the panel.
    slider->minValue = -10;
    // The value is cut towards zero and logged, then limited to levels 0 to 5. So 2.9 gives 2,
    // 42.7 logs 42 but sets level 5, and -3.5 logs -3, not -4, and sets level 0.
    const Case cases[] = {{2.9f, "2", 2}, {0.0f, "0", 0}, {4.0f, "4", 4}, {42.7f, "42", 5}, {-3.5f, "-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        panel->QualityFun();
        EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, c.logged), 1);
        EXPECT_EQ(SettingPanel::qualityLevel, c.level);
        // Each row must find its own line exactly once, so the log starts empty for the next one.
        ws::Log::clear();
    }
}

TEST_F(MenuPanelsTest, PopUpShowsItsTextEachTimeItIsEnabled) {
    // The holder stays inactive until the fields are filled, since the component shows its text on
    // being enabled.
    ws::SceneObject* holder = obj("PopUp", nullptr, false);
    ws::SceneObject* box = obj("pop_up_panel", nullptr, false);
    ws::Text* text = textObj("pop_up_text", box);
    auto* p = holder->addComponent<wildscope::PopUp>();
    p->pop_up_panel = box;
    p->pop_up_text = text;
    p->text_to_show = "Finish a level to unlock the next one";
    holder->setActive(true);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(text->text, "Finish a level to unlock the next one");
    // Panel and text are both undone by hand, so the second activation has to set them again.
    box->setActive(false);
    text->text = "";
    holder->setActive(false);
    holder->setActive(true);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(text->text, "Finish a level to unlock the next one");
}

TEST_F(MenuPanelsTest, LoadingOverlayRemovesItsOwnObject) {
    ws::SceneObject* overlay = obj("Overlay");
    // The Ref turns false once its object is gone, which the plain pointer cannot tell.
    ws::Ref<ws::SceneObject> ref(overlay);
    overlay->addComponent<wildscope::loadingcustom>()->LoadIT();
    EXPECT_TRUE(ref);  // removal happens at the end of the frame
    engine->frame();
    EXPECT_FALSE(ref);
}

// The rate and more-games buttons stay bound to the facade of the moment they started.
class StoreButtonsTest : public wstest::MenuFixture {
protected:
    // The engine owns the simulated SDK. ads and the SDK pointer only refer to it.
    void SetUp() override {
        MenuFixture::SetUp();
        ws::SimulatedAdsConfig cfg;
        cfg.rateUsLink = "market://details?id=rate";
        cfg.moreAppsLink = "market://search?q=more";
        ads = engine->addModule(std::make_unique<ws::SimulatedAds>(cfg));
        ws::Ads::setSdk(ads);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        // The SDK pointer is shared by the whole program, so it is cleared to keep the next test
        // from using this test's module.
        ws::Ads::setSdk(nullptr);
    }
    ws::SimulatedAds* ads = nullptr;
};

TEST_F(StoreButtonsTest, ButtonsCallTheFacadeThatWasThereAtTheirStart) {
    obj("Ads")->addComponent<wildscope::TolvaraAds>();
    ws::SceneObject* rateBtn = obj("Rate");
    rateBtn->addComponent<ws::Button>();
    auto* rateUs = rateBtn->addComponent<wildscope::RateUS>();
    ws::SceneObject* moreBtn = obj("More");
    moreBtn->addComponent<ws::Button>();
    auto* more = moreBtn->addComponent<wildscope::MoreGames>();
    // The buttons look up the facade as they start in this frame, so the facade has to be in the
    // scene already.
    engine->frame();
    EXPECT_EQ(rateUs->RateUSButton.getOrNull(), rateBtn->getComponent<ws::Button>());
    EXPECT_EQ(more->MoreAppsButton.getOrNull(), moreBtn->getComponent<ws::Button>());

    size_t before = ws::Platform::openedUrls().size();
    rateBtn->getComponent<ws::Button>()->click();
    moreBtn->getComponent<ws::Button>()->click();
    ASSERT_EQ(ws::Platform::openedUrls().size(), before + 2);
    EXPECT_EQ(ws::Platform::openedUrls()[before], "market://details?id=rate");
    EXPECT_EQ(ws::Platform::openedUrls()[before + 1], "market://search?q=more");
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "RateUs"), 1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "MoreApps"), 1);

    // The facade goes and a new one takes its place: the buttons still point at the old one.
    engine->destroy(&wildscope::TolvaraAds::_instance->object());
    // The first facade must be gone before the second one is created.
    engine->frame();
    obj("Ads2")->addComponent<wildscope::TolvaraAds>();
    engine->frame();
    ws::Log::clear();
    // The click reaches for the removed facade and fails. The guard turns that into one error
    // line, and the missing RateUs line shows that the new facade was not called instead.
    engine->guard(*rateUs, ws::Phase::Message, [&] { rateBtn->getComponent<ws::Button>()->click(); });
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "RateUs"), 0);
    EXPECT_EQ(errorLines(), 1);
}

}  // namespace
