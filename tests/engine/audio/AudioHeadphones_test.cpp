// The headphone mode, heard on the offline mix: where a source seems to be (which ear hears it
// first, and louder in the highs), that it moves without clicks, that distance darkens it, and
// that a missing or broken SOFA file leaves the sound in stereo with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTestKit.h"
#include "engine/audio/Fft.h"
#include "engine/audio/HrtfSet.h"
#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

using namespace engine;
using namespace audiotest;

namespace {

// The set the platform installs beside the SOFA reader; it is read where it lies.
const std::filesystem::path kDefaultSofa = "/usr/share/libmysofa/default.sofa";

std::shared_ptr<const AudioClip> NoiseClip(double seconds, float amplitude = 0.3f) {
    std::vector<float> s(static_cast<size_t>(seconds * 48000));
    uint32_t x = 12345;
    for (float& v : s) {
        x = x * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
    }
    return AudioClip::FromSamples("noise", s, 1, 48000);
}

std::vector<float> Channel(const std::vector<float>& stereo, int ch, size_t from, size_t to) {
    std::vector<float> out;
    for (size_t f = from; f < to && f * 2 + 1 < stereo.size(); ++f) out.push_back(stereo[f * 2 + static_cast<size_t>(ch)]);
    return out;
}

// The lag (frames) at which the right ear best matches the left one: positive when the right
// hears the same sound later, that is when the sound reaches the left ear first.
int InterauralLag(const std::vector<float>& left, const std::vector<float>& right, int maxLag = 60) {
    int best = 0;
    double bestValue = -1e300;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (size_t n = static_cast<size_t>(maxLag); n + static_cast<size_t>(maxLag) < left.size(); ++n) {
            sum += static_cast<double>(left[n]) * right[static_cast<size_t>(static_cast<int>(n) + lag)];
        }
        if (sum > bestValue) {
            bestValue = sum;
            best = lag;
        }
    }
    return best;
}

// Energy above and below a frequency, summed over 4096-frame windows.
struct Bands {
    double low = 0, high = 0;
};
Bands SplitAt(const std::vector<float>& x, double hz) {
    constexpr int N = 4096;
    Fft fft(N);
    std::vector<float> re(N), im(N);
    Bands b;
    for (size_t start = 0; start + N <= x.size(); start += N) {
        for (int i = 0; i < N; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / N);
            re[static_cast<size_t>(i)] = static_cast<float>(w * x[start + static_cast<size_t>(i)]);
            im[static_cast<size_t>(i)] = 0;
        }
        fft.Forward(re.data(), im.data());
        for (int k = 1; k < N / 2; ++k) {
            const double e = double(re[static_cast<size_t>(k)]) * re[static_cast<size_t>(k)] + double(im[static_cast<size_t>(k)]) * im[static_cast<size_t>(k)];
            (k * 48000.0 / N >= hz ? b.high : b.low) += e;
        }
    }
    return b;
}

double LargestStep(const std::vector<float>& x) {
    double most = 0;
    for (size_t i = 1; i < x.size(); ++i) most = std::max(most, double(std::fabs(x[i] - x[i - 1])));
    return most;
}

// An offline world with the listener at the origin and a positional looping source ahead of it.
struct HeadphoneRig : Rig {
    explicit HeadphoneRig(float distance = 3.0f) {
        world.CreateObject("Player").AddComponent<AudioListener>();
        object.SetPosition({0, 0, distance});
        source.SetPositional(true);
        source.SetDistances(2.0f, 40.0f);
        source.SetGroup(MixerGroup::World);
        source.SetLoop(true);
    }
};

class Headphones : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDefaultSofa)) GTEST_SKIP() << kDefaultSofa << " is not installed (scripts/setup installs it)";
    }
};

