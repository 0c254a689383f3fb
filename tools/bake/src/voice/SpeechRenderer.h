#pragma once
#include <string>

#include "audio/AudioBuffer.h"
#include "voice/Speaker.h"

namespace bake {

// Speaks text with the speaker's engine (espeak-ng or flite) and returns 48 kHz mono. Each line is
// spoken by an engine of its own in a child process, so a line comes out the same whatever was
// spoken before it and the baker's worker threads speak at once.
class SpeechRenderer {
public:
    // Throws std::runtime_error when the engine cannot start or does not know the voice.
    static AudioBuffer speak(const std::string& text, const Speaker& speaker);

private:
    static AudioBuffer synthesise(const std::string& text, const Speaker& speaker);
    static void process(AudioBuffer& voice, const Speaker& speaker);
};

}  // namespace bake
