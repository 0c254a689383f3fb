#pragma once
// The one logger. Messages go to stderr and, when a file is set, to that file too.
// Use Log::Once for bad content or a missing device: the same message is written a single time,
// so a broken asset polled every frame does not flood the log.
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Error, Warning, Info, Debug };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    // Writes the message only the first time this exact text is seen in the process.
    static void Once(LogLevel level, std::string_view message);

    // Messages above this level are dropped. Default: Info.
    static void SetLevel(LogLevel level);
    // Also append every message to this file; an empty path closes it.
    static void SetFile(const std::string& path);
    // Stop writing to stderr (tests that provoke errors on purpose keep their output readable).
    static void SetQuiet(bool quiet);
    // Every message written since the last call, for tests that check a warning was given.
    static std::string TakeCaptured();
    static void SetCapture(bool capture);
};

} // namespace engine
