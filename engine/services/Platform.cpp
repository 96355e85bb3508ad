#include "engine/services/Platform.h"

#include "engine/core/Log.h"

namespace ws {
namespace {
PlatformBridge* g_bridge = nullptr;
std::vector<std::string>& opened() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

void Platform::setBridge(PlatformBridge* b) { g_bridge = b; }
const std::vector<std::string>& Platform::openedUrls() { return opened(); }

void Platform::openUrl(const std::string& url) {
    opened().push_back(url);
    if (g_bridge) g_bridge->openUrl(url);
    else Log::info("open url: " + url);
}

void Platform::shareText(const std::string& subject, const std::string& text) {
    if (g_bridge) g_bridge->shareText(subject, text);
    else Log::info("share: " + subject + ": " + text);
}

}  // namespace ws
