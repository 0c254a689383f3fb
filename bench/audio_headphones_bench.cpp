// The headphone mode's cost beside the stereo pan and beside OpenAL Soft's own HRTF rendering,
// on the same voices, as a multiple of real time on one core.
//
//   build/bench/audio_headphones_bench
//
// Every voice is a looping mono float clip (OpenAL Soft places only mono sources in space) with its
// own volume, direction and distance; every other buffer one voice's gain moves, as sources do
// while enemies walk, and every 64th buffer one voice switches lane.
//  - Stereo/N      Mixer::Render with the stereo pan, 512 frames at a time.
//  - Headphones/N  the same mixer with the headphone renderer on (the default SOFA set).
//  - HeadphonesInLanes/N  the same with the voices in the game's three lanes (left, middle,
//                  right) instead of spread over 17 directions: fewer bins and directions are
//                  then heard, as in play.
//  - OpenAlHrtf/N  OpenAL Soft on a loopback device with its HRTF on, alcRenderSamplesSOFT 512
//                  frames at a time; sources placed at the same directions and distances (inverse
//                  distance clamped, as ours). It has no distance low-pass.
// x_realtime = seconds of sound mixed per CPU second.
#include <benchmark/benchmark.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

constexpr int kBuffer = 512;
constexpr float kPanDegrees = 70;
constexpr float kMinDistance = 2, kMaxDistance = 40;
const char* const kSofa = "/usr/share/libmysofa/default.sofa";

struct Voices {
    std::vector<std::vector<float>> samples;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    explicit Voices(int n) {
        for (int v = 0; v < n; ++v) {
            std::vector<float> s(96000);
            const double hz = 110.0 + 7.0 * v;
            for (int f = 0; f < 96000; ++f) s[static_cast<size_t>(f)] = 0.05f * static_cast<float>(std::sin(2 * 3.14159265 * hz * f / 48000));
            clips.push_back(AudioClip::FromSamples("v" + std::to_string(v), s, 1, 48000));
            samples.push_back(std::move(s));
        }
    }
    static inline bool lanes = false;
    static float Pan(int v) {
        if (lanes) return static_cast<float>(v % 3) - 1.0f;
        return -1.0f + 2.0f * static_cast<float>(v % 17) / 16.0f;
    }
    static float Volume(int v) { return 0.5f + 0.5f * static_cast<float>(v % 5) / 4.0f; }
    static float Distance(int v) { return kMinDistance + (kMaxDistance - kMinDistance) * static_cast<float>(v % 7) / 6.0f; }
    static float Azimuth(float pan) { return -pan * kPanDegrees * 0.01745329f; }
};

void Fill(MixerCommand& c, float pan, float volume, float distance) {
    const float gain = volume * kMinDistance / std::max(distance, kMinDistance);
    const float angle = (pan + 1) * 0.785398f;
    c.gainLeft = gain * std::cos(angle);
    c.gainRight = gain * std::sin(angle);
    c.positional = true;
    c.gain = gain;
    c.azimuth = Voices::Azimuth(pan);
    c.far = (distance - kMinDistance) / (kMaxDistance - kMinDistance);
}

void RunMixer(benchmark::State& state, bool headphones, bool lanes = false) {
    Voices::lanes = lanes;
    const int n = static_cast<int>(state.range(0));
    std::shared_ptr<const HrtfSet> set;
    if (headphones) {
        std::string error;
        set = HrtfSet::Load(kSofa, error);
        if (!set) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    Voices voices(n);
    auto mixer = std::make_unique<Mixer>();
    MixerCommand b;
    b.type = MixerCommandType::SetBinaural;
    b.hrtf = set.get();
    b.cutoffHz = 2500;
    mixer->Send(b);
    for (int v = 0; v < n; ++v) {
        const auto& clip = *voices.clips[static_cast<size_t>(v)];
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = MixerGroup::World;
        c.loop = true;
        c.channels = 1;
        c.frames = clip.Frames();
        c.data[0] = c.data[1] = clip.ChannelData(0);
        Fill(c, Voices::Pan(v), Voices::Volume(v), Voices::Distance(v));
        mixer->Claim(c.slot);
        mixer->Send(c);
    }
    std::vector<float> out(kBuffer * 2);
    int64_t frames = 0;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        if (tick % 2 == 0) {
            const int v = tick % n;
            MixerCommand c;
            c.type = MixerCommandType::SetGains;
            c.slot = VoiceSlot{static_cast<uint32_t>(v)};
            Fill(c, Voices::Pan(v), Voices::Volume(v), Voices::Distance(v) * (0.9f + 0.001f * static_cast<float>(tick % 100)));
            mixer->Send(c);
        }
        if (tick % 64 == 0) {
            const int v = (tick / 64) % n;
            MixerCommand c;
            c.type = MixerCommandType::SetGains;
            c.slot = VoiceSlot{static_cast<uint32_t>(v)};
            Fill(c, Voices::Pan(v + 8), Voices::Volume(v), Voices::Distance(v));
            mixer->Send(c);
        }
        mixer->Render(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        frames += kBuffer;
    }
    if (mixer->ActiveVoices() != n) state.SkipWithError("voices ended early");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 48000, benchmark::Counter::kIsRate);
}

