/*
 * Sends each message that passes the level filter to stderr, an append-mode file and an in-memory
 * string, each switched on or off separately. Settings and remembered texts sit in one shared
 * state, and each public call holds its mutex throughout. The writing helper takes no lock itself.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::FILE* file = nullptr;
    bool quiet = false;
    bool capture = false;
    std::string captured;
    std::set<std::string, std::less<>> seen;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Warning: return "warning";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
    }
    return "?";
}
void WriteLocked(LogState& s, LogLevel level, std::string_view message) {
    // Levels rank by declaration order: at the default Info (2), Debug (3) returns here and
    // reaches no output.
    if (static_cast<int>(level) > static_cast<int>(s.level)) return;
    if (!s.quiet) std::fprintf(stderr, "earshot %s: %.*s\n", LevelName(level), int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", LevelName(level), int(message.size()), message.data());
        std::fflush(s.file);
    }
    if (s.capture) {
        s.captured.append(LevelName(level)).append(": ").append(message).push_back('\n');
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    WriteLocked(s, level, message);
}

void Log::Once(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Only the text is the key, so the same words at another level count as a repeat.
    if (!s.seen.emplace(message).second) return;
    WriteLocked(s, level, message);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // A failed open leaves null, which the writer treats as no file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

void Log::SetCapture(bool capture) {
    std::lock_guard lock(State().mutex);
    State().capture = capture;
    // Cleared on switching either way, so untaken text is dropped.
    State().captured.clear();
}

std::string Log::TakeCaptured() {
    std::lock_guard lock(State().mutex);
    std::string out;
    out.swap(State().captured);
    return out;
}

} // namespace engine
