/*
 * Drives a commentator frame by frame and checks what it says, when it says it and how its chance
 * of commenting moves. A rig builds a world with an audio source and the commentator on one
 * object, then runs a frame so that its playback routine has begun before a test asks for a line.
 * The queue tests use silent clips of known length, so game time alone tells when a line must end.
 * The chance tests first pick a seed whose coming draws suit the case, because the commentator
 * takes its values from a shared random stream.
 */
#include "player/Commentator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/CosmeticRandom.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"

namespace earshot {
namespace {

constexpr double kFrame = 1.0 / 60;

std::shared_ptr<const engine::AudioClip> Silence(const std::string& name, double seconds) {
    // One channel at 48000 samples a second, so the number of samples sets the clip's length: 0.5
    // seconds is 24000 of them.
    std::vector<float> samples(static_cast<size_t>(seconds * 48000), 0.0f);
    return engine::AudioClip::FromSamples(name, samples, 1, 48000);
}

// A commentator on its own object, with lines of known lengths; no game scene around it.
struct Rig {
    explicit Rig(std::vector<std::shared_ptr<const engine::AudioClip>> praise = {},
                 std::vector<std::shared_ptr<const engine::AudioClip>> scold = {}) {
        auto& o = world.CreateObject("Commentator");
        // The source goes on first, so it is already on the object when the commentator wakes.
        source = &o.AddComponent<engine::AudioSource>();
        // Added to a live object: the commentator wakes at once, so the table is set right after,
        // before its first frame.
        commentator = &o.AddComponent<Commentator>(nullptr, std::move(praise), std::move(scold));
        // The three lengths differ and are far longer than a frame, and the timings expected in
        // the queue tests are worked out from them.
        commentator->SetVoiceLines({Silence("One", 1.0), Silence("Two", 0.5), Silence("Three", 2.0)});
        world.RunFrame(kFrame);   // Start: the playback routine begins
    }
    // The clip on the commentator's source ("" when none).
    std::string Playing() const { return source->Clip() ? source->Clip()->Name() : ""; }
    // Counts frames by its own sum and not by the world's clock, so it also ends while game time
    // is stopped. The small margin absorbs rounding in that sum: 0.5 seconds is 30 frames, and a
    // sum landing just under 0.5 must not add a 31st.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.RunFrame(kFrame);
    }
    // Runs until pred() holds; returns the game seconds it took (or -1 after `limit`).
    double RunUntil(const std::function<bool()>& pred, double limit = 10) {
        const double start = world.Time().GameTime();
        // The limit is measured in game time, so the time scale must be above zero here, or a
        // condition that stays false would keep the loop going.
        while (world.Time().GameTime() - start < limit) {
            // Tested before a frame is run, so a condition that already holds gives 0 and leaves
            // the world where it was.
            if (pred()) return world.Time().GameTime() - start;
            world.RunFrame(kFrame);
        }
        return -1;
    }

