#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <cmath>
#include <vector>

#include "engine/accessibility/AudioSourceSpeechSink.h"
#include "engine/accessibility/EspeakBackend.h"
#include "engine/accessibility/SpeechAudioSink.h"
#include "engine/root/SpeechBackendFactory.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/scene/World.h"

namespace {
using namespace std::chrono_literals;

// Takes our own voice's speech as it comes: whole utterances (Play) and live feeds (Begin), which
// the test drains itself, as a voice would.
struct CaptureSink : engine::SpeechAudioSink {
    std::vector<float> samples;
    int rate = 0;
    int plays = 0, stops = 0;
    std::shared_ptr<engine::AudioStream> feed;
    void Play(std::vector<float> mono, int sampleRate) override {
        samples = std::move(mono);
        rate = sampleRate;
        ++plays;
    }
    std::shared_ptr<engine::AudioStream> Begin() override {
        ++plays;
        samples.clear();
        rate = engine::kMixRate;
        feed = engine::AudioStream::Live(1);
        return feed;
    }
    void Stop() override { ++stops; }
    bool IsPlaying() const override { return false; }
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    // Reads what the feed holds now.
    size_t Drain() {
        float piece[1024];
        size_t total = 0;
        while (size_t got = feed->Read(piece, std::size(piece))) {
            samples.insert(samples.end(), piece, piece + got);
            total += got;
        }
        return total;
    }
    // Drains the feed until it has ended; false when it has not within a few seconds.
    bool DrainToEnd() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            const bool ended = feed->FeedEnded();
            Drain();
            if (ended) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

// Waits (a few seconds at most) until what is asked holds.
template <class F>
bool WaitFor(F&& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Longer than a live stream's ring holds, so its synthesis cannot end before a voice plays some.
const engine::Utterance kLongText{
    "Play, button. The quick brown fox jumps over the lazy dog, and then it jumps over the lazy dog again.", {}, {}};
} // namespace

TEST(EspeakBackend, SynthesizesEachUtteranceIntoTheSinkAtTheChosenRate) {
    CaptureSink sink;
    auto voice = engine::EspeakBackend::Open(&sink);
    if (!voice) GTEST_SKIP() << "Skipped: espeak-ng could not start here (espeak-ng-data missing).";
    const engine::Utterance text{"Play, button. The quick brown fox jumps over the lazy dog.", {}, {}};

    voice->SetRate(50);
    voice->Speak(text);
    ASSERT_EQ(sink.plays, 1);
    ASSERT_TRUE(sink.DrainToEnd()) << "the utterance's feed ends once it is spoken";
    double normal = sink.Seconds();
    EXPECT_GT(normal, 1.0);
    EXPECT_LT(normal, 10.0);
    float peak = 0;
    for (float s : sink.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "speech, not silence";
    EXPECT_LE(peak, 1.0f);

    voice->SetRate(100);
    voice->Speak(text);
    ASSERT_TRUE(sink.DrainToEnd());
    EXPECT_LT(sink.Seconds(), normal * 0.7) << "the fastest rate speaks the same text in much less time";

    voice->Stop();
    EXPECT_GE(sink.stops, 1);
}

// Speech plays as it is made: the first pieces are in the voice's feed while the rest of the text
// is still to come, and nothing waits on the caller's thread.
TEST(EspeakBackend, FeedsSpeechPieceByPieceWhileTheTextIsStillBeingSynthesized) {
    if constexpr (!engine::EspeakBackend::kSynthesisThread) GTEST_SKIP() << "this build synthesizes whole utterances";
    CaptureSink sink;
    auto voice = engine::EspeakBackend::Open(&sink);
    if (!voice) GTEST_SKIP() << "Skipped: espeak-ng could not start here (espeak-ng-data missing).";
    voice->Speak(kLongText);
    ASSERT_NE(sink.feed, nullptr) << "the voice starts on a live feed before synthesis";
    ASSERT_TRUE(WaitFor([&] { return sink.Drain() > 0; })) << "the first piece arrives";
    EXPECT_FALSE(sink.feed->FeedEnded()) << "the text goes on after its first piece";
    EXPECT_FALSE(voice->SynthesisIdle());
    ASSERT_TRUE(sink.DrainToEnd());
    EXPECT_GT(sink.Seconds(), 3.0) << "the whole text came through the feed";
    EXPECT_TRUE(WaitFor([&] { return voice->SynthesisIdle(); }));
}

// Stop and a new utterance each end the synthesis in progress; the feed of a stopped text ends
// without anyone playing the rest of it, and the next text is synthesized into its own feed.
TEST(EspeakBackend, StopAndANewUtteranceCutTheSynthesisInProgress) {
    if constexpr (!engine::EspeakBackend::kSynthesisThread) GTEST_SKIP() << "this build synthesizes whole utterances";
    CaptureSink sink;
    auto voice = engine::EspeakBackend::Open(&sink);
    if (!voice) GTEST_SKIP() << "Skipped: espeak-ng could not start here (espeak-ng-data missing).";
    for (bool byStop : {true, false}) {
        SCOPED_TRACE(byStop ? "cut by Stop" : "cut by a new utterance");
        voice->Speak(kLongText);
        auto cut = sink.feed;
        ASSERT_TRUE(WaitFor([&] { return sink.Drain() > 0; }));
        if (byStop) voice->Stop();
        else voice->Speak({"Alert.", {}, {}});
        EXPECT_TRUE(WaitFor([&] { return cut->FeedEnded(); })) << "the cut text's feed ends though its ring is full";
        if (byStop) continue;
        ASSERT_NE(sink.feed, cut);
        ASSERT_TRUE(sink.DrainToEnd());
        EXPECT_GT(sink.Seconds(), 0.2);
        EXPECT_LT(sink.Seconds(), 2.0) << "only the new, short text";
    }
}

TEST(EspeakBackend, MapsRatesAndLanguageNames) {
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(1), 80);
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(50), 175);
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(100), 450);
    // Rates below the range clamp to the slowest: -5 gives the same 80 as 1. The points above need
    // two slopes, about 1.9 words per step up to 50 and 5.5 beyond it.
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(-5), 80);
    EXPECT_EQ(engine::EspeakBackend::VoiceFor("English"), "en");
    EXPECT_EQ(engine::EspeakBackend::VoiceFor("en-GB"), "en-gb");
}

