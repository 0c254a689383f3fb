/*
 * Turns text into speech along one of two paths. With a synthesis thread, Speak hands it the text
 * and a live stream from the sink, and Stop, SetRate and SetLanguage go through it too; without
 * one, SpeakWhole collects the samples in a local buffer and plays them when complete. Open
 * configures the engine before the thread exists, and g_open keeps a second backend out until the
 * first is destroyed.
 */
#include "engine/accessibility/EspeakBackend.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/accessibility/EspeakThread.h"
#include "engine/accessibility/SpeechAudioSink.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// espeak-ng is one engine per process. Without a synthesis thread the synchronous callback fills
// the buffer of the call.
std::vector<float>* g_buffer = nullptr;
bool g_open = false;

// Scales 16-bit samples to -1 up to just under 1, so 16384 becomes 0.5. Returning 0 lets the
// synthesis go on.
int OnSamples(short* wav, int count, espeak_EVENT*) {
    if (wav && g_buffer) {
        for (int i = 0; i < count; ++i) g_buffer->push_back(static_cast<float>(wav[i]) / 32768.0f);
    }
    return 0;
}
} // namespace

std::unique_ptr<EspeakBackend> EspeakBackend::Open(SpeechAudioSink* sink) {
    if (g_open) {
        Log::Error("espeak-ng is already in use by another voice of this process.");
        return nullptr;
    }
    // Started once for the process and never terminated: espeak-ng started a second time after a
    // terminate waits forever on its own queue thread when synchronizing or terminating again.
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    // The static keeps the first result, so after a failed start later calls fail here too without
    // trying again.
    if (rate <= 0) {
        Log::Error("espeak-ng did not start (is espeak-ng-data installed?).");
        return nullptr;
    }
    g_open = true;
    std::unique_ptr<EspeakBackend> b(new EspeakBackend());
    b->sink_ = sink;
    b->sampleRate_ = rate;
    // thread_ is still null here, so these two calls set espeak-ng directly.
    b->SetLanguage("en");
    b->SetRate(50);
    // From here on only the synthesis thread talks to espeak-ng.
    if constexpr (kSynthesisThread) b->thread_ = std::make_unique<EspeakThread>(rate);
    return b;
}

EspeakBackend::~EspeakBackend() {
    // Joins the thread before the sink is stopped and g_open cleared, so a backend opened next
    // never shares espeak-ng with it.
    thread_.reset();
    if (sink_) sink_->Stop();
    g_open = false;
}

// Two straight lines that meet at 175 for rate 50, in whole numbers: 25 gives 80 + 24 * 95 / 49 =
// 126, and 75 gives 175 + 25 * 275 / 50 = 312.
int EspeakBackend::WordsPerMinute(int rate) {
    rate = std::clamp(rate, 1, 100);
    if (rate <= 50) return 80 + (rate - 1) * (175 - 80) / 49;
    return 175 + (rate - 50) * (450 - 175) / 50;
}

std::string EspeakBackend::VoiceFor(std::string_view language) {
    std::string l;
    for (char c : language) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    static const std::pair<const char*, const char*> names[] = {
        {"english", "en"}, {"german", "de"},  {"french", "fr"},     {"spanish", "es"}, {"italian", "it"},
        {"dutch", "nl"},   {"polish", "pl"},  {"portuguese", "pt"}, {"swedish", "sv"}, {"finnish", "fi"},
        {"danish", "da"},  {"czech", "cs"},   {"russian", "ru"},    {"japanese", "ja"}, {"chinese", "cmn"},
    };
    for (auto& [name, code] : names) {
        if (l == name) return code;
    }
    // An unlisted name passes through in lower case, so "pt-BR" is tried as "pt-br".
    return l.empty() ? "en" : l;
}

void EspeakBackend::Speak(const Utterance& u) {
    if (!thread_) {
        SpeakWhole(u);
        return;
    }
    if (!sink_) {
        Log::Once(LogLevel::Warning, "espeak-ng has no audio output to speak into; screen-reader speech is dropped.");
        thread_->Cancel();
        return;
    }
    thread_->Speak(u.text, sink_->Begin());
}

bool EspeakBackend::SynthesisIdle() const { return !thread_ || thread_->Idle(); }

void EspeakBackend::SpeakWhole(const Utterance& u) {
    espeak_SetSynthCallback(OnSamples);
    std::vector<float> samples;
    g_buffer = &samples;
    espeak_ERROR err = espeak_Synth(u.text.c_str(), u.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // g_buffer must point at samples until synthesis is over.
    espeak_Synchronize();
    g_buffer = nullptr;
    if (err != EE_OK) {
        Log::Once(LogLevel::Warning, "espeak-ng could not synthesize a text; the screen reader may be silent.");
        return;
    }
    if (!sink_) {
        Log::Once(LogLevel::Warning, "espeak-ng has no audio output to speak into; screen-reader speech is dropped.");
        return;
    }
    sink_->Play(std::move(samples), sampleRate_);
}

void EspeakBackend::Stop() {
    if (thread_) thread_->Cancel();
    if (sink_) sink_->Stop();
}

// Asks the sink, so it tells whether speech is playing, not whether synthesis goes on.
bool EspeakBackend::IsSpeaking() const { return sink_ && sink_->IsPlaying(); }

void EspeakBackend::SetRate(int rate) {
    if (thread_) thread_->SetWordsPerMinute(WordsPerMinute(rate));
    else espeak_SetParameter(espeakRATE, WordsPerMinute(rate), 0);
}

void EspeakBackend::SetLanguage(std::string_view language) {
    std::string voice = VoiceFor(language);
    if (thread_) {
        thread_->SetVoice(voice, std::string(language));
        return;
    }
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        Log::Once(LogLevel::Warning, "espeak-ng has no voice for '" + std::string(language) + "'; English is used.");
        espeak_SetVoiceByName("en");
    }
}

} // namespace engine