    engine::World world;
    engine::AudioSource* source = nullptr;
    Commentator* commentator = nullptr;
};

TEST(CommentatorQueue, LinesSaidTogetherPlayBackToBack) {
    Rig rig;
    rig.commentator->SayVoiceLine("One", false, 0);
    rig.commentator->SayVoiceLine("Two", false, 0);
    EXPECT_TRUE(rig.commentator->IsSpeaking()) << "a line with no delay counts as spoken at once";
    rig.world.RunFrame(kFrame);
    EXPECT_EQ(rig.Playing(), "One");
    // The count starts after the frame that put "One" on the source, and a change shows up only at
    // a frame's end; the two frames of tolerance cover both.
    const double second = rig.RunUntil([&] { return rig.Playing() == "Two"; });
    EXPECT_NEAR(second, 1.0, 2 * kFrame) << "the second line starts when the first one's length has passed";
    const double quiet = rig.RunUntil([&] { return !rig.commentator->IsSpeaking(); });
    EXPECT_NEAR(quiet, 0.5, 2 * kFrame);
    EXPECT_EQ(rig.Playing(), "");
}

TEST(CommentatorQueue, AForcedLineEmptiesTheQueueAndCutsInOnTheNextFrame) {
    Rig rig;
    rig.commentator->SayVoiceLine("Three", false, 0);
    rig.commentator->SayVoiceLine("One", false, 0);
    // Half a second into a line of two seconds, so the forced line has something to interrupt and
    // "One" is still queued.
    rig.Run(0.5);
    ASSERT_EQ(rig.Playing(), "Three");

    rig.commentator->SayVoiceLine("Two", true, 0);
    EXPECT_FALSE(rig.commentator->IsSpeaking()) << "between a forced request and its first frame nothing speaks";
    EXPECT_EQ(rig.commentator->QueuedLines(), 1u) << "the queued line was dropped, the forced one waits";
    rig.world.RunFrame(kFrame);
    EXPECT_EQ(rig.Playing(), "Two");
    EXPECT_TRUE(rig.commentator->IsSpeaking());
    // A little more than the 0.5 seconds of "Two". Had "One" stayed in the queue, it would be
    // speaking now for about another second.
    rig.Run(0.6);
    EXPECT_FALSE(rig.commentator->IsSpeaking()) << "\"One\" was forgotten with the queue";
}

TEST(CommentatorQueue, ADelayedLineIsNotSpokenUntilItIsTakenFromTheQueue) {
    Rig rig;
    rig.commentator->SayVoiceLine("One", false, 0.5f);
    EXPECT_FALSE(rig.commentator->IsSpeaking());
    const double spoken = rig.RunUntil([&] { return rig.commentator->IsSpeaking(); });
    EXPECT_NEAR(spoken, 0.5, 2 * kFrame);
    EXPECT_EQ(rig.Playing(), "One");
}

TEST(CommentatorQueue, StopSilencesTheLineButNotOneStillWaitingOutItsDelay) {
    Rig rig;
    rig.commentator->SayVoiceLine("Three", false, 0);
    // The delay runs from the request, even while "Three" is playing: 0.2 of its 0.5 seconds pass
    // before the stop, which leaves the 0.3 expected below.
    rig.commentator->SayVoiceLine("Two", false, 0.5f);
    rig.Run(0.2);
    ASSERT_EQ(rig.Playing(), "Three");
    rig.commentator->Stop();
    EXPECT_FALSE(rig.commentator->IsSpeaking());
    EXPECT_EQ(rig.Playing(), "");
    const double later = rig.RunUntil([&] { return rig.Playing() == "Two"; });
    EXPECT_NEAR(later, 0.3, 2 * kFrame) << "the delayed line still comes when its delay ends";
}

TEST(CommentatorQueue, AnUnknownNameDoesNothing) {
    engine::Log::SetQuiet(true);
    Rig rig;
    rig.commentator->SayVoiceLine("Nobody Wrote This", true, 0);
    EXPECT_FALSE(rig.commentator->IsSpeaking());
    rig.Run(0.1);
    EXPECT_EQ(rig.Playing(), "");
    // The quiet setting belongs to the log and not to the rig, so it would carry over into later
    // tests. The checks above are EXPECTs, which do not return early, so this line is reached even
    // when one fails.
    engine::Log::SetQuiet(false);
}

TEST(CommentatorQueue, APauseHoldsTheLineAndItsWait) {
    Rig rig;
    rig.commentator->SayVoiceLine("One", false, 0);
    rig.Run(0.5);
    rig.world.Time().SetTimeScale(0);
    rig.commentator->Pause();
    // Three seconds' worth of frames, well past the half second "One" has left, so a wait that
    // counted frames would have run out.
    rig.Run(3.0);
    EXPECT_EQ(rig.Playing(), "One") << "game time stands still, so the line's wait does too";
    rig.world.Time().SetTimeScale(1);
    rig.commentator->UnPause();
    const double rest = rig.RunUntil([&] { return !rig.commentator->IsSpeaking(); });
    EXPECT_NEAR(rest, 0.5, 3 * kFrame);
}

// ---- comment chances

// The next uniform values of the commentator's stream, without using them up.
std::vector<float> PeekValues(int n) {
    // The very stream the commentator draws from, held by reference: the draws below really
    // advance it, so its state is copied first and put back afterwards.
    engine::RandomStream& stream = earshot::CosmeticRandom::For(earshot::CosmeticDraw::Commentary);
    auto saved = stream.Generator();
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(stream.Value());
    stream.Generator() = saved;
    return out;
}

// Seeds the streams so that the commentator's next n draws all satisfy pred.
void SeedSoThat(int n, const std::function<bool(float)>& pred) {
    // Rare enough conditions need many tries: four values of 0.6 or more come up for about one
    // seed in 39, two below 0.15 for about one in 44. Call this right before the hits under test,
    // since a draw in between would shift the values they get.
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        engine::Random::Seed(seed);
        auto v = PeekValues(n);
        if (std::all_of(v.begin(), v.end(), pred)) {
            engine::Random::Seed(seed);
            return;
        }
    }
    // FAIL returns from this helper alone; the calling test is marked failed but still runs on.
    FAIL() << "no seed found";
}

