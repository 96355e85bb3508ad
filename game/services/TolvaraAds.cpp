/*
 * Passes the game's ad requests to the SDK and the SDK's events back to the game. Requests run
 * inside guarded(), and those placed by scene refresh SceneIndex first; the availability query
 * runs outside the guard. Callers reach the component through Instance(), which shares _instance
 * with onCreate and deliverEvent. onStart registers deliverEvent as the event sink, so events
 * reach the game only after it has run. They come in as strings and are matched to methods through
 * the names listed in reflect.
 */
#include "game/services/TolvaraAds.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/Platform.h"
#include "engine/ui/Selectable.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/rewards/RewardedVideo.h"

namespace wildscope {
namespace {

// Every SDK error, a missing SDK included, becomes an error line; the game goes on without the ad.
template <class F>
void guarded(F&& f) {
    // An exception ends f at that point, so the steps after a failing call are skipped, not
    // retried.
    try {
        f();
    } catch (const std::exception& e) {
        ws::Log::error(e.what());
    } catch (...) {
        ws::Log::error("unknown advertising error");
    }
}

ws::AdsSdk& sdk() { return ws::Ads::sdk(); }

// Turns a null frame into an exception, which the enclosing guarded() logs; the SDK call that
// needed the frame is then not made.
ws::SceneObject& frame(ws::SceneObject* o, const char* what) {
    if (!o) throw ws::AdsError(std::string(what) + ": no frame object");
    return *o;
}

}  // namespace

// Looks the component up once and keeps it in _instance. When none is found the empty reference is
// returned, and the next call searches again.
ws::Ref<TolvaraAds> TolvaraAds::Instance() {
    if (_instance) return _instance;
    try {
        _instance = ws::findObjectOfType<TolvaraAds>();
    } catch (const std::exception& e) {
        ws::Log::error(e.what());
        // Outside any scene; its requests fail inside their guards and are logged.
        static TolvaraAds standIn;  // not game state: holds nothing
        // Not stored in _instance, so a later call tries the scene again.
        return &standIn;
    }
    return _instance;
}

void TolvaraAds::onCreate() {
    // Instance() may have stored this component before onCreate ran, hence the comparison with
    // this: only a component other than the registered one is removed, together with its whole
    // scene object.
    if (!_instance) _instance = this;
    else if (_instance.getOrNull() != this) ws::destroy(&object());
}

void TolvaraAds::onStart() {
    ws::Log::info("initialized Medrova");
    // Taken outside the guard, so the field is set even when the SDK fails.
    SceneIndex = ws::SceneManager::activeSceneBuildIndex();
    guarded([&] {
        // Registered before initialize, so that events raised during start-up already have a
        // receiver.
        sdk().setEventSink(&TolvaraAds::deliverEvent);
        sdk().initialize(userConsent);
        sdk().loadRewardedVideo(SceneIndex);
        HideBanner();
    });
}

void TolvaraAds::GetSceneIndex() { SceneIndex = ws::SceneManager::activeSceneBuildIndex(); }

// Reads the build index on each call: in the scene with index 3 the banner is shown at placement
// 3. The hide comes first, so whichever banner was up, a big one included, is taken down before
// the new one.
void TolvaraAds::ShowSmartBanner() {
    guarded([&] {
        GetSceneIndex();
        sdk().hideBanner();
        ws::Log::info("ShowSmartBanner");
        sdk().showBanner(SceneIndex);
    });
}

void TolvaraAds::ShowBigBannerTopLeft() {
    guarded([&] {
        sdk().hideBanner();
        ws::Log::info("ShowBigBannerTopLeft");
        // Fixed placement: SceneIndex is neither refreshed nor used here.
        sdk().showBanner(kBigBannerTopLeft);
    });
}

void TolvaraAds::ShowBigBannerTopRight() {
    guarded([&] {
        sdk().hideBanner();
        ws::Log::info("ShowBigBannerTopRight");
        sdk().showBanner(kBigBannerTopRight);
    });
}

void TolvaraAds::HideBanner() {
    guarded([&] {
        ws::Log::info("HideBanner");
        sdk().hideBanner();
    });
}

void TolvaraAds::ShowInterstitial() {
    guarded([&] {
        ws::Log::info("ShowInterstitial");
        GetSceneIndex();
        sdk().showInterstitial(SceneIndex);
    });
}

void TolvaraAds::ShowNativeAd(ws::SceneObject* nativePanel) {
    guarded([&] {
        ws::Log::info("ShowNativeAd");
        GetSceneIndex();
        sdk().showNativeAd(frame(nativePanel, "ShowNativeAd"), SceneIndex);
    });
}

void TolvaraAds::HideNativeAd() {
    guarded([&] {
        ws::Log::info("HideNativeAd");
        GetSceneIndex();
        // Needs no panel: the SDK is told only the placement, taken from the scene active now, not
        // from the one where the ad was shown.
        sdk().hideNativeAd(SceneIndex);
    });
}

void TolvaraAds::ShowAdIcon(ws::SceneObject* adIcon) {
    guarded([&] {
        ws::Log::info("ShowAdIcon");
        GetSceneIndex();
        sdk().showIconAd(frame(adIcon, "ShowAdIcon"), SceneIndex);
    });
}

void TolvaraAds::HideAdIcon(ws::SceneObject* adIcon) {
    guarded([&] {
        ws::Log::info("HideAdIcon");
        GetSceneIndex();
        sdk().removeIconAd(frame(adIcon, "HideAdIcon"), SceneIndex);
    });
}

// The caller's placement is passed on, so with argument 5 in scene 2 the SDK gets 5.
void TolvaraAds::MoreAppsShowAdIcon(ws::SceneObject* adIcon, int sceneIndex) {
    guarded([&] {
        ws::Log::info("MoreAppsShowAdIcon");
        sdk().showIconAd(frame(adIcon, "MoreAppsShowAdIcon"), sceneIndex);
    });
}

void TolvaraAds::MoreAppsHideAdIcon(ws::SceneObject* adIcon, int sceneIndex) {
    guarded([&] {
        ws::Log::info("MoreAppsHideAdIcon");
        sdk().removeIconAd(frame(adIcon, "MoreAppsHideAdIcon"), sceneIndex);
    });
}

void TolvaraAds::ShowRewardedVideo() {
    guarded([&] {
        ws::Log::info("ShowRewardedVideo");
        GetSceneIndex();
        sdk().showRewardedVideo(SceneIndex);
    });
}

void TolvaraAds::LoadRewardedVideo() {
    guarded([&] {
        ws::Log::info("LoadRewardedVideo");
        GetSceneIndex();
        sdk().loadRewardedVideo(SceneIndex);
    });
}

bool TolvaraAds::IsRewardedVideoAvailable() {
    ws::Log::info("IsRewardedVideoAvailable");
    GetSceneIndex();
    return sdk().isRewardedVideoAvailable(SceneIndex);
}

void TolvaraAds::RateUs() {
    guarded([&] {
        // Fetching and opening the link come before the log line, so RateUs is logged only when
        // neither threw.
        ws::Platform::openUrl(sdk().rateUsLink());
        ws::Log::info("RateUs");
    });
}

void TolvaraAds::MoreApps() {
    guarded([&] {
        ws::Log::info("MoreApps");
        ws::Platform::openUrl(sdk().moreAppsLink());
    });
}

// ---- SDK events ---------------------------------------------------------------------------------

void TolvaraAds::onRewardedVideoAdCompleted() {
    ws::Log::info("Native Callabcks onRewardedVideoAdCompleted");
    RewardedVideo* video = ws::findObjectOfType<RewardedVideo>();
    // The reward screen may be absent; the event then has no effect beyond the log line.
    if (!video) return;
    // The two flags are tested separately: if both are set, both buttons become interactable. No
    // reward is paid out here.
    if (ExchangeCoins::IsExchangeCoins) {
        video->ExchnageCoinsButton->interactable = true;
        ws::Log::info("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
    }
    if (GetFreeTurn::IsGetFreeTurn) {
        video->FreeTurnButton->interactable = true;
        ws::Log::info("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active");
    }
}

void TolvaraAds::onMedrovaInitialization() { ws::Log::info("Native Callabcks onMedrovaInitialization"); }
void TolvaraAds::onInterstitialAdShown() { ws::Log::info("Native Callabcks onInterstitialAdShown"); }
void TolvaraAds::onInterstitialAdClicked() { ws::Log::info("Native Callabcks onInterstitialAdClicked"); }
void TolvaraAds::onVideoAdShown() { ws::Log::info("Native Callabcks onVideoAdShown"); }
void TolvaraAds::onVideoAdClicked() { ws::Log::info("Native Callabcks onVideoAdClicked"); }
void TolvaraAds::onRewardedVideoAdShown() { ws::Log::info("Native Callabcks onRewardedVideoAdShown"); }
void TolvaraAds::onRewardedVideoAdClick() { ws::Log::info("Native Callabcks onRewardedVideoAdClick"); }
void TolvaraAds::onPopupAdShown() { ws::Log::info("Native Callabcks onPopupAdShown"); }
void TolvaraAds::onNativeAdLoaded() { ws::Log::info("Native Callabcks onNativeAdLoaded"); }
void TolvaraAds::onNativeAdFailedToLoad() { ws::Log::info("Native Callabcks onNativeAdFailedToLoad"); }
// A different event name from onRewardedVideoAdCompleted; it only logs and unlocks no button.
void TolvaraAds::onRewardedVideoCompleted() { ws::Log::info("onRewardedVideoCompleted"); }

void TolvaraAds::deliverEvent(const std::string& event) {
    // Without a current engine there is no scene to search, and the event is dropped without a log
    // line.
    if (!ws::Engine::hasCurrent()) return;
    // Only a facade in the scene answers: the stand-in has no object to be called on.
    TolvaraAds* facade = _instance ? _instance.getOrNull() : ws::findObjectOfType<TolvaraAds>();
    if (!facade) {
        ws::Log::warning("ads event " + event + ": no TolvaraAds in the scene");
        return;
    }
    // Checked first, so that an unknown name ends in a warning and is not invoked.
    if (!facade->type().findMethod(event)) {
        ws::Log::warning("ads event " + event + ": TolvaraAds has no such callback");
        return;
    }
    // The callback is invoked with an empty argument list, so methods that serve as events must
    // take no parameters.
    ws::Engine::current().guard(*facade, ws::Phase::Message, [&] { ws::invokeByName(*facade, event, {}); });
}

// The strings here are what deliverEvent looks up: an event method left out, or registered under
// another name, gets a warning instead of a call.
void TolvaraAds::reflect(ws::TypeBuilder<TolvaraAds>& t) {
    t.field("userConsent", &TolvaraAds::userConsent)
        .field("SceneIndex", &TolvaraAds::SceneIndex)
        .method("ShowSmartBanner", &TolvaraAds::ShowSmartBanner)
        .method("ShowBigBannerTopLeft", &TolvaraAds::ShowBigBannerTopLeft)
        .method("ShowBigBannerTopRight", &TolvaraAds::ShowBigBannerTopRight)
        .method("HideBanner", &TolvaraAds::HideBanner)
        .method("ShowInterstitial", &TolvaraAds::ShowInterstitial)
        .method("ShowNativeAd", &TolvaraAds::ShowNativeAd)
        .method("HideNativeAd", &TolvaraAds::HideNativeAd)
        .method("ShowAdIcon", &TolvaraAds::ShowAdIcon)
        .method("HideAdIcon", &TolvaraAds::HideAdIcon)
        .method("ShowRewardedVideo", &TolvaraAds::ShowRewardedVideo)
        .method("LoadRewardedVideo", &TolvaraAds::LoadRewardedVideo)
        .method("IsRewardedVideoAvailable", &TolvaraAds::IsRewardedVideoAvailable)
        .method("RateUs", &TolvaraAds::RateUs)
        .method("MoreApps", &TolvaraAds::MoreApps)
        .method("MoreAppsShowAdIcon", &TolvaraAds::MoreAppsShowAdIcon)
        .method("MoreAppsHideAdIcon", &TolvaraAds::MoreAppsHideAdIcon)
        .method("GetSceneIndex", &TolvaraAds::GetSceneIndex)
        .method("onRewardedVideoAdCompleted", &TolvaraAds::onRewardedVideoAdCompleted)
        .method("onMedrovaInitialization", &TolvaraAds::onMedrovaInitialization)
        .method("onInterstitialAdShown", &TolvaraAds::onInterstitialAdShown)
        .method("onInterstitialAdClicked", &TolvaraAds::onInterstitialAdClicked)
        .method("onVideoAdShown", &TolvaraAds::onVideoAdShown)
        .method("onVideoAdClicked", &TolvaraAds::onVideoAdClicked)
        .method("onRewardedVideoAdShown", &TolvaraAds::onRewardedVideoAdShown)
        .method("onRewardedVideoAdClick", &TolvaraAds::onRewardedVideoAdClick)
        .method("onPopupAdShown", &TolvaraAds::onPopupAdShown)
        .method("onNativeAdLoaded", &TolvaraAds::onNativeAdLoaded)
        .method("onNativeAdFailedToLoad", &TolvaraAds::onNativeAdFailedToLoad)
        .method("onRewardedVideoCompleted", &TolvaraAds::onRewardedVideoCompleted);
}

}  // namespace wildscope
