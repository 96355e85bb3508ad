#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"

namespace {

using ws::AdRequestKind;

// Owns the settings store, engine and received events for one test. The store is a member that the
// global settings point at, so it has to be detached before the fixture goes away.
class SimulatedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the engine exists, so modules find the in-memory store and no real settings
        // are touched.
        ws::Settings::setStore(&store);
        ws::registerEngineTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->setBuildList({"A", "B"});
        engine->addModule(std::make_unique<ws::UiModule>());
        ws::SimulatedAdsConfig cfg;
        // Half a second is 30 frames at the fixed step of 1/60, which keeps the interstitial test
        // short.
        cfg.interstitialSeconds = 0.5f;
        ads = engine->addModule(std::make_unique<ws::SimulatedAds>(cfg));
        ads->setEventSink([this](const std::string& e) { received.push_back(e); });
        engine->newScene("A");
        // Last in the setup, so that messages from building the engine do not count in the tests.
        ws::Log::clear();
    }
    void TearDown() override {
        // The engine goes first, while the store is still attached for modules that are shutting
        // down.
        engine.reset();
        ws::Settings::setStore(nullptr);
    }
    // Looks in both places where overlays may hang and returns null if neither has it. Hidden
    // overlays must be found too, since tests read activeSelf on closed ones.
    ws::SceneObject* overlay(const std::string& name) {
        ws::SceneObject* o = engine->find("SimulatedAds/" + name, true);
        return o ? o : engine->find("SimulatedAds/AdFrames/" + name, true);
    }
    // Makes a UI object on a canvas of its own, for ads to cover.
    ws::SceneObject* uiFrame(const char* name, ws::Vec2 pos, ws::Vec2 size) {
        auto* canvas = engine->createObject(std::string(name) + "Canvas");
        canvas->addComponent<ws::RectTransform>();
        canvas->addComponent<ws::Canvas>();
        auto* o = engine->createObject(name, canvas);
        auto* rt = o->addComponent<ws::RectTransform>();
        // With anchors and pivot in one corner, the position is that corner's offset and sizeDelta
        // is the full size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }

    ws::MemorySettingsStore store;
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::SimulatedAds* ads = nullptr;
    std::vector<std::string> received;
};

TEST_F(SimulatedAdsTest, RecordsEveryRequestWithItsPlacement) {
    ads->initialize(true);
    ads->loadRewardedVideo(1);
    ads->showBanner(4);
    ads->showBanner(4);
    ads->hideBanner();
    // The second, identical request is recorded as well, not merged with the first.
    EXPECT_EQ(ads->count(AdRequestKind::ShowBanner, 4), 2);
    EXPECT_EQ(ads->count(AdRequestKind::ShowBanner, 1), 0);
    // Hiding takes no placement and is recorded with -1.
    EXPECT_EQ(ads->count(AdRequestKind::HideBanner, -1), 1);
    EXPECT_EQ(ads->count(AdRequestKind::LoadRewardedVideo), 1);
    // One initialize, one load, two shows and one hide.
    EXPECT_EQ(ads->requests().size(), 5u);
    EXPECT_TRUE(ads->userConsent());
    // Turns a kind into its name and back, so the two mappings must agree for these samples.
    for (auto k : {AdRequestKind::Initialize, AdRequestKind::ShowIconAd, AdRequestKind::MoreAppsLink}) {
        AdRequestKind back;
        ASSERT_TRUE(ws::parseAdRequestKind(ws::adRequestName(k), back));
        EXPECT_EQ(back, k);
    }
}

