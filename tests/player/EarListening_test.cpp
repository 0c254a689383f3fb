// The ear-only bot's hearing, piece by piece: where a sound is from the two ears' loudness, and
// which element it is from the loops the enemies carry (the baked clips themselves).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HrtfSet.h"
#include "core/Names.h"
#include "player/EarFeatures.h"
#include "player/EarListener.h"
#include "player/HeadphoneLanes.h"
#include "player/ElementClassifier.h"
#include "player/LaneEstimator.h"

namespace {

using earshot::Element;
using earshot::Lane;

// The game's constant-power pan law: the powers at the left and right ear of a sound at `pan`.
std::pair<float, float> PannedPowers(float pan, float gain) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4;
    return {static_cast<float>(std::pow(gain * std::cos(angle), 2)), static_cast<float>(std::pow(gain * std::sin(angle), 2))};
}

struct LaneCase {
    float fieldWidth;   // 1 full, 0.75 narrow
    float pan;
    Lane lane;
};

class LaneFromLevels : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneFromLevels, PlacesASoundOnTheLaneItWasPannedTo) {
    const auto c = GetParam();
    const earshot::LaneEstimator lanes(earshot::LaneEstimator::SideBalanceForPan(c.fieldWidth));
    for (float gain : {0.05f, 1.0f}) {   // loudness alone never moves a sound
        const auto [l, r] = PannedPowers(c.pan, gain);
        const auto e = lanes.FromPowers(l, r);
        EXPECT_EQ(e.lane, c.lane) << "pan " << c.pan << " in a field of width " << c.fieldWidth;
        EXPECT_GT(e.confidence, 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, LaneFromLevels,
                         ::testing::Values(LaneCase{1, -1, Lane::Left}, LaneCase{1, 0, Lane::Middle},
                                           LaneCase{1, 1, Lane::Right}, LaneCase{0.75f, -0.75f, Lane::Left},
                                           LaneCase{0.75f, 0.75f, Lane::Right}, LaneCase{0.75f, 0, Lane::Middle}));

TEST(LaneFromLevels, MonoSoundIsCentredWithNoWayToTellTheSides) {
    const earshot::LaneEstimator lanes;
    const auto e = lanes.FromPowers(0.3f, 0.3f);
    EXPECT_EQ(e.lane, Lane::Middle);
    EXPECT_EQ(lanes.FromPowers(0, 0).confidence, 0.0f) << "silence is nowhere";
}

// Lanes heard at balances of their own (through headphones, say): each lane's boundary with its
// neighbour lies halfway between their balances, whichever side the middle leans to.
TEST(LaneFromLevels, LanesAtLearntBalancesAreToldApartHalfwayBetweenThem) {
    const earshot::LaneEstimator lanes(earshot::LaneEstimator::Balances{-0.4f, 0.05f, 0.3f});
    struct Case {
        float balance;
        Lane lane;
    };
    for (const Case c : {Case{-0.4f, Lane::Left}, Case{-0.2f, Lane::Left}, Case{-0.15f, Lane::Middle},
                         Case{0.05f, Lane::Middle}, Case{0.17f, Lane::Middle}, Case{0.19f, Lane::Right},
                         Case{0.3f, Lane::Right}, Case{0.9f, Lane::Right}}) {
        // Amplitudes with that balance: (r - l) / (r + l).
        const float l = 1 - c.balance, r = 1 + c.balance;
        const auto e = lanes.FromPowers(l * l, r * r);
        EXPECT_EQ(e.lane, c.lane) << "balance " << c.balance;
        EXPECT_NEAR(e.balance, c.balance, 1e-5f);
    }
    EXPECT_NEAR(lanes.FromPowers(0.6f * 0.6f, 1.4f * 1.4f).confidence, 1.0f, 1e-5f) << "right on the right lane's balance";
    EXPECT_NEAR(lanes.FromPowers(0.825f * 0.825f, 1.175f * 1.175f).confidence, 0.0f, 1e-4f) << "on the boundary";
}

std::filesystem::path BakedSfx() {
    const char* assets = std::getenv("EARSHOT_TEST_ASSETS");
    return (assets ? std::filesystem::path(assets) : std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR)) / "Sfx";
}

std::vector<float> Mono(const engine::AudioClip& clip) { return clip.ChannelSamples(0); }

// Every element's loop, learnt from its clip, and the loops themselves.
struct Loops {
    earshot::EarFeatures ears{48000};
    earshot::ElementClassifier classifier;
    std::map<Element, std::vector<float>> samples;
    Loops() {
        for (auto [element, name] : {std::pair{Element::Fire, "Fire Loop"}, {Element::Water, "Water Loop"},
                                     {Element::Lightning, "Lightning Loop"}, {Element::Earth, "Earth Loop"}}) {
            auto clip = engine::AudioClip::Load(BakedSfx() / (std::string(name) + ".wav"));
            if (!clip) continue;
            samples[element] = Mono(*clip);
            classifier.LearnLoop(element, ears.DecimateLoop(samples[element]), earshot::EarFeatures::kWindow);
        }
    }
};

TEST(ElementFromSound, PicksEachLoopOutOfNoiseAndPlacesItAtItsEar) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u) << "the baked enemy loops";
    std::minstd_rand guess(1);
    int side = 0;
    // The lightning loop's steady buzz and the earth loop's low rumble match themselves over many
    // offsets, so these ears pick them out only when they are loud; they are left out of this table.
    for (Element element : {Element::Fire, Element::Water}) {
        for (float gain : {0.5f, 0.15f}) {
            // The loop in one ear, from somewhere in its middle, over a hiss heard in both ears alike.
            const bool left = (side++ % 2) == 0;
            earshot::EarFeatures ear(48000);
            std::minstd_rand noise(7);
            std::normal_distribution<float> hiss(0.0f, 0.03f);
            std::vector<float> stereo;
            // Enough of the loop to fill the ears' whole window.
            const size_t frames = static_cast<size_t>(earshot::EarFeatures::kWindow * earshot::EarFeatures::kDecimation);
            for (size_t i = 0; i < frames; ++i) {
                const float common = hiss(noise);
                const float v = gain * loops.samples[element][i + 90000];
                stereo.push_back((left ? v : 0) + common);
                stereo.push_back((left ? 0 : v) + common);
            }
            ear.Push(stereo.data(), static_cast<int64_t>(frames));
            std::vector<float> l, r;
            ear.Latest(l, r);
            const auto heard = loops.classifier.Hear(l, r, guess);
            const std::string what = std::string(earshot::ElementName(element)) + " at " + std::to_string(gain) +
                                     (left ? " in the left ear" : " in the right ear");
            ASSERT_EQ(heard.size(), 1u) << what << ": one enemy, and nothing made of the hiss";
            EXPECT_EQ(heard[0].element, element) << what;
            EXPECT_NEAR(left ? heard[0].left : heard[0].right, gain, 0.2f * gain) << what;
            EXPECT_LT(left ? heard[0].right : heard[0].left, 0.1f * gain) << what << ": the other ear hears nothing of it";
        }
    }
}

