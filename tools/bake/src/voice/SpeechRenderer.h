#pragma once
#include <string>

#include "audio/AudioBuffer.h"
#include "voice/Speaker.h"

namespace bake {

// Speaks text with espeak-ng through its synthesis callback and returns 48 kHz mono. espeak-ng
// keeps global state, so calls from the baker's worker threads take turns on one lock; speech
// is fast (a few milliseconds per line), so the turns are short.
class SpeechRenderer {
public:
    // Throws std::runtime_error when espeak-ng cannot start or does not know the voice.
    static AudioBuffer speak(const std::string& text, const Speaker& speaker);

private:
    static AudioBuffer synthesise(const std::string& text, const Speaker& speaker);
    static void process(AudioBuffer& voice, const Speaker& speaker);
};

}  // namespace bake
