/*
 * Builds one JSON object per event and delivers it to whichever outputs are on. A line decides at
 * its start whether any output exists, gathers fields through chained setters, and is delivered
 * only by Write: as text to the sink and the file, then as an object to the capture list. All
 * settings sit in one shared state, so opening, capturing, the sink and the clock affect every
 * line begun afterwards.
 */
#include "engine/app/Trace.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/time/FrameTime.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    bool capture = false;
    std::vector<nlohmann::json> lines;
    const FrameTime* clock = nullptr;
    void (*sink)(const std::string&) = nullptr;
};
// Created on first use, so the state is ready even for a call made while other static objects are
// being set up.
TraceState& State() {
    static TraceState s;
    return s;
}
// Rounds to four decimals, halves away from zero: 13.51666 becomes 135166.6, plus 0.5 is cut to
// 135167, giving 13.5167.
double Rounded(double v) { return static_cast<double>(static_cast<long long>(v * 10000.0 + (v >= 0 ? 0.5 : -0.5))) / 10000.0; }
} // namespace

Trace::Line::Line(std::string_view event) : live_(Trace::Enabled()) {
    if (!live_) return;
    json_ = std::make_unique<nlohmann::json>();
    (*json_)["event"] = event;
    // Without a clock the three stamps are left out, not written as zero.
    if (const FrameTime* t = State().clock) {
        (*json_)["frame"] = t->FrameCount();
        (*json_)["game"] = Rounded(t->GameTime());
        (*json_)["real"] = Rounded(t->RealTime());
    }
}

// A moved-from line is spent: it writes nothing.
Trace::Line::Line(Line&& other) noexcept : json_(std::move(other.json_)), live_(std::exchange(other.live_, false)) {}
Trace::Line& Trace::Line::operator=(Line&& other) noexcept {
    json_ = std::move(other.json_);
    live_ = std::exchange(other.live_, false);
    return *this;
}
// Defined here because the header only forward-declares the JSON type, which the pointer must see
// whole to delete. A line dropped without Write leaves no output.
Trace::Line::~Line() = default;

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    if (live_) (*json_)[std::string(key)] = value;
    return *this;
}
Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    if (live_) (*json_)[std::string(key)] = Rounded(value);
    return *this;
}
Trace::Line& Trace::Line::Int(std::string_view key, long long value) {
    if (live_) (*json_)[std::string(key)] = value;
    return *this;
}
Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
    if (live_) (*json_)[std::string(key)] = value;
    return *this;
}
Trace::Line& Trace::Line::Json(std::string_view key, nlohmann::json value) {
    if (live_) (*json_)[std::string(key)] = std::move(value);
    return *this;
}

// Clearing live_ first makes a second Write, or a setter called later, do nothing; the object may
// have been moved into the capture list by then.
void Trace::Line::Write() {
    if (!live_) return;
    live_ = false;
    auto& s = State();
    if (s.file || s.sink) {
        // Invalid UTF-8 in a value is replaced, where the default handler would throw. The indent
        // of -1 keeps the object on one line.
        std::string text = json_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (s.sink) s.sink(text);
        if (s.file) {
            text.push_back('\n');
            std::fwrite(text.data(), 1, text.size(), s.file);
        }
    }
    // Last, because the move empties the object that the text above was made from.
    if (s.capture) s.lines.push_back(std::move(*json_));
}

// Any earlier trace file is closed first, so a failed open leaves no file trace at all.
bool Trace::Open(const std::string& path) {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        Log::Warning("cannot write the trace file '" + path + "'; running without a trace");
        return false;
    }
    // Line by line, so a tool can follow the trace while the game runs (a few lines per frame).
    std::setvbuf(s.file, nullptr, _IOLBF, 1 << 14);
    return true;
}

void Trace::StartCapture() {
    State().capture = true;
    State().lines.clear();
}
void Trace::StopCapture() {
    State().capture = false;
    State().lines.clear();
}
// A reference to the live list: read it before StopCapture or a new StartCapture, which both empty
// it.
const std::vector<nlohmann::json>& Trace::Lines() { return State().lines; }

void Trace::Close() {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

bool Trace::Enabled() { return State().file != nullptr || State().capture || State().sink != nullptr; }

void Trace::SetLineSink(void (*sink)(const std::string& line)) { State().sink = sink; }

// Only the pointer is kept, so the clock must outlive its use here or be replaced with null.
void Trace::SetClock(const FrameTime* time) { State().clock = time; }

Trace::Line Trace::Event(std::string_view event) { return Line(event); }

} // namespace engine
