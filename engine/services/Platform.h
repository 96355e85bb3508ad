// The platform bridge: open a URL, share a text, compose a mail. The desktop form uses SDL (set by
// the app); without one, the requests are only logged.
#pragma once

#include <string>
#include <vector>

namespace ws {

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual void shareText(const std::string& subject, const std::string& text) = 0;
};

class Platform {
public:
    static void openUrl(const std::string& url);
    static void shareText(const std::string& subject, const std::string& text);
    static void setBridge(PlatformBridge* b);
    /// Every URL opened (tests).
    static const std::vector<std::string>& openedUrls();
};

}  // namespace ws
