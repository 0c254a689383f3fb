/*
 * Loads sound files and made-up samples into clips and checks what the clip reports: name, length,
 * channels, sample format and sample values. The file tests write a clip with WriteClip into a
 * temporary folder, load it with AudioClip::Load and compare the result with the numbers it was
 * written from, or with what AudioFileReader decodes from the same file. Three parameterized
 * suites take their cases from tables, so a new format or kind of broken file is mostly a new row.
 * The tests that expect warnings switch the shared Log to capture and must switch it back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileReader.h"
#include "engine/audio/Resampler.h"
#include "engine/audio/AudioTestKit.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace audiotest;

namespace {
// The rate and frame count are those of the file itself, before conversion to the mix rate. A
// frame holds one sample per channel, so 48001 stereo frames are 96002 samples.
struct FormatCase {
    const char* file;
    AudioFileFormat format;
    int rate;
    int channels;
    int64_t frames;
};

class ClipFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClipFormats, LoadsWithItsFileNameAndAnExactLength) {
    const FormatCase& c = GetParam();
    const auto path = TempDir() / c.file;
    WriteClip(path, c.format, Sine(440, c.frames, c.rate, 0.5f, c.channels), c.channels, c.rate);

    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), path.stem().string());
    EXPECT_EQ(clip->SourceFrames(), c.frames);
    // Length follows from the file's own frames and rate, so rounding in the conversion cannot
    // reach it: 7 frames at 22050 Hz last 7/22050 s, although they would make 15.24 frames at 48
    // kHz.
    EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.frames) / c.rate);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_FALSE(clip->IsStreamed());
    // The expected count comes from the resampler's own formula, so this checks that the clip
    // agrees with it, not that the formula rounds well.
    EXPECT_EQ(clip->Frames(), Resampler::OutputFrames(c.frames, c.rate, 48000));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClipFormats,
    ::testing::Values(FormatCase{"Hit 01.wav", AudioFileFormat::Wav16, 48000, 1, 12345},
                      FormatCase{"Wind Loop.ogg", AudioFileFormat::OggVorbis, 48000, 2, 48001},
                      FormatCase{"Cast.flac", AudioFileFormat::Flac, 44100, 1, 44101},
                      FormatCase{"Old Take.wav", AudioFileFormat::WavFloat, 22050, 2, 7}),
    [](const auto& info) {
        // GoogleTest wants unique names of letters, digits and underscores. File names with spaces
        // would not do, so the extension without its dot is joined to the index: the two WAV rows
        // become wav0 and wav3.
        std::string ext = std::filesystem::path(info.param.file).extension().string().substr(1);
        return ext + std::to_string(info.index);
    });

TEST(AudioClip, ConvertsToTheMixRateOnceAtLoad) {
    // A 1 kHz tone at 44.1 kHz comes out as the same tone at 48 kHz, with small interpolation error.
    const auto path = TempDir() / "tone.wav";
    // Written as floats, so that rounding to 16 bits in the file adds nothing to the error
    // measured below.
    WriteClip(path, AudioFileFormat::WavFloat, Sine(1000, 44100, 44100), 1, 44100);
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Frames(), 48000);
    const auto expected = Sine(1000, 48000, 48000);
    double worst = 0;
    // The four frames at either end are left out, because there the interpolation lacks neighbours
    // on one side.
    for (int64_t f = 4; f < 48000 - 4; ++f) worst = std::max(worst, std::fabs(double(clip->ChannelData(0)[f]) - expected[f]));
    EXPECT_LT(worst, 2e-3);
}

// A clip keeps 16-bit samples only where that loses nothing: each channel reads back, as floats,
// exactly what the file decodes to.
struct HoldCase {
    const char* file;
    AudioFileFormat format;
    int channels;
    AudioClip::SampleFormat held;
};

class ClipSamples : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ClipSamples, AreHeldAs16BitOnlyWhenTheFileDecodesToExactly16BitValues) {
    const HoldCase& c = GetParam();
    const auto path = TempDir() / c.file;
    std::vector<float> written(static_cast<size_t>(3000 * c.channels));
    // The index runs over interleaved samples, so the channels differ and a swap would show. Peaks
    // stay within 0.9, clear of +1.0, which has no 16-bit value.
    for (size_t i = 0; i < written.size(); ++i) written[i] = 0.9f * std::sin(0.37f * static_cast<float>(i)) * (i % 7 == 0 ? -1 : 1);
    written[0] = -1.0f;   // the 16-bit floor
    // Written at the mix rate, so loading does not resample and the samples can be compared one to
    // one.
    WriteClip(path, c.format, written, c.channels, 48000);

    std::string error;
    // The reference is what the reader decodes, not what was written: 16-bit rounding and lossy
    // coding change the values before the clip sees them.
    auto reader = AudioFileReader::Open(path, error);
    ASSERT_NE(reader, nullptr) << error;
    std::vector<float> decoded(written.size());
    // Read counts in frames, while the buffer is sized in samples: 3000 times the channel count.
    ASSERT_EQ(reader->Read(decoded.data(), 3000), 3000);
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Format(), c.held);
    // Just one of the two accessors gives data, the one matching the held format; the other
    // returns null.
    EXPECT_EQ(clip->Pcm16Data(0) != nullptr, c.held == AudioClip::SampleFormat::Pcm16);
    EXPECT_EQ(clip->ChannelData(0) != nullptr, c.held == AudioClip::SampleFormat::Float);
    // A clip keeps at most two channels, so the four-channel file comes out as stereo made of its
    // first two.
    ASSERT_EQ(clip->Channels(), std::min(c.channels, 2));
    for (int ch = 0; ch < clip->Channels(); ++ch) {
        const std::vector<float> samples = clip->ChannelSamples(ch);
        ASSERT_EQ(samples.size(), 3000u);
        for (size_t f = 0; f < samples.size(); ++f) {
            // The stride is the file's channel count, not the clip's: in the four-channel case,
            // frame 10 of channel 1 is decoded[41].
            ASSERT_EQ(samples[f], decoded[f * static_cast<size_t>(c.channels) + static_cast<size_t>(ch)]) << "channel " << ch << " frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ClipSamples,
                         ::testing::Values(HoldCase{"mono.wav", AudioFileFormat::Wav16, 1, AudioClip::SampleFormat::Pcm16},
                                           HoldCase{"stereo.wav", AudioFileFormat::Wav16, 2, AudioClip::SampleFormat::Pcm16},
                                           HoldCase{"surround.wav", AudioFileFormat::Wav16, 4, AudioClip::SampleFormat::Pcm16},
                                           HoldCase{"float.wav", AudioFileFormat::WavFloat, 2, AudioClip::SampleFormat::Float},
                                           HoldCase{"deep.flac", AudioFileFormat::Flac, 2, AudioClip::SampleFormat::Float},
                                           HoldCase{"lossy.ogg", AudioFileFormat::OggVorbis, 1, AudioClip::SampleFormat::Float}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AudioClip, GeneratedSamplesOnThe16BitGridAreHeldSoAndOthersStayFloats) {
    std::vector<float> onGrid(480), offGrid(480);
    for (size_t i = 0; i < onGrid.size(); ++i) {
        // Steps of 97 from the 16-bit floor: sample 0 is -32768/32768 and sample 479 is
        // 13695/32768, so both signs occur and the modulo never wraps.
        onGrid[i] = static_cast<float>(static_cast<int>(i * 97 % 65536) - 32768) / 32768.0f;
        // Scaling moves the values between steps: the first becomes -32735.232/32768.
        offGrid[i] = onGrid[i] * 0.999f;
    }
    for (const auto& [samples, held] : {std::pair{onGrid, AudioClip::SampleFormat::Pcm16}, std::pair{offGrid, AudioClip::SampleFormat::Float}}) {
        auto clip = AudioClip::FromSamples("made", samples, 1, 48000);
        EXPECT_EQ(clip->Format(), held);
        EXPECT_EQ(clip->ChannelSamples(0), samples);
    }
    std::vector<float> justOff = onGrid;
    // Full scale would need 32768, one more than the largest 16-bit value, so this lone sample
    // must turn the whole clip to floats.
    justOff[300] = 1.0f;
    EXPECT_EQ(AudioClip::FromSamples("made", justOff, 1, 48000)->Format(), AudioClip::SampleFormat::Float) << "one sample off the grid";
}

TEST(AudioClip, LongClipsAreStreamedNotDecoded) {
    const auto path = TempDir() / "Theme.wav";
    WriteClip(path, AudioFileFormat::Wav16, Sine(220, 48000 * 2), 1, 48000);
    // The track lasts two seconds, over the limit set here; the load with default options further
    // down keeps the same file in memory.
    auto streamed = AudioClip::Load(path, {.streamAboveSeconds = 1.0});
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsStreamed());
    EXPECT_EQ(streamed->ChannelData(0), nullptr);
    EXPECT_EQ(streamed->Pcm16Data(0), nullptr);
    EXPECT_TRUE(streamed->ChannelSamples(0).empty());
    EXPECT_DOUBLE_EQ(streamed->Length(), 2.0);
    auto whole = AudioClip::Load(path);
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->IsStreamed());
}

// Each bad file is skipped with exactly one warning that names it, and the next load still works.
struct BadCase {
    const char* name;
    // Receives a path ending in .wav and may leave no file there at all.
    void (*make)(const std::filesystem::path&);
};

void MakeNothing(const std::filesystem::path&) {}
void MakeEmpty(const std::filesystem::path& p) { std::ofstream(p).close(); }
void MakeText(const std::filesystem::path& p) { std::ofstream(p) << "this is a level file, not a sound\n"; }
void MakeTruncated(const std::filesystem::path& p) {
    WriteClip(p, AudioFileFormat::Wav16, Sine(440, 48000), 1, 48000);
    std::filesystem::resize_file(p, 44 + 2000);   // the header promises 48000 frames; 1000 are left
}
void MakeTruncatedLong(const std::filesystem::path& p) {
    WriteClip(p, AudioFileFormat::Wav16, Sine(440, 48000 * 12), 1, 48000);
    // Leaves one second, 48000 frames of two bytes, of the twelve the header promises.
    std::filesystem::resize_file(p, 44 + 48000 * 2);
}
void MakeTruncatedFlac(const std::filesystem::path& p) {
    const auto flac = p.parent_path() / "whole.flac";
    WriteClip(flac, AudioFileFormat::Flac, Sine(440, 48000 * 2), 1, 48000);
    // The copy has a .wav name but FLAC content. copy_file throws if the target exists, so the
    // path must be unused.
    std::filesystem::copy_file(flac, p);
    std::filesystem::resize_file(p, std::filesystem::file_size(flac) / 2);
}
// A well-formed file with nothing in it is refused like a damaged one.
void MakeNoFrames(const std::filesystem::path& p) { WriteClip(p, AudioFileFormat::Wav16, {}, 1, 48000); }

class BadClips : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadClips, AreSkippedWithOneWarningNamingTheFile) {
    const auto path = TempDir() / (std::string(GetParam().name) + ".wav");
    GetParam().make(path);
    // Capture starts after the bad file is made, so only messages from the load are counted.
    Log::SetQuiet(true);
    Log::SetCapture(true);
    auto clip = AudioClip::Load(path);
    const std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(log.find(path.string()), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // Searching backwards from position 0 can match only at the start, so this asks that the log
    // begin with the word.
    EXPECT_EQ(log.rfind("warning:", 0), 0u) << log;

    const auto good = path.parent_path() / "good.wav";
    WriteClip(good, AudioFileFormat::Wav16, Sine(440, 100), 1, 48000);
    EXPECT_NE(AudioClip::Load(good), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadClips,
                         ::testing::Values(BadCase{"Missing", MakeNothing}, BadCase{"Empty", MakeEmpty},
                                           BadCase{"NotAudio", MakeText}, BadCase{"Truncated", MakeTruncated},
                                           BadCase{"TruncatedLong", MakeTruncatedLong},
                                           BadCase{"TruncatedFlac", MakeTruncatedFlac},
                                           BadCase{"NoFrames", MakeNoFrames}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, FolderLoadsEveryGoodClipSortedAndSkipsTheRest) {
    // The folder must start empty, or the count of two clips below would be off.
    const auto dir = TempDir();
    WriteClip(dir / "Victory.wav", AudioFileFormat::Wav16, Sine(440, 480), 1, 48000);
    WriteClip(dir / "Defeat 01.flac", AudioFileFormat::Flac, Sine(440, 480), 1, 48000);
    std::ofstream(dir / "Broken.ogg") << "not vorbis";
    std::ofstream(dir / "readme.txt") << "ignored: not an audio file name";
    Log::SetQuiet(true);
    Log::SetCapture(true);
    auto clips = AudioClip::LoadFolder(dir);
    const std::string log = Log::TakeCaptured();
    // Restored before the ASSERT below, which leaves the test on failure and would otherwise keep
    // later tests quiet and capturing.
    Log::SetCapture(false);
    Log::SetQuiet(false);
    ASSERT_EQ(clips.size(), 2u);
    // Victory was written first, so this order comes from sorting by name.
    EXPECT_EQ(clips[0]->Name(), "Defeat 01");
    EXPECT_EQ(clips[1]->Name(), "Victory");
    // An audio extension gets a file tried and warned about; the text file is passed over without
    // a word.
    EXPECT_NE(log.find("Broken.ogg"), std::string::npos);
    EXPECT_EQ(log.find("readme"), std::string::npos);
}

} // namespace
