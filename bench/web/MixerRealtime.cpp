// The mixer's speed as a multiple of real time, one program for both builds: natively
// (build/bench/mixer_realtime) and in the browser (bench/web/mixer-in-chromium.mjs runs the web
// build's copy in headless Chromium), so the two figures come from the same code and voices.
//
// 64 looping stereo clips of 16-bit samples, each with its own gain, through the world group with
// a gliding gain and a closed low-pass, mixed 512 frames at a time; every other buffer one voice's
// gains move. Prints one JSON line per voice count: {"voices":64,"x_realtime":...}.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

constexpr int kBuffer = 512;
constexpr double kRate = 48000;
constexpr double kSecondsPerCount = 2.0;

std::vector<std::shared_ptr<const AudioClip>> Clips(int n) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int v = 0; v < n; ++v) {
        std::vector<float> s(2 * 96000);
        const double hz = 110.0 + 7.0 * v;
        for (int f = 0; f < 96000; ++f) {
            const double x = 0.05 * std::sin(2 * 3.14159265 * hz * f / kRate);
            s[2 * f] = static_cast<float>(std::lround(x * 32768) / 32768.0);
            s[2 * f + 1] = static_cast<float>(std::lround(0.8 * x * 32768) / 32768.0);
        }
        clips.push_back(AudioClip::FromSamples("v" + std::to_string(v), s, 2, 48000));
    }
    return clips;
}

double Measure(int n) {
    const auto clips = Clips(n);
    auto mixer = std::make_unique<Mixer>();
    MixerCommand g;
    g.type = MixerCommandType::SetGroup;
    g.group = MixerGroup::World;
    g.groupGain = 0.7f;
    g.cutoffHz = 2000;
    mixer->Send(g);
    for (int v = 0; v < n; ++v) {
        const auto& clip = *clips[static_cast<size_t>(v)];
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = MixerGroup::World;
        c.loop = true;
        c.channels = 2;
        c.frames = clip.Frames();
        c.pcm16[0] = clip.Pcm16Data(0);
        c.pcm16[1] = clip.Pcm16Data(1);
        c.gainLeft = 0.5f + 0.125f * static_cast<float>(v % 5);
        c.gainRight = 0.4f + 0.1f * static_cast<float>(v % 3);
        mixer->Claim(c.slot);
        mixer->Send(c);
    }
    std::vector<float> out(kBuffer * 2);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long long frames = 0;
    int tick = 0;
    double elapsed = 0;
    float sink = 0;
    while (elapsed < kSecondsPerCount) {
        for (int i = 0; i < 64; ++i) {
            if (++tick % 2 == 0) {
                MixerCommand c;
                c.type = MixerCommandType::SetGains;
                c.slot = VoiceSlot{static_cast<uint32_t>(tick % n)};
                c.gainLeft = 0.3f + 0.001f * static_cast<float>(tick % 100);
                c.gainRight = 0.2f;
                mixer->Send(c);
            }
            mixer->Render(out.data(), kBuffer);
            sink += out[static_cast<size_t>(tick % (kBuffer * 2))];
            frames += kBuffer;
        }
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (sink == 12345.0f) std::puts("");   // keeps the mix from being optimised away
    return static_cast<double>(frames) / kRate / elapsed;
}

} // namespace

int main() {
    for (int n : {16, 64, 256}) std::printf("{\"voices\":%d,\"x_realtime\":%.1f}\n", n, Measure(n));
    return 0;
}
