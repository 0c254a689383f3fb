// The mixer with a crowd on one bus: voices of one kind (mono or stereo, float or 16-bit samples)
// are added several at a time, while voices that wrap their loop or end inside a block are added
// one by one in between. Every voice must still be heard once, at its own place in its clip and at
// its gain gliding over the block, whichever way it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

struct VoiceShape {
    int channels;
    int frames;
    bool loop;
    bool pcm16;   // the clip is held as 16-bit samples, s standing for s / 32768
};

// What one voice should add to the output, worked out frame by frame in double precision.
struct Reference {
    std::vector<std::vector<float>> data;   // per channel
    bool loop;
    int64_t position = 0;
    bool ended = false;
    double left = 0, right = 0;             // gains reached
    void Add(std::vector<double>& out, int n, double wantLeft, double wantRight) {
        for (int i = 0; i < n && !ended; ++i) {
            if (position >= static_cast<int64_t>(data[0].size())) {
                if (!loop) {
                    ended = true;
                    break;
                }
                position = 0;
            }
            const double t = static_cast<double>(i) / n;
            const double gl = left + (wantLeft - left) * t, gr = right + (wantRight - right) * t;
            out[2 * i] += data[0][static_cast<size_t>(position)] * gl;
            out[2 * i + 1] += data[data.size() - 1][static_cast<size_t>(position)] * gr;
            ++position;
        }
        left = wantLeft;
        right = wantRight;
    }
};

} // namespace

TEST(MixerVoices, EveryVoiceOfACrowdedBusIsHeardOnceAtItsPlaceAndGain) {
    // Runs of each kind longer than a batch and shorter, broken by the other kinds; among them
    // loops shorter than a block and clips that end in the second block, of both formats.
    const std::vector<VoiceShape> shapes = {
        {1, 5000, true, false}, {1, 5000, true, false}, {1, 100, true, false},  {1, 7000, true, false},
        {2, 6000, true, false}, {1, 300, false, false}, {1, 9000, true, false}, {1, 4000, true, false},
        {1, 8000, true, false}, {1, 777, true, false},  {1, 6500, true, false}, {1, 5500, true, false},
        {1, 5200, true, true},  {1, 4100, true, true},  {1, 90, true, true},    {2, 6100, true, true},
        {2, 5300, true, true},  {2, 200, true, true},   {2, 7100, true, true},  {2, 5900, true, true},
        {2, 6600, true, true},  {1, 4700, true, true},  {2, 250, false, true},  {1, 6900, true, true},
        {1, 5800, true, true},  {1, 4400, true, true},  {1, 3900, true, true},  {1, 5100, true, true},
        {2, 6200, true, false}, {2, 4300, true, false}, {1, 400, false, true},  {1, 4800, true, false}};
    auto mixer = std::make_unique<Mixer>();
    std::vector<Reference> refs;
    std::vector<std::vector<std::vector<int16_t>>> pcm16(shapes.size());   // a 16-bit clip's planes
    for (size_t v = 0; v < shapes.size(); ++v) {
        Reference r;
        r.loop = shapes[v].loop;
        for (int c = 0; c < shapes[v].channels; ++c) {
            std::vector<float> d(static_cast<size_t>(shapes[v].frames));
            std::vector<int16_t> s(shapes[v].pcm16 ? d.size() : 0);
            for (size_t f = 0; f < d.size(); ++f) {
                d[f] = 0.01f * std::sin(0.013f * static_cast<float>(f * (v + 1) + 97 * c));
                if (!shapes[v].pcm16) continue;
                s[f] = static_cast<int16_t>(std::lround(d[f] * 32768.0f));
                d[f] = static_cast<float>(s[f]) / 32768.0f;
            }
            r.data.push_back(std::move(d));
            pcm16[v].push_back(std::move(s));
        }
        r.left = r.right = 0.2 + 0.05 * static_cast<double>(v % 4);
        refs.push_back(std::move(r));
    }
    for (size_t v = 0; v < shapes.size(); ++v) {
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = MixerGroup::World;
        c.loop = refs[v].loop;
        c.channels = shapes[v].channels;
        c.frames = shapes[v].frames;
        if (shapes[v].pcm16) {
            c.pcm16[0] = pcm16[v][0].data();
            c.pcm16[1] = pcm16[v].back().data();
        } else {
            c.data[0] = refs[v].data[0].data();
            c.data[1] = refs[v].data.back().data();
        }
        c.gainLeft = static_cast<float>(refs[v].left);
        c.gainRight = static_cast<float>(refs[v].right);
        mixer->Claim(c.slot);
        ASSERT_TRUE(mixer->Send(c));
    }

    // Whole blocks per call, so that a gain glides over exactly one call.
    std::vector<float> out(kMaxBlockFrames * 2);
    for (int block = 0; block < 8; ++block) {
        std::vector<double> want(out.size(), 0.0);
        for (size_t v = 0; v < shapes.size(); ++v) {
            double l = refs[v].left, r = refs[v].right;
            if ((block + static_cast<int>(v)) % 3 == 0) {
                // A new gain for some voices each block: they glide to it over this one.
                l = 0.1 + 0.03 * static_cast<double>((block * 7 + static_cast<int>(v)) % 9);
                r = 0.5 - l;
                MixerCommand c;
                c.type = MixerCommandType::SetGains;
                c.slot = VoiceSlot{static_cast<uint32_t>(v)};
                c.gainLeft = static_cast<float>(l);
                c.gainRight = static_cast<float>(r);
                ASSERT_TRUE(mixer->Send(c));
            }
            refs[v].Add(want, kMaxBlockFrames, l, r);
        }
        mixer->Render(out.data(), kMaxBlockFrames);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], want[i], 1e-6) << "block " << block << ", frame " << i / 2 << (i % 2 ? " right" : " left");
        }
    }
    int ended = 0;
    for (size_t v = 0; v < shapes.size(); ++v) {
        EXPECT_EQ(mixer->Status(VoiceSlot{static_cast<uint32_t>(v)}).ended.load(), !shapes[v].loop) << "voice " << v;
        ended += shapes[v].loop ? 0 : 1;
    }
    EXPECT_EQ(mixer->ActiveVoices(), static_cast<int>(shapes.size()) - ended);
}

