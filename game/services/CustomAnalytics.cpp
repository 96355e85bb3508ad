/*
 * Turns level and design events into single event names and sends them without parameters. Each
 * public call builds its name inside a lambda that guarded runs at once, so an exception from
 * building, sending or logging ends in the log and the game carries on. The overloads taking a
 * world leave it out of the event name, so equal level names in different worlds produce the same
 * event.
 */
#include "game/services/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/Analytics.h"
#include "game/core/StoredKeys.h"

namespace wildscope {
namespace {

// Takes its text by value, so the replacement works on a copy and the caller's string keeps its
// spaces.
std::string underscored(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// Runs the callable before returning, which is why the lambdas below may capture their arguments
// by reference.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ws::Log::error(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        ws::Log::error("Analytics: Error in Analytics: unknown error");
    }
}

void send(const std::string& name) { ws::Analytics::sdk().logEvent(name); }

}  // namespace

int CustomAnalytics::consentValue() {
    if (ConsentValue < 2) ConsentValue = ws::Settings::getInt(keys::ConsentValue, 0);
    return ConsentValue;
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        ws::Log::info("level  " + level);
        // Spaces stay in this name: level "Map 1" with number "3" gives "level_started_Map 1_3",
        // while the overload with a world gives "level_started_Map_1_3".
        send("level_started_" + level + "_" + levelNo);
        ws::Log::info("Analytics: level_started" + level + "_" + levelNo);
        ws::Log::info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelStarted(const std::string& /*world*/, const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string part = underscored(level) + "_" + levelNo;
        send("level_started_" + part);
        ws::Log::info("Analytics: level_started" + part);
    });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string part = underscored(level) + "_" + levelNo;
        send("level_failed_" + part);
        ws::Log::info("Analytics: level_failed_" + part);
    });
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string part = underscored(level) + "_" + levelNo;
        send("level_failed_" + part);
        ws::Log::info("Analytics: level_failed_" + part);
        ws::Log::info("Analytics: logLevelFailed:" + world + ":" + level + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    guarded([&] {
        std::string part = underscored(level) + "_" + levelNo;
        send("level_completed_" + part);
        ws::Log::info("Analytics: level_completed_" + part);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& /*world*/, const std::string& level, const std::string& levelNo) {
    // No guard is needed around this call, since the two-text overload does all its work inside
    // one.
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    guarded([&] {
        std::string name = underscored(eventName);
        send(name);
        ws::Log::info("Analytics: " + name);
    });
}

}  // namespace wildscope