TEST(CommentatorChances, FailedDrawsRaiseTheChanceAFifthOfTheWayToTheMaximum) {
    Rig rig({Silence("Praise", 0.5)});
    // The chance climbs towards 0.6 without passing it, so values from 0.6 up lose whatever it has
    // reached.
    SeedSoThat(4, [](float v) { return v >= 0.6f; });
    // From 0.15, a fifth of the gap to 0.6 is added each time: 0.15 + 0.2 * 0.45 = 0.24, then 0.24
    // + 0.2 * 0.36 = 0.312, and so on.
    const float expected[] = {0.24f, 0.312f, 0.3696f, 0.41568f};
    for (float e : expected) {
        rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
        EXPECT_NEAR(rig.commentator->CommentChance(), e, 1e-5f);
    }
    EXPECT_EQ(rig.commentator->GoodHitChain(), 4);
    rig.Run(1.0);
    EXPECT_FALSE(rig.commentator->IsSpeaking());
}

TEST(CommentatorChances, PraiseComesOnlyFromTheSecondGoodHitInARowAndThenCoolsDown) {
    Rig rig({Silence("Praise", 0.5)});
    // Below the starting chance of 0.15, so both draws win without any failure having raised it.
    SeedSoThat(2, [](float v) { return v < 0.15f; });
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    EXPECT_FLOAT_EQ(rig.commentator->CommentChance(), 0.15f) << "a won draw with a chain of 1 changes nothing";
    EXPECT_EQ(rig.commentator->GoodCommentCooldown(), 0);
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    EXPECT_EQ(rig.commentator->GoodCommentCooldown(), 2);
    EXPECT_FLOAT_EQ(rig.commentator->CommentChance(), 0.15f);
    const double praised = rig.RunUntil([&] { return rig.Playing() == "Praise"; });
    EXPECT_NEAR(praised, 0.5, 2 * kFrame) << "praise follows half a second after the hit";

    // The next two good hits cannot draw: they use no random value and leave the chance alone.
    auto before = PeekValues(1);
    // Each of these hits takes one off the cooldown, 2 to 1 to 0, in place of drawing.
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    EXPECT_EQ(rig.commentator->GoodCommentCooldown(), 0);
    EXPECT_FLOAT_EQ(rig.commentator->CommentChance(), 0.15f);
    // The next value is the same as before the two hits, which shows that the stream did not move.
    EXPECT_EQ(PeekValues(1), before);
}

TEST(CommentatorChances, ABadHitBreaksTheChainOnly) {
    Rig rig({Silence("Praise", 0.5)}, {Silence("Scold", 0.5)});
    SeedSoThat(3, [](float v) { return v >= 0.6f; });
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    // Two lost draws have brought it to 0.312, so a reset to 0.15 by the bad hit would be noticed.
    const float chance = rig.commentator->CommentChance();
    rig.commentator->HandlePerformanceAction(PerformanceAction::BadHit);
    EXPECT_EQ(rig.commentator->GoodHitChain(), 0);
    EXPECT_FLOAT_EQ(rig.commentator->CommentChance(), chance);
    rig.commentator->HandlePerformanceAction(PerformanceAction::MissedHit);
    EXPECT_EQ(rig.commentator->GoodHitChain(), 0);
    rig.Run(1.0);
    EXPECT_EQ(rig.Playing(), "") << "a draw of 0.6 or more scolds no one";

    SeedSoThat(1, [](float v) { return v < 0.29f; });
    rig.commentator->HandlePerformanceAction(PerformanceAction::BadHit);
    // RunUntil gives -1 when its limit passes, so zero or more means the scolding was heard; its
    // exact delay is not checked.
    EXPECT_GE(rig.RunUntil([&] { return rig.Playing() == "Scold"; }), 0.0);
}

TEST(CommentatorChances, WithoutPraiseClipsNothingChanges) {
    Rig rig;   // no praise or scolding configured
    // The same winning draws that bring praise and a cooldown of 2 when a praise clip is there, so
    // the missing clip alone makes the difference.
    SeedSoThat(2, [](float v) { return v < 0.15f; });
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    rig.commentator->HandlePerformanceAction(PerformanceAction::GoodHit);
    EXPECT_EQ(rig.commentator->GoodCommentCooldown(), 0) << "without praise the cooldown is left alone";
    EXPECT_FLOAT_EQ(rig.commentator->CommentChance(), 0.15f);
}

} // namespace
} // namespace earshot
