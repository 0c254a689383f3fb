// The sound card path, on SDL's dummy driver: a real audio thread and a decoder thread that keep
// real time. Nothing here depends on how fast the threads run: a machine busy with other tests
// may starve them, which delays the sound but loses none of it. The deadlines only stop a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioFileReader.h"
#include "engine/audio/AudioTestKit.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace audiotest;

namespace {

constexpr auto kDeadline = std::chrono::seconds(120);

TEST(AudioDevice, VoicesEndOnTheAudioThreadAndTheRecordingHasThem) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    World world;
    AudioSystem audio(world, {AudioOutput::Device, 512});
    if (audio.Output() != AudioOutput::Device) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_GE(audio.DeviceBufferFrames(), 256);
    EXPECT_LE(audio.DeviceBufferFrames(), 512);
    const auto path = TempDir() / "device.wav";
    ASSERT_TRUE(audio.StartRecording(path));
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    const std::vector<float> level(2400, 0.25f);
    source.SetClip(AudioClip::FromSamples("blip", level, 1, 48000));
    source.Play();
    const auto start = std::chrono::steady_clock::now();
    while (source.IsPlaying() && std::chrono::steady_clock::now() - start < kDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.RunFrame(0.005);
    }
    EXPECT_FALSE(source.IsPlaying());
    audio.StopRecording();
    std::string error;
    auto reader = AudioFileReader::Open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    std::vector<float> recorded(static_cast<size_t>(reader->Frames() * 2));
    reader->Read(recorded.data(), reader->Frames());
    size_t sounding = 0;
    for (size_t f = 0; f < recorded.size() / 2; ++f) sounding += recorded[2 * f] != 0.0f;
    EXPECT_EQ(sounding, 2400u);
}

TEST(AudioDevice, AStreamedTrackPlaysThroughTheDecoderThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir = TempDir();
    // A ramp makes every frame's place in the track readable from the recording.
    const int frames = 48000;
    std::vector<float> ramp(frames);
    for (int i = 0; i < frames; ++i) ramp[i] = 0.9f * static_cast<float>(i + 1) / frames;
    WriteClip(dir / "track.wav", AudioFileFormat::WavFloat, ramp, 1, 48000);
    auto clip = AudioClip::Load(dir / "track.wav", {.streamAboveSeconds = 0.5});
    ASSERT_TRUE(clip && clip->IsStreamed());
    World world;
    AudioSystem audio(world, {AudioOutput::Device, 256});
    if (audio.Output() != AudioOutput::Device) GTEST_SKIP() << "no SDL audio driver here";
    ASSERT_TRUE(audio.StartRecording(dir / "device.wav"));
    auto& source = world.CreateObject("Music").AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetPan(-1);
    source.Play();
    const auto start = std::chrono::steady_clock::now();
    while (source.IsPlaying() && std::chrono::steady_clock::now() - start < kDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.RunFrame(0.005);
    }
    EXPECT_FALSE(source.IsPlaying());
    audio.StopRecording();
    std::string error;
    auto reader = AudioFileReader::Open(dir / "device.wav", error);
    ASSERT_NE(reader, nullptr) << error;
    std::vector<float> recorded(static_cast<size_t>(reader->Frames() * 2));
    reader->Read(recorded.data(), reader->Frames());
    // The track comes out whole and in order. A machine loaded by other work may let the decoder
    // fall behind the device for a moment; that shows as silence between frames, never as a frame
    // skipped, repeated or out of place, so only the sounding frames are compared.
    std::vector<float> sounding;
    for (size_t i = 0; i < recorded.size() / 2; ++i) {
        if (recorded[2 * i] != 0.0f) sounding.push_back(recorded[2 * i]);
    }
    ASSERT_EQ(sounding.size(), static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) ASSERT_FLOAT_EQ(sounding[static_cast<size_t>(i)], ramp[i]) << "frame " << i;
}

TEST(AudioDevice, WithoutADeviceTheGameRunsMutedAfterOneWarningAndClipsStillEnd) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::SetQuiet(true);
    Log::SetCapture(true);
    {
        World world;
        AudioSystem audio(world, {AudioOutput::Device, 512});
        const std::string log = Log::TakeCaptured();
        EXPECT_EQ(audio.Output(), AudioOutput::Null);
        EXPECT_NE(log.find("runs muted"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetClip(SineClip("blip", 440, 0.5));
        source.Play();
        for (int i = 0; i < 29; ++i) world.RunFrame(1.0 / 60);
        EXPECT_TRUE(source.IsPlaying());
        for (int i = 0; i < 2; ++i) world.RunFrame(1.0 / 60);
        EXPECT_FALSE(source.IsPlaying()) << "the muted mix runs on the frame clock";
    }
    Log::SetCapture(false);
    Log::SetQuiet(false);
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

} // namespace