TEST_F(SimulatedAdsTest, BannersAreMarkedOverlaysAtTheirPlacementsPosition) {
    ads->showBanner(1);
    ws::SceneObject* banner = overlay("AdBanner");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(overlay("AdBanner/AdBadge/AdLabel")->getComponent<ws::Text>()->text, "AD");
    EXPECT_GT(engine->find("SimulatedAds")->getComponent<ws::Canvas>()->sortingOrder, 1000);
    ws::Rect r = banner->getComponent<ws::RectTransform>()->screenRect();
    EXPECT_EQ(r.x, 0);
    // The screen's y runs upwards from the bottom, so the upper edge is y plus height.
    EXPECT_EQ(r.y + r.height, 720) << "placement 1 sits top left";
    ads->showBanner(7);
    // The same object is measured again: a new placement moves the banner rather than making
    // another.
    r = banner->getComponent<ws::RectTransform>()->screenRect();
    EXPECT_EQ(r.y, 0) << "other placements sit at the bottom";
    EXPECT_EQ(ads->bannerPlacement(), 7);
    ads->hideBanner();
    EXPECT_FALSE(banner->activeSelf());
    // The overlay outlives scene loads, like an SDK's own views.
    ads->showBanner(0);
    engine->newScene("B");
    // Looked up afresh, so it would fail if the scene change had removed the overlay.
    EXPECT_TRUE(overlay("AdBanner")->activeInHierarchy());
}

TEST_F(SimulatedAdsTest, RewardedVideosCompleteAtOnceOnAFixedStepAndAreFetchedAgain) {
    EXPECT_FALSE(ads->isRewardedVideoAvailable(1));
    // Nothing has been loaded for this placement, so the call must leave no video playing.
    ads->showRewardedVideo(1);
    EXPECT_FALSE(ads->videoPlaying());
    ads->loadRewardedVideo(1);
    EXPECT_TRUE(ads->isRewardedVideoAvailable(1));
    ads->showRewardedVideo(1);
    EXPECT_TRUE(ads->videoPlaying());
    EXPECT_TRUE(overlay("AdRewardedVideo")->activeSelf());
    EXPECT_TRUE(received.empty()) << "events wait for the frame";
    engine->frame();
    // One frame ends the video although its length was left at the default of 3 seconds: with a
    // fixed step it does not play out in real time. The order of the three events matters.
    EXPECT_EQ(received, (std::vector<std::string>{"onRewardedVideoAdShown", "onRewardedVideoAdCompleted", "onRewardedVideoCompleted"}));
    EXPECT_FALSE(ads->videoPlaying());
    EXPECT_FALSE(overlay("AdRewardedVideo")->activeSelf());
    // No second load was requested, so the placement must have refilled itself.
    EXPECT_TRUE(ads->isRewardedVideoAvailable(1));
}

TEST_F(SimulatedAdsTest, InterstitialsCloseByThemselvesOrByTheirButton) {
    ads->showInterstitial(3);
    EXPECT_TRUE(ads->interstitialShown());
    // 20 frames are a third of a second, short of the half second set in the fixture; the 15 that
    // follow bring it to about 0.58.
    for (int i = 0; i < 20; ++i) engine->frame();
    EXPECT_TRUE(ads->interstitialShown());
    for (int i = 0; i < 15; ++i) engine->frame();
    EXPECT_FALSE(ads->interstitialShown());
    EXPECT_FALSE(overlay("AdInterstitial")->activeSelf());

    ads->showInterstitial(3);
    // The click closes the ad directly, with no frame in between.
    overlay("AdInterstitial/AdClose")->getComponent<ws::Button>()->click();
    EXPECT_FALSE(ads->interstitialShown());
    engine->frame();
    // One event from each of the two shows; the list is not cleared between them.
    EXPECT_EQ(std::count(received.begin(), received.end(), "onInterstitialAdShown"), 2);
}

TEST_F(SimulatedAdsTest, NativeAndIconAdsCoverTheirFramesAndGoWithThem) {
    ws::SceneObject* panel = uiFrame("NativePanel", {100, 50}, {400, 300});
    ws::SceneObject* icon = uiFrame("Icon", {900, 600}, {80, 80});
    ads->showNativeAd(*panel, 2);
    ads->showIconAd(*icon, 2);
    // Asking again for the same frame must not add a second icon, as the count below shows.
    ads->showIconAd(*icon, 2);
    engine->frame();
    EXPECT_EQ(ads->iconAdCount(), 1);
    ws::Rect nr = overlay("AdNative")->getComponent<ws::RectTransform>()->screenRect();
    // The overlay must match the panel's rectangle exactly.
    EXPECT_EQ(nr, panel->getComponent<ws::RectTransform>()->screenRect());
    EXPECT_EQ(overlay("AdIcon")->getComponent<ws::RectTransform>()->screenRect(), icon->getComponent<ws::RectTransform>()->screenRect());
    EXPECT_EQ(std::count(received.begin(), received.end(), "onNativeAdLoaded"), 1);

    ads->removeIconAd(*icon, 2);
    EXPECT_EQ(ads->iconAdCount(), 0);
    // The ad is not told that its panel goes; it has to notice within the next two frames.
    engine->destroy(panel);
    engine->frame();
    engine->frame();
    EXPECT_FALSE(ads->nativeAdShown());
    EXPECT_FALSE(overlay("AdNative")->activeSelf());

    // This object was given no RectTransform, so there is no area for an ad to cover.
    ws::SceneObject bare("Bare");
    EXPECT_THROW(ads->showNativeAd(bare, 0), ws::AdsError);
}

