#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioBuffer.h"

namespace bake {

// A listener that writes down what it hears: pocketsphinx with a fixed acoustic model, language
// model and dictionary, so the same clip always gives the same words. It stands in for a player
// who has never heard the line before: a line it cannot follow is a line to bake more plainly.
class SpeechRecogniser {
public:
    // The model folder holds en-us/ (acoustic model), en-us.lm.bin and cmudict-en-us.dict.
    // Throws std::runtime_error naming the folder when the model cannot be loaded.
    explicit SpeechRecogniser(const std::filesystem::path& modelDir);
    ~SpeechRecogniser();
    SpeechRecogniser(const SpeechRecogniser&) = delete;
    SpeechRecogniser& operator=(const SpeechRecogniser&) = delete;

    // The words heard in a clip of any rate and channel count (mixed to mono, read at 16 kHz).
    std::string transcribe(const AudioBuffer& clip);

    // Where the build found the Debian package's model.
    static std::filesystem::path defaultModelDir();

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

}  // namespace bake
