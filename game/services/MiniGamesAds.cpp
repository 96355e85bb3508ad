/*
 * Covers the screen with a waiting panel around an interstitial request. ShowInterstitial raises
 * panel and canvas at once, then InterstitialSequence makes the request and undoes both, about 3
 * seconds after the start (2.5 + 0.5).
 */
#include "game/services/MiniGamesAds.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "game/services/TolvaraAds.h"

namespace wildscope {

namespace {
constexpr int kBehind = -1;
constexpr int kOnTop = 100;
}  // namespace

void MiniGamesAds::setSortingOrder(int order) {
    // The canvas is looked up on each call; if there is none, the order is left alone and the
    // panel still works.
    if (auto* canvas = object().getComponentInParent<ws::Canvas>()) canvas->sortingOrder = order;
}

void MiniGamesAds::onStart() {
    setSortingOrder(kBehind);
    loadingPanal->setActive(false);
}

void MiniGamesAds::ShowInterstitial() {
    loadingPanal->setActive(true);
    setSortingOrder(kOnTop);
    startSequence(InterstitialSequence());
}

ws::Sequence MiniGamesAds::InterstitialSequence() {
    co_await ws::waitSeconds(2.5);
    // Without a facade the panel must still go away, or it would cover the screen for good.
    if (auto ads = TolvaraAds::Instance()) ads->ShowInterstitial();
    else ws::Log::error("MiniGamesAds: no TolvaraAds in the scene; no interstitial");
    // The wait is timed, not tied to the ad closing, so the panel goes whether or not an ad
    // appeared.
    co_await ws::waitSeconds(0.5);
    setSortingOrder(kBehind);
    loadingPanal->setActive(false);
}

void MiniGamesAds::reflect(ws::TypeBuilder<MiniGamesAds>& t) {
    t.field("loadingPanal", &MiniGamesAds::loadingPanal)
        .method("ShowInterstitial", &MiniGamesAds::ShowInterstitial)
        .method("InterstitialSequence", &MiniGamesAds::InterstitialSequence);
}

}  // namespace wildscope