TEST_F(Headphones, ASourceOnTheLeftLaneReachesTheLeftEarFirstAndLouderInTheHighs) {
    HeadphoneRig rig;
    ASSERT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
    rig.source.SetClip(NoiseClip(1.0));
    rig.source.SetPan(-1.0f);
    rig.source.Play();
    const auto out = rig.Run(1.0);
    const auto left = Channel(out, 0, 9600, 40000), right = Channel(out, 1, 9600, 40000);

    const double itdMs = InterauralLag(left, right) * 1000.0 / 48000.0;
    EXPECT_GE(itdMs, 0.3);
    EXPECT_LE(itdMs, 0.8);

    const Bands l = SplitAt(left, 2000), r = SplitAt(right, 2000);
    ASSERT_GT(l.high, 0);
    EXPECT_GT(Db(l.high / r.high), 6.0) << "the head shadows the far ear's highs";
}

TEST_F(Headphones, TheRightLaneMirrorsTheLeftAndTheMiddleHasNoDelayBetweenTheEars) {
    struct Case {
        float pan;
        int minLag, maxLag;
    };
    for (const Case c : {Case{1.0f, -38, -15}, Case{0.0f, 0, 0}}) {
        HeadphoneRig rig;
        ASSERT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
        rig.source.SetClip(NoiseClip(1.0));
        rig.source.SetPan(c.pan);
        rig.source.Play();
        const auto out = rig.Run(1.0);
        const auto left = Channel(out, 0, 9600, 40000), right = Channel(out, 1, 9600, 40000);
        const int lag = InterauralLag(left, right);
        EXPECT_GE(lag, c.minLag) << "pan " << c.pan;
        EXPECT_LE(lag, c.maxLag) << "pan " << c.pan;
        if (c.pan == 0.0f) {
            EXPECT_NEAR(Db(Energy(out, 0, 9600) / Energy(out, 1, 9600)), 0.0, 0.5);
        }
    }
}

TEST_F(Headphones, ALaneSwitchMakesNoStepLargerThanTheSoundsOwn) {
    HeadphoneRig rig;
    ASSERT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
    rig.source.SetClip(SineClip("tone", 1000, 1.0, 0.5f));
    rig.source.SetPan(-1.0f);
    rig.source.Play();
    const auto before = rig.Run(0.5);
    rig.source.SetPan(0.0f);   // the enemy jumps to the middle lane
    const auto during = rig.Run(0.25);
    const auto after = rig.Run(0.25);
    for (int ear = 0; ear < 2; ++ear) {
        const double own = std::max(LargestStep(Channel(before, ear, 4800, before.size() / 2)),
                                    LargestStep(Channel(after, ear, 0, after.size() / 2)));
        const double sweep = LargestStep(Channel(during, ear, 0, during.size() / 2));
        ASSERT_GT(own, 0.001);
        // A moving source's delay to each ear changes as it goes, so its pitch rises or falls by a
        // hair while it moves (the sweep's Doppler, under 1 %); a click would be many times more.
        EXPECT_LE(sweep, own * 1.02) << "ear " << ear;
    }
    // And it did move: the left ear, no longer turned to it, is quieter (at 1 kHz the head hardly
    // shadows the right one, so that ear's level stays much the same), and in the middle the two
    // ears hear it alike.
    EXPECT_LT(Db(Energy(after, 0) / Energy(before, 0, 4800)), -1.5);
    EXPECT_GT(Db(Energy(before, 0, 4800) / Energy(before, 1, 4800)), 3.0);
    EXPECT_NEAR(Db(Energy(after, 0) / Energy(after, 1)), 0.0, 0.5);
}

TEST_F(Headphones, DistanceDarkensTheSoundOnTopOfTheLoudness) {
    // The share of highs (above 4 kHz) against the lows, and the loudness, at each distance.
    auto measure = [](float distance) {
        HeadphoneRig rig(distance);
        EXPECT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
        rig.source.SetClip(NoiseClip(1.0));
        rig.source.Play();
        const auto out = rig.Run(0.8);
        const Bands b = SplitAt(Channel(out, 0, 4800, out.size() / 2), 4000);
        return std::pair{Db(b.high / b.low), Energy(out, 0, 4800)};
    };
    double lastTilt = 1e9, lastEnergy = 1e9;
    for (const float distance : {2.0f, 10.0f, 20.0f, 30.0f}) {
        const auto [tilt, energy] = measure(distance);
        EXPECT_LT(tilt, lastTilt - 0.2) << "darker at " << distance;
        EXPECT_LT(energy, lastEnergy) << "quieter at " << distance;
        lastTilt = tilt;
        lastEnergy = energy;
    }
    EXPECT_LT(lastTilt, measure(2.0f).first - 4.0) << "an enemy at the far end of its lane has lost its highs";
}

