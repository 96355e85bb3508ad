/*
 * Checks the ad facade and the ad-slot components by comparing what they send to the simulated
 * SDK, as ordered pairs of request kind and placement, together with the log lines they leave.
 * Calls go from a slot or a test through TolvaraAds to the SDK, and the SDK's events come back by
 * name through deliverEvent, which can unlock reward buttons. Most tests first build a scene and a
 * started facade, then clear the requests and log so that start-up traffic stays out of the
 * expectations. Slots act when their object is switched on or off, so the order of adding,
 * configuring and activating matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/rewards/RewardedVideo.h"
#include "game/services/LoadingAd.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/PanelAds.h"
#include "game/services/TolvaraIconAd.h"
#include "game/services/TolvaraNativeAd.h"
#include "game/services/ServicesFixture.h"

namespace {

using namespace wildscope;
using Kind = ws::AdRequestKind;
using Requests = std::vector<std::pair<Kind, int>>;

class TolvaraAdsTest : public wstest::ServicesFixture {
protected:
    /// A facade in the scene at build position `index`, started; requests and log cleared.
    TolvaraAds* facade(int index = 2) {
        // The build position becomes the facade's SceneIndex and with it the placement of
        // scene-bound requests: facade(3) makes ShowInterstitial go out with placement 3.
        scene(index);
        auto* f = engine->createObject("TolvaraAds")->addComponent<TolvaraAds>();
        // This frame runs the facade's start, which initialises the SDK, loads a video and hides
        // the banner. The clearing has to come after it, or those three requests would head the
        // lists the tests compare.
        engine->frame();
        ads->clearRequests();
        ws::Log::clear();
        return f;
    }
    // The object is created active, so a slot component added to it is enabled at once, without a
    // frame. A test that must set fields first deactivates the object before adding the component.
    ws::SceneObject* frameObject(const std::string& name) {
        auto* o = engine->createObject(name);
        o->addComponent<ws::RectTransform>();
        return o;
    }
    // Keeps the order of issue and any repeats, so a comparison fails on a missing, extra or
    // swapped request. Requests that have no placement, such as HideBanner, carry -1.
    Requests requests() const {
        Requests out;
        for (const auto& r : ads->requests()) out.emplace_back(r.kind, r.placement);
        return out;
    }
};

TEST_F(TolvaraAdsTest, StartInitialisesTheSdkLoadsAVideoForTheSceneAndHidesTheBanner) {
    scene(2);
    auto* f = engine->createObject("TolvaraAds")->addComponent<TolvaraAds>();
    // Consent has to be set before the first frame, because the start hands it to the SDK along
    // with the initialisation.
    f->userConsent = true;
    engine->frame();
    EXPECT_EQ(requests(), (Requests{{Kind::Initialize, -1}, {Kind::LoadRewardedVideo, 2}, {Kind::HideBanner, -1}}));
    EXPECT_TRUE(ads->userConsent());
    EXPECT_EQ(f->SceneIndex, 2);
    EXPECT_EQ(infos("initialized Medrova"), 1);
    EXPECT_EQ(infos("HideBanner"), 1);
    // The SDK's events come back by name.
    EXPECT_EQ(infos("Native Callabcks onMedrovaInitialization"), 1);
}

TEST_F(TolvaraAdsTest, EachRequestGoesOutWithItsPlacementAndLogLine) {
    struct Case {
        const char* line;
        std::function<void(TolvaraAds&, ws::SceneObject&)> call;
        Requests expected;
    };
    // Showing a banner hides the current one first, hence two requests for one call. For the big
    // banners the number is the corner, 1 for top left and 0 for top right, not the scene; the
    // MoreApps icons carry the number the caller passes.
    const Case cases[] = {
        {"ShowSmartBanner", [](TolvaraAds& a, ws::SceneObject&) { a.ShowSmartBanner(); }, {{Kind::HideBanner, -1}, {Kind::ShowBanner, 2}}},
        {"ShowBigBannerTopLeft", [](TolvaraAds& a, ws::SceneObject&) { a.ShowBigBannerTopLeft(); }, {{Kind::HideBanner, -1}, {Kind::ShowBanner, 1}}},
        {"ShowBigBannerTopRight", [](TolvaraAds& a, ws::SceneObject&) { a.ShowBigBannerTopRight(); }, {{Kind::HideBanner, -1}, {Kind::ShowBanner, 0}}},
        {"HideBanner", [](TolvaraAds& a, ws::SceneObject&) { a.HideBanner(); }, {{Kind::HideBanner, -1}}},
        {"ShowInterstitial", [](TolvaraAds& a, ws::SceneObject&) { a.ShowInterstitial(); }, {{Kind::ShowInterstitial, 2}}},
        {"ShowNativeAd", [](TolvaraAds& a, ws::SceneObject& o) { a.ShowNativeAd(&o); }, {{Kind::ShowNativeAd, 2}}},
        {"HideNativeAd", [](TolvaraAds& a, ws::SceneObject&) { a.HideNativeAd(); }, {{Kind::HideNativeAd, 2}}},
        {"ShowAdIcon", [](TolvaraAds& a, ws::SceneObject& o) { a.ShowAdIcon(&o); }, {{Kind::ShowIconAd, 2}}},
        {"HideAdIcon", [](TolvaraAds& a, ws::SceneObject& o) { a.HideAdIcon(&o); }, {{Kind::RemoveIconAd, 2}}},
        {"MoreAppsShowAdIcon", [](TolvaraAds& a, ws::SceneObject& o) { a.MoreAppsShowAdIcon(&o, 3); }, {{Kind::ShowIconAd, 3}}},
        {"MoreAppsHideAdIcon", [](TolvaraAds& a, ws::SceneObject& o) { a.MoreAppsHideAdIcon(&o, 4); }, {{Kind::RemoveIconAd, 4}}},
        {"IsRewardedVideoAvailable", [](TolvaraAds& a, ws::SceneObject&) { EXPECT_TRUE(a.IsRewardedVideoAvailable()); },
         {{Kind::IsRewardedVideoAvailable, 2}}},
        {"ShowRewardedVideo", [](TolvaraAds& a, ws::SceneObject&) { a.ShowRewardedVideo(); }, {{Kind::ShowRewardedVideo, 2}}},
        {"LoadRewardedVideo", [](TolvaraAds& a, ws::SceneObject&) { a.LoadRewardedVideo(); }, {{Kind::LoadRewardedVideo, 2}}},
        {"RateUs", [](TolvaraAds& a, ws::SceneObject&) { a.RateUs(); }, {{Kind::RateUsLink, -1}}},
        {"MoreApps", [](TolvaraAds& a, ws::SceneObject&) { a.MoreApps(); }, {{Kind::MoreAppsLink, -1}}},
    };
    TolvaraAds* f = facade(2);
    ws::SceneObject* frame = frameObject("AdFrame");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ads->clearRequests();
        ws::Log::clear();
        c.call(*f, *frame);
        EXPECT_EQ(requests(), c.expected);
        EXPECT_EQ(infos(c.line), 1);
        // The count above proves the line appears once; this loop also rejects extra lines, such
        // as a separate HideBanner line from within a banner call. The "open url: " lines are let
        // through because RateUs and MoreApps open a link.
        for (const auto& l : ws::Log::lines())
            EXPECT_TRUE(l.text == c.line || l.text.rfind("open url: ", 0) == 0) << "unexpected line " << l.text;
    }
    // The opened links are not cleared between cases, so they add up in table order, RateUs before
    // MoreApps. Their values come from the SimulatedAdsConfig filled in SetUp.
    EXPECT_EQ(ws::Platform::openedUrls(), (std::vector<std::string>{"market://details?id=rate", "market://search?q=more"}));
}

TEST_F(TolvaraAdsTest, MoreAppsIconKeepsItsOwnPlacementAndLeavesTheSceneIndexAlone) {
    TolvaraAds* f = facade(0);
    // Scene 0 and placement 3 differ on purpose: a facade that used its own index, or overwrote it
    // with the argument, would fail one of the two checks.
    f->MoreAppsShowAdIcon(frameObject("MoreIcon"), 3);
    EXPECT_EQ(ads->count(Kind::ShowIconAd, 3), 1);
    EXPECT_EQ(f->SceneIndex, 0);
}

TEST_F(TolvaraAdsTest, AFailingProviderIsLoggedAndTheCallerGoesOn) {
    TolvaraAds* f = facade(2);
    ws::SceneObject* frame = frameObject("AdFrame");
    // Switched on after the facade has started, so start-up succeeds and the failures below belong
    // to the calls under test.
    store.setString(ws::SimulatedAds::kModeKey, "fail");
    // Both banner calls report hide-banner, since the hide comes first and its failure ends the
    // call. A null frame is caught before the SDK is asked, so the message is the facade's own and
    // not the simulated failure.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { f->ShowSmartBanner(); }, "simulated ad failure: hide-banner"},
        {[&] { f->ShowBigBannerTopLeft(); }, "simulated ad failure: hide-banner"},
        {[&] { f->HideBanner(); }, "simulated ad failure: hide-banner"},
        {[&] { f->ShowInterstitial(); }, "simulated ad failure: show-interstitial (placement 2)"},
        {[&] { f->ShowNativeAd(frame); }, "simulated ad failure: show-native-ad (placement 2)"},
        {[&] { f->ShowNativeAd(nullptr); }, "ShowNativeAd: no frame object"},
        {[&] { f->ShowAdIcon(frame); }, "simulated ad failure: show-icon-ad (placement 2)"},
        {[&] { f->MoreAppsHideAdIcon(frame, 7); }, "simulated ad failure: remove-icon-ad (placement 7)"},
        {[&] { f->ShowRewardedVideo(); }, "simulated ad failure: show-rewarded-video (placement 2)"},
        {[&] { f->LoadRewardedVideo(); }, "simulated ad failure: load-rewarded-video (placement 2)"},
        {[&] { f->RateUs(); }, "simulated ad failure: rate-us-link"},
        {[&] { f->MoreApps(); }, "simulated ad failure: more-apps-link"},
    };
    for (const auto& [call, message] : cases) {
        SCOPED_TRACE(message);
        ws::Log::clear();
        EXPECT_NO_THROW(call());
        EXPECT_EQ(errors(message), 1);
    }
    // A failed request stops the operation: no banner is asked for after the failed hide.
    EXPECT_EQ(ads->count(Kind::ShowBanner), 0);
    // RateUs and MoreApps fail in the provider, before a link reaches the platform.
    EXPECT_TRUE(ws::Platform::openedUrls().empty());
    // The availability check is the one unguarded request.
    EXPECT_THROW(f->IsRewardedVideoAvailable(), ws::AdsError);
}

TEST_F(TolvaraAdsTest, WithoutAnSdkEveryGuardedRequestLogsAndTheSceneStarts) {
    ws::Ads::setSdk(nullptr);
    scene(1);
    auto* f = engine->createObject("TolvaraAds")->addComponent<TolvaraAds>();
    engine->frame();
    EXPECT_EQ(infos("initialized Medrova"), 1);
    // One error covers the whole start, which makes three requests when an SDK is present.
    EXPECT_EQ(errors("no advertising SDK"), 1);
    ws::Log::clear();
    f->ShowSmartBanner();
    f->ShowInterstitial();
    // One error for each of the two calls: the banner's hide and show do not report separately.
    EXPECT_EQ(errors("no advertising SDK"), 2);
}

TEST_F(TolvaraAdsTest, InstanceFindsAndKeepsTheScenesFacadeAndDuplicatesGo) {
    scene(1);
    EXPECT_FALSE(TolvaraAds::Instance());
    auto* first = engine->createObject("A")->addComponent<TolvaraAds>();
    auto* second = engine->createObject("B");
    second->addComponent<TolvaraAds>();
    engine->frame();
    EXPECT_EQ(TolvaraAds::Instance().getOrNull(), first);
    // The duplicate's whole object goes, not just its component, so nothing else should be kept on
    // an object that may hold a second facade.
    EXPECT_EQ(engine->find("B"), nullptr);

    // A reloaded scene: the dead registration is replaced by a lookup.
    scene(1);
    TolvaraAds::_instance.reset();
    auto* next = engine->createObject("C")->addComponent<TolvaraAds>();
    engine->frame();
    // Emptied once more after the frame, so the result of Instance() can come from nothing but a
    // lookup in the scene. The last check then shows that the lookup stored what it found.
    TolvaraAds::_instance.reset();
    EXPECT_EQ(TolvaraAds::Instance().getOrNull(), next);
    EXPECT_EQ(TolvaraAds::_instance.getOrNull(), next);
}

TEST_F(TolvaraAdsTest, WithNoEngineAStandInFacadeLogsInsteadOfFailing) {
    // The modules go with the engine, ads included, so from here on the test reads the log and no
    // longer touches that pointer.
    engine.reset();
    auto standIn = TolvaraAds::Instance();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(errors("no engine"), 1);
    EXPECT_NO_THROW(standIn->ShowSmartBanner());
    EXPECT_EQ(errors("no engine"), 2);
    EXPECT_NO_THROW(TolvaraAds::deliverEvent("onRewardedVideoAdCompleted"));
}

TEST_F(TolvaraAdsTest, ACompletedVideoUnlocksTheButtonsOfTheOpenOffers) {
    struct Case {
        bool exchange, freeTurn;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.exchange) + std::to_string(c.freeTurn));
        TolvaraAds* f = facade(2);
        auto* rv = engine->createObject("RewardedVideo")->addComponent<RewardedVideo>();
        auto* exchange = frameObject("ExchnageCoinsButton")->addComponent<ws::Button>();
        auto* freeTurn = frameObject("FreeTurnButton")->addComponent<ws::Button>();
        // Both buttons start locked, so an unlocked one afterwards is the work of the completion
        // event.
        exchange->interactable = freeTurn->interactable = false;
        rv->ExchnageCoinsButton = exchange;
        rv->FreeTurnButton = freeTurn;
        // These flags are static and outlive the scene, so both are set in every round. With
        // {true, false} the exchange button unlocks and the free-turn button stays locked.
        ExchangeCoins::IsExchangeCoins = c.exchange;
        GetFreeTurn::IsGetFreeTurn = c.freeTurn;

        f->ShowRewardedVideo();
        engine->frame();  // headless: the video ends at once
        EXPECT_EQ(infos("Native Callabcks onRewardedVideoAdShown"), 1);
        EXPECT_EQ(infos("Native Callabcks onRewardedVideoAdCompleted"), 1);
        EXPECT_EQ(infos("onRewardedVideoCompleted"), 1);
        EXPECT_EQ(exchange->interactable, c.exchange);
        EXPECT_EQ(freeTurn->interactable, c.freeTurn);
        EXPECT_EQ(infos("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active"), c.exchange ? 1 : 0);
        EXPECT_EQ(infos("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active"), c.freeTurn ? 1 : 0);
    }
}

TEST_F(TolvaraAdsTest, ACompletedVideoWithoutARewardedVideoComponentOnlyLogs) {
    facade(2);
    // With both offers open, the missing RewardedVideo component is the one thing that prevents an
    // unlock.
    ExchangeCoins::IsExchangeCoins = GetFreeTurn::IsGetFreeTurn = true;
    TolvaraAds::deliverEvent("onRewardedVideoAdCompleted");
    // Exactly one line also rules out an error and the two "Active" messages.
    EXPECT_EQ(ws::Log::lines().size(), 1u);
    EXPECT_EQ(infos("Native Callabcks onRewardedVideoAdCompleted"), 1);
}

// ---- ad slots -------------------------------------------------------------------------------------

TEST_F(TolvaraAdsTest, BackToMainMenuHasNoInterstitialTheFirstTime) {
    facade(1);
    auto* panel = frameObject("MainMenuPanel");
    panel->addComponent<BackToMainMenuAd>();
    EXPECT_EQ(requests(), (Requests{{Kind::HideBanner, -1}, {Kind::ShowBanner, 1}}));
    ads->clearRequests();
    // Switching the panel off sends nothing; the requests below all come from enabling it again.
    // The interstitial goes out before the banner, and its 1 is the scene while the banner's 1 is
    // the top left corner.
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(requests(), (Requests{{Kind::ShowInterstitial, 1}, {Kind::HideBanner, -1}, {Kind::ShowBanner, 1}}));
    EXPECT_TRUE(BackToMainMenuAd::isBack);
}

TEST_F(TolvaraAdsTest, PopUpPanelsShowABigBannerOnlyWhereNoNativeAdIs) {
    facade(2);
    auto* icon = frameObject("Icon");
    icon->addComponent<TolvaraIconAd>();
    engine->frame();
    ads->clearRequests();

    auto* popup = frameObject("PopUp");
    // Kept inactive until the corner is set, because enabling already asks for the banner and
    // would use the default position.
    popup->setActive(false);
    popup->addComponent<PanelAds>()->BigBannerPostion = BannerPostion::TopRight;
    popup->setActive(true);
    // Opening removes the scene's icon ad, replaces the banner with the top right one (0) and then
    // shows the interstitial for scene 2.
    EXPECT_EQ(requests(), (Requests{{Kind::RemoveIconAd, 2}, {Kind::HideBanner, -1}, {Kind::ShowBanner, 0}, {Kind::ShowInterstitial, 2}}));

    ads->clearRequests();
    popup->setActive(false);
    // Closing undoes this: the smart banner replaces the big one and the icon ad returns.
    EXPECT_EQ(requests(), (Requests{{Kind::HideBanner, -1}, {Kind::ShowBanner, 2}, {Kind::ShowIconAd, 2}}));
    EXPECT_EQ(infos("OnDisable In PanelAds"), 1);

    frameObject("Native")->addComponent<TolvaraNativeAd>();
    engine->frame();
    ads->clearRequests();
    popup->setActive(true);
    // A native ad in the scene suppresses just the hide and show of the banner; the icon still
    // goes and the interstitial still comes.
    EXPECT_EQ(requests(), (Requests{{Kind::RemoveIconAd, 2}, {Kind::ShowInterstitial, 2}}));
}

TEST_F(TolvaraAdsTest, LoadingScreensShowTheirBigBannerAndHideItWhenRemoved) {
    facade(3);
    auto* loading = frameObject("loading");
    loading->setActive(false);
    loading->addComponent<LoadingAd>();  // top left by default
    loading->setActive(true);
    EXPECT_EQ(requests(), (Requests{{Kind::HideBanner, -1}, {Kind::ShowBanner, 1}}));
    ads->clearRequests();
    ws::destroy(loading);
    engine->frame();
    // A removed loading screen only hides its banner; unlike PanelAds it does not bring the smart
    // banner back.
    EXPECT_EQ(requests(), (Requests{{Kind::HideBanner, -1}}));
}

TEST_F(TolvaraAdsTest, SlotsWithoutAFacadeOnlyLog) {
    scene(2);
    auto* icon = frameObject("Icon");
    icon->addComponent<TolvaraIconAd>();
    icon->setActive(false);
    frameObject("Native")->addComponent<TolvaraNativeAd>();
    // The SDK is present here, yet nothing reaches it, because the slots make their requests
    // through the facade.
    EXPECT_TRUE(ads->requests().empty());
    EXPECT_EQ(infos("TolvaraIconAd OnEnable"), 1);
    EXPECT_EQ(infos("TolvaraIconAdOnDisable"), 1);
    EXPECT_EQ(infos("TolvaraNativeAd OnEnable"), 1);
}

TEST_F(TolvaraAdsTest, MiniGameInterstitialComesAfterItsWaitingPanelAndThePanelGoes) {
    for (bool withFacade : {true, false}) {
        SCOPED_TRACE(withFacade);
        if (withFacade) facade(3);
        else scene(3);
        ads->clearRequests();
        auto* canvasObject = frameObject("MiniCanvas");
        auto* canvas = canvasObject->addComponent<ws::Canvas>();
        auto* panel = engine->createObject("loadingPanal", canvasObject);
        auto* mini = canvasObject->addComponent<MiniGamesAds>();
        mini->loadingPanal = panel;
        engine->frame();
        // At rest the canvas sorts at -1 with its panel hidden; showing the interstitial raises it
        // to 100 for as long as the panel is up.
        EXPECT_EQ(canvas->sortingOrder, -1);
        EXPECT_FALSE(panel->activeSelf());

        mini->ShowInterstitial();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(canvas->sortingOrder, 100);
        // At 60 frames a second the interstitial must fall between frame 140 and frame 160, and
        // the panel must close between frame 160 and frame 185.
        for (int i = 0; i < 140; ++i) engine->frame();  // 2.33 s
        EXPECT_EQ(ads->count(Kind::ShowInterstitial), 0);
        for (int i = 0; i < 20; ++i) engine->frame();  // 2.67 s
        EXPECT_EQ(ads->count(Kind::ShowInterstitial, 3), withFacade ? 1 : 0);
        EXPECT_TRUE(panel->activeSelf());
        for (int i = 0; i < 25; ++i) engine->frame();  // 3.08 s
        // The panel closes and the canvas drops back without a facade too, so a missing ad does
        // not leave the waiting panel over the game.
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(canvas->sortingOrder, -1);
        EXPECT_EQ(errors("MiniGamesAds: no TolvaraAds in the scene; no interstitial"), withFacade ? 0 : 1);
    }
}

}  // namespace