// Through headphones a side lane's sound reaches the far ear a little late. Summed as they are, the
// two ears blur the loop; brought into step at the delays the bot listens at, the loop is heard at
// its own level in each ear, whichever ear is late.
TEST(ElementFromSound, ALoopTheFarEarHearsLateIsHeardAtItsLevelInEachEarOnceTheEarsAreInStep) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u) << "the baked enemy loops";
    constexpr int kLag = 4;   // hearing frames, about what a head delays its far ear by
    loops.classifier.SetEarDelays({kLag, 0, -kLag});
    constexpr float kNear = 0.5f, kFar = 0.25f;
    std::minstd_rand guess(1);
    for (Element element : {Element::Fire, Element::Water}) {
        for (bool rightLate : {true, false}) {
            earshot::EarFeatures ear(48000);
            std::minstd_rand noise(7);
            std::normal_distribution<float> hiss(0.0f, 0.03f);
            std::vector<float> stereo;
            const size_t frames = static_cast<size_t>(earshot::EarFeatures::kWindow * earshot::EarFeatures::kDecimation);
            const size_t late = static_cast<size_t>(kLag * earshot::EarFeatures::kDecimation);
            const auto& loop = loops.samples[element];
            for (size_t i = 0; i < frames; ++i) {
                const float common = hiss(noise);
                const float now = loop[i + 90000], before = loop[i + 90000 - late];
                stereo.push_back((rightLate ? kNear * now : kFar * before) + common);
                stereo.push_back((rightLate ? kFar * before : kNear * now) + common);
            }
            ear.Push(stereo.data(), static_cast<int64_t>(frames));
            std::vector<float> l, r;
            ear.Latest(l, r);
            const auto heard = loops.classifier.Hear(l, r, guess);
            const std::string what = std::string(earshot::ElementName(element)) + (rightLate ? ", right ear late" : ", left ear late");
            ASSERT_EQ(heard.size(), 1u) << what;
            EXPECT_EQ(heard[0].element, element) << what;
            EXPECT_NEAR(rightLate ? heard[0].left : heard[0].right, kNear, 0.1f * kNear) << what << ": the near ear";
            EXPECT_NEAR(rightLate ? heard[0].right : heard[0].left, kFar, 0.1f * kFar) << what << ": the far ear";
        }
    }
}

