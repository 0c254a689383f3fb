#pragma once
// Small helpers for the audio tests: generated clips, fixture files, an offline rig and level
// measurements on the rendered output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileWriter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

namespace audiotest {

inline constexpr double kPi = 3.14159265358979323846;

inline std::vector<float> Sine(double hz, int64_t frames, int rate = 48000, float amplitude = 0.5f, int channels = 1) {
    std::vector<float> out(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f) {
        const float v = amplitude * static_cast<float>(std::sin(2 * kPi * hz * static_cast<double>(f) / rate));
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(f * channels + c)] = v;
    }
    return out;
}

inline std::shared_ptr<const engine::AudioClip> SineClip(const std::string& name, double hz, double seconds,
                                                         float amplitude = 0.5f) {
    auto s = Sine(hz, static_cast<int64_t>(std::llround(seconds * 48000)), 48000, amplitude);
    return engine::AudioClip::FromSamples(name, s, 1, 48000);
}

// A fresh folder per test, inside a folder of this test process's own (removed when the process
// ends), so runs of the same test at once never share or remove each other's files.
inline std::filesystem::path TempDir() {
    static const testing_support::TempDir processRoot;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = processRoot.Path() / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteClip(const std::filesystem::path& path, engine::AudioFileFormat format, const std::vector<float>& data,
                      int channels, int rate) {
    std::string error;
    ASSERT_TRUE(engine::AudioFileWriter::WriteFile(path, format, data.data(),
                                                   static_cast<int64_t>(data.size()) / channels, channels, rate, error))
        << path << ": " << error;
}

// Mean square of one channel (0 left, 1 right) of interleaved stereo, over frames [from, to).
inline double Energy(const std::vector<float>& stereo, int channel, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, stereo.size() / 2);
    double sum = 0;
    for (size_t f = from; f < to; ++f) {
        const double v = stereo[f * 2 + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

inline double Db(double energyRatio) { return 10.0 * std::log10(energyRatio); }

// A world with an offline audio system and one object carrying a source, stepped at 60 frames
// a second. Every rendered frame is kept.
// The tests' own mixer snapshots (the game defines its own: src/audio/MixerSnapshots.cpp): where
// the mix starts, music and ambience under the rest; a dimmed and muffled world; a far quieter one.
inline constexpr engine::MixerSnapshotId kStart{0}, kDimmed{1}, kQuiet{2};
inline void DefineTestSnapshots(engine::MixerState& mix) {
    using G = engine::MixerGroup;
    engine::SnapshotSettings start, dimmed, quiet;
    start[G::Music] = {-6, 22000};
    start[G::Ambience] = {-4, 22000};
    dimmed[G::Music] = {-9, 22000};
    dimmed[G::Ambience] = {-14, 1200};
    dimmed[G::World] = {-12, 800};
    quiet[G::Ambience] = {-30, 1200};
    quiet[G::World] = {-30, 800};
    quiet[G::Effects] = {-6, 22000};
    mix.DefineSnapshot("Start", start);
    mix.DefineSnapshot("Dimmed", dimmed);
    mix.DefineSnapshot("Quiet", quiet);
}

struct Rig {
    engine::World world;
    engine::AudioSystem audio{world, engine::AudioOptions{engine::AudioOutput::Offline}};
    engine::SceneObject& object = world.CreateObject("Speaker");
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();

    Rig() {
        DefineTestSnapshots(audio.Mix());
        audio.CaptureOutput(true);
    }

    // Runs frames until `seconds` of real time more have passed; returns what they rendered.
    std::vector<float> Run(double seconds, double frameTime = 1.0 / 60.0) {
        const int frames = static_cast<int>(std::llround(seconds / frameTime));
        for (int i = 0; i < frames; ++i) world.RunFrame(frameTime);
        return audio.TakeCapturedOutput();
    }
};

} // namespace audiotest
