/*
 * Carries out the PlatformBridge calls through SDL. A URL must pass a check of its scheme before
 * SDL sees it, and shared text goes to the log and then to the clipboard. The calls return nothing
 * about success, so a failure shows up only in the log.
 */
#include "engine/backends/SdlPlatformBridge.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace ws {
namespace {

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string s = url.substr(0, colon);
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class SdlPlatformBridge : public PlatformBridge {
public:
    explicit SdlPlatformBridge(std::string id) : m_id(std::move(id)) {}

    void openUrl(const std::string& url) override {
        // Links come from settings and the ad service; anything that could run or read local
        // things (file:, custom handlers) is refused.
        const std::string scheme = schemeOf(url);
        if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market") {
            Log::error("platform: not opening '" + url + "' (only http, https, mailto and market links)");
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::error("platform: cannot open " + url + ": " + SDL_GetError());
            return;
        }
        Log::info("platform: opened " + url);
    }

    void shareText(const std::string& subject, const std::string& text) override {
        // Logging comes first so that the text is still available when the clipboard cannot be
        // used.
        Log::info("share: " + (subject.empty() ? text : subject + ": " + text));
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            Log::warning("platform: no clipboard without a window; the shared text is only in the log");
            return;
        }
        // SDL reports failure by a non-zero result, and the reason must be fetched with
        // SDL_GetError before another SDL call replaces it.
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            Log::error(std::string("platform: cannot copy the shared text to the clipboard: ") + SDL_GetError());
            return;
        }
        Log::info("platform: shared text copied to the clipboard");
    }

    std::string applicationIdentifier() override { return m_id; }

private:
    std::string m_id;
};

}  // namespace

std::unique_ptr<PlatformBridge> createSdlPlatformBridge(std::string applicationIdentifier) {
    return std::make_unique<SdlPlatformBridge>(std::move(applicationIdentifier));
}

}  // namespace ws
