// The mixer's cost, as a multiple of real time on one core, beside SDL_mixer mixing the same
// voices; and the time from a play call to its first sample in the device's buffer.
//
//   build/bench/audio_mixer_bench
//
// Every voice is a looping stereo clip of 16-bit samples, as the sound bank bakes them, with its own
// volume and pan; the engine's voices also go through a group with a gliding gain and a closed
// low-pass, which SDL_mixer has no part for. SDL_mixer mixes the same samples as floats.
//  - Earshot/N       Mixer::Render called directly, 512 frames at a time, on the widest kernels
//                    the processor runs (eight frames an instruction with AVX2).
//  - EarshotFourWide/N  the same on the four-wide kernels every processor runs (the same output
//                    to the bit), for the two side by side.
//  - EarshotFloat/N  the same with the clips held as floats (generated or resampled sounds).
//  - EarshotField/N  N mono loops sharing three clips, 750 frames at a time, like a playing field.
//  - EarshotOnSdl/N  the same mixer inside SDL's audio thread on the disk driver (writing to
//                    /dev/null without delay), timed by the thread's CPU clock like SDL_mixer.
//                    N = 0 is the driver's own cost, the most any mixer can reach there: each
//                    buffer the driver sleeps for no time, and coming back from that sleep on a
//                    busy machine costs the thread a context switch, more than 64 voices cost.
//  - SdlMixer/N      SDL_mixer 2 on the same driver, 512-frame buffers, Mix_SetPanning + Mix_Volume,
//                    timed in its post-mix callback by the audio thread's CPU clock.
// x_realtime = seconds of sound mixed per CPU second. PlayToFirstSample runs on SDL's dummy driver,
// which consumes sound in real time like a sound card.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixKernels.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr int kBuffer = 512;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A sample rounded to 16 bits, as a baked clip holds it.
float On16Bits(double x) { return static_cast<float>(std::lround(x * 32768) / 32768.0); }

// N different two-second stereo loops (interleaved, for SDL_mixer) and their clips, of 16-bit
// samples unless asked for floats.
struct VoiceSet {
    std::vector<std::vector<float>> interleaved;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    explicit VoiceSet(int n, bool floats = false) {
        for (int v = 0; v < n; ++v) {
            std::vector<float> s(2 * 96000);
            const double hz = 110.0 + 7.0 * v;
            for (int f = 0; f < 96000; ++f) {
                const double x = 0.05 * std::sin(2 * 3.14159265 * hz * f / 48000);
                s[2 * f] = floats ? static_cast<float>(x) : On16Bits(x);
                s[2 * f + 1] = floats ? static_cast<float>(0.8 * x) : On16Bits(0.8 * x);
            }
            clips.push_back(AudioClip::FromSamples("v" + std::to_string(v), s, 2, 48000));
            interleaved.push_back(std::move(s));
        }
    }
    static float Pan(int v) { return -1.0f + 2.0f * static_cast<float>(v % 17) / 16.0f; }
    static float Volume(int v) { return 0.5f + 0.5f * static_cast<float>(v % 5) / 4.0f; }
};

void StartVoices(Mixer& mixer, const VoiceSet& set) {
    MixerCommand g;
    g.type = MixerCommandType::SetGroup;
    g.group = MixerGroup::World;
    g.groupGain = 0.7f;
    g.cutoffHz = 2000;
    mixer.Send(g);
    for (size_t v = 0; v < set.clips.size(); ++v) {
        const auto& clip = *set.clips[v];
        const float angle = (VoiceSet::Pan(static_cast<int>(v)) + 1) * 0.785398f;
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = MixerGroup::World;
        c.loop = true;
        c.channels = 2;
        c.frames = clip.Frames();
        c.data[0] = clip.ChannelData(0);
        c.data[1] = clip.ChannelData(1);
        c.pcm16[0] = clip.Pcm16Data(0);
        c.pcm16[1] = clip.Pcm16Data(1);
        c.gainLeft = VoiceSet::Volume(static_cast<int>(v)) * std::min(1.0f, std::cos(angle) * 1.41421f);
        c.gainRight = VoiceSet::Volume(static_cast<int>(v)) * std::min(1.0f, std::sin(angle) * 1.41421f);
        mixer.Claim(c.slot);
        mixer.Send(c);
    }
}

