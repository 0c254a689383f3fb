#include "voice/SpeechRenderer.h"

#include <espeak-ng/speak_lib.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "audio/Filter.h"
#include "audio/Resampler.h"

namespace bake {

namespace {

// What the speaking child tells the baker before the samples.
enum class ChildStatus : std::int32_t { Spoke = 0, NoEngine = 1, NoVoice = 2, Failed = 3 };

struct ChildHeader {
    ChildStatus status = ChildStatus::Failed;
    std::int32_t rate = 0;
};

int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

bool writeAll(int fd, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

// Runs in the forked child: a speech engine of its own, one line, the samples down the pipe.
[[noreturn]] void speakInChild(int fd, const std::string& text, const Speaker& speaker) {
    ChildHeader header;
    std::vector<short> pcm;
    header.rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (header.rate <= 0) {
        header.status = ChildStatus::NoEngine;
    } else if (espeak_SetVoiceByName(speaker.voice.c_str()) != EE_OK) {
        header.status = ChildStatus::NoVoice;
    } else {
        espeak_SetSynthCallback(collect);
        espeak_SetParameter(espeakRATE, speaker.rate, 0);
        espeak_SetParameter(espeakPITCH, speaker.pitch, 0);
        espeak_SetParameter(espeakRANGE, speaker.range, 0);
        espeak_SetParameter(espeakWORDGAP, speaker.wordGap, 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &pcm);
        espeak_Synchronize();
        header.status = err == EE_OK ? ChildStatus::Spoke : ChildStatus::Failed;
    }
    const bool sent = writeAll(fd, &header, sizeof header) &&
                      (pcm.empty() || writeAll(fd, pcm.data(), pcm.size() * sizeof(short)));
    ::_exit(sent ? 0 : 1);
}

}  // namespace

// espeak-ng carries state from one utterance to the next inside a process (the same line spoken
// twice in a row comes out a few samples apart), and the baker's workers reach the lines in no
// fixed order. A line spoken by a freshly started engine is the same on every bake, so each line
// is spoken in a child process of its own: starting the engine costs about 10 ms, and the
// children of several workers speak at once. Restarting the engine inside one process is no
// way out: its synchronise call never returns after a restart.
AudioBuffer SpeechRenderer::synthesise(const std::string& text, const Speaker& speaker) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the speech engine's child");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error("could not start a child process to speak \"" + text + "\"");
    }
    if (child == 0) {
        ::close(fds[0]);
        speakInChild(fds[1], text, speaker);
    }
    ::close(fds[1]);
    std::vector<char> bytes;
    char chunk[1 << 15];
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fds[0]);
    int wstatus = 0;
    while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ChildHeader header;
    if (bytes.size() < sizeof header || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
        throw std::runtime_error("the speech engine's child died speaking \"" + text + "\"");
    std::memcpy(&header, bytes.data(), sizeof header);
    switch (header.status) {
    case ChildStatus::Spoke: break;
    case ChildStatus::NoEngine: throw std::runtime_error("espeak-ng could not start (is espeak-ng-data installed?)");
    case ChildStatus::NoVoice:
        throw std::runtime_error("espeak-ng has no voice '" + speaker.voice + "' (speaker '" + speaker.name + "')");
    case ChildStatus::Failed: throw std::runtime_error("espeak-ng failed to speak \"" + text + "\"");
    }
    const std::size_t count = (bytes.size() - sizeof header) / sizeof(short);
    std::vector<short> pcm(count);
    if (count > 0) std::memcpy(pcm.data(), bytes.data() + sizeof header, count * sizeof(short));
    AudioBuffer raw(1, pcm.size(), header.rate);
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
    AudioBuffer voice = Resampler::resample(raw, step, kSampleRate, false);
    process(voice, speaker);
    voice.trimTrailingSilence(0.0005f);
    return voice;
}

}  // namespace bake
