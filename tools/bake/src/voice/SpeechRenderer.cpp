/*
 * Speaks text through espeak-ng and turns the result into a processed mono clip at the project's
 * sample rate. The raw speech is collected by a callback, resampled at the speaker's tape speed,
 * then filtered, ring-modulated, saturated and given reverb, and finally trimmed. The library
 * keeps global state, so a single lock covers its start-up, voice settings and synthesis; the
 * later steps work on local buffers and run outside it.
 */
#include "voice/SpeechRenderer.h"

#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "audio/Filter.h"
#include "audio/Resampler.h"

namespace bake {

namespace {

std::mutex& speechLock() {
    static std::mutex lock;
    return lock;
}

// The library delivers speech in chunks, each appended to the vector that synthesise passed as
// user data. Returning 0 tells it to carry on.
int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

int espeakRate() {
    // The static makes start-up happen once, and a failed result is remembered as well. The
    // DONT_EXIT flag lets a failure come back as a value instead of ending the process.
    static int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(collect);
        return r;
    }();
    return rate;
}

}  // namespace

AudioBuffer SpeechRenderer::synthesise(const std::string& text, const Speaker& speaker) {
    std::lock_guard<std::mutex> guard(speechLock());
    const int rate = espeakRate();
    if (rate <= 0) throw std::runtime_error("espeak-ng could not start (is espeak-ng-data installed?)");
    if (espeak_SetVoiceByName(speaker.voice.c_str()) != EE_OK)
        throw std::runtime_error("espeak-ng has no voice '" + speaker.voice + "' (speaker '" + speaker.name + "')");
    // The settings are global to the library, so all of them are set on each call; otherwise the
    // previous speaker's values would carry over.
    espeak_SetParameter(espeakRATE, speaker.rate, 0);
    espeak_SetParameter(espeakPITCH, speaker.pitch, 0);
    espeak_SetParameter(espeakRANGE, speaker.range, 0);
    espeak_SetParameter(espeakWORDGAP, speaker.wordGap, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::vector<short> pcm;
    // The size counts the terminating zero.
    const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8, nullptr, &pcm);
    // Waits until the speech is complete before pcm is read or goes out of scope, and does so
    // before the error is checked.
    espeak_Synchronize();
    if (err != EE_OK) throw std::runtime_error("espeak-ng failed to speak \"" + text + "\"");
    AudioBuffer raw(1, pcm.size(), rate);
    for (std::size_t i = 0; i < pcm.size(); ++i) raw.at(i, 0) = float(pcm[i]) / 32768.0f;
    return raw;
}

void SpeechRenderer::process(AudioBuffer& voice, const Speaker& speaker) {
    const double fs = voice.sampleRate();
    Filter hp(FilterType::HighPass, fs), lp(FilterType::LowPass, fs);
    hp.set(speaker.highpass, 0.707);
    lp.set(speaker.lowpass, 0.707);
    double phase = 0.0;
    const double inc = speaker.ringFrequency / fs;
    for (std::size_t i = 0; i < voice.frames(); ++i) {
        float x = lp.process(hp.process(voice.at(i, 0)));
        // The phase counts cycles. A mix of 0.3 keeps 0.7 of the voice and adds 0.3 of it
        // multiplied by the sine.
        if (speaker.ringMix > 0.0) {
            const float ring = float(std::sin(2.0 * std::numbers::pi * phase));
            phase += inc;
            x = x * (1.0f - float(speaker.ringMix)) + x * ring * float(speaker.ringMix);
        }
        if (speaker.drive > 0.0) x = float(std::tanh(x * (1.0 + speaker.drive)) / std::tanh(1.0 + speaker.drive));
        voice.at(i, 0) = x;
    }
    if (speaker.reverb.mix > 0.0) {
        Reverb room(speaker.reverb, int(fs));
        AudioBuffer wet = room.wet(voice, std::size_t(room.tailSeconds() * fs * 0.5));
        AudioBuffer mixed(1, wet.frames(), int(fs));
        for (std::size_t i = 0; i < wet.frames(); ++i)
            mixed.at(i, 0) = (i < voice.frames() ? voice.at(i, 0) : 0.0f) + 0.5f * (wet.at(i, 0) + wet.at(i, 1));
        voice = std::move(mixed);
    }
}

AudioBuffer SpeechRenderer::speak(const std::string& text, const Speaker& speaker) {
    AudioBuffer raw = synthesise(text, speaker);
    // espeak-ng runs at its own rate; read it at the speaker's tape speed into 48 kHz.
    const double step = speaker.tape * double(raw.sampleRate()) / double(kSampleRate);
    // The step is input samples per output sample: speech at 22050 Hz with tape 0.5 gives about
    // 0.23, which doubles its duration and lowers it an octave.
    AudioBuffer voice = Resampler::resample(raw, step, kSampleRate, false);
    // Processing after the resampling keeps the filter and ring frequencies in true Hz, whatever
    // the tape speed.
    process(voice, speaker);
    voice.trimTrailingSilence(0.0005f);
    return voice;
}

}  // namespace bake
