#pragma once
// Our own synthesizer (espeak-ng), used when there is no speech service, speaking through the audio
// sink, the game's voice mixer group. Where there are threads, synthesis runs on a thread of its own
// (EspeakThread) and each piece plays as soon as it is made, so an utterance is heard a few
// milliseconds after Speak, which returns at once. The single-threaded web page synthesizes each
// utterance whole on the caller's thread (about 20 ms for 6 s of speech), then plays it. Rate (1 to
// 100) and language apply here.
#include <memory>
#include <string>

#include "engine/accessibility/Speech.h"

namespace engine {

class EspeakThread;
class SpeechAudioSink;

class EspeakBackend : public SpeechBackend {
public:
    // nullptr, after logging, when espeak-ng cannot start (its data missing). sink may be null:
    // speech is then synthesized and dropped, after one log line.
    static std::unique_ptr<EspeakBackend> Open(SpeechAudioSink* sink);
    ~EspeakBackend() override;

    std::string_view Name() const override { return "espeak-ng"; }
    void Speak(const Utterance& utterance) override;
    void Stop() override;
    bool IsSpeaking() const override;
    void SetRate(int rate) override;
    void SetLanguage(std::string_view language) override;

    void SetSink(SpeechAudioSink* sink) { sink_ = sink; }
    int SampleRate() const { return sampleRate_; }
    // Nothing is being synthesized or waiting to be (for tests waiting on speech, with a deadline).
    bool SynthesisIdle() const;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kSynthesisThread = false;
#else
    static constexpr bool kSynthesisThread = true;
#endif
    // espeak-ng's words per minute for a rate of 1 to 100 (50 is espeak-ng's own default pace).
    static int WordsPerMinute(int rate);
    // A language name or code as espeak-ng names its voices ("English" -> "en").
    static std::string VoiceFor(std::string_view language);

private:
    EspeakBackend() = default;
    void SpeakWhole(const Utterance& utterance);

    SpeechAudioSink* sink_ = nullptr;
    int sampleRate_ = 22050;
    std::unique_ptr<EspeakThread> thread_;
};

} // namespace engine
