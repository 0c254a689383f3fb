// Where a voice begins and ends in the mix: a clip cut anywhere (a loop starting on its way up, a
// stereo clip one side of which starts loud) fades in over a few milliseconds rather than jumping
// to its first sample, a clip that starts on silence keeps its attack to the sample, and a stop
// fades out however small the blocks the device asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kGain = 0.8f;
constexpr int kFirstFrames = 240;   // 5 ms
constexpr int kClipFrames = 48000;
// A low hum whose steady steps are small, so a jump at an edge stands far out of them.
constexpr double kHumHz = 60.0;
constexpr float kHumLevel = 0.5f;

struct Clip {
    std::vector<std::vector<float>> planes;
    std::vector<std::vector<int16_t>> planes16;
};

// One hum per channel starting at `phase` (radians): at 0 on silence, at pi / 2 on its peak.
Clip Hum(int channels, const double phase[2], bool pcm16) {
    Clip clip;
    for (int c = 0; c < channels; ++c) {
        std::vector<float> d(kClipFrames);
        std::vector<int16_t> s(pcm16 ? d.size() : 0);
        for (size_t f = 0; f < d.size(); ++f) {
            d[f] = kHumLevel * static_cast<float>(std::sin(2 * kPi * kHumHz * static_cast<double>(f) / 48000 + phase[c]));
            if (!pcm16) continue;
            s[f] = static_cast<int16_t>(std::lround(d[f] * 32767.0f));
            d[f] = static_cast<float>(s[f]) / 32768.0f;
        }
        clip.planes.push_back(std::move(d));
        clip.planes16.push_back(std::move(s));
    }
    return clip;
}

// The largest step between neighbouring frames of either channel in out[from, to), counting the
// step from the frame before `from` (silence at the very start).
float LargestStep(const std::vector<float>& out, size_t from, size_t to) {
    float largest = 0;
    for (size_t f = from; f < to; ++f) {
        for (int c = 0; c < 2; ++c) {
            const float before = f == 0 ? 0.0f : out[2 * (f - 1) + static_cast<size_t>(c)];
            largest = std::max(largest, std::fabs(out[2 * f + static_cast<size_t>(c)] - before));
        }
    }
    return largest;
}

struct Played {
    std::vector<float> out;
    size_t stoppedAt = 0;   // the frame the stop was applied at
};

// Plays the clip from the first frame, stops it at `stopAt` frames; blocks of `block` frames.
Played Play(const Clip& clip, int channels, bool pcm16, int block, int stopAt) {
    auto mixer = std::make_unique<Mixer>();
    MixerCommand c;
    c.type = MixerCommandType::Start;
    c.slot = VoiceSlot{0};
    c.group = MixerGroup::World;
    c.loop = true;
    c.channels = channels;
    c.frames = kClipFrames;
    for (int ch = 0; ch < 2; ++ch) {
        const int from = std::min(ch, channels - 1);
        if (pcm16) c.pcm16[ch] = clip.planes16[static_cast<size_t>(from)].data();
        else c.data[ch] = clip.planes[static_cast<size_t>(from)].data();
    }
    c.gainLeft = c.gainRight = kGain;
    mixer->Claim(c.slot);
    EXPECT_TRUE(mixer->Send(c));
    Played played;
    std::vector<float> piece(static_cast<size_t>(block) * 2);
    const int total = stopAt + 2400;
    for (int done = 0; done < total; done += block) {
        if (done >= stopAt && played.stoppedAt == 0) {
            MixerCommand stop;
            stop.type = MixerCommandType::Stop;
            stop.slot = VoiceSlot{0};
            EXPECT_TRUE(mixer->Send(stop));
            played.stoppedAt = static_cast<size_t>(done);
        }
        mixer->Render(piece.data(), block);
        played.out.insert(played.out.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(mixer->Status(VoiceSlot{0}).ended.load()) << "a stopped voice ends once its fade is over";
    return played;
}

} // namespace

TEST(VoiceEdges, AClipCutAnywhereFadesInAndEveryStopFadesOut) {
    struct Case {
        std::string name;
        int channels;
        bool pcm16;
        double phase[2];
        int block;
    };
    const Case cases[] = {
        {"a mono loop starting on its peak", 1, false, {kPi / 2, 0}, 256},
        {"the same in 16-bit samples", 1, true, {kPi / 2, 0}, 256},
        {"the same, asked for in small blocks", 1, false, {kPi / 2, 0}, 32},
        {"a stereo clip whose right side starts on its trough", 2, false, {0, -kPi / 2}, 256},
        {"a 16-bit stereo clip, both sides part way up, small blocks", 2, true, {1.0, 2.0}, 48},
    };
    // The clip's own largest step at the voice's gain.
    const float steady = kGain * kHumLevel * static_cast<float>(2 * kPi * kHumHz / 48000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clip clip = Hum(c.channels, c.phase, c.pcm16);
        const Played played = Play(clip, c.channels, c.pcm16, c.block, 9600 + 3 * c.block);
        // A fade of 3 ms adds the level over 144 frames to the hum's own step: under 2.5 times it.
        EXPECT_LE(LargestStep(played.out, 0, kFirstFrames), 2.5f * steady) << "the first 5 ms click";
        EXPECT_GT(LargestStep(played.out, 0, kFirstFrames), 0.5f * steady) << "and are heard";
        EXPECT_LE(LargestStep(played.out, played.stoppedAt, played.out.size() / 2), 2.5f * steady)
            << "the stop clicks";
        // Once the fade is in, the clip plays at its gain.
        const size_t later = 4800;
        EXPECT_NEAR(played.out[2 * later], kGain * clip.planes[0][later], 1e-6f);
    }
}

TEST(VoiceEdges, AClipStartingOnSilenceKeepsItsAttackToTheSample) {
    // A click of a sound: silence, then at once up to full level and decaying.
    std::vector<float> attack(4800, 0.0f);
    for (size_t f = 1; f < attack.size(); ++f) attack[f] = 0.9f * std::exp(-static_cast<float>(f) / 300.0f);
    auto mixer = std::make_unique<Mixer>();
    MixerCommand c;
    c.type = MixerCommandType::Start;
    c.slot = VoiceSlot{0};
    c.group = MixerGroup::Effects;
    c.frames = static_cast<int64_t>(attack.size());
    c.data[0] = c.data[1] = attack.data();
    c.gainLeft = c.gainRight = kGain;
    mixer->Claim(c.slot);
    ASSERT_TRUE(mixer->Send(c));
    std::vector<float> out(2 * 64);
    mixer->Render(out.data(), 64);
    for (size_t f = 0; f < 64; ++f) ASSERT_EQ(out[2 * f], kGain * attack[f]) << "frame " << f;
}