void MixVoices(benchmark::State& state, bool floats, KernelWidth width = mixkernels::Widest()) {
    const int n = static_cast<int>(state.range(0));
    VoiceSet set(n, floats);
    if (set.clips[0]->Format() != (floats ? AudioClip::SampleFormat::Float : AudioClip::SampleFormat::Pcm16)) {
        state.SkipWithError("the clips are not held as asked");
        return;
    }
    auto mixer = std::make_unique<Mixer>(width);
    StartVoices(*mixer, set);
    std::vector<float> out(kBuffer * 2);
    int64_t frames = 0;
    int tick = 0;
    for (auto _ : state) {
        // Every other buffer one voice's gain moves, as sources do while enemies walk.
        if (++tick % 2 == 0) {
            MixerCommand c;
            c.type = MixerCommandType::SetGains;
            c.slot = VoiceSlot{static_cast<uint32_t>(tick % n)};
            c.gainLeft = 0.3f + 0.001f * static_cast<float>(tick % 100);
            c.gainRight = 0.2f;
            mixer->Send(c);
        }
        mixer->Render(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        frames += kBuffer;
    }
    if (mixer->ActiveVoices() != n) state.SkipWithError("voices ended early");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 48000, benchmark::Counter::kIsRate);
    state.counters["ns_per_voice_frame"] = benchmark::Counter(
        static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void Earshot(benchmark::State& state) { MixVoices(state, false); }
void EarshotFourWide(benchmark::State& state) { MixVoices(state, false, KernelWidth::Four); }
void EarshotFloat(benchmark::State& state) { MixVoices(state, true); }

// A playing field's mix: N mono loops on a few clips (enemies of one kind share their loop, and
// start together when a wave comes), as the combat frame mixes them: 750 frames (one 64 Hz frame)
// at a time, gains steady but for one voice moving each frame.
void EarshotField(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kClips = 3, kClipFrames = 7 * 48000, kFrame = 750;
    std::vector<std::vector<int16_t>> clips(kClips, std::vector<int16_t>(kClipFrames));
    for (int c = 0; c < kClips; ++c) {
        for (int f = 0; f < kClipFrames; ++f) clips[c][f] = static_cast<int16_t>(std::lround(1638.4 * std::sin(0.01 * f * (c + 1))));
    }
    auto mixer = std::make_unique<Mixer>();
    for (int v = 0; v < n; ++v) {
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = MixerGroup::World;
        c.loop = true;
        c.channels = 1;
        c.frames = kClipFrames;
        c.pcm16[0] = c.pcm16[1] = clips[static_cast<size_t>(v % kClips)].data();
        c.gainLeft = VoiceSet::Volume(v) * 0.6f;
        c.gainRight = VoiceSet::Volume(v) * 0.4f;
        mixer->Claim(c.slot);
        mixer->Send(c);
    }
    std::vector<float> out(kFrame * 2);
    int64_t frames = 0;
    int tick = 0;
    for (auto _ : state) {
        MixerCommand c;
        c.type = MixerCommandType::SetGains;
        c.slot = VoiceSlot{static_cast<uint32_t>(++tick % n)};
        c.gainLeft = 0.3f + 0.001f * static_cast<float>(tick % 100);
        c.gainRight = 0.2f;
        mixer->Send(c);
        mixer->Render(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
        frames += kFrame;
    }
    if (mixer->ActiveVoices() != n) state.SkipWithError("voices ended early");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 48000, benchmark::Counter::kIsRate);
}

// Shared by the two SDL-thread measurements: frames mixed and the audio thread's CPU time.
struct ThreadClock {
    std::atomic<int64_t> frames{0};
    std::atomic<double> cpu{0};
    void Note(int n) {
        cpu.store(ThreadCpuSeconds(), std::memory_order_relaxed);
        frames.fetch_add(n, std::memory_order_release);
    }
};

// Runs iterations of 16 buffers each on the audio thread, reporting its CPU time as the time.
void TimeAudioThread(benchmark::State& state, ThreadClock& clock) {
    int64_t totalFrames = 0;
    double totalCpu = 0;
    auto waitFrames = [&](int64_t target) {
        while (clock.frames.load(std::memory_order_acquire) < target) std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    waitFrames(kBuffer * 4);   // warm up
    for (auto _ : state) {
        const int64_t f0 = clock.frames.load(std::memory_order_acquire);
        const double c0 = clock.cpu.load(std::memory_order_relaxed);
        waitFrames(f0 + 16 * kBuffer);
        const int64_t f1 = clock.frames.load(std::memory_order_acquire);
        const double c1 = clock.cpu.load(std::memory_order_relaxed);
        state.SetIterationTime(c1 - c0);
        totalFrames += f1 - f0;
        totalCpu += c1 - c0;
    }
    state.counters["x_realtime"] = static_cast<double>(totalFrames) / 48000 / totalCpu;
}

void UseDiskDriver() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
}

void EarshotOnSdl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    UseDiskDriver();
    VoiceSet set(n);
    auto mixer = std::make_unique<Mixer>();
    StartVoices(*mixer, set);
    ThreadClock clock;
    SdlAudioDevice::Options options;
    options.bufferFrames = kBuffer;
    options.observer = [](void* user, const float*, int frames) { static_cast<ThreadClock*>(user)->Note(frames); };
    options.observerUser = &clock;
    std::string error;
    auto device = SdlAudioDevice::Open(*mixer, options, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    TimeAudioThread(state, clock);
    device.reset();
}

ThreadClock* g_sdlMixerClock = nullptr;

void SdlMixer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    UseDiskDriver();
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, AUDIO_F32SYS, 2, kBuffer) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != 48000 || format != AUDIO_F32SYS || channels != 2) {
        state.SkipWithError("SDL_mixer did not open float stereo at 48 kHz");
        return;
    }
    Mix_AllocateChannels(n);
    VoiceSet set(n);
    std::vector<Mix_Chunk*> chunks;
    for (int v = 0; v < n; ++v) {
        auto& data = set.interleaved[static_cast<size_t>(v)];
        chunks.push_back(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data.data()),
                                           static_cast<Uint32>(data.size() * sizeof(float))));
        const float angle = (VoiceSet::Pan(v) + 1) * 0.785398f;
        Mix_SetPanning(v, static_cast<Uint8>(std::lround(254 * std::min(1.0f, std::cos(angle) * 1.41421f))),
                       static_cast<Uint8>(std::lround(254 * std::min(1.0f, std::sin(angle) * 1.41421f))));
        Mix_Volume(v, static_cast<int>(std::lround(MIX_MAX_VOLUME * VoiceSet::Volume(v))));
        Mix_PlayChannel(v, chunks.back(), -1);
    }
    ThreadClock clock;
    g_sdlMixerClock = &clock;
    Mix_SetPostMix([](void*, Uint8*, int bytes) { g_sdlMixerClock->Note(bytes / 8); }, nullptr);
    TimeAudioThread(state, clock);
    if (Mix_Playing(-1) != n) state.SkipWithError("SDL_mixer voices ended early");
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto* c : chunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_sdlMixerClock = nullptr;
}

