/*
 * Plays the part of an ad SDK: it records requests, draws placeholder ads on its own canvas and
 * reports events by name. Each ad request first passes through request(), which throws in Fail
 * mode, and then acts by the current mode. The overlay objects are built on first need by
 * overlayRoot(); without an engine the state and timers still work, but nothing is drawn.
 * animate() runs the timers and delivers queued events, and visibility() keeps native and icon ads
 * over their targets.
 */
#include "engine/platform/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ws {
namespace {

// Read in both directions, by adRequestName() and parseAdRequestKind(), so the names must stay
// distinct; a kind without a row is named "unknown" and cannot be parsed.
constexpr std::pair<AdRequestKind, const char*> kNames[] = {
    {AdRequestKind::Initialize, "initialize"},
    {AdRequestKind::LoadRewardedVideo, "load-rewarded-video"},
    {AdRequestKind::IsRewardedVideoAvailable, "is-rewarded-video-available"},
    {AdRequestKind::ShowRewardedVideo, "show-rewarded-video"},
    {AdRequestKind::ShowBanner, "show-banner"},
    {AdRequestKind::HideBanner, "hide-banner"},
    {AdRequestKind::ShowInterstitial, "show-interstitial"},
    {AdRequestKind::ShowNativeAd, "show-native-ad"},
    {AdRequestKind::HideNativeAd, "hide-native-ad"},
    {AdRequestKind::ShowIconAd, "show-icon-ad"},
    {AdRequestKind::RemoveIconAd, "remove-icon-ad"},
    {AdRequestKind::RateUsLink, "rate-us-link"},
    {AdRequestKind::MoreAppsLink, "more-apps-link"},
};

// Reuses the object's RectTransform if it has one, so it can be called again to move an overlay
// already laid out.
RectTransform* layout(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = o.addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

void stretch(SceneObject& o) { layout(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }

// Rounds up, so 2.1 seconds left reads "3 s" and "0 s" appears only when the time is used up.
std::string secondsText(float s) { return std::to_string(std::max(0, int(std::ceil(s)))) + " s"; }

}  // namespace

const char* adRequestName(AdRequestKind kind) {
    for (const auto& [k, n] : kNames)
        if (k == kind) return n;
    return "unknown";
}

// On an unknown name `out` is left as it was.
bool parseAdRequestKind(std::string_view name, AdRequestKind& out) {
    for (const auto& [k, n] : kNames)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

// A file that cannot be read, does not parse or is not an object is logged and gives the defaults.
// A missing key keeps its own default, since the current value is passed as the fallback.
SimulatedAdsConfig SimulatedAdsConfig::load(const std::string& path) {
    SimulatedAdsConfig c;
    std::ifstream in(path);
    if (!in) {
        Log::error("simulated ads: cannot read " + path + "; using defaults");
        return c;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    DataParseResult r = parseJson(ss.str());
    if (!r.ok || !r.data.isObject()) {
        Log::error("simulated ads: " + path + ":" + std::to_string(r.line) + ":" + std::to_string(r.column) + ": " +
                   (r.ok ? std::string("not an object") : r.error) + "; using defaults");
        return c;
    }
    c.rateUsLink = r.data.getString("rateUsLink", c.rateUsLink);
    c.moreAppsLink = r.data.getString("moreAppsLink", c.moreAppsLink);
    // A negative duration becomes 0, which ends the video at the next animate().
    c.rewardedVideoSeconds = std::max(0.0f, float(r.data.getNumber("rewardedVideoSeconds", c.rewardedVideoSeconds)));
    c.interstitialSeconds = std::max(0.0f, float(r.data.getNumber("interstitialSeconds", c.interstitialSeconds)));
    return c;
}

SimulatedAds::SimulatedAds(SimulatedAdsConfig config) : m_config(std::move(config)) {}

SimulatedAds::~SimulatedAds() {
    // Unhooks only itself: another SDK set in the meantime stays in place.
    if (Ads::current() == this) Ads::setSdk(nullptr);
}

// Reads the setting again at each call, so a change takes effect from the next request without a
// restart.
SimulatedAdsMode SimulatedAds::mode() {
    std::string m = Settings::getString(kModeKey, "fill");
    if (m == "fill") return SimulatedAdsMode::Fill;
    if (m == "nofill") return SimulatedAdsMode::NoFill;
    if (m == "fail") return SimulatedAdsMode::Fail;
    // One request may ask for the mode twice, and animation can ask too, so an unknown value is
    // reported once per instance.
    if (!m_warnedMode) {
        Log::warning(std::string("simulated ads: unknown ") + kModeKey + " '" + m + "'; serving ads");
        m_warnedMode = true;
    }
    return SimulatedAdsMode::Fill;
}

int SimulatedAds::count(AdRequestKind kind, int placement) const {
    return int(std::count_if(m_requests.begin(), m_requests.end(), [&](const AdRequest& r) {
        return r.kind == kind && (placement == kAnyPlacement || r.placement == placement);
    }));
}

// Recorded before the mode is checked, so failed requests are counted too. Callers run this first,
// so a throw leaves their ad state untouched.
void SimulatedAds::request(AdRequestKind kind, int placement, const SceneObject* target) {
    m_requests.push_back({kind, placement, target ? target->path() : std::string()});
    if (mode() == SimulatedAdsMode::Fail) {
        std::string what = std::string("simulated ad failure: ") + adRequestName(kind);
        // Requests that concern no placement pass -1, which is kept out of the message.
        if (placement >= 0) what += " (placement " + std::to_string(placement) + ")";
        throw AdsError(what);
    }
}

// ---- requests -----------------------------------------------------------------------------------

void SimulatedAds::initialize(bool userConsent) {
    request(AdRequestKind::Initialize, -1);
    m_initialized = true;
    m_consent = userConsent;
    raise("onMedrovaInitialization");
}

void SimulatedAds::loadRewardedVideo(int placement) {
    request(AdRequestKind::LoadRewardedVideo, placement);
    if (mode() == SimulatedAdsMode::NoFill) {
        Log::info("simulated ads: no fill for rewarded video " + std::to_string(placement));
        return;
    }
    // One entry per placement: loading the same one twice still allows a single showing.
    if (std::find(m_loaded.begin(), m_loaded.end(), placement) == m_loaded.end()) m_loaded.push_back(placement);
}

bool SimulatedAds::isRewardedVideoAvailable(int placement) {
    request(AdRequestKind::IsRewardedVideoAvailable, placement);
    // Loaded is not enough: a video that is playing makes every placement unavailable until it
    // ends. The question itself is recorded as a request.
    return mode() == SimulatedAdsMode::Fill && !videoPlaying() &&
           std::find(m_loaded.begin(), m_loaded.end(), placement) != m_loaded.end();
}

void SimulatedAds::showRewardedVideo(int placement) {
    request(AdRequestKind::ShowRewardedVideo, placement);
    auto it = std::find(m_loaded.begin(), m_loaded.end(), placement);
    if (mode() != SimulatedAdsMode::Fill || it == m_loaded.end() || videoPlaying()) {
        Log::info("simulated ads: no rewarded video ready for placement " + std::to_string(placement));
        return;
    }
    // Showing uses up the loaded video; finishVideo() puts the placement back in Fill mode.
    m_loaded.erase(it);
    m_videoPlacement = placement;
    m_videoLeft = m_config.rewardedVideoSeconds;
    // overlayRoot() must run before m_video is tested, because it is what fills m_video. The
    // countdown set above runs even when there is nothing to draw on.
    if (overlayRoot() && m_video) {
        m_video->setActive(true);
        m_videoText->text = "Rewarded video - placement " + std::to_string(placement);
        if (SceneObject* c = m_video->find("AdCountdown"))
            if (auto* t = c->getComponent<Text>()) t->text = "Reward in " + secondsText(m_videoLeft);
    }
    raise("onRewardedVideoAdShown");
}

void SimulatedAds::showBanner(int placement) {
    request(AdRequestKind::ShowBanner, placement);
    if (mode() == SimulatedAdsMode::NoFill) {
        Log::info("simulated ads: no fill for banner " + std::to_string(placement));
        return;
    }
    // Set before the overlay check, so the banner's placement is known even when it cannot be
    // drawn.
    m_bannerPlacement = placement;
    if (!overlayRoot() || !m_banner) return;
    auto it = m_config.banners.find(placement);
    const BannerLayout& l = it != m_config.banners.end() ? it->second : m_config.defaultBanner;
    // One point serves as both anchors and the pivot: with (0.5, 0), the banner's own point (0.5,
    // 0) lies on the same point of the canvas.
    layout(*m_banner, l.anchor, l.anchor, l.anchor, {}, l.size);
    m_bannerText->text = "Simulated banner - placement " + std::to_string(placement);
    m_banner->setActive(true);
}

void SimulatedAds::hideBanner() {
    request(AdRequestKind::HideBanner, -1);
    m_bannerPlacement = -1;
    if (m_banner) m_banner->setActive(false);
}

// Needs no loading beforehand; a second call while one is showing restarts its time and changes
// its text.
void SimulatedAds::showInterstitial(int placement) {
    request(AdRequestKind::ShowInterstitial, placement);
    if (mode() == SimulatedAdsMode::NoFill) {
        Log::info("simulated ads: no interstitial ready for placement " + std::to_string(placement));
        return;
    }
    // Shown until closed or timed out; a zero duration still shows for one frame.
    m_interstitialLeft = std::max(m_config.interstitialSeconds, 1e-6f);
    if (overlayRoot() && m_interstitial) {
        m_interstitialText->text = "Simulated interstitial - placement " + std::to_string(placement);
        m_interstitial->setActive(true);
    }
    raise("onInterstitialAdShown");
}

// Shared by the close button and the timeout. Clearing the time keeps animate() from closing it
// again; no event is raised.
void SimulatedAds::closeInterstitial() {
    m_interstitialLeft = 0;
    if (m_interstitial) m_interstitial->setActive(false);
}

void SimulatedAds::showNativeAd(SceneObject& panel, int placement) {
    request(AdRequestKind::ShowNativeAd, placement, &panel);
    // Checked before the NoFill branch, so a wrong frame is reported even when no ad would be
    // served.
    if (!panel.getComponent<RectTransform>()) throw AdsError("native ad frame '" + panel.path() + "' has no RectTransform");
    if (mode() == SimulatedAdsMode::NoFill) {
        raise("onNativeAdFailedToLoad");
        return;
    }
    // There is a single native ad: a new target takes the overlay away from the previous one.
    m_nativeTarget = &panel;
    if (overlayRoot() && m_native) {
        m_nativeText->text = "Simulated native ad - placement " + std::to_string(placement);
        coverTarget(*m_native, panel);
    }
    raise("onNativeAdLoaded");
}

// The placement is only recorded; whichever native ad is showing is hidden.
void SimulatedAds::hideNativeAd(int placement) {
    request(AdRequestKind::HideNativeAd, placement);
    m_nativeTarget.reset();
    if (m_native) m_native->setActive(false);
}

void SimulatedAds::showIconAd(SceneObject& icon, int placement) {
    request(AdRequestKind::ShowIconAd, placement, &icon);
    if (!icon.getComponent<RectTransform>()) throw AdsError("icon ad frame '" + icon.path() + "' has no RectTransform");
    if (mode() == SimulatedAdsMode::NoFill) return;
    // The target object identifies an icon ad, so asking again for the same icon with another
    // placement keeps the first overlay and label.
    for (const Icon& i : m_icons)
        if (i.target.getOrNull() == &icon) return;  // already shown
    Icon entry;
    entry.target = &icon;
    if (overlayRoot() && m_frames) {
        SceneObject* o = makePanel(*m_frames, "AdIcon", Color(0.16f, 0.42f, 0.78f, 1));
        addLabel(*o, "AdIconText", "App " + std::to_string(placement), 16, {0, 0}, {1, 0.6f});
        addBadge(*o, 26);
        entry.overlay = o;
        coverTarget(*o, icon);
    }
    // Kept even without an overlay, so repeated requests and removal work the same when nothing is
    // drawn.
    m_icons.push_back(entry);
}

void SimulatedAds::removeIconAd(SceneObject& icon, int placement) {
    request(AdRequestKind::RemoveIconAd, placement, &icon);
    for (auto it = m_icons.begin(); it != m_icons.end(); ++it)
        if (it->target.getOrNull() == &icon) {
            // The overlay sits under AdFrames and not under the icon, so it has to be destroyed
            // separately or it would stay on screen.
            if (it->overlay && m_engine) m_engine->destroy(it->overlay.getOrNull());
            // Erasing invalidates the iterator, so the loop must end here; one entry per icon
            // makes that enough.
            m_icons.erase(it);
            return;
        }
}

std::string SimulatedAds::rateUsLink() {
    request(AdRequestKind::RateUsLink, -1);
    return m_config.rateUsLink;
}

std::string SimulatedAds::moreAppsLink() {
    request(AdRequestKind::MoreAppsLink, -1);
    return m_config.moreAppsLink;
}

// ---- frame --------------------------------------------------------------------------------------

void SimulatedAds::flush() {
    // An event's handler may make requests that raise more events; those go out in the same pass.
    for (int pass = 0; pass < 16 && !m_queue.empty(); ++pass) {
        // A flush sends at most 16 batches and leaves the rest queued for the next one, so
        // handlers that keep answering events with new ones cannot hold up the frame forever.
        std::vector<std::string> batch;
        // The swap leaves m_queue empty for what handlers raise, so the list being walked does not
        // change under the loop.
        batch.swap(m_queue);
        for (const std::string& e : batch) {
            // Recorded before the sink is looked at, so the history is complete even with no
            // listener.
            m_events.push_back(e);
            if (!m_sink) continue;
            // A handler that throws is logged, and the remaining events of the batch still go out.
            try {
                m_sink(e);
            } catch (const std::exception& x) {
                Log::error("simulated ads: event " + e + ": " + x.what());
            }
        }
    }
}

void SimulatedAds::finishVideo() {
    // Saved because the member is cleared before the events are raised, yet the refill below still
    // needs the number.
    int placement = m_videoPlacement;
    m_videoPlacement = -1;
    if (m_video) m_video->setActive(false);
    raise("onRewardedVideoAdCompleted");
    raise("onRewardedVideoCompleted");
    // Like a mediation SDK, the next video for the placement is fetched at once.
    if (mode() == SimulatedAdsMode::Fill && std::find(m_loaded.begin(), m_loaded.end(), placement) == m_loaded.end())
        m_loaded.push_back(placement);
}

// Counts in unscaled time, so the ads run down even while the game's own time is slowed or
// stopped.
void SimulatedAds::animate(float, float unscaledDelta) {
    // Delivers what was raised since the last frame before the timers move; the flush at the end
    // sends what the timers raise, so a finished video is reported in the same frame.
    flush();
    if (m_interstitialLeft > 0) {
        m_interstitialLeft -= unscaledDelta;
        if (m_interstitialLeft <= 0) closeInterstitial();
    }
    if (videoPlaying()) {
        // Headless runs (fixed frame step) do not sit through the video.
        if (m_engine && m_engine->fixedFrameStep() > 0) m_videoLeft = 0;
        else m_videoLeft -= unscaledDelta;
        // Either the video ends or its countdown is refreshed; with a fixed frame step the time
        // was just set to 0, so it ends at once.
        if (m_videoLeft <= 0) finishVideo();
        else if (SceneObject* c = m_video ? m_video->find("AdCountdown") : nullptr)
            if (auto* t = c->getComponent<Text>()) t->text = "Reward in " + secondsText(m_videoLeft);
    }
    flush();
}

void SimulatedAds::visibility() {
    // The target can vanish without hideNativeAd() being called; the overlay is then hidden here.
    if (m_native && m_native->activeSelf() && !m_nativeTarget) m_native->setActive(false);
    // Laid out again at each call, because the target may have moved, changed size or been
    // switched on or off.
    if (m_native && m_nativeTarget) coverTarget(*m_native, *m_nativeTarget);
    for (auto it = m_icons.begin(); it != m_icons.end();) {
        // The icon's object is gone, so its overlay and entry go too; erase() gives the next
        // iterator, hence no step forward on this path.
        if (!it->target) {
            if (it->overlay && m_engine) m_engine->destroy(it->overlay.getOrNull());
            it = m_icons.erase(it);
            continue;
        }
        if (it->overlay) coverTarget(*it->overlay, *it->target);
        ++it;
    }
    if (m_interstitial && m_interstitialLeft > 0)
        if (SceneObject* c = m_interstitial->find("AdCountdown"))
            if (auto* t = c->getComponent<Text>()) t->text = "Closes by itself in " + secondsText(m_interstitialLeft);
}

// ---- overlays -----------------------------------------------------------------------------------

void SimulatedAds::coverTarget(SceneObject& overlay, const SceneObject& target) {
    auto* trt = target.getComponent<RectTransform>();
    auto* canvas = m_root ? m_root->getComponent<Canvas>() : nullptr;
    if (!trt || !canvas || !target.activeInHierarchy()) {
        // Not final: visibility() calls again and shows the overlay once the target is active.
        overlay.setActive(false);
        return;
    }
    Rect r = trt->screenRect();
    float s = canvas->scaleFactor();
    // Screen pixels are divided by the canvas scale to get canvas units: a frame 200 pixels wide
    // at scale 2 becomes 100. Anchors and pivot at (0, 0) make the position count from the canvas
    // origin.
    layout(overlay, {0, 0}, {0, 0}, {0, 0}, {r.x / s, r.y / s}, {r.width / s, r.height / s});
    overlay.setActive(true);
}

// Needs m_engine, so it is called only from overlayRoot() or after that has returned a root. The
// panel fills its parent until the caller lays it out again.
SceneObject* SimulatedAds::makePanel(SceneObject& parent, const std::string& name, Color color) {
    SceneObject* o = m_engine->createObject(name, &parent);
    o->setLayer(5);
    stretch(*o);
    auto* img = o->addComponent<Image>();
    img->color = color;
    return o;
}

void SimulatedAds::addBadge(SceneObject& parent, float size) {
    SceneObject* b = makePanel(parent, "AdBadge", Color(1.0f, 0.80f, 0.10f, 1));
    // The width is 1.6 times the height: size 40 gives 64 by 40, with a label of font size 28,
    // placed 4 units in from the parent's (0, 1) corner.
    layout(*b, {0, 1}, {0, 1}, {0, 1}, {4, -4}, {size * 1.6f, size});
    // Lets a click on the badge through to the ad beneath it, as the interstitial's click event
    // needs.
    b->getComponent<Image>()->raycastTarget = false;
    Text* t = addLabel(*b, "AdLabel", "AD", int(size * 0.7f), {0, 0}, {1, 1});
    t->color = Color(0.08f, 0.08f, 0.08f, 1);
    t->bold = true;
}

// The anchors mark the band of the parent that the text is centred in: (0, 0.45) to (1, 0.65) is
// the full width and a fifth of the height.
Text* SimulatedAds::addLabel(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                             Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject* o = m_engine->createObject(name, &parent);
    o->setLayer(5);
    layout(*o, anchorMin, anchorMax, {0.5f, 0.5f}, {}, {});
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    t->raycastTarget = false;
    return t;
}

// Builds the overlay tree once and returns the same root while it lives; nullptr means there is no
// engine to build with. The ads start hidden and are switched on by the show methods.
SceneObject* SimulatedAds::overlayRoot() {
    if (m_root) return m_root.getOrNull();
    if (!m_engine) return nullptr;
    SceneObject* root = m_engine->createObject("SimulatedAds");
    root->setLayer(5);
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortingOrder = m_config.sortingOrder;
    m_root = root;
    // Banners, native and icon ads go in a layer of their own, below the full-screen ads.
    SceneObject* frames = m_engine->createObject("AdFrames", root);
    frames->setLayer(5);
    stretch(*frames);
    m_frames = frames;

    SceneObject* banner = makePanel(*frames, "AdBanner", Color(0.12f, 0.16f, 0.24f, 0.96f));
    m_bannerText = addLabel(*banner, "AdBannerText", "", 18, {0, 0}, {1, 1});
    addBadge(*banner, 24);
    banner->setActive(false);
    m_banner = banner;

    SceneObject* inter = makePanel(*root, "AdInterstitial", Color(0.04f, 0.06f, 0.09f, 1));
    auto* body = inter->addComponent<Button>();
    // The whole panel acts as a button: a click raises the event but leaves the ad open.
    body->onClick.addListener([this](const Value&) { raise("onInterstitialAdClicked"); });
    m_interstitialText = addLabel(*inter, "AdInterstitialText", "", 40, {0, 0.45f}, {1, 0.65f});
    // The name matters: visibility() finds this label by it to write the time left, as animate()
    // does for the label in the video panel.
    addLabel(*inter, "AdCountdown", "", 22, {0, 0.32f}, {1, 0.42f})->color = Color(0.75f, 0.78f, 0.82f, 1);
    addBadge(*inter, 40);
    SceneObject* close = makePanel(*inter, "AdClose", Color(0.85f, 0.85f, 0.85f, 1));
    layout(*close, {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {64, 64});
    // Closes through the same method as the timeout, so the time left is cleared as well.
    close->addComponent<Button>()->onClick.addListener([this](const Value&) { closeInterstitial(); });
    addLabel(*close, "AdCloseText", "X", 34, {0, 0}, {1, 1})->color = Color(0.1f, 0.1f, 0.1f, 1);
    inter->setActive(false);
    m_interstitial = inter;

    // Has no close button: the video ends only when animate() has run its time down.
    SceneObject* video = makePanel(*root, "AdRewardedVideo", Color(0, 0, 0, 1));
    m_videoText = addLabel(*video, "AdVideoText", "", 40, {0, 0.45f}, {1, 0.65f});
    addLabel(*video, "AdCountdown", "", 26, {0, 0.32f}, {1, 0.42f})->color = Color(1.0f, 0.80f, 0.10f, 1);
    addBadge(*video, 40);
    video->setActive(false);
    m_video = video;

    // Goes under AdFrames although it is made last, so the full-screen ads still cover it.
    SceneObject* native = makePanel(*frames, "AdNative", Color(0.96f, 0.95f, 0.90f, 1));
    addLabel(*native, "AdNativeTitle", "Sponsored", 26, {0, 0.55f}, {1, 0.85f})->color = Color(0.15f, 0.15f, 0.15f, 1);
    m_nativeText = addLabel(*native, "AdNativeText", "", 18, {0, 0.2f}, {1, 0.5f});
    m_nativeText->color = Color(0.3f, 0.3f, 0.3f, 1);
    addBadge(*native, 26);
    native->setActive(false);
    m_native = native;

    // The root must outlast a scene change, since the members set above point into its tree and a
    // running ad has to stay visible.
    m_engine->dontDestroyOnLoad(*root);
    return root;
}

}  // namespace ws