TEST(ElementFromSound, TwoLoopsThatAreTheSameAreOneSoundOfEitherElement) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    earshot::ElementClassifier alike;
    alike.LearnLoop(Element::Fire, loops.ears.DecimateLoop(loops.samples[Element::Fire]), earshot::EarFeatures::kWindow);
    alike.LearnLoop(Element::Earth, loops.ears.DecimateLoop(loops.samples[Element::Fire]), earshot::EarFeatures::kWindow);
    earshot::EarFeatures ear(48000);
    std::vector<float> stereo;
    for (size_t i = 0; i < 48000; ++i) {
        stereo.push_back(0.3f * loops.samples[Element::Fire][i]);
        stereo.push_back(0.3f * loops.samples[Element::Fire][i]);
    }
    ear.Push(stereo.data(), 48000);
    std::vector<float> l, r;
    ear.Latest(l, r);
    std::minstd_rand guess(3);
    std::map<Element, int> answers;
    for (int i = 0; i < 200; ++i) {
        const auto heard = alike.Hear(l, r, guess);
        ASSERT_EQ(heard.size(), 1u) << "one sound is one enemy";
        ++answers[heard[0].element];
    }
    EXPECT_GT(answers[Element::Fire], 60) << "a guess, not always the same answer";
    EXPECT_GT(answers[Element::Earth], 60);
}

// Where two loops sound the same the listener guesses, and its guesses follow the seed it is handed:
// runs of different seeds guess afresh (a tutorial's scripted opening plays the same whatever the
// seed, and with one fixed guess it was one coin toss repeated in every run), and a run of one seed
// guesses as it did before.
TEST(ElementFromSound, GuessesBetweenAlikeLoopsFollowTheSeed) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    const auto& fire = loops.samples[Element::Fire];
    earshot::ElementClassifier alike;
    alike.LearnLoop(Element::Fire, loops.ears.DecimateLoop(fire), earshot::EarFeatures::kWindow);
    alike.LearnLoop(Element::Earth, loops.ears.DecimateLoop(fire), earshot::EarFeatures::kWindow);
    // What the listener knows after each block of the fire loop playing on in the middle, as letters.
    auto guesses = [&](std::uint32_t seed) {
        earshot::EarListener::Settings settings;
        settings.guessSeed = seed;
        earshot::EarListener ears(settings, alike, 48000);
        constexpr size_t kBlock = 2400;
        std::vector<float> stereo;
        std::string known;
        for (size_t at = 0; at < 48000 * 6; at += kBlock) {
            stereo.clear();
            for (size_t i = at; i < at + kBlock; ++i) {
                stereo.push_back(0.4f * fire[i % fire.size()]);
                stereo.push_back(0.4f * fire[i % fire.size()]);
            }
            ears.OnMixedFrames(stereo.data(), static_cast<int64_t>(kBlock));
            for (const auto& h : ears.Listen()) known += earshot::ElementName(h.element).front();
            known += '|';
        }
        return known;
    };
    std::set<std::string> runs;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        const auto known = guesses(seed);
        EXPECT_NE(known.find_first_of("FE"), std::string::npos) << "seed " << seed << " heard nothing: " << known;
        EXPECT_EQ(guesses(seed), known) << "seed " << seed << " guessed differently the second time";
        runs.insert(known);
    }
    EXPECT_EQ(runs.size(), 4u) << "four seeds, but only " << runs.size() << " different runs of guesses";
}

