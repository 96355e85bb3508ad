// A local advertising provider for desktop runs and tests. It records every request with its
// placement index, and draws what a real SDK would show as clearly marked overlays: user-interface
// objects labelled "AD" on a top canvas of its own that survives scene loads (banners at the
// placement's position, a full-screen interstitial with a close button, native and icon ads over
// their frame objects, a rewarded video with a countdown). A rewarded video plays for a few real
// seconds, at once when the engine runs on a fixed frame step (headless), and then raises
// "onRewardedVideoAdCompleted". The stored setting "SimulatedAds.Mode" ("fill", "nofill",
// "fail") makes it serve, have no fill, or throw AdsError from every request, so the game's guards
// can be tested.
// Depends on the engine (it is a module: add it, then Ads::setSdk), the UI components and the
// stored settings. Limits: no networking; one native ad and one banner at a time; events are
// delivered in the frame's animate phase, never from inside a request.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdsSdk.h"

namespace ws {

class Canvas;
class Text;

/// The requests the provider records.
enum class AdRequestKind {
    Initialize, LoadRewardedVideo, IsRewardedVideoAvailable, ShowRewardedVideo, ShowBanner, HideBanner,
    ShowInterstitial, ShowNativeAd, HideNativeAd, ShowIconAd, RemoveIconAd, RateUsLink, MoreAppsLink
};
/// The request's name in play scripts and logs ("show-banner", "load-rewarded-video" ...).
const char* adRequestName(AdRequestKind kind);
/// Parses a name made by adRequestName; false for anything else.
bool parseAdRequestKind(std::string_view name, AdRequestKind& out);

/// One recorded request.
struct AdRequest {
    AdRequestKind kind = AdRequestKind::Initialize;
    int placement = -1;   ///< -1 for requests that take no index
    std::string target;   ///< path of the frame object of native and icon ads
};

enum class SimulatedAdsMode { Fill, NoFill, Fail };

/// Where a banner of one placement sits: anchor and pivot on the screen (0..1), size in canvas units.
struct BannerLayout {
    Vec2 anchor{0.5f, 0};
    Vec2 size{728, 90};
};

struct SimulatedAdsConfig {
    std::string rateUsLink;            ///< answered by rateUsLink()
    std::string moreAppsLink;          ///< answered by moreAppsLink()
    float rewardedVideoSeconds = 3;    ///< real seconds a video plays (0 on a fixed frame step)
    float interstitialSeconds = 3;     ///< real seconds before an interstitial closes by itself
    std::map<int, BannerLayout> banners{{0, {{1, 1}, {320, 250}}}, {1, {{0, 1}, {320, 250}}}};  ///< by placement
    BannerLayout defaultBanner;        ///< placements not in `banners`: a smart banner at the bottom
    int sortingOrder = 32000;          ///< of the overlay canvas, above every game canvas

    /// Reads {"rateUsLink", "moreAppsLink", "rewardedVideoSeconds", "interstitialSeconds"} from a
    /// JSON file; missing keys keep their defaults, a missing or broken file logs an error.
    static SimulatedAdsConfig load(const std::string& path);
};

class SimulatedAds : public AdsSdk, public EngineModule {
public:
    /// Stored-settings key of the provider's mode: "fill" (default), "nofill" or "fail".
    static constexpr const char* kModeKey = "SimulatedAds.Mode";
    /// Placement argument of count() that matches any index.
    static constexpr int kAnyPlacement = -2;

    explicit SimulatedAds(SimulatedAdsConfig config = {});
    ~SimulatedAds() override;

    // ---- AdsSdk
    void initialize(bool userConsent) override;
    void loadRewardedVideo(int placement) override;
    bool isRewardedVideoAvailable(int placement) override;
    void showRewardedVideo(int placement) override;
    void showBanner(int placement) override;
    void hideBanner() override;
    void showInterstitial(int placement) override;
    void showNativeAd(SceneObject& panel, int placement) override;
    void hideNativeAd(int placement) override;
    void showIconAd(SceneObject& icon, int placement) override;
    void removeIconAd(SceneObject& icon, int placement) override;
    std::string rateUsLink() override;
    std::string moreAppsLink() override;
    void setEventSink(AdEventSink sink) override { m_sink = std::move(sink); }

    // ---- EngineModule
    void attach(Engine& e) override { m_engine = &e; }
    void animate(float delta, float unscaledDelta) override;
    void visibility() override;

    /// The mode from the stored settings (an unknown value is logged once and serves).
    SimulatedAdsMode mode();
    /// Every request since the start or the last clearRequests(), in order.
    const std::vector<AdRequest>& requests() const { return m_requests; }
    /// Requests of `kind` with `placement` (-1: those without an index, kAnyPlacement: any).
    int count(AdRequestKind kind, int placement = kAnyPlacement) const;
    void clearRequests() { m_requests.clear(); }
    /// Every event raised so far, in order.
    const std::vector<std::string>& events() const { return m_events; }

    bool initialized() const { return m_initialized; }
    bool userConsent() const { return m_consent; }
    /// The placement of the shown banner, or -1.
    int bannerPlacement() const { return m_bannerPlacement; }
    bool interstitialShown() const { return m_interstitialLeft > 0; }
    bool videoPlaying() const { return m_videoPlacement >= 0; }
    bool nativeAdShown() const { return bool(m_nativeTarget); }
    int iconAdCount() const { return int(m_icons.size()); }
    /// Closes the interstitial (what its close button does).
    void closeInterstitial();

private:
    struct Icon {
        Ref<SceneObject> target;
        Ref<SceneObject> overlay;
    };

    /// Records the request and throws in the failing mode.
    void request(AdRequestKind kind, int placement, const SceneObject* target = nullptr);
    void raise(const std::string& event) { m_queue.push_back(event); }
    void flush();
    /// The overlay canvas (made on first use, kept across scene loads); nullptr without an engine.
    SceneObject* overlayRoot();
    SceneObject* makePanel(SceneObject& parent, const std::string& name, Color color);
    void addBadge(SceneObject& parent, float size);
    Text* addLabel(SceneObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 anchorMin, Vec2 anchorMax);
    void coverTarget(SceneObject& overlay, const SceneObject& target);
    void finishVideo();

    SimulatedAdsConfig m_config;
    Engine* m_engine = nullptr;
    AdEventSink m_sink;
    std::vector<AdRequest> m_requests;
    std::vector<std::string> m_queue, m_events;
    std::vector<int> m_loaded;          // placements with a rewarded video ready
    bool m_initialized = false, m_consent = false, m_warnedMode = false;

    Ref<SceneObject> m_root, m_frames, m_banner, m_interstitial, m_video, m_native;
    Ref<Text> m_bannerText, m_interstitialText, m_videoText, m_nativeText;
    int m_bannerPlacement = -1;
    float m_interstitialLeft = 0;
    int m_videoPlacement = -1;
    float m_videoLeft = 0;
    Ref<SceneObject> m_nativeTarget;
    std::vector<Icon> m_icons;
};

}  // namespace ws
