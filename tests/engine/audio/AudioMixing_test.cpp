// Offline renders of the mixer, measured: pan law, one-shot scale, pause, loops, clip ends,
// distance, determinism; where in the mix a sound begins, and when that part of the mix left.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/OutputClock.h"
#include "engine/audio/AudioTestKit.h"

using namespace engine;
using namespace audiotest;

namespace {

struct PanCase {
    float pan;
    double minDb, maxDb;   // left minus right, in dB
};

class PanLaw : public ::testing::TestWithParam<PanCase> {};

TEST_P(PanLaw, SplitsEnergyBetweenTheChannels) {
    Rig rig;
    rig.source.SetClip(SineClip("tone", 440, 1.0));
    rig.source.SetPan(GetParam().pan);
    rig.source.Play();
    const auto out = rig.Run(0.5);
    const double left = Energy(out, 0), right = Energy(out, 1);
    ASSERT_GT(left + right, 0.01);
    const double diff = right > 0 ? Db(left / right) : 1000.0;
    EXPECT_GE(diff, GetParam().minDb);
    EXPECT_LE(diff, GetParam().maxDb);
    // Constant power: the total stays that of the tone at unit gain (0.5 amplitude: 0.125 mean square).
    EXPECT_NEAR(left + right, 0.125, 0.002);
}

// Hard left puts more than 30 dB more in the left; the narrow field's -0.75 keeps the right side
// audible (cot(pi/16) squared is 14.1 dB); the centre is equal.
INSTANTIATE_TEST_SUITE_P(Pans, PanLaw,
                         ::testing::Values(PanCase{-1.0f, 30.0, 2000.0}, PanCase{-0.75f, 13.9, 14.3},
                                           PanCase{0.0f, -0.01, 0.01}, PanCase{0.75f, -14.3, -13.9},
                                           PanCase{1.0f, -2000.0, -30.0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AudioMixing, OneShotAtHalfScaleIsSixDecibelsDown) {
    auto clip = SineClip("hit", 440, 0.3);
    Rig full, half;
    full.source.PlayOneShot(clip, 1.0f);
    half.source.PlayOneShot(clip, 0.5f);
    const auto a = full.Run(0.25), b = half.Run(0.25);
    EXPECT_NEAR(Db(Energy(b, 0) / Energy(a, 0)), -6.02, 0.05);
    EXPECT_NEAR(Db(Energy(b, 1) / Energy(a, 1)), -6.02, 0.05);
}

TEST(AudioMixing, OneShotsOverlapAndLeaveTheClipAlone) {
    Rig rig;
    auto loop = SineClip("hum", 100, 1.0, 0.1f);
    rig.source.SetClip(loop);
    rig.source.SetLoop(true);
    rig.source.Play();
    rig.Run(0.25);
    const float before = rig.source.Time();
    auto blip = SineClip("blip", 2000, 0.1, 0.2f);
    rig.source.PlayOneShot(blip);
    rig.source.PlayOneShot(blip);
    const auto out = rig.Run(0.05);
    EXPECT_EQ(rig.source.Clip(), loop);
    EXPECT_NEAR(rig.source.Time(), before + 0.05f, 1e-3);
    // Both one-shots sound together: the 2 kHz part has twice the amplitude of one blip.
    double peak = 0;
    for (float v : out) peak = std::max(peak, double(std::fabs(v)));
    EXPECT_GT(peak, 2 * 0.2 * 0.70);
    EXPECT_TRUE(rig.source.IsPlaying());
}

TEST(AudioMixing, PauseThenUnpauseResumesWherePaused) {
    // A ramp clip: each frame's value tells where in the clip the output is.
    const int frames = 48000;
    std::vector<float> ramp(frames);
    for (int i = 0; i < frames; ++i) ramp[i] = 0.9f * static_cast<float>(i) / frames;
    Rig rig;
    rig.source.SetClip(AudioClip::FromSamples("ramp", ramp, 1, 48000));
    rig.source.Play();
    rig.Run(0.25);
    rig.source.Pause();
    EXPECT_FALSE(rig.source.IsPlaying());
    const auto fade = rig.Run(0.1);
    const float pausedAt = rig.source.Time();
    const auto silent = rig.Run(0.25);
    EXPECT_EQ(Energy(silent, 0), 0.0);
    EXPECT_FLOAT_EQ(rig.source.Time(), pausedAt);
    rig.source.UnPause();
    EXPECT_TRUE(rig.source.IsPlaying());
    const auto resumed = rig.Run(0.1);
    // After the short fade-in the output continues from the paused frame, sample for sample.
    const double centre = std::cos(3.14159265 / 4);
    const int pausedFrame = static_cast<int>(std::lround(pausedAt * 48000));
    for (int k = 256; k < 1000; ++k) {
        ASSERT_NEAR(resumed[2 * k], ramp[pausedFrame + k] * centre, 1e-5) << "frame " << k;
    }
    (void)fade;
}

TEST(AudioMixing, LoopedClipLoopsWithoutAClick) {
    // 0.1 s of a 50 Hz sine is exactly five periods: a seamless loop has no jump at the seam.
    Rig rig;
    rig.source.SetClip(SineClip("loop", 50, 0.1, 0.8f));
    rig.source.SetLoop(true);
    rig.source.Play();
    const auto out = rig.Run(1.0);
    const double maxStep = 0.8 * 0.707 * 2 * 3.14159265 * 50 / 48000;   // the sine's steepest slope
    double worst = 0;
    for (size_t f = 1; f < out.size() / 2; ++f) worst = std::max(worst, double(std::fabs(out[2 * f] - out[2 * f - 2])));
    EXPECT_LE(worst, maxStep * 1.01);
    EXPECT_NEAR(Energy(out, 0), 0.8 * 0.8 / 2 / 2, 0.002) << "no gap or doubled frame at the seam";
    EXPECT_TRUE(rig.source.IsPlaying());
}

TEST(AudioMixing, AClipPlaysForExactlyItsLengthAndThenStopsPlaying) {
    Rig rig;
    const int frames = 12345;
    std::vector<float> ones(frames, 0.5f);
    rig.source.SetClip(AudioClip::FromSamples("dc", ones, 1, 48000));
    rig.source.Play();
    EXPECT_TRUE(rig.source.IsPlaying());
    auto out = rig.Run(0.25);
    EXPECT_TRUE(rig.source.IsPlaying()) << "12000 of its 12345 frames are out";
    const auto rest = rig.Run(0.05);
    out.insert(out.end(), rest.begin(), rest.end());
    size_t sounding = 0;
    for (size_t f = 0; f < out.size() / 2; ++f) sounding += out[2 * f] != 0.0f;
    EXPECT_EQ(sounding, static_cast<size_t>(frames));
    EXPECT_FALSE(rig.source.IsPlaying());
    EXPECT_EQ(rig.source.Time(), 0.0f);
    EXPECT_EQ(rig.audio.PlayingVoices(), 0);
}

TEST(AudioMixing, StopSilencesAtOnceWithoutAClick) {
    Rig rig;
    rig.source.SetClip(SineClip("hum", 200, 2.0, 0.5f));
    rig.source.Play();
    rig.Run(0.1);
    rig.source.Stop();
    EXPECT_FALSE(rig.source.IsPlaying());
    const auto out = rig.Run(0.1);
    // A fade of one block (256 frames), then nothing.
    for (size_t f = 256; f < out.size() / 2; ++f) ASSERT_EQ(out[2 * f], 0.0f) << f;
    double worst = 0;
    for (size_t f = 1; f < 256; ++f) worst = std::max(worst, double(std::fabs(out[2 * f] - out[2 * f - 2])));
    EXPECT_LT(worst, 0.02);
}

TEST(AudioMixing, PositionalSourceFourTimesFartherIsTwelveDecibelsQuieter) {
    auto measure = [](float distance) {
        Rig rig;
        rig.world.CreateObject("Player").AddComponent<AudioListener>();
        rig.object.SetPosition({0, 0, distance});
        rig.source.SetPositional(true);
        rig.source.SetDistances(1, 50);
        rig.source.SetClip(SineClip("growl", 300, 1.0));
        rig.source.Play();
        return Energy(rig.Run(0.5), 0);
    };
    const double near = measure(2), far = measure(8), farther = measure(100), farthest = measure(400);
    EXPECT_NEAR(Db(far / near), -12.04, 0.05) << "inverse distance: a quarter of the amplitude";
    EXPECT_NEAR(Db(farther / farthest), 0.0, 0.01) << "past the maximum distance the level holds";
    EXPECT_NEAR(Db(measure(0.5) / measure(1)), 0.0, 0.01) << "within the minimum distance: full level";
}

TEST(AudioMixing, ApproachingSourceGrowsLouderWhilePlaying) {
    Rig rig;
    rig.world.CreateObject("Player").AddComponent<AudioListener>();
    rig.object.SetPosition({0, 0, 20});
    rig.source.SetPositional(true);
    rig.source.SetPan(-1);
    rig.source.SetClip(SineClip("steps", 300, 4.0));
    rig.source.Play();
    const auto farOut = rig.Run(0.5);
    rig.object.SetPosition({0, 0, 5});
    rig.Run(0.1);
    const auto nearOut = rig.Run(0.5);
    EXPECT_NEAR(Db(Energy(nearOut, 0) / Energy(farOut, 0)), 12.04, 0.1);
    EXPECT_EQ(Energy(nearOut, 1), 0.0) << "the pan is the game's, not the geometry's";
}

TEST(AudioMixing, TheSameCommandsRenderTheSameSamples) {
    auto render = [] {
        Rig rig;
        rig.source.SetClip(SineClip("a", 330, 0.7));
        rig.source.SetPan(0.3f);
        rig.source.Play();
        rig.Run(0.2);
        rig.source.SetVolume(0.4f);
        rig.source.PlayOneShot(SineClip("b", 1200, 0.2), 0.7f);
        rig.audio.TransitionToSnapshot(kDimmed, 0.3f);
        rig.source.SetGroup(MixerGroup::World);
        rig.source.PlayOneShot(SineClip("c", 90, 0.4), 1.0f);
        return rig.Run(0.8);
    };
    const auto a = render(), b = render();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
}

TEST(AudioMixing, SourcesInAWorldWithoutAudioAreHarmless) {
    World world;
    auto& source = world.CreateObject("Lonely").AddComponent<AudioSource>();
    source.SetClip(SineClip("x", 440, 0.1));
    source.Play();
    source.PlayOneShot(source.Clip(), 1);
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    source.Pause();
    source.UnPause();
    source.Stop();
}

TEST(AudioMixing, DisablingOrDestroyingASourceStopsItsSounds) {
    Rig rig;
    auto clip = SineClip("hum", 200, 5.0);
    rig.source.SetClip(clip);
    rig.source.Play();
    rig.source.PlayOneShot(clip);
    rig.Run(0.1);
    rig.source.SetEnabled(false);
    EXPECT_FALSE(rig.source.IsPlaying());
    rig.Run(0.1);
    EXPECT_EQ(Energy(rig.Run(0.1), 0), 0.0);

    auto& other = rig.world.CreateObject("Enemy").AddComponent<AudioSource>();
    other.PlayOneShot(clip);
    rig.Run(0.1);
    rig.world.Destroy(other.Object());
    rig.Run(0.1);
    EXPECT_EQ(Energy(rig.Run(0.1), 0), 0.0);
    EXPECT_EQ(rig.audio.PlayingVoices(), 0);
}

TEST(AudioMixing, PlayRestartsFromTheStartAndANewClipStopsTheOld) {
    Rig rig;
    auto clip = SineClip("theme", 200, 2.0);
    rig.source.SetClip(clip);
    rig.source.Play();
    rig.Run(0.5);
    EXPECT_NEAR(rig.source.Time(), 0.5f, 1e-3);
    rig.source.Play();
    rig.Run(0.1);
    EXPECT_NEAR(rig.source.Time(), 0.1f, 1e-3);
    rig.source.SetClip(nullptr);
    EXPECT_FALSE(rig.source.IsPlaying());
    rig.source.Play();
    EXPECT_FALSE(rig.source.IsPlaying());
}

TEST(AudioMixing, OnPlayReportsWhatStarts) {
    Rig rig;
    std::vector<std::string> seen;
    rig.audio.OnPlay.Add([&](const AudioPlayEvent& e) {
        seen.push_back(e.clip.Name() + (e.oneShot ? " once " : " ") + std::to_string(e.volumeScale).substr(0, 3) +
                       " on " + e.source.Object().Name());
    });
    rig.source.SetClip(SineClip("Main Theme", 200, 0.1));
    rig.source.Play();
    rig.source.PlayOneShot(SineClip("Victory", 200, 0.1), 0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Main Theme 1.0 on Speaker", "Victory once 0.5 on Speaker"}));
}

// The frame the mixer reports for a voice's start is where its sound begins in the rendered mix.
TEST(AudioMixing, AVoiceFirstFrameIsWhereItsSoundBeginsInTheMix) {
    Rig rig;
    auto silence = rig.Run(0.25);
    std::vector<float> mix(silence);
    engine::VoiceId voice;
    rig.audio.OnPlay.Add([&](const AudioPlayEvent& e) { voice = e.voice; });
    // A steady level, so its very first sample is already not silent.
    rig.source.PlayOneShot(AudioClip::FromSamples("Fire Spell Cast", std::vector<float>(4800, 0.5f), 1, 48000), 1.0f);
    EXPECT_EQ(rig.audio.VoiceFirstFrame(voice), -1) << "not mixed before the next render";
    rig.Run(1.0 / 60);
    const int64_t first = rig.audio.VoiceFirstFrame(voice);
    ASSERT_GE(first, 0);
    auto more = rig.Run(0.1);
    mix.insert(mix.end(), more.begin(), more.end());
    // The output was captured from the system's start: frame f is at 2f in the interleaved mix.
    size_t heard = 0;
    while (heard < mix.size() && mix[heard] == 0.0f) ++heard;
    ASSERT_LT(heard, mix.size());
    EXPECT_EQ(static_cast<int64_t>(heard / 2), first);
    rig.Run(0.3);
    EXPECT_EQ(rig.audio.VoiceFirstFrame(voice), -1) << "a voice that is over has no start to tell";
}

// A live stream plays what has been fed so far, waits in silence for more without ending, and
// ends once its feed has ended and all of it is played; its first frame is where its sound begins.
TEST(AudioMixing, ALiveStreamPlaysWhatIsFedAndEndsAfterItsFeed) {
    Rig rig;
    rig.source.SetGroup(MixerGroup::Voice);
    engine::VoiceId voice;
    rig.audio.OnPlay.Add([&](const AudioPlayEvent& e) { voice = e.voice; });
    auto feed = engine::AudioStream::Live(1);
    rig.source.SetClip(AudioClip::Live("Live", feed));
    rig.source.Play();
    std::vector<float> mix = rig.Run(0.1);
    EXPECT_TRUE(rig.source.IsPlaying()) << "an empty feed that has not ended keeps its voice";
    EXPECT_EQ(rig.audio.VoiceFirstFrame(voice), -1) << "nothing of it has sounded yet";

    const std::vector<float> piece(2400, 0.5f);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(feed->Feed(piece.data(), piece.size()), piece.size());
    auto more = rig.Run(0.2);
    mix.insert(mix.end(), more.begin(), more.end());
    size_t heard = 0;
    while (heard < mix.size() && mix[heard] == 0.0f) ++heard;
    ASSERT_LT(heard, mix.size());
    EXPECT_EQ(rig.audio.VoiceFirstFrame(voice), static_cast<int64_t>(heard / 2));
    size_t sounding = 0;
    for (size_t f = heard / 2; f < mix.size() / 2; ++f) sounding += mix[f * 2] != 0.0f;
    EXPECT_EQ(sounding, 4800u) << "every fed frame is played once, then silence while it waits";
    EXPECT_TRUE(rig.source.IsPlaying());
    EXPECT_EQ(rig.audio.FramesMixedIn(MixerGroup::Voice), 4800);

    ASSERT_EQ(feed->Feed(piece.data(), piece.size()), piece.size());
    feed->EndFeed();
    more = rig.Run(0.2);
    EXPECT_FALSE(rig.source.IsPlaying()) << "the ended feed's voice ends once it is played";
    EXPECT_EQ(rig.audio.FramesMixedIn(MixerGroup::Voice), 7200);
    EXPECT_TRUE(feed->Closed()) << "the stream is let go of";
}

// The device's observer notes each buffer; the main thread asks when a frame's buffer left. Frames
// not yet mixed and buffers whose note found the ring full are unknown, later buffers keep their
// frames.
TEST(OutputClock, TellsWhenTheBufferHoldingAFrameLeft) {
    engine::OutputClock clock;
    const float buffer[2 * 256] = {};
    EXPECT_FALSE(clock.LeftAt(0));
    engine::OutputClock::Observe(&clock, buffer, 256);
    const auto first = clock.LeftAt(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(clock.LeftAt(255), first);
    EXPECT_FALSE(clock.LeftAt(256)) << "not mixed yet";
    engine::OutputClock::Observe(&clock, buffer, 256);
    ASSERT_TRUE(clock.LeftAt(256));
    EXPECT_GE(*clock.LeftAt(256), *first);

    // Nobody drains for longer than the ring holds: the notes that found it full are lost.
    engine::OutputClock stalled;
    int64_t frames = 0;
    for (int i = 0; i < 5000; ++i, frames += 256) engine::OutputClock::Observe(&stalled, buffer, 256);
    EXPECT_TRUE(stalled.LeftAt(0));
    EXPECT_FALSE(stalled.LeftAt(frames - 1)) << "its note was dropped";
    engine::OutputClock::Observe(&stalled, buffer, 256);
    EXPECT_TRUE(stalled.LeftAt(frames)) << "the count went on, so the next buffer has its true frames";
}

} // namespace