// Two enemies of unlike elements may share a lane: both loops, heard in one place, are two enemies,
// and neither is taken for the other's echo however the claims fall.
TEST(ElementFromSound, TwoUnlikeLoopsInOnePlaceAreTwoEnemies) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    earshot::EarFeatures ear(48000);
    std::vector<float> stereo;
    const size_t frames = static_cast<size_t>(earshot::EarFeatures::kWindow * earshot::EarFeatures::kDecimation);
    for (size_t i = 0; i < frames; ++i) {
        const float v = 0.3f * loops.samples[Element::Fire][i + 90000] + 0.3f * loops.samples[Element::Water][i + 30000];
        stereo.push_back(v);
        stereo.push_back(v);
    }
    ear.Push(stereo.data(), static_cast<int64_t>(frames));
    std::vector<float> l, r;
    ear.Latest(l, r);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {   // the claims are shuffled: every order must keep both
        std::minstd_rand guess(seed);
        const auto heard = loops.classifier.Hear(l, r, guess);
        std::map<Element, int> elements;
        for (const auto& h : heard) ++elements[h.element];
        EXPECT_EQ(elements[Element::Fire], 1) << "guess " << seed << ": " << heard.size() << " heard";
        EXPECT_EQ(elements[Element::Water], 1) << "guess " << seed << ": " << heard.size() << " heard";
    }
}

// An enemy's loop runs on with time. A sound made of the loop that does not (the same quarter
// second of it over and over, as a stuck tape would play it) matches the loop just as well at
// every listen, but at the same point each time, and is no enemy.
TEST(ElementFromSound, OnlyALoopThatRunsOnWithTimeIsHeardAsAnEnemy) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    const auto& fire = loops.samples[Element::Fire];
    constexpr size_t kBlock = 2400;        // 50 ms of the mix per call, as the mixer hands it out
    constexpr size_t kStuck = 12000;       // a quarter second, the listens' own period
    for (bool stuck : {false, true}) {
        earshot::EarListener::Settings settings;
        settings.reactionSeconds = 0.3f;
        settings.listenEverySeconds = 0.25f;
        earshot::EarListener ears(settings, loops.classifier, 48000);
        std::vector<float> stereo;
        for (size_t at = 0; at < 48000 * 3; at += kBlock) {
            stereo.clear();
            for (size_t i = at; i < at + kBlock; ++i) {
                const float v = 0.4f * fire[stuck ? 60000 + i % kStuck : (60000 + i) % fire.size()];
                stereo.push_back(v);
                stereo.push_back(v);
            }
            ears.OnMixedFrames(stereo.data(), static_cast<int64_t>(kBlock));
            ears.Listen();
        }
        const auto& known = ears.Known();
        if (stuck) {
            EXPECT_TRUE(known.empty()) << "a stuck quarter second of the fire loop was taken for " << known.size() << " enemies";
        } else {
            ASSERT_EQ(known.size(), 1u) << "the fire loop, playing on in the middle";
            EXPECT_EQ(known[0].element, Element::Fire);
            EXPECT_EQ(known[0].lane, Lane::Middle);
        }
    }
}

// A boss's shield dropping (the chains that bind it) is an opening: known in the lane it sounded in
// (at each listen while it is heard), never taken for an enemy; a hiss alone is no opening.
TEST(ElementFromSound, TheChainsBindingABossAreAnOpeningInTheirLane) {
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    auto binded = engine::AudioClip::Load(BakedSfx() / "Boss Binded.wav");
    ASSERT_TRUE(binded) << "the baked chains";
    const std::vector<float> chains = Mono(*binded);
    loops.classifier.LearnOpening(loops.ears.DecimateLoop(chains), earshot::EarFeatures::kWindow);
    struct Case {
        std::string what;
        float pan;          // -1 all left .. 1 all right
        size_t length;      // frames of the chains played
        std::vector<Lane> known;
    };
    const std::vector<Case> cases = {
        {"the chains on the left lane", -1.0f, chains.size(), {Lane::Left}},
        {"the chains on the right lane", 1.0f, chains.size(), {Lane::Right}},
        {"the chains in the middle", 0.0f, chains.size(), {Lane::Middle}},
        {"no chains, the hiss alone", -1.0f, 0, {}},
    };
    constexpr size_t kBlock = 2400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        earshot::EarListener::Settings settings;
        earshot::EarListener ears(settings, loops.classifier, 48000);
        const auto [l2, r2] = PannedPowers(c.pan, 0.6f);
        const float gl = std::sqrt(l2), gr = std::sqrt(r2);
        std::minstd_rand noise(3);
        std::normal_distribution<float> hiss(0.0f, 0.02f);
        std::vector<Lane> known;
        std::vector<float> stereo;
        // A second and a half of hiss, the chains, and hiss again.
        const size_t from = 72000;
        for (size_t at = 0; at < 48000 * 5; at += kBlock) {
            stereo.clear();
            for (size_t i = at; i < at + kBlock; ++i) {
                const float common = hiss(noise);
                const float v = i >= from && i - from < c.length ? chains[i - from] : 0.0f;
                stereo.push_back(gl * v + common);
                stereo.push_back(gr * v + common);
            }
            ears.OnMixedFrames(stereo.data(), static_cast<int64_t>(kBlock));
            EXPECT_TRUE(ears.Listen().empty()) << "the chains were taken for an enemy";
            for (Lane lane : ears.OpeningsKnown()) {
                if (known.empty() || known.back() != lane) known.push_back(lane);
            }
        }
        EXPECT_EQ(known, c.known);
    }
}

} // namespace

