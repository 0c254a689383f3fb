#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/accessibility/AudioSourceSpeechSink.h"
#include "engine/accessibility/EspeakBackend.h"
#include "engine/accessibility/SpeechAudioSink.h"
#include "engine/root/SpeechBackendFactory.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace {
struct CaptureSink : engine::SpeechAudioSink {
    std::vector<float> samples;
    int rate = 0;
    int plays = 0, stops = 0;
    void Play(std::vector<float> mono, int sampleRate) override {
        samples = std::move(mono);
        rate = sampleRate;
        ++plays;
    }
    void Stop() override { ++stops; }
    bool IsPlaying() const override { return false; }
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};
} // namespace

TEST(EspeakBackend, SynthesizesEachUtteranceIntoTheSinkAtTheChosenRate) {
    CaptureSink sink;
    auto voice = engine::EspeakBackend::Open(&sink);
    if (!voice) GTEST_SKIP() << "Skipped: espeak-ng could not start here (espeak-ng-data missing).";
    const engine::Utterance text{"Play, button. The quick brown fox jumps over the lazy dog.", {}, {}};

    voice->SetRate(50);
    voice->Speak(text);
    ASSERT_EQ(sink.plays, 1);
    EXPECT_EQ(sink.rate, voice->SampleRate());
    double normal = sink.Seconds();
    EXPECT_GT(normal, 1.0);
    EXPECT_LT(normal, 10.0);
    float peak = 0;
    for (float s : sink.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f) << "speech, not silence";
    EXPECT_LE(peak, 1.0f);

    voice->SetRate(100);
    voice->Speak(text);
    EXPECT_LT(sink.Seconds(), normal * 0.7) << "the fastest rate speaks the same text in much less time";

    voice->Stop();
    EXPECT_GE(sink.stops, 1);
}

TEST(EspeakBackend, MapsRatesAndLanguageNames) {
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(1), 80);
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(50), 175);
    EXPECT_EQ(engine::EspeakBackend::WordsPerMinute(100), 450);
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
    sink.Play(std::vector<float>(11025, 0.25f), 22050);
    auto* o = world.Find(engine::AudioSourceSpeechSink::kObjectName);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetScene()->Name(), "DontDestroyOnLoad");
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Group(), engine::MixerGroup::Voice);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_DOUBLE_EQ(source->Clip()->Length(), 0.5);
    sink.Play(std::vector<float>(2205, 0.1f), 22050);
    EXPECT_EQ(world.ObjectCount(), 1u) << "one voice object for every utterance";
    EXPECT_FALSE(sink.IsPlaying()) << "without an audio system nothing plays";
}