TEST(MixerVoices, TheOutputIsHeldToFullScaleOnBothSidesAndStaysInterleaved) {
    // Left louder than full scale one way, right the other, with quiet frames between; 7 frames,
    // so that the last ones take the tail of the loop.
    const std::vector<float> left = {3.0f, -0.25f, 1.5f, 0.5f, -2.0f, 0.125f, 1.0f};
    const std::vector<float> right = {-4.0f, 0.75f, -1.0f, -0.5f, 6.0f, -1.5f, 0.0f};
    Mixer mixer;
    MixerCommand c;
    c.type = MixerCommandType::Start;
    c.group = MixerGroup::Effects;
    c.channels = 2;
    c.frames = static_cast<int64_t>(left.size());
    c.data[0] = left.data();
    c.data[1] = right.data();
    c.gainLeft = c.gainRight = 1.0f;
    mixer.Claim(c.slot);
    ASSERT_TRUE(mixer.Send(c));
    std::vector<float> out(left.size() * 2);
    mixer.Render(out.data(), static_cast<int>(left.size()));
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(out[2 * i], std::clamp(left[i], -1.0f, 1.0f)) << "frame " << i << " left";
        EXPECT_EQ(out[2 * i + 1], std::clamp(right[i], -1.0f, 1.0f)) << "frame " << i << " right";
    }
}

