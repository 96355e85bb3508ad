/*
 * Maps a URL to a local path and reads the whole file inside get(), so the outcome is settled
 * before the call returns; isDone() merely holds it back until the frame counter moves on. Each
 * failure leaves a text in the error member and the data empty, and that text is what marks the
 * request as failed.
 */
#include "engine/services/WebRequest.h"

#include <filesystem>
#include <fstream>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace ws {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each "%" needs two hex digits after it, or the whole decode fails: "a%20b" gives "a b", "a%2"
// gives nullopt. A "+" stays a plus.
std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        int hi = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        char c = char(hi * 16 + lo);
        if (c == '\0') return std::nullopt;  // a NUL would cut the path short
        out += c;
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<std::string> WebRequest::localPathOf(std::string_view url, std::string& error) {
    constexpr std::string_view kFile = "file://";
    if (url.empty()) {
        error = "empty URL";
        return std::nullopt;
    }
    if (url.substr(0, kFile.size()) == kFile) {
        std::string_view rest = url.substr(kFile.size());
        // Removes the nine letters of "localhost" and keeps the slash, which starts the absolute
        // path.
        if (rest.substr(0, 10) == "localhost/") rest.remove_prefix(9);
        if (rest.empty() || rest.front() != '/') {
            error = "file URL with a host is not supported: " + std::string(url);
            return std::nullopt;
        }
        // "file:////abs" (a prefix put before an absolute path) names the same file as "file:///abs".
        while (rest.size() > 1 && rest[1] == '/') rest.remove_prefix(1);
        auto path = percentDecode(rest);
        if (!path) {
            error = "bad escape in URL: " + std::string(url);
            return std::nullopt;
        }
        return path;
    }
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        error = "cannot fetch " + std::string(url.substr(0, scheme)) + " URLs (no network in this build): " + std::string(url);
        return std::nullopt;
    }
    // A plain path is not percent-decoded, so a "%" in a file name stays as it is.
    return std::string(url);
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url) {
    auto r = std::make_shared<WebRequest>();
    r->m_url = url;
    if (Engine::hasCurrent()) r->m_frame = Time::frameCount();
    auto path = localPathOf(url, r->m_error);
    if (!path) return r;
    r->m_path = *path;

    namespace fs = std::filesystem;
    // The error_code overloads report failures without throwing, so they end up in m_error.
    std::error_code ec;
    fs::file_status st = fs::status(*path, ec);
    if (ec || !fs::exists(st)) {
        r->m_error = "no such file: " + *path;
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r->m_error = "not a file: " + *path;
        return r;
    }
    auto size = fs::file_size(*path, ec);
    // ec chooses the message because file_size returns a huge value on error, which would
    // otherwise read as "too large".
    if (ec || size > kMaxBytes) {
        r->m_error = ec ? "cannot read: " + *path : "file too large: " + *path;
        return r;
    }
    std::ifstream in(*path, std::ios::binary);
    std::string data(size_t(size), '\0');
    // An empty file passes with empty data; one that shrank since the size check fails here.
    if (!in || !in.read(data.data(), std::streamsize(size))) {
        r->m_error = "cannot read: " + *path;
        return r;
    }
    r->m_data = std::move(data);
    return r;
}

bool WebRequest::isDone() const {
    if (m_frame < 0 || !Engine::hasCurrent()) return true;
    // Strictly later: a request made in frame 10 is done from frame 11.
    return Time::frameCount() > m_frame;
}

}  // namespace ws
