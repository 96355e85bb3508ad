// The engine log: information, warning and error lines, written to the console and kept in
// memory so tests and the play-script driver can count exact lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    /// Every line written since the last clear (kept for tests and queries).
    static const std::vector<LogLine>& lines();
    static void clear();
    /// How many lines of `level` equal `text` exactly.
    static int count(LogLevel level, std::string_view text);
    /// Turns console output on or off (tests keep it quiet); memory capture always runs.
    static void setEcho(bool on);
    static const char* levelName(LogLevel level);
    /// Parses "info", "warning" or "error"; false for anything else.
    static bool parseLevel(std::string_view name, LogLevel& out);
};

}  // namespace ws
