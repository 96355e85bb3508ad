/*
 * Records each URL and shared text before acting on it, then passes it to the bridge or, without
 * one, writes it to the log. Mails are built as an encoded URL and take the same openUrl path, so
 * they appear among the opened URLs too.
 */
#include "engine/services/Platform.h"

#include "engine/core/Log.h"

namespace ws {
namespace {
PlatformBridge* g_bridge = nullptr;
// Function-local statics are built on first use, so the records work whatever the order of static
// initialisation.
std::vector<std::string>& opened() {
    static std::vector<std::string> v;
    return v;
}
std::vector<std::string>& shared() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

void Platform::setBridge(PlatformBridge* b) { g_bridge = b; }
const std::vector<std::string>& Platform::openedUrls() { return opened(); }
const std::vector<std::string>& Platform::sharedTexts() { return shared(); }
void Platform::clearRecords() {
    opened().clear();
    shared().clear();
}

void Platform::openUrl(const std::string& url) {
    opened().push_back(url);
    if (g_bridge) g_bridge->openUrl(url);
    else Log::info("open url: " + url);
}

void Platform::shareText(const std::string& subject, const std::string& text) {
    // Only the text is recorded; the subject reaches just the bridge or the log.
    shared().push_back(text);
    if (g_bridge) g_bridge->shareText(subject, text);
    else Log::info("share: " + (subject.empty() ? text : subject + ": " + text));
}

std::string Platform::applicationIdentifier() { return g_bridge ? g_bridge->applicationIdentifier() : std::string(); }

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes: "é" gives "%C3%A9".
std::string Platform::urlEncode(std::string_view text, std::string_view keep) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a negative char shifted right would index before kHex.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                     c == '_' || c == '~' || (c != 0 && keep.find(ch) != std::string_view::npos);
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // High four bits first: "?" is 0x3F, so 3 and 15 give "%3F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Platform::mailtoUrl(const std::string& to, const std::string& subject, const std::string& body) {
    // "@" stays readable in the address; "?", "&" and the rest are escaped so a value cannot
    // add recipients or header fields.
    return "mailto:" + urlEncode(to, "@") + "?subject=" + urlEncode(subject) + "&body=" + urlEncode(body);
}

void Platform::composeMail(const std::string& to, const std::string& subject, const std::string& body) {
    openUrl(mailtoUrl(to, subject, body));
}

}  // namespace ws
