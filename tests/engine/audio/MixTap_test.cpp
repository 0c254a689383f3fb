// A tap hears exactly what the output gets: every frame, in order, after the player's trims and
// mono, and nothing once it is removed.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "engine/audio/MixTap.h"

namespace {

struct Ear : engine::MixTap {
    std::vector<float> heard;
    void OnMixedFrames(const float* interleaved, int64_t frames) override {
        heard.insert(heard.end(), interleaved, interleaved + frames * 2);
    }
};

TEST(MixTap, HearsTheSameFramesAsTheOutputAfterEverySetting) {
    audiotest::Rig rig;
    Ear ear;
    rig.audio.AddTap(ear);
    rig.audio.AddTap(ear);   // a second add changes nothing
    rig.source.SetClip(audiotest::SineClip("tone", 440, 2.0));
    rig.source.SetPan(-1);
    rig.source.Play();
    rig.audio.SetGroupTrim(engine::MixerGroup::Master, 0.5f);
    rig.audio.SetMono(true);
    const auto out = rig.Run(0.5);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ear.heard, out);
    // Mono: a hard-left tone reaches both ears alike.
    EXPECT_NEAR(audiotest::Energy(ear.heard, 0, 4800), audiotest::Energy(ear.heard, 1, 4800), 1e-9);
    EXPECT_GT(audiotest::Energy(ear.heard, 1, 4800), 0.0);

    rig.audio.RemoveTap(ear);
    ear.heard.clear();
    rig.Run(0.1);
    EXPECT_TRUE(ear.heard.empty());
}

} // namespace
