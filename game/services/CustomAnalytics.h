// The game's one entry point to analytics: two short texts become an event name, sent as a bare
// event and mirrored to the log. Errors of the service are caught and logged, never passed on.
#pragma once

#include <string>

namespace wildscope {

class CustomAnalytics {
public:
    /// Cached consent; no operation consults it.
    static inline int ConsentValue = -1;

    /// "level_started_" + level + "_" + levelNo, spaces kept.
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
    /// "level_failed_" + level + "_" + levelNo, spaces replaced.
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
    /// The name itself, spaces replaced.
    static void logDesignEvent(const std::string& eventName);

private:
    static int consentValue();
};

}  // namespace wildscope
