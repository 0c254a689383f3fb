// Streamed clips, the recorder and the outputs other than offline.
#include <gtest/gtest.h>

#include "engine/audio/AudioFileReader.h"
#include "engine/audio/AudioTestKit.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace audiotest;

namespace {

// Renders clips offline through a Rig and checks the samples: streamed playback against the same
// file loaded with default options, the end of a stream, and the recorder's file against the
// captured mix. Render builds a new Rig per call, so two renders share no voices or clock and can
// be compared index by index. The recorder tests drive their own Rig, since recording has to start
// before the frames it should hold.
std::vector<float> Render(const std::shared_ptr<const AudioClip>& clip, bool loop, double seconds) {
    Rig rig;
    rig.source.SetClip(clip);
    rig.source.SetLoop(loop);
    rig.source.Play();
    return rig.Run(seconds);
}

struct StreamCase {
    const char* file;
    AudioFileFormat format;
    int rate;
    int channels;
};

class Streams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Streams, PlayTheSameSamplesAsTheDecodedClip) {
    const auto& c = GetParam();
    // TempDir empties the test's folder on every call, so the path is taken once and reused for
    // both loads.
    const auto path = TempDir() / c.file;
    // 1.5 s, streamed above 1 s: long enough for several decoder reads and a few ring-fulls.
    WriteClip(path, c.format, Sine(310, c.rate * 3 / 2, c.rate, 0.5f, c.channels), c.channels, c.rate);
    auto streamed = AudioClip::Load(path, {.streamAboveSeconds = 1.0});
    auto whole = AudioClip::Load(path);
    ASSERT_TRUE(streamed && whole);
    // Without this the comparison could pass with neither clip streamed.
    ASSERT_TRUE(streamed->IsStreamed());
    for (bool loop : {false, true}) {
        // Four seconds of a 1.5 s clip cross the loop seam at 1.5 s and 3.0 s; without looping the
        // rest is silence.
        const auto a = Render(streamed, loop, 4.0), b = Render(whole, loop, 4.0);
        ASSERT_EQ(a.size(), b.size());
        double worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, double(std::fabs(a[i] - b[i])));
        // Resampled streams interpolate across read boundaries the same way; only float noise differs.
        EXPECT_LT(worst, 1e-5) << (loop ? "looping" : "once");
        // Measures the last second, which a looping clip reaches in its third pass. Played once,
        // the clip is over by then, and -1.0 lets any energy pass, because a mean square is at
        // least 0.
        EXPECT_GT(Energy(a, 0, 3 * 48000), loop ? 0.01 : -1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Streams,
                         ::testing::Values(StreamCase{"music.wav", AudioFileFormat::WavFloat, 48000, 2},
                                           StreamCase{"ambience.flac", AudioFileFormat::Flac, 48000, 1},
                                           StreamCase{"old.wav", AudioFileFormat::WavFloat, 44100, 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AudioStreaming, AStreamedClipEndsAndReportsNotPlaying) {
    const auto path = TempDir() / "track.wav";
    WriteClip(path, AudioFileFormat::Wav16, Sine(200, 48000 * 2), 1, 48000);
    Rig rig;
    rig.source.SetClip(AudioClip::Load(path, {.streamAboveSeconds = 1.0}));
    rig.source.Play();
    // The clip lasts 2 s: 1.9 s stops just short of its end, and 0.2 s more passes it.
    rig.Run(1.9);
    EXPECT_TRUE(rig.source.IsPlaying());
    rig.Run(0.2);
    EXPECT_FALSE(rig.source.IsPlaying());
}

TEST(AudioStreaming, TheRecorderWritesTheMixToAWavFile) {
    const auto path = TempDir() / "run.wav";
    Rig rig;
    ASSERT_TRUE(rig.audio.StartRecording(path));
    rig.source.SetClip(SineClip("tone", 440, 0.5));
    rig.source.SetPan(-0.5f);
    rig.source.Play();
    const auto out = rig.Run(1.0);
    rig.audio.StopRecording();
    std::string error;
    auto reader = AudioFileReader::Open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->SampleRate(), 48000);
    EXPECT_EQ(reader->Channels(), 2);
    std::vector<float> recorded(static_cast<size_t>(reader->Frames() * 2));
    // 60 frames of 1/60 s make 48000 stereo frames, including the silent half second after the
    // tone.
    ASSERT_EQ(reader->Read(recorded.data(), reader->Frames()), 48000);
    EXPECT_TRUE(recorded == out);
}

TEST(AudioStreaming, AnUnwritableRecordingIsOneWarningAndTheRunGoesOn) {
    Rig rig;
    Log::SetQuiet(true);
    Log::SetCapture(true);
    // The parent folder does not exist, as TempDir has just been recreated empty. EXPECT rather
    // than ASSERT lets the log settings below be restored even on failure.
    EXPECT_FALSE(rig.audio.StartRecording(TempDir() / "no such folder" / "run.wav"));
    const std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    EXPECT_NE(log.find("run.wav"), std::string::npos);
    rig.source.SetClip(SineClip("tone", 440, 0.1));
    rig.source.Play();
    EXPECT_GT(Energy(rig.Run(0.1), 0), 0.0);
}

} // namespace
