#include "voice/SpeechRenderer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "audio/Filter.h"
#include "audio/Resampler.h"
#include "voice/SpeechProtocol.h"

extern char** environ;

namespace bake {

namespace {

#ifndef EARSHOT_BAKE_SPEAK
#error "the build names the speaking program: EARSHOT_BAKE_SPEAK, the path of earshot_bake_speak"
#endif
constexpr const char* kSpeakProgram = EARSHOT_BAKE_SPEAK;

}  // namespace

// espeak-ng carries state from one utterance to the next inside a process (the same line spoken
// twice in a row comes out a few samples apart), and the baker's workers reach the lines in no
// fixed order. A line spoken by a freshly started engine is the same on every bake, so each line
// is spoken by a program started for it (earshot_bake_speak): starting it and the engine costs
// about 10 ms, and the programs of several workers speak at once. Restarting the engine inside
// one process is no way out (its synchronise call never returns after a restart), and neither is
// a forked child of the baker: it may inherit a lock one of the other workers held at the fork.
AudioBuffer SpeechRenderer::synthesise(const std::string& text, const Speaker& speaker) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the speaking program");
    std::vector<std::string> request;
    if (speaker.engine == SpeechEngine::Flite) {
        char stretch[32];
        std::snprintf(stretch, sizeof stretch, "%.4f", speaker.stretch);
        request = {"flite", speaker.voice, stretch, text};
    } else {
        request = {"espeak", speaker.voice, std::to_string(speaker.rate), std::to_string(speaker.pitch),
                   std::to_string(speaker.range), std::to_string(speaker.wordGap), text};
    }
    std::vector<const char*> args{kSpeakProgram};
    for (const auto& a : request) args.push_back(a.c_str());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so the program's standard output is the pipe.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, kSpeakProgram, &actions, nullptr, const_cast<char* const*>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        throw std::runtime_error(std::string("could not start the speaking program ") + kSpeakProgram + " (" +
                                 std::strerror(spawned) + ") to speak \"" + text + "\"");
    }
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
    SpeechHeader header;
    if (bytes.size() < sizeof header || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
        throw std::runtime_error(std::string("the speaking program ") + kSpeakProgram + " died speaking \"" + text + "\"");
    std::memcpy(&header, bytes.data(), sizeof header);
    const bool flite = speaker.engine == SpeechEngine::Flite;
    const std::string engine = flite ? "flite" : "espeak-ng";
    switch (header.status) {
    case SpeechStatus::Spoke: break;
    case SpeechStatus::NoEngine:
        throw std::runtime_error(engine + " could not start (is " + (flite ? "flite" : "espeak-ng-data") + " installed?)");
    case SpeechStatus::NoVoice:
        throw std::runtime_error(engine + " has no voice '" + speaker.voice + "' (speaker '" + speaker.name + "'" +
                                 (flite ? "; flite's voices are rms, slt, awb and kal16)" : ")"));
    case SpeechStatus::Failed: throw std::runtime_error(engine + " failed to speak \"" + text + "\"");
    case SpeechStatus::BadRequest: throw std::runtime_error(std::string("the speaking program ") + kSpeakProgram + " did not understand its request");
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
    // Each engine runs at its own rate; read it at the speaker's tape speed into 48 kHz.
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
