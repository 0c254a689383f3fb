#pragma once
// Chooses the screen reader's voice at start and names it once in the log:
// Auto tries the user's speech service (speech-dispatcher), then our own espeak-ng, then silence.
// EARSHOT_SPEECH=speechd|espeak|recording|silent overrides Auto (tests and CI use "recording").
#include <memory>
#include <optional>
#include <string_view>

#include "engine/accessibility/Speech.h"

namespace engine {

class SpeechAudioSink;

// PacedRecording: recorded, each utterance lasting as long as saying it would (the platform gives
// it the world's clock).
enum class SpeechChoice { Auto, SpeechDispatcher, Espeak, Recording, PacedRecording, Silent };

class SpeechBackendFactory {
public:
    static std::unique_ptr<SpeechBackend> Create(SpeechChoice choice, SpeechAudioSink* sink);
    static std::optional<SpeechChoice> Parse(std::string_view name);
};

} // namespace engine
