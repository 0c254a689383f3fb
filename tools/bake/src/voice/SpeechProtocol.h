#pragma once
#include <cstdint>

namespace bake {

// What the speaking program (earshot_bake_speak) writes before a line's samples.
enum class SpeechStatus : std::int32_t { Spoke = 0, NoEngine = 1, NoVoice = 2, Failed = 3, BadRequest = 4 };

struct SpeechHeader {
    SpeechStatus status = SpeechStatus::Failed;
    std::int32_t rate = 0;   // the engine's sample rate
};

}  // namespace bake
