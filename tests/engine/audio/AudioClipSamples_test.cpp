// Clips held as 16-bit samples, heard on the offline mix beside their float twins (the same
// sounds a hair off the 16-bit grid, so held as floats): several at once, looping across block
// edges, one ending inside a block, moving so that their gains glide, in stereo, through the
// headphones and across the switches between the two.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTestKit.h"

using namespace engine;
using namespace audiotest;

namespace {

const std::filesystem::path kDefaultSofa = "/usr/share/libmysofa/default.sofa";
constexpr float kTwinOffset = 3e-7f;   // about a hundredth of a 16-bit step

// Noise on the 16-bit grid, or its twin just off it.
std::shared_ptr<const AudioClip> Clip(int frames, int channels, uint32_t seed, bool twin) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (float& v : s) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int>(seed >> 20) - 2048) / 32768.0f;
        if (twin) v += kTwinOffset;
    }
    return AudioClip::FromSamples("noise", s, channels, 48000);
}

struct TwinScene {
    World world;
    AudioSystem audio{world, AudioOptions{AudioOutput::Offline}};
    std::vector<SceneObject*> objects;

    explicit TwinScene(bool twin) {
        audio.CaptureOutput(true);
        world.CreateObject("Player").AddComponent<AudioListener>();
        // A mono loop that wraps inside blocks, a stereo loop, and a mono one-shot that ends
        // inside a block, on the left, ahead and on the right.
        const struct {
            int frames, channels;
            bool loop;
        } sounds[] = {{1000, 1, true}, {3001, 2, true}, {20000, 1, false}};
        for (int i = 0; i < 3; ++i) {
            auto& object = world.CreateObject("Source");
            object.SetPosition({static_cast<float>(i - 1) * 4.0f, 0, 3.0f});
            auto& source = object.AddComponent<AudioSource>();
            auto clip = Clip(sounds[i].frames, sounds[i].channels, 17u + static_cast<uint32_t>(i), twin);
            EXPECT_EQ(clip->Format(), twin ? AudioClip::SampleFormat::Float : AudioClip::SampleFormat::Pcm16);
            source.SetClip(clip);
            source.SetPositional(true);
            source.SetDistances(2.0f, 40.0f);
            source.SetGroup(MixerGroup::World);
            source.SetLoop(sounds[i].loop);
            source.Play();
            objects.push_back(&object);
        }
    }

    // Runs frames of 1/60 s, the sources walking a little each frame.
    std::vector<float> Run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::llround(seconds * 60)); ++i) {
            for (SceneObject* o : objects) o->SetPosition(o->Position() + Vec3{0.05f, 0, 0.02f});
            world.RunFrame(1.0 / 60.0);
        }
        return audio.TakeCapturedOutput();
    }
};

void ExpectSame(const std::vector<float>& pcm16, const std::vector<float>& twin, const char* part) {
    ASSERT_EQ(pcm16.size(), twin.size()) << part;
    double worst = 0;
    for (size_t i = 0; i < pcm16.size(); ++i) worst = std::max(worst, double(std::fabs(pcm16[i] - twin[i])));
    EXPECT_LT(worst, 1e-5) << part;
    EXPECT_GT(Energy(pcm16, 0) + Energy(pcm16, 1), 1e-4) << part << " is heard";
}

} // namespace

TEST(AudioClipSamples, SixteenBitClipsSoundAsTheirFloatTwinsInStereoAndThroughTheHeadphones) {
    TwinScene pcm16(false), twin(true);
    ExpectSame(pcm16.Run(0.2), twin.Run(0.2), "stereo");
    if (!std::filesystem::exists(kDefaultSofa)) GTEST_SKIP() << kDefaultSofa << " is not installed (scripts/setup installs it)";
    for (TwinScene* s : {&pcm16, &twin}) ASSERT_TRUE(s->audio.UseHeadphones(kDefaultSofa));
    ExpectSame(pcm16.Run(0.3), twin.Run(0.3), "to headphones and on them");
    for (TwinScene* s : {&pcm16, &twin}) s->audio.UseStereo();
    ExpectSame(pcm16.Run(0.2), twin.Run(0.2), "back to stereo");
}
