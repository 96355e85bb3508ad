/*
 * Asks the analytics service for a dependency check and logs the answer on the main thread. An
 * answer arriving on that thread is logged at once; one from another thread is parked in the
 * shared Answer, and onFrame picks it up.
 */
#include "game/services/OvantaInitial.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/Analytics.h"

namespace wildscope {

struct OvantaInitial::Answer {
    std::mutex lock;
    std::thread::id mainThread;
    std::optional<std::pair<bool, std::string>> pending;  ///< an answer from another thread, not yet logged
};

namespace {

void logAnswer(bool available, const std::string& status) {
    if (available) {
        ws::Log::error("OvantaApp is Ready");
        return;
    }
    ws::Log::error("OvantaApp is Not to use");
    ws::Log::error("Could not resolve all Ovanta dependencies: " + status);
}

}  // namespace

void OvantaInitial::onStart() {
    ws::Log::error("OvantaApp OvantaInitial");
    m_answer = std::make_shared<Answer>();
    // Set before the callback is registered and not changed afterwards, so the callback can read
    // it without the lock.
    m_answer->mainThread = std::this_thread::get_id();
    // The answer holds its own state, so it may arrive after this component is gone.
    std::weak_ptr<Answer> weak = m_answer;
    ws::Analytics::sdk().checkDependencies([weak](bool available, std::string status) {
        // Locking the weak pointer keeps the Answer alive while the callback runs; if the
        // component has already gone, the result is dropped.
        auto answer = weak.lock();
        if (!answer) return;
        if (std::this_thread::get_id() == answer->mainThread) {
            logAnswer(available, status);
            return;
        }
        std::lock_guard<std::mutex> hold(answer->lock);
        answer->pending.emplace(available, std::move(status));
    });
}

void OvantaInitial::onFrame() {
    if (!m_answer) return;
    std::optional<std::pair<bool, std::string>> got;
    {
        // The lock covers only the swap, which also empties pending so an answer is logged once.
        // Logging happens after release and does not hold up the service thread.
        std::lock_guard<std::mutex> hold(m_answer->lock);
        got.swap(m_answer->pending);
    }
    if (got) logAnswer(got->first, got->second);
}

void OvantaInitial::reflect(ws::TypeBuilder<OvantaInitial>&) {}

}  // namespace wildscope
