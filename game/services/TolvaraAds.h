// The game's facade over the advertising SDK: one per scene. It starts the SDK when the scene
// starts, offers one operation per kind of ad request (each logs its name, passes the placement
// index and turns any SDK error into an error log line, so callers never see one), and answers
// the SDK's events by name; a completed rewarded video unlocks the reward buttons that are on
// screen. Placement indices: the active scene's build index, except 1 for the top-left and 0 for
// the top-right big banner.
// Depends on ws::Ads (engine/services/AdsSdk.h), ws::Platform and the rewards' RewardedVideo,
// ExchangeCoins and GetFreeTurn. Limits: main thread only; IsRewardedVideoAvailable is not guarded.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

/// Which big banner an ad slot shows.
enum class BannerPostion { TopLeft = 0, TopRight = 1 };

class TolvaraAds : public ws::Component {
public:
    /// The scene's facade (see Instance()).
    static inline ws::Ref<TolvaraAds> _instance;
    /// Top-left and top-right big-banner placements.
    static constexpr int kBigBannerTopLeft = 1;
    static constexpr int kBigBannerTopRight = 0;

    /// The player's advertising consent as passed to the SDK's initialisation (scene data).
    bool userConsent = false;
    /// The active scene's build index, refreshed before most requests.
    int SceneIndex = 0;

    /// The scene's facade: the registered one, else the scene's only TolvaraAds (kept), else
    /// empty. When the lookup itself fails, its message is logged and a facade outside the scene
    /// stands in.
    static ws::Ref<TolvaraAds> Instance();

    void onCreate() override;
    void onStart() override;

    void ShowSmartBanner();
    void ShowBigBannerTopLeft();
    void ShowBigBannerTopRight();
    void HideBanner();
    void ShowInterstitial();
    void ShowNativeAd(ws::SceneObject* nativePanel);
    void HideNativeAd();
    void ShowAdIcon(ws::SceneObject* adIcon);
    void HideAdIcon(ws::SceneObject* adIcon);
    /// Shows an icon ad at placement `SceneIndex` (the argument; the field is left alone).
    void MoreAppsShowAdIcon(ws::SceneObject* adIcon, int SceneIndex);
    void MoreAppsHideAdIcon(ws::SceneObject* adIcon, int SceneIndex);
    void ShowRewardedVideo();
    void LoadRewardedVideo();
    /// Not guarded: an SDK error reaches the caller.
    bool IsRewardedVideoAvailable();
    void RateUs();
    void MoreApps();
    void GetSceneIndex();

    // SDK events, reached by these names.
    void onRewardedVideoAdCompleted();
    void onMedrovaInitialization();
    void onInterstitialAdShown();
    void onInterstitialAdClicked();
    void onVideoAdShown();
    void onVideoAdClicked();
    void onRewardedVideoAdShown();
    void onRewardedVideoAdClick();
    void onPopupAdShown();
    void onNativeAdLoaded();
    void onNativeAdFailedToLoad();
    void onRewardedVideoCompleted();

    /// Hands an SDK event to the scene's facade method of that name (the SDK's event sink).
    static void deliverEvent(const std::string& event);

    static void reflect(ws::TypeBuilder<TolvaraAds>& t);
};

}  // namespace wildscope