void Stereo(benchmark::State& state) { RunMixer(state, false); }
void Headphones(benchmark::State& state) { RunMixer(state, true); }
void HeadphonesInLanes(benchmark::State& state) { RunMixer(state, true, true); }

void OpenAlHrtf(benchmark::State& state) {
    Voices::lanes = false;
    const int n = static_cast<int>(state.range(0));
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) {
        state.SkipWithError("OpenAL Soft has no loopback device");
        return;
    }
    ALCdevice* device = openLoopback(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, 48000, ALC_HRTF_SOFT, ALC_TRUE, ALC_MONO_SOURCES, 1024,
                                 ALC_STEREO_SOURCES, 0, 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context) {
        if (device) alcCloseDevice(device);
        state.SkipWithError("OpenAL Soft's loopback device did not open");
        return;
    }
    alcMakeContextCurrent(context);
    ALCint hrtf = 0;
    alcGetIntegerv(device, ALC_HRTF_STATUS_SOFT, 1, &hrtf);
    if (hrtf != ALC_HRTF_ENABLED_SOFT) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        state.SkipWithError("OpenAL Soft did not switch its HRTF on");
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    Voices voices(n);
    std::vector<ALuint> buffers(static_cast<size_t>(n)), sources(static_cast<size_t>(n));
    alGenBuffers(n, buffers.data());
    alGenSources(n, sources.data());
    auto place = [&](int v, float pan, float distance) {
        const float az = Voices::Azimuth(pan);
        // OpenAL: x right, z toward the listener's back; our azimuth is positive to the left.
        alSource3f(sources[static_cast<size_t>(v)], AL_POSITION, -std::sin(az) * distance, 0, -std::cos(az) * distance);
    };
    for (int v = 0; v < n; ++v) {
        const auto& s = voices.samples[static_cast<size_t>(v)];
        alBufferData(buffers[static_cast<size_t>(v)], AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)), 48000);
        const ALuint src = sources[static_cast<size_t>(v)];
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffers[static_cast<size_t>(v)]));
        alSourcei(src, AL_LOOPING, AL_TRUE);
        alSourcef(src, AL_GAIN, Voices::Volume(v));
        alSourcef(src, AL_REFERENCE_DISTANCE, kMinDistance);
        alSourcef(src, AL_MAX_DISTANCE, kMaxDistance);
        place(v, Voices::Pan(v), Voices::Distance(v));
        alSourcePlay(src);
    }
    if (alGetError() != AL_NO_ERROR) state.SkipWithError("OpenAL Soft refused the sources");
    std::vector<float> out(kBuffer * 2);
    int64_t frames = 0;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        if (tick % 2 == 0) {
            const int v = tick % n;
            place(v, Voices::Pan(v), Voices::Distance(v) * (0.9f + 0.001f * static_cast<float>(tick % 100)));
        }
        if (tick % 64 == 0) {
            const int v = (tick / 64) % n;
            place(v, Voices::Pan(v + 8), Voices::Distance(v));
        }
        render(device, out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        frames += kBuffer;
    }
    ALint playing = 0;
    for (ALuint src : sources) {
        ALint st = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &st);
        playing += st == AL_PLAYING;
    }
    if (playing != n) state.SkipWithError("OpenAL Soft's voices ended early");
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 48000, benchmark::Counter::kIsRate);
    alDeleteSources(n, sources.data());
    alDeleteBuffers(n, buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

} // namespace

BENCHMARK(Stereo)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(Headphones)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadphonesInLanes)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenAlHrtf)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