namespace {
const std::filesystem::path kDefaultSofa = "/usr/share/libmysofa/default.sofa";
}

// Through the head's filters a side lane's loop reaches the far ear too, softer by an amount that
// depends on its pitch, and later. The bot's ear learns where each loop's lanes are heard: in order
// from left to right, the middle straight ahead, and each loop's sides where its pitch puts them;
// the earth loop's low rumble, which the head hardly shadows, well inside the stereo field's
// boundary between a side lane and the middle, where the stereo field's balances heard it as the
// middle lane.
TEST(ElementFromSound, ThroughHeadphonesEachLoopsLanesAreLearntWhereItsPitchPutsThem) {
    if (!std::filesystem::exists(kDefaultSofa)) GTEST_SKIP() << kDefaultSofa << " is not installed (scripts/setup installs it)";
    std::string error;
    const auto set = engine::HrtfSet::Load(kDefaultSofa, error);
    ASSERT_TRUE(set) << error;
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    constexpr float kPanDegrees = 70;   // the renderer's default for a full pan
    const earshot::HeadphoneLanes headphones(*set, kPanDegrees, 1.0f);
    const earshot::LaneEstimator stereo;
    std::set<int> sides;   // each loop's right lane, in hundredths
    for (const auto& [element, samples] : loops.samples) {
        const auto b = headphones.Learn(element, samples);
        const std::string what(earshot::ElementName(element));
        EXPECT_LT(b.left, b.middle) << what;
        EXPECT_LT(b.middle, b.right) << what;
        EXPECT_NEAR(b.middle, 0.0f, 0.1f) << what << ": straight ahead is heard alike in both ears";
        EXPECT_GT(b.right, 0.1f) << what;
        EXPECT_NEAR(-b.left, b.right, 0.15f) << what << ": the head is much the same on both sides";
        if (element == Element::Earth) {
            EXPECT_LT(b.right, stereo.LaneBalances().right / 2) << what << " is heard in both ears through the head";
        }
        sides.insert(static_cast<int>(std::lround(100 * b.right)));
    }
    EXPECT_GT(sides.size(), 1u) << "every loop's side lane at one balance: nothing of the filters' pitch is learnt";
}

// The head's delay to the far ear, as the bot's ear finds it for each loop: a side lane's sound is
// heard later in the far ear, by the same small time on either side (under a millisecond), the
// middle lane's in both ears at once.
TEST(ElementFromSound, ThroughHeadphonesTheFarEarHearsASideLaneLate) {
    if (!std::filesystem::exists(kDefaultSofa)) GTEST_SKIP() << kDefaultSofa << " is not installed (scripts/setup installs it)";
    std::string error;
    const auto set = engine::HrtfSet::Load(kDefaultSofa, error);
    ASSERT_TRUE(set) << error;
    Loops loops;
    ASSERT_EQ(loops.samples.size(), 4u);
    const earshot::HeadphoneLanes headphones(*set, 70, 1.0f);
    constexpr float kMillisecond = 48000.0f / earshot::EarFeatures::kDecimation / 1000.0f;   // in hearing frames
    for (const auto& [element, samples] : loops.samples) {
        const auto lags = headphones.RightEarLags(samples);
        const std::string what(earshot::ElementName(element));
        EXPECT_NEAR(lags[1], 0.0f, 0.5f) << what << ": straight ahead";
        EXPECT_GT(lags[0], 1.0f) << what << ": the left lane reaches the right ear late";
        EXPECT_LT(lags[0], kMillisecond) << what;
        EXPECT_NEAR(-lags[2], lags[0], 1.0f) << what << ": the right lane, the left ear as late";
    }
}
