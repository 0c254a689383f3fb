/*
 * Turns a clip into the words pocketsphinx hears in it. The constructor checks the model's parts
 * and loads them into one decoder, which each transcribe call then reuses. A clip is averaged to
 * mono, resampled to 16 kHz, converted to 16-bit samples and decoded as a single utterance.
 */
#include "SpeechRecogniser.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "audio/Resampler.h"

#ifndef EARSHOT_SPEECH_MODEL_DIR
#error "the build names the recogniser's model folder: EARSHOT_SPEECH_MODEL_DIR"
#endif

namespace bake {

namespace {

// The acoustic model was trained on 16 kHz speech.
constexpr int kRecogniserRate = 16000;

}  // namespace

// Frees the decoder before its settings. Either pointer may still be null, because a constructor
// that throws halfway also ends up here.
struct SpeechRecogniser::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* ps = nullptr;
    ~Decoder() {
        if (ps) ps_free(ps);
        if (config) cmd_ln_free_r(config);
    }
};

SpeechRecogniser::SpeechRecogniser(const std::filesystem::path& modelDir) : decoder_(std::make_unique<Decoder>()) {
    const std::string hmm = (modelDir / "en-us").string(), lm = (modelDir / "en-us.lm.bin").string(),
                      dict = (modelDir / "cmudict-en-us.dict").string();
    for (const auto& part : {hmm, lm, dict})
        if (!std::filesystem::exists(part))
            throw std::runtime_error("the recogniser's model has no " + part +
                                     " (is pocketsphinx-en-us installed?)");
    decoder_->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                   dict.c_str(), "-cmn", "batch", "-remove_noise", "no", "-logfn", "/dev/null", nullptr);
    if (!decoder_->config) throw std::runtime_error("the recogniser refused its settings for " + modelDir.string());
    decoder_->ps = ps_init(decoder_->config);
    if (!decoder_->ps) throw std::runtime_error("the recogniser could not load its model from " + modelDir.string());
}

// Defaulted here, not in the header, because unique_ptr needs the complete Decoder type to delete
// it.
SpeechRecogniser::~SpeechRecogniser() = default;

std::string SpeechRecogniser::transcribe(const AudioBuffer& clip) {
    if (clip.frames() == 0) return {};
    AudioBuffer mono(1, clip.frames(), clip.sampleRate());
    for (std::size_t f = 0; f < clip.frames(); ++f) {
        float sum = 0.0f;
        for (int c = 0; c < clip.channels(); ++c) sum += clip.at(f, c);
        mono.at(f, 0) = sum / float(clip.channels());
    }
    // The ratio is source frames per output frame: a 48 kHz clip gives 3.
    const AudioBuffer at16k =
        Resampler::resample(mono, double(clip.sampleRate()) / kRecogniserRate, kRecogniserRate, false);
    std::vector<int16> pcm(at16k.frames());
    // Clamping comes before scaling: a sample of 1.2 would otherwise become 39320, beyond what
    // int16 holds.
    for (std::size_t f = 0; f < pcm.size(); ++f)
        pcm[f] = int16(std::lround(std::clamp(at16k.at(f, 0), -1.0f, 1.0f) * 32767.0f));
    if (ps_start_utt(decoder_->ps) < 0) throw std::runtime_error("the recogniser could not start listening");
    // The last argument marks the data as the full utterance, which lets the "batch" normalisation
    // set above work over the whole clip.
    ps_process_raw(decoder_->ps, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(decoder_->ps);
    int32 score = 0;
    // Null when nothing was recognised, which becomes an empty transcript.
    const char* heard = ps_get_hyp(decoder_->ps, &score);
    return heard ? std::string(heard) : std::string();
}

std::filesystem::path SpeechRecogniser::defaultModelDir() { return EARSHOT_SPEECH_MODEL_DIR; }

}  // namespace bake
