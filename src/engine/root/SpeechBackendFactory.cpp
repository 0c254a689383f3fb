#include "engine/root/SpeechBackendFactory.h"

#include <cstdlib>
#include <string>

#include "engine/accessibility/FallbackSpeechBackend.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/SilentSpeechBackend.h"
#include "engine/log/Log.h"
#include "engine/accessibility/EspeakBackend.h"
#if defined(__EMSCRIPTEN__)
#include "engine/web/WebSpeechBackend.h"
#else
#include "engine/accessibility/SpeechDispatcherBackend.h"
#endif

namespace engine {

std::optional<SpeechChoice> SpeechBackendFactory::Parse(std::string_view name) {
    if (name == "auto") return SpeechChoice::Auto;
    if (name == "speechd" || name == "speech-dispatcher") return SpeechChoice::SpeechDispatcher;
    if (name == "espeak" || name == "espeak-ng") return SpeechChoice::Espeak;
    if (name == "recording") return SpeechChoice::Recording;
    if (name == "silent") return SpeechChoice::Silent;
    return std::nullopt;
}

std::unique_ptr<SpeechBackend> SpeechBackendFactory::Create(SpeechChoice choice, SpeechAudioSink* sink) {
    if (choice == SpeechChoice::Auto) {
        if (const char* env = std::getenv("EARSHOT_SPEECH"); env && *env) {
            if (auto parsed = Parse(env)) choice = *parsed;
            else Log::Warning(std::string("EARSHOT_SPEECH='") + env + "' names no voice (speechd, espeak, recording, silent); choosing one.");
        }
    }
    std::unique_ptr<SpeechBackend> backend;
#if defined(__EMSCRIPTEN__)
    // In the page: its live regions, for the player's own screen reader, and our own synthesizer for
    // a player without one, whatever was asked for but a recording or silence.
    if (choice == SpeechChoice::Recording) backend = std::make_unique<RecordingSpeechBackend>();
    else if (choice == SpeechChoice::Silent) backend = std::make_unique<SilentSpeechBackend>();
    else backend = std::make_unique<WebSpeechBackend>(EspeakBackend::Open(sink));
#else
    switch (choice) {
    case SpeechChoice::Auto:
        // The desktop's service while it answers, our own synthesizer once it is found missing or
        // stops answering. It connects on its own thread; the voice is named in the log once known.
        return std::make_unique<FallbackSpeechBackend>(
            std::make_unique<SpeechDispatcherBackend>(),
            [sink]() -> std::unique_ptr<SpeechBackend> { return EspeakBackend::Open(sink); });
    case SpeechChoice::SpeechDispatcher:
        return std::make_unique<FallbackSpeechBackend>(std::make_unique<SpeechDispatcherBackend>(), nullptr);
    case SpeechChoice::Espeak: backend = EspeakBackend::Open(sink); break;
    case SpeechChoice::Recording:
    case SpeechChoice::PacedRecording: backend = std::make_unique<RecordingSpeechBackend>(); break;
    case SpeechChoice::Silent: backend = std::make_unique<SilentSpeechBackend>(); break;
    }
#endif
    if (!backend) {
        Log::Warning("No voice could be started (no speech-dispatcher service, no espeak-ng); the screen reader is silent.");
        backend = std::make_unique<SilentSpeechBackend>();
    }
    Log::Info("Screen reader voice: " + std::string(backend->Name()) + ".");
    return backend;
}

} // namespace engine