TEST_F(Headphones, SwitchingBackToStereoGivesTheStereoPanAgain) {
    HeadphoneRig headphones, stereo;
    ASSERT_TRUE(headphones.audio.UseHeadphones(kDefaultSofa));
    headphones.audio.UseStereo();
    EXPECT_FALSE(headphones.audio.Headphones());
    for (HeadphoneRig* r : {&headphones, &stereo}) {
        r->source.SetClip(SineClip("tone", 440, 1.0));
        r->source.SetPan(-0.75f);
        r->source.Play();
    }
    EXPECT_EQ(headphones.Run(0.3), stereo.Run(0.3));
}

TEST_F(Headphones, SwitchingModesWhileASoundPlaysCrossFadesWithoutAClick) {
    HeadphoneRig rig;
    // A tone whose period does not divide the runs, so each switch falls mid-swing.
    rig.source.SetClip(SineClip("tone", 1037, 1.0, 0.5f));
    rig.source.SetPan(-1.0f);
    rig.source.Play();
    const auto stereo = rig.Run(0.3);
    ASSERT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
    const auto toHeadphones = rig.Run(0.1);
    const auto headphones = rig.Run(0.3);
    rig.audio.UseStereo();
    const auto toStereo = rig.Run(0.1);
    const auto back = rig.Run(0.3);
    // The last frames before a switch and what follows it, as one signal.
    auto across = [](const std::vector<float>& before, const std::vector<float>& after, int ear) {
        auto x = Channel(before, ear, before.size() / 2 - 100, before.size() / 2);
        const auto y = Channel(after, ear, 0, after.size() / 2);
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    for (int ear = 0; ear < 2; ++ear) {
        const double own = std::max({LargestStep(Channel(stereo, ear, 4800, stereo.size() / 2)),
                                     LargestStep(Channel(headphones, ear, 0, headphones.size() / 2)),
                                     LargestStep(Channel(back, ear, 0, back.size() / 2))});
        ASSERT_GT(own, 0.001);
        EXPECT_LE(LargestStep(across(stereo, toHeadphones, ear)), own * 1.05) << "to headphones, ear " << ear;
        EXPECT_LE(LargestStep(across(headphones, toStereo, ear)), own * 1.05) << "to stereo, ear " << ear;
        // And the sound never drops out on the way: no 5 ms stretch of the near ear falls silent
        // (the stereo pan leaves the far ear silent on a side lane).
        if (ear == 1) continue;
        for (const auto* part : {&toHeadphones, &toStereo}) {
            const auto x = Channel(*part, ear, 0, part->size() / 2);
            for (size_t start = 0; start + 240 <= x.size(); start += 240) {
                double most = 0;
                for (size_t i = start; i < start + 240; ++i) most = std::max(most, double(std::fabs(x[i])));
                EXPECT_GT(most, 0.2 * own) << "ear " << ear << " frame " << start;
            }
        }
    }
}

TEST_F(Headphones, ChangingTheSetWhileASoundPlaysFadesOverWithoutAGapOrAClick) {
    // The platform's set under its own name: another file to the audio system, so the switch to
    // it is a change of set like any other, while what the ears should hear stays the same.
    const auto other = std::filesystem::canonical(kDefaultSofa);
    ASSERT_NE(other, kDefaultSofa);
    HeadphoneRig rig;
    rig.source.SetClip(SineClip("tone", 1037, 1.0, 0.5f));
    rig.source.SetPan(-1.0f);
    rig.source.Play();
    ASSERT_TRUE(rig.audio.UseHeadphones(kDefaultSofa));
    const auto before = rig.Run(0.3);
    ASSERT_TRUE(rig.audio.UseHeadphones(other));
    const auto during = rig.Run(0.1);
    const auto after = rig.Run(0.3);
    for (int ear = 0; ear < 2; ++ear) {
        const double own = std::max(LargestStep(Channel(before, ear, 4800, before.size() / 2)),
                                    LargestStep(Channel(after, ear, 0, after.size() / 2)));
        ASSERT_GT(own, 0.001);
        auto x = Channel(before, ear, before.size() / 2 - 100, before.size() / 2);
        const auto y = Channel(during, ear, 0, during.size() / 2);
        x.insert(x.end(), y.begin(), y.end());
        EXPECT_LE(LargestStep(x), own * 1.05) << "ear " << ear;
        // No 5 ms stretch of the change falls silent in either ear.
        for (size_t start = 0; start + 240 <= y.size(); start += 240) {
            double most = 0;
            for (size_t i = start; i < start + 240; ++i) most = std::max(most, double(std::fabs(y[i])));
            EXPECT_GT(most, 0.5 * own) << "ear " << ear << " frame " << start;
        }
    }
}

// Sets changed faster than one fades into the next: what is heard at the second change fades out
// from there, the set still fading out included. The sets are made up so that only the first one
// makes a sound: a set dropped at the second change would be heard as a cut to silence.
TEST(HeadphoneSets, AChangeDuringAFadeFadesOutWhatWasHeardThenWithoutACut) {
    constexpr int kTaps = 64;
    std::vector<float> impulse(HrtfSet::kRingDirections * kTaps, 0.0f), silence(impulse.size(), 0.0f);
    for (int d = 0; d < HrtfSet::kRingDirections; ++d) impulse[static_cast<size_t>(d * kTaps + 4)] = 1.0f;
    const auto sounding = HrtfSet::FromRing(impulse.data(), impulse.data(), kTaps);
    const auto silent = HrtfSet::FromRing(silence.data(), silence.data(), kTaps);
    const auto alsoSilent = HrtfSet::FromRing(silence.data(), silence.data(), kTaps);

    auto mixer = std::make_unique<Mixer>();
    auto useSet = [&](const HrtfSet* set) {
        MixerCommand c;
        c.type = MixerCommandType::SetBinaural;
        c.hrtf = set;
        mixer->Send(c);
    };
    std::vector<float> tone(48000);   // a tone whose period does not divide the pieces: each change falls mid-swing
    for (size_t f = 0; f < tone.size(); ++f) tone[f] = 0.5f * static_cast<float>(std::sin(2 * kPi * 1037.0 * static_cast<double>(f) / 48000));
    MixerCommand start;
    start.type = MixerCommandType::Start;
    start.slot = VoiceSlot{0};
    start.group = MixerGroup::World;
    start.loop = true;
    start.frames = static_cast<int64_t>(tone.size());
    start.data[0] = start.data[1] = tone.data();
    start.positional = true;
    start.gain = 1.0f;
    start.gainLeft = start.gainRight = 0.7f;
    mixer->Claim(start.slot);
    mixer->Send(start);
    useSet(sounding.get());
    auto render = [&](int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer->Render(out.data(), frames);
        return out;
    };
    const auto steady = render(9600);   // the mode's own fade is over
    useSet(silent.get());
    const auto firstFade = render(BinauralRenderer::kSetFadeFrames / 2);
    useSet(alsoSilent.get());
    const auto secondFade = render(4 * BinauralRenderer::kSetFadeFrames);

    std::vector<float> across = Channel(steady, 0, 4800, steady.size() / 2);
    const double own = LargestStep(across);
    ASSERT_GT(own, 0.01);
    double peak = 0;
    for (const float v : across) peak = std::max(peak, double(std::fabs(v)));
    for (const auto* part : {&firstFade, &secondFade}) {
        const auto x = Channel(*part, 0, 0, part->size() / 2);
        across.insert(across.end(), x.begin(), x.end());
    }
    EXPECT_LE(LargestStep(across), own * 1.02) << "no cut at either change";
    // Half way through the first fade the first set was heard at about half its level; the
    // second change fades that out over a whole fade, rather than cutting it off.
    const auto after = Channel(secondFade, 0, 0, secondFade.size() / 2);
    double early = 0;
    for (size_t i = 0; i < 96; ++i) early = std::max(early, double(std::fabs(after[i])));
    EXPECT_GT(early, 0.4 * peak);
    EXPECT_LT(early, 0.6 * peak);
    double late = 0;
    for (size_t i = BinauralRenderer::kSetFadeFrames; i < after.size(); ++i) late = std::max(late, double(std::fabs(after[i])));
    EXPECT_EQ(late, 0.0) << "and it is over after one fade";
}

// Files that cannot be used: none there, not a SOFA file, a SOFA file cut short.
// At the game's start the file is read beside the frames: the call returns before the read, the
// sound stays as it was until the set is in, and a file that cannot be read ends in stereo with its
// one message, just as when it is read at once.
TEST_F(Headphones, ASetReadBesideTheFramesIsHeardOnceReadAndABadOneLeavesStereo) {
    testing_support::TempDir dir;
    const auto garbage = dir.Write("garbage.sofa", "this is not a set of impulse responses");
    struct Case {
        std::filesystem::path file;
        bool stereoMeanwhile;   // UseStereo is asked for while it is read
        bool heard;
    };
    for (const Case& c : {Case{kDefaultSofa, false, true}, Case{kDefaultSofa, true, false}, Case{garbage, false, false}}) {
        SCOPED_TRACE(c.file.string() + (c.stereoMeanwhile ? ", stereo asked meanwhile" : ""));
        Log::SetQuiet(true);
        Log::SetCapture(true);
        Log::TakeCaptured();
        HeadphoneRig rig;
        rig.audio.UseHeadphonesWhenRead(c.file);
        EXPECT_FALSE(rig.audio.Headphones()) << "nothing is read before the call returns";
        if (c.stereoMeanwhile) rig.audio.UseStereo();
        // Frames go on while it is read; only a read that never ends would hold this loop.
        for (int frame = 0; frame < 60 * 60 && rig.audio.ReadingHeadphones(); ++frame) {
            rig.Run(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(rig.audio.ReadingHeadphones());
        rig.Run(0.5);
        EXPECT_EQ(rig.audio.Headphones(), c.heard);
        const std::string log = Log::TakeCaptured();
        Log::SetCapture(false);
        Log::SetQuiet(false);
        if (c.file == garbage) {
            EXPECT_NE(log.find("\"" + garbage.string() + "\" is not a SOFA file"), std::string::npos) << log;
        }
        if (c.heard) {
            // Asked for again (the options page opening), the set read is used at once.
            EXPECT_TRUE(rig.audio.UseHeadphones(c.file));
        }
    }
}

TEST(HeadphonesFallback, ABadFileLeavesStereoWithOneMessageNamingIt) {
    testing_support::TempDir dir;
    const auto missing = dir.Path() / "nowhere.sofa";
    const auto garbage = dir.Write("garbage.sofa", "this is not a set of impulse responses");
    std::filesystem::path truncated;
    if (std::filesystem::exists(kDefaultSofa)) {
        std::ifstream in(kDefaultSofa, std::ios::binary);
        std::string head(200000, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        truncated = dir.Write("cut.sofa", head);
    }
    Log::SetQuiet(true);
    for (const auto& file : {missing, garbage, truncated}) {
        if (file.empty()) continue;
        Log::SetCapture(true);
        Log::TakeCaptured();
        HeadphoneRig headphones, stereo;
        EXPECT_FALSE(headphones.audio.UseHeadphones(file));
        EXPECT_FALSE(headphones.audio.UseHeadphones(file));   // asked again: no second message
        EXPECT_FALSE(headphones.audio.Headphones());
        const std::string log = Log::TakeCaptured();
        Log::SetCapture(false);
        const auto first = log.find(file.string());
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(file.string(), first + 1), std::string::npos) << "one message only:\n" << log;
        EXPECT_NE(log.find("stereo"), std::string::npos) << log;
        for (HeadphoneRig* r : {&headphones, &stereo}) {
            r->source.SetClip(SineClip("tone", 440, 1.0));
            r->source.SetPan(-1.0f);
            r->source.Play();
        }
        EXPECT_EQ(headphones.Run(0.2), stereo.Run(0.2)) << file;
    }
}

} // namespace