TEST_F(SimulatedAdsTest, NoFillServesNothingAndFailThrowsFromEveryRequest) {
    // Changed after the module was built, so the mode must be read at the time of the request.
    store.setString(ws::SimulatedAds::kModeKey, "nofill");
    ads->loadRewardedVideo(0);
    EXPECT_FALSE(ads->isRewardedVideoAvailable(0));
    ads->showBanner(0);
    ads->showInterstitial(0);
    ws::SceneObject* panel = uiFrame("NativePanel", {0, 0}, {10, 10});
    ads->showNativeAd(*panel, 0);
    EXPECT_EQ(ads->bannerPlacement(), -1);
    EXPECT_FALSE(ads->interstitialShown());
    engine->frame();
    // Of the four kinds of request made here, only the native ad reports that it got nothing; the
    // others stay silent.
    EXPECT_EQ(received, (std::vector<std::string>{"onNativeAdFailedToLoad"}));

    store.setString(ws::SimulatedAds::kModeKey, "fail");
    // Starts the record again, so that the count of 4 below covers the failing calls alone.
    ads->clearRequests();
    try {
        ads->showBanner(5);
        FAIL() << "no error";
    } catch (const ws::AdsError& e) {
        // The text carries both the request's name and its placement, so a changed name breaks
        // this line too.
        EXPECT_STREQ(e.what(), "simulated ad failure: show-banner (placement 5)");
    }
    EXPECT_THROW(ads->initialize(false), ws::AdsError);
    EXPECT_THROW(ads->isRewardedVideoAvailable(0), ws::AdsError);
    EXPECT_THROW(ads->rateUsLink(), ws::AdsError);
    // Banner, initialize, availability check and rating link: even the plain query is recorded.
    EXPECT_EQ(ads->requests().size(), 4u) << "failed requests are recorded too";

    store.setString(ws::SimulatedAds::kModeKey, "sometimes");
    // An unknown mode falls back to serving ads and warns, instead of failing the request.
    EXPECT_NO_THROW(ads->showBanner(5));
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "simulated ads: unknown SimulatedAds.Mode 'sometimes'; serving ads"), 1);
}

TEST_F(SimulatedAdsTest, ConfigIsReadFromJsonAndAMissingFileKeepsTheDefaults) {
    auto dir = std::filesystem::temp_directory_path() / "ws_simulated_ads_config";
    std::filesystem::create_directories(dir);
    {
        // The inner scope closes the stream, so the text is on disk before the config is read.
        std::ofstream out(dir / "ads.json");
        out << R"({"rateUsLink": "market://details?id=x", "rewardedVideoSeconds": 1.5})";
    }
    auto cfg = ws::SimulatedAdsConfig::load((dir / "ads.json").string());
    EXPECT_EQ(cfg.rateUsLink, "market://details?id=x");
    EXPECT_EQ(cfg.rewardedVideoSeconds, 1.5f);
    // Left out of the JSON, so it keeps the built-in default, not the 0.5 that the fixture set on
    // its own config.
    EXPECT_EQ(cfg.interstitialSeconds, 3.0f);
    auto none = ws::SimulatedAdsConfig::load((dir / "missing.json").string());
    EXPECT_EQ(none.rewardedVideoSeconds, 3.0f);
    // A missing file gives an error in the log but no exception, and the message names the path.
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "simulated ads: cannot read " + (dir / "missing.json").string() + "; using defaults"), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
