#pragma once
// The event trace (--trace FILE): one JSON object per line for every observable event, stamped with
// the frame and the game and real time. Tests and content checks read it, so field names are stable
// and listed in the README. Writing is cheap when no trace is open: Enabled() is checked first.
//
//   Trace::Event("sfx").Str("name", "Victory").Num("volume", 1.0).Write();
//   -> {"event":"sfx","frame":812,"game":13.52,"real":13.52,"name":"Victory","volume":1}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class FrameTime;

class Trace {
public:
    class Line {
    public:
        Line(Line&&) noexcept;
        Line& operator=(Line&&) noexcept;
        ~Line();
        Line& Str(std::string_view key, std::string_view value);
        Line& Num(std::string_view key, double value);
        Line& Int(std::string_view key, long long value);
        Line& Bool(std::string_view key, bool value);
        Line& Json(std::string_view key, nlohmann::json value);
        // Writes the line (a no-op when no trace is open).
        void Write();

    private:
        friend class Trace;
        explicit Line(std::string_view event);
        // Only a live line (a trace is open) builds its object, so a closed trace costs no allocation.
        std::unique_ptr<nlohmann::json> json_;
        bool live_ = false;
    };

    // Opens the file (replacing it). Returns false, after one warning, when it cannot be written.
    static bool Open(const std::string& path);
    // Keeps lines in memory too, for tests (Lines() returns them).
    static void StartCapture();
    static void StopCapture();
    static const std::vector<nlohmann::json>& Lines();
    static void Close();
    static bool Enabled();
    // Hands every line, as the text a trace file would hold (without its newline), to `sink` as
    // well (the web build's page keeps them); nullptr stops it. A sink counts as an open trace.
    static void SetLineSink(void (*sink)(const std::string& line));
    // The clock that stamps lines; set by whoever runs the world.
    static void SetClock(const FrameTime* time);

    static Line Event(std::string_view event);
};

} // namespace engine
