// The analytics service the game reports to: events by name (no parameters) and an asynchronous
// dependency check. The desktop build records events in a local sink; tests read the counts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    /// Sends one event; may throw, the game's facade catches it.
    virtual void logEvent(std::string_view name) = 0;
    /// Checks the service's platform dependencies; `done(available, status)` may run on another thread.
    virtual void checkDependencies(std::function<void(bool available, std::string status)> done) = 0;
};

/// Records every event in memory and, when given a file, appends it there and flushes it to disk
/// before returning, so a crash loses nothing that was reported.
class LocalAnalyticsSink : public AnalyticsSdk {
public:
    explicit LocalAnalyticsSink(std::string file = {});
    ~LocalAnalyticsSink() override;
    void logEvent(std::string_view name) override;
    void checkDependencies(std::function<void(bool, std::string)> done) override;

    int count(std::string_view name) const;
    const std::vector<std::string>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    /// Makes the next logEvent calls throw (facade guard tests).
    void setFailing(bool on) { m_failing = on; }
    /// What the dependency check reports (default: available, "Available").
    void setDependencies(bool available, std::string status) {
        m_available = available;
        m_status = std::move(status);
    }

private:
    std::string m_file;
    int m_fd = -1;
    bool m_failing = false;
    bool m_available = true;
    std::string m_status = "Available";
    std::vector<std::string> m_events;
};

/// The process's analytics service; a memory-only sink until the app sets another.
class Analytics {
public:
    static AnalyticsSdk& sdk();
    static void setSdk(AnalyticsSdk* sdk);
    /// The local sink when that is the current service, else nullptr.
    static LocalAnalyticsSink* localSink();
};

}  // namespace ws
