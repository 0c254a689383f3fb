// Our own voice heard on the rendered mix, through the screen reader, the speech sink and an
// offline audio system: speech streams in as it is synthesized, and an alert cutting a long line
// off mid-synthesis silences that line and is heard in its place.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/accessibility/AudioSourceSpeechSink.h"
#include "engine/accessibility/EspeakBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace {

struct SpeechRig {
    engine::World world;
    engine::AudioSystem audio{world, engine::AudioOptions{engine::AudioOutput::Offline}};
    engine::AudioSourceSpeechSink sink{world};
    std::unique_ptr<engine::ScreenReader> reader;
    std::vector<float> mix;

    bool Open() {
        auto voice = engine::EspeakBackend::Open(&sink);
        if (!voice) return false;
        reader = std::make_unique<engine::ScreenReader>(std::move(voice));
        world.AddSystem(*reader);
        audio.CaptureOutput(true);
        return true;
    }
    ~SpeechRig() {
        if (reader) world.RemoveSystem(*reader);
    }
    int64_t VoiceFrames() const { return audio.FramesMixedIn(engine::MixerGroup::Voice); }
    // Game frames, each a sixtieth of a second of mix; the synthesis thread gets a moment between
    // them, as it would get a frame's time in a real run.
    void Frame() {
        world.RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto out = audio.TakeCapturedOutput();
        mix.insert(mix.end(), out.begin(), out.end());
    }
    template <class F>
    bool RunUntil(F&& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Mean square of the left channel over mix frames [from, to).
    double Energy(size_t from, size_t to) const {
        to = std::min(to, mix.size() / 2);
        double sum = 0;
        for (size_t f = from; f < to; ++f) sum += static_cast<double>(mix[f * 2]) * mix[f * 2];
        return to > from ? sum / static_cast<double>(to - from) : 0.0;
    }
};

constexpr const char* kLongLine =
    "Chapter one. The road to the old tower runs through the marsh, and the marsh is full of voices tonight.";

} // namespace

TEST(StreamedSpeechMix, AnAlertCutsALineMidSynthesisAndIsHeardInItsPlace) {
    SpeechRig rig;
    if (!rig.Open()) GTEST_SKIP() << "Skipped: espeak-ng could not start here (espeak-ng-data missing).";
    engine::SpeakOptions story;
    story.interruptible = false;
    rig.reader->Speak(kLongLine, story);
    constexpr int64_t kHalfSecond = engine::kMixRate / 2;
    ASSERT_TRUE(rig.RunUntil([&] { return rig.VoiceFrames() >= kHalfSecond; })) << "the line is heard";
    EXPECT_TRUE(rig.reader->IsSpeaking());

    const size_t cutAt = rig.mix.size() / 2;
    const int64_t beforeCut = rig.VoiceFrames();
    engine::SpeakOptions alert;
    alert.priority = engine::SpeechPriority::Alert;
    rig.reader->Speak("Shield down.", alert);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.reader->IsSpeaking(); })) << "the alert ends";
    const int64_t alertFrames = rig.VoiceFrames() - beforeCut;
    EXPECT_GT(alertFrames, engine::kMixRate / 5) << "the alert is heard";
    EXPECT_LT(alertFrames, engine::kMixRate * 3 / 2) << "and nothing more of the long line";
    EXPECT_GT(rig.Energy(cutAt, cutAt + static_cast<size_t>(alertFrames)), 1e-4) << "speech after the cut";

    const size_t quietFrom = rig.mix.size() / 2;
    for (int i = 0; i < 60; ++i) rig.Frame();
    EXPECT_EQ(rig.Energy(quietFrom, rig.mix.size() / 2), 0.0) << "the cut line does not come back";
}
