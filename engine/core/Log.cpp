/*
 * Appends log lines to one list shared by the whole process and, while echo is on, prints them as
 * well. The queries read that same list, so they see only what clear and the size limit have left
 * in it.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace ws {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
};
// Built on first use, so logging during another file's static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
// A long headless run must not grow without bound; the oldest half goes first.
constexpr size_t kMaxLines = 200000;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    // At 200000 lines the oldest 100000 go in one erase, so the cost of moving the rest is not
    // paid on every write. Counts taken afterwards no longer include the erased lines.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.echo) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(out, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
        std::fflush(out);
    }
}

const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
void Log::setEcho(bool on) { state().echo = on; }

int Log::count(LogLevel level, std::string_view text) {
    int n = 0;
    for (const auto& l : state().lines) n += (l.level == level && l.text == text) ? 1 : 0;
    return n;
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// Matching is case-sensitive, and out keeps its old value when nothing matches.
bool Log::parseLevel(std::string_view name, LogLevel& out) {
    if (name == "info") { out = LogLevel::Info; return true; }
    if (name == "warning") { out = LogLevel::Warning; return true; }
    if (name == "error") { out = LogLevel::Error; return true; }
    return false;
}

}  // namespace ws
