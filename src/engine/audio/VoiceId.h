#pragma once
// A started voice as its source knows it. The serial is never reused, so a stale id (the voice
// ended and its slot went to another sound) is recognised and ignored.
#include <cstdint>

namespace engine {

struct VoiceId {
    uint32_t slot = 0;
    uint64_t serial = 0;   // 0: no voice
    bool Valid() const { return serial != 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

} // namespace engine
