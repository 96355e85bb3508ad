// The platform bridge: open a URL, share a text, tell the application's identifier. The desktop
// form (engine/backends/SdlPlatformBridge.h) opens URLs with the system and puts shared texts on
// the clipboard; without a bridge the requests are only logged. A feedback mail is a mailto: URL
// whose parts are percent-encoded here, so no value can add fields of its own.
// Depends on the log. Limits: main thread only; the bridge is not owned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ws {

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;
    /// Opens `url` with the system; errors are the bridge's to log.
    virtual void openUrl(const std::string& url) = 0;
    /// Hands a text to the system's sharing (an empty subject means none).
    virtual void shareText(const std::string& subject, const std::string& text) = 0;
    /// The application's package identifier, empty when the platform has none.
    virtual std::string applicationIdentifier() { return {}; }
};

class Platform {
public:
    static void openUrl(const std::string& url);
    static void shareText(const std::string& subject, const std::string& text);
    /// Opens a mail to `to` with `subject` and `body` (a mailto: URL, every part percent-encoded).
    static void composeMail(const std::string& to, const std::string& subject, const std::string& body);
    /// The bridge's application identifier; empty without a bridge.
    static std::string applicationIdentifier();
    static void setBridge(PlatformBridge* b);
    /// Every URL opened (tests).
    static const std::vector<std::string>& openedUrls();
    /// Every text shared (tests).
    static const std::vector<std::string>& sharedTexts();
    /// Forgets the recorded URLs and texts (tests).
    static void clearRecords();

    /// RFC 3986 percent-encoding: every byte but letters, digits, "-._~" and those in `keep`.
    static std::string urlEncode(std::string_view text, std::string_view keep = {});
    /// The mailto: URL composeMail opens.
    static std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body);
};

}  // namespace ws
