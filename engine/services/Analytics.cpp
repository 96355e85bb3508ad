/*
 * Sends events to the service that was set, or to a function-local sink built on first use, so
 * early events are still counted in memory. The local sink records in memory first and then, when
 * its file is open, writes and syncs one line per event.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace ws {

LocalAnalyticsSink::LocalAnalyticsSink(std::string file) : m_file(std::move(file)) {
    if (m_file.empty()) return;
    m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) Log::error("analytics: cannot open " + m_file + "; events are kept in memory only");
}

LocalAnalyticsSink::~LocalAnalyticsSink() {
    if (m_fd >= 0) ::close(m_fd);
}

void LocalAnalyticsSink::logEvent(std::string_view name) {
    // Throws before recording, so a simulated failure leaves the counts unchanged.
    if (m_failing) throw std::runtime_error("analytics service unavailable");
    m_events.emplace_back(name);
    if (m_fd < 0) return;
    std::string line(name);
    line += '\n';
    // A short write counts as a failure too. The event stays in memory, and the caller sees no
    // exception.
    if (::write(m_fd, line.data(), line.size()) != ssize_t(line.size()) || ::fdatasync(m_fd) != 0)
        Log::error("analytics: could not record an event in " + m_file);
}

void LocalAnalyticsSink::checkDependencies(std::function<void(bool, std::string)> done) {
    if (done) done(m_available, m_status);
}

int LocalAnalyticsSink::count(std::string_view name) const {
    int n = 0;
    for (const auto& e : m_events) n += e == name ? 1 : 0;
    return n;
}

namespace {
LocalAnalyticsSink& defaultSink() {
    static LocalAnalyticsSink s;
    return s;
}
AnalyticsSdk* g_sdk = nullptr;
}  // namespace

AnalyticsSdk& Analytics::sdk() { return g_sdk ? *g_sdk : defaultSink(); }
void Analytics::setSdk(AnalyticsSdk* sdk) { g_sdk = sdk; }
LocalAnalyticsSink* Analytics::localSink() { return dynamic_cast<LocalAnalyticsSink*>(&sdk()); }

}  // namespace ws
