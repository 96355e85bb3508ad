// The advertising SDK the game's ad facade talks to: banners, interstitials, native and icon ads
// drawn over a scene object's screen rectangle, and rewarded videos, each requested with a
// placement index that the provider maps to an ad configuration. Events (a video watched to the
// end, an interstitial shown ...) come back by name through one event sink.
// Depends on the scene layer for the frame objects of native and icon ads. Limits: one provider per
// process, reached through Ads; everything runs on the main thread; requests may throw AdsError.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace ws {

class SceneObject;

/// What a provider throws when a request cannot be made (no SDK, a broken provider ...).
class AdsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Receives the provider's events by name ("onRewardedVideoAdCompleted", ...), on the main thread.
using AdEventSink = std::function<void(const std::string& event)>;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    /// Starts the SDK; must come before other requests in a scene. `userConsent`: personalised ads allowed.
    virtual void initialize(bool userConsent) = 0;
    /// Fetches a rewarded video for `placement` so that a later show can play it.
    virtual void loadRewardedVideo(int placement) = 0;
    /// True when showRewardedVideo(placement) would play now.
    virtual bool isRewardedVideoAvailable(int placement) = 0;
    /// Plays a loaded video; "onRewardedVideoAdCompleted" follows once it was watched to the end.
    virtual void showRewardedVideo(int placement) = 0;
    /// Shows one banner at the placement's position and size (replacing a shown one).
    virtual void showBanner(int placement) = 0;
    /// Removes any shown banner.
    virtual void hideBanner() = 0;
    /// A full-screen ad when one is ready, otherwise nothing.
    virtual void showInterstitial(int placement) = 0;
    /// A native ad drawn over `panel`'s screen rectangle.
    virtual void showNativeAd(SceneObject& panel, int placement) = 0;
    virtual void hideNativeAd(int placement) = 0;
    /// An icon ad drawn over `icon`'s screen rectangle; one per icon object.
    virtual void showIconAd(SceneObject& icon, int placement) = 0;
    virtual void removeIconAd(SceneObject& icon, int placement) = 0;
    /// Store links configured in the mediation service.
    virtual std::string rateUsLink() = 0;
    virtual std::string moreAppsLink() = 0;
    /// Where events go (replaces the previous sink; an empty function drops them).
    virtual void setEventSink(AdEventSink sink) = 0;
};

/// The process's advertising SDK: none until the app (or a test) sets one.
class Ads {
public:
    /// The current SDK; throws AdsError("no advertising SDK") when none is set.
    static AdsSdk& sdk();
    /// The current SDK or nullptr.
    static AdsSdk* current();
    /// Makes `sdk` current (not owned; nullptr removes it).
    static void setSdk(AdsSdk* sdk);
};

}  // namespace ws
