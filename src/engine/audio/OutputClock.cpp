#include "engine/audio/OutputClock.h"

#include <chrono>

namespace engine {

namespace {
// Buffers the ring holds between two drains: a main thread stalled by a scene load for a second
// still finds every buffer of 256 frames.
constexpr size_t kRingBuffers = 1024;
// Buffers kept for questions: a few seconds, far longer than a sound takes to be asked about.
constexpr size_t kKeptBuffers = 2048;
} // namespace

OutputClock::OutputClock() : ring_(kRingBuffers) {}

void OutputClock::Observe(void* clock, const float*, int frames) {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    ObserveAt(clock, frames, now);
}

void OutputClock::ObserveAt(void* clock, int frames, int64_t leftNs) {
    auto* self = static_cast<OutputClock*>(clock);
    // A full ring drops the note; the count goes on, so later buffers keep their true frames.
    self->ring_.Push(Buffer{self->framesSeen_, frames, leftNs});
    self->framesSeen_ += frames;
}

void OutputClock::Drain() {
    Buffer b;
    while (ring_.Pop(b)) {
        recent_.push_back(b);
        if (recent_.size() > kKeptBuffers) recent_.pop_front();
    }
}

std::optional<int64_t> OutputClock::LeftAt(int64_t frame) {
    Drain();
    for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
        if (frame >= it->firstFrame + it->frames) return std::nullopt;   // not mixed yet, or its note was dropped
        if (frame >= it->firstFrame) return it->leftNs;
    }
    return std::nullopt;
}

} // namespace engine
