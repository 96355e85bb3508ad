/*
 * Builds the default share texts in the constructor, then sends both parts joined as one text when
 * shareImage is called. The isProcessing flag links the two steps: shareImage tests it, and
 * ShareScreenshot sets and clears it.
 */
#include "game/services/NativeShareScrript.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/services/Platform.h"
#include "game/services/AGameUtils.h"

namespace wildscope {

NativeShareScrript::NativeShareScrript() {
    // The settings must be loaded before the two texts below are copied from them; this is skipped
    // when no engine is running.
    if (ws::Engine::hasCurrent()) AGameUtils::ensureLoaded();
    shareText = AGameUtils::SHARE_TITLE;
    gameLink = "Download the game on play store at \n  " + AGameUtils::GAME_STORE_LINK;
}

void NativeShareScrript::shareImage() {
    if (isProcessing) return;
    startSequence(ShareScreenshot());
}

ws::Sequence NativeShareScrript::ShareScreenshot() {
    // Set before waiting for the end of the frame, so a press during that wait is turned away.
    isProcessing = true;
    co_await ws::endOfFrame();
    try {
        ws::Platform::shareText("", shareText + gameLink);
    } catch (const std::exception& e) {
        // A failure must not leave the button dead for the rest of the scene.
        ws::Log::error(std::string("share failed: ") + e.what());
    }
    isProcessing = false;
}

void NativeShareScrript::reflect(ws::TypeBuilder<NativeShareScrript>& t) {
    t.field("isProcessing", &NativeShareScrript::isProcessing)
        .field("shareText", &NativeShareScrript::shareText)
        .field("gameLink", &NativeShareScrript::gameLink)
        .method("shareImage", &NativeShareScrript::shareImage)
        .method("ShareScreenshot", &NativeShareScrript::ShareScreenshot);
}

}  // namespace wildscope