TEST(MixerVoices, AClosedBusFiltersAsTwoOnePoleStagesWhateverTheLengthsRendered) {
    // Noise, different on each side, through a group closed at 800 Hz, rendered in pieces of
    // uneven lengths: the filter carries its state from piece to piece.
    constexpr int kFrames = 4000;
    std::vector<float> data[2];
    uint32_t x = 99;
    for (auto& d : data) {
        d.resize(kFrames);
        for (float& v : d) {
            x = x * 1664525u + 1013904223u;
            v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
        }
    }
    Mixer mixer;
    MixerCommand g;
    g.type = MixerCommandType::SetGroup;
    g.group = MixerGroup::Effects;
    g.groupGain = 1.0f;
    g.cutoffHz = 800.0f;
    ASSERT_TRUE(mixer.Send(g));
    MixerCommand c;
    c.type = MixerCommandType::Start;
    c.group = MixerGroup::Effects;
    c.channels = 2;
    c.frames = kFrames;
    c.data[0] = data[0].data();
    c.data[1] = data[1].data();
    c.gainLeft = c.gainRight = 1.0f;
    mixer.Claim(c.slot);
    ASSERT_TRUE(mixer.Send(c));

    const double a = 1.0 - std::exp(-2.0 * 3.14159265 * 800.0 / 48000.0);
    double y[2][2] = {{0, 0}, {0, 0}};
    int at = 0;
    for (int piece : {256, 3, 250, 101, 256, 7, 200, 1, 255, 64}) {
        std::vector<float> out(static_cast<size_t>(piece) * 2);
        mixer.Render(out.data(), piece);
        for (int i = 0; i < piece; ++i, ++at) {
            for (int side = 0; side < 2; ++side) {
                y[side][0] += a * (data[side][static_cast<size_t>(at)] - y[side][0]);
                y[side][1] += a * (y[side][0] - y[side][1]);
                ASSERT_NEAR(out[static_cast<size_t>(2 * i + side)], y[side][1], 1e-5) << "frame " << at << (side ? " right" : " left");
            }
        }
    }
}

TEST(MixerVoices, EachGroupCountsTheFramesOfItsSoundingVoicesUpToTheirEnd) {
    // A voice line shorter than a block and one ending in the third block, a long effect that is
    // paused after the first block: each group counts the frames its voices played, no more.
    struct Case {
        MixerGroup group;
        int frames;
    };
    const std::vector<Case> voices = {{MixerGroup::Voice, 300}, {MixerGroup::Voice, 2 * kMaxBlockFrames + 50}, {MixerGroup::Effects, 100000}};
    std::vector<std::vector<float>> clips;
    auto mixer = std::make_unique<Mixer>();
    for (size_t v = 0; v < voices.size(); ++v) {
        clips.emplace_back(static_cast<size_t>(voices[v].frames), 0.1f);
        MixerCommand c;
        c.type = MixerCommandType::Start;
        c.slot = VoiceSlot{static_cast<uint32_t>(v)};
        c.group = voices[v].group;
        c.channels = 1;
        c.frames = voices[v].frames;
        c.data[0] = c.data[1] = clips.back().data();
        c.gainLeft = c.gainRight = 0.5f;
        mixer->Claim(c.slot);
        ASSERT_TRUE(mixer->Send(c));
    }
    std::vector<float> out(kMaxBlockFrames * 2);
    mixer->Render(out.data(), kMaxBlockFrames);
    MixerCommand pause;
    pause.type = MixerCommandType::Pause;
    pause.slot = VoiceSlot{2};
    ASSERT_TRUE(mixer->Send(pause));
    for (int block = 0; block < 5; ++block) mixer->Render(out.data(), kMaxBlockFrames);
    EXPECT_EQ(mixer->FramesMixedIn(MixerGroup::Voice), 300 + 2 * kMaxBlockFrames + 50);
    EXPECT_EQ(mixer->FramesMixedIn(MixerGroup::Effects), kMaxBlockFrames);
    EXPECT_EQ(mixer->FramesMixedIn(MixerGroup::Music), 0);
}
