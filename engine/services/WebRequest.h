// The engine's web loader: fetches a file named by a URL or a plain path. "file://" URLs and plain
// paths are read from disk; the answer is ready from the next frame on, as with a real fetch, so
// callers wait for isDone() (co_await ws::nextFrame() in a loop). Errors come back as text.
// Depends on the standard library and the engine clock. Limits: no network (http, https and other
// schemes give an error), files up to 64 MiB, file URLs without a host (or "localhost").
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

class WebRequest {
public:
    /// Largest file a request reads, in bytes.
    static constexpr std::size_t kMaxBytes = 64u << 20;

    /// Starts a fetch of `url` ("file:///path", "file://localhost/path" or a plain path).
    static std::shared_ptr<WebRequest> get(const std::string& url);
    /// The file path a URL names; nullopt with `error` set for URLs this loader cannot fetch.
    static std::optional<std::string> localPathOf(std::string_view url, std::string& error);

    /// True from the frame after the request was made (at once when no engine runs).
    bool isDone() const;
    /// True when the fetch failed; error() says why.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    /// The fetched bytes (empty on failure).
    const std::string& data() const { return m_data; }
    const std::string& url() const { return m_url; }
    /// The file that was read (empty when the URL could not be mapped to one).
    const std::string& localPath() const { return m_path; }

private:
    std::string m_url, m_path, m_data, m_error;
    long long m_frame = -1;  // frame count when made; -1 without an engine
};

}  // namespace ws