TEST(SpeechBackendFactory, ParsesNamesAndMakesTheAskedVoice) {
    using engine::SpeechChoice;
    EXPECT_EQ(engine::SpeechBackendFactory::Parse("espeak"), SpeechChoice::Espeak);
    EXPECT_EQ(engine::SpeechBackendFactory::Parse("speech-dispatcher"), SpeechChoice::SpeechDispatcher);
    EXPECT_EQ(engine::SpeechBackendFactory::Parse("loud"), std::nullopt);
    EXPECT_EQ(engine::SpeechBackendFactory::Create(SpeechChoice::Recording, nullptr)->Name(), "recording");
    EXPECT_EQ(engine::SpeechBackendFactory::Create(SpeechChoice::Silent, nullptr)->Name(), "silent");
}

TEST(AudioSourceSpeechSink, PlaysSpeechAsAClipOnAVoiceGroupSourceThatSurvivesSceneLoads) {
    engine::World world;
    engine::AudioSourceSpeechSink sink(world);
    EXPECT_EQ(world.Find(engine::AudioSourceSpeechSink::kObjectName), nullptr) << "nothing is made before speech";
    // 11025 samples at 22050 Hz make the half second expected of the clip below.
    sink.Play(std::vector<float>(11025, 0.25f), 22050);
    auto* o = world.Find(engine::AudioSourceSpeechSink::kObjectName);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetScene()->Name(), "DontDestroyOnLoad");
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Group(), engine::MixerGroup::Voice);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_DOUBLE_EQ(source->Clip()->Length(), 0.5);
    // A second, shorter utterance must reuse the object made by the first, so the world still
    // counts one.
    sink.Play(std::vector<float>(2205, 0.1f), 22050);
    EXPECT_EQ(world.ObjectCount(), 1u) << "one voice object for every utterance";
    EXPECT_FALSE(sink.IsPlaying()) << "without an audio system nothing plays";
}