// From AudioSource::Play on the main thread to the buffer that carries the clip's first frame,
// as the device's callback hands it over. Budget: one buffer plus one 60 Hz frame.
struct FirstSample {
    std::atomic<bool> armed{false};
    std::atomic<int64_t> seenAt{0};
};

void PlayToFirstSample(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FirstSample probe;
    World world;
    AudioOptions options;
    options.bufferFrames = static_cast<int>(state.range(0));
    options.deviceObserver = [](void* user, const float* out, int frames) {
        auto* p = static_cast<FirstSample*>(user);
        if (!p->armed.load(std::memory_order_acquire)) return;
        for (int i = 0; i < frames * 2; ++i) {
            if (out[i] != 0.0f) {
                p->seenAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
                p->armed.store(false, std::memory_order_release);
                return;
            }
        }
    };
    options.deviceObserverUser = &probe;
    AudioSystem audio(world, options);
    if (audio.Output() != AudioOutput::Device) {
        state.SkipWithError("no audio device");
        return;
    }
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    const std::vector<float> level(4800, 0.5f);
    source.SetClip(AudioClip::FromSamples("click", level, 1, 48000));
    std::mt19937 rng(7);
    double worst = 0;
    for (auto _ : state) {
        // Land the play call anywhere in the device's cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
        probe.armed.store(true, std::memory_order_release);
        const auto t0 = std::chrono::steady_clock::now();
        source.Play();
        while (probe.armed.load(std::memory_order_acquire)) std::this_thread::yield();
        const double latency =
            static_cast<double>(probe.seenAt.load() - t0.time_since_epoch().count()) * 1e-9;
        state.SetIterationTime(latency);
        worst = std::max(worst, latency);
        source.Stop();
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world.RunFrame(0.005);
        }
    }
    const double budget = static_cast<double>(audio.DeviceBufferFrames()) / 48000 + 1.0 / 60;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["budget_ms"] = budget * 1e3;
    state.counters["buffer_frames"] = audio.DeviceBufferFrames();
}

} // namespace

BENCHMARK(Earshot)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(EarshotFourWide)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(EarshotFloat)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(EarshotField)->Arg(54)->Unit(benchmark::kMicrosecond);
BENCHMARK(EarshotOnSdl)->Arg(0)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlMixer)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayToFirstSample)->Arg(256)->Arg(512)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
