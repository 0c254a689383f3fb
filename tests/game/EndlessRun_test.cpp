// An endless run in the real game scene: the director takes over after the intro, queues chunk
// after chunk as each is beaten, counts the time survived in game time, keeps the high score only
// when beaten, and ends the run in the endless results, which the screen reader reads out.
#include "game/EndlessManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/InputRouter.h"
#include "game/RunReport.h"
#include "player/Score.h"
#include "player/Performance.h"
#include "player/SuperGauge.h"
#include "engine/ui/Label.h"
#include "support/StoryWorld.h"
#include "ui/game/PostEndlessOverlay.h"
#include "ui/menus/EndlessModePage.h"

namespace {

using testing_support::StoryWorld;
using Strings = std::vector<std::string>;

earshot::Level EndlessLevel() {
    auto level = earshot::Level::GenerateEndlessLevel();
    level.IntroVoiceLines = {""};   // straight to play
    return level;
}

// Dereferences both pointers unchecked, so the game scene must be up; the tests call
// `UntilPlaying` first.
earshot::EndlessManager& Director(StoryWorld& w) { return *w.Game()->EndlessManager(); }

// Steps until the chunk counter reaches `chunks`, beating whatever comes.
bool ClearChunks(StoryWorld& w, int chunks, double limit = 600) {
    return w.RunUntil(
        [&] {
            if (Director(w).ChunksCleared() >= chunks) return true;
            w.KillAllLive();
            return false;
        },
        limit);
}

// Matches whole strings only; a longer line that merely contains the text does not count.
bool Contains(const Strings& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(EndlessRun, TheDirectorTakesOverAfterTheIntroWithTheLevelsLivesAndTheFirstChunk) {
    auto level = EndlessLevel();
    level.PlayerLives = 5;   // as the hat of second chances makes it
    StoryWorld w(level);
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_NE(w.Game()->EndlessManager(), nullptr);
    EXPECT_TRUE(Director(w).Enabled());
    EXPECT_FALSE(w.Level().Enabled()) << "the story level controller stays off";
    EXPECT_EQ(w.Player().Lives(), 5);
    // The chunk records are written as chunks are queued, so a single one at this point means
    // nothing beyond the opening chunk has been prepared.
    const auto chunks = StoryWorld::Lines("chunk");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]["index"], 0);
    EXPECT_EQ(chunks[0]["multiplier"], 1.0);
    EXPECT_EQ(chunks[0]["entries"], 3);
}

TEST(EndlessRun, EachBeatenChunkIsCountedAndTheNextHarderOneQueuedAndPlayed) {
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(ClearChunks(w, 1));
    auto chunks = StoryWorld::Lines("chunk");
    // Clearing one chunk queues the next at once, so two records exist although only the first
    // chunk's enemies have spawned. Its four entries are three elementals and the closing tanks.
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1]["index"], 1);
    EXPECT_EQ(chunks[1]["entries"], 4);
    EXPECT_NEAR(chunks[1]["multiplier"].get<double>(), 1 + 1.5 / 11, 1e-4);
    const auto spawnedBefore = StoryWorld::Lines("enemy_spawned").size();
    EXPECT_EQ(spawnedBefore, 3u) << "the first chunk's three elementals";
    ASSERT_TRUE(w.RunUntil([&] { return StoryWorld::Lines("enemy_spawned").size() > spawnedBefore; }, 10))
        << "the second chunk is being played";
}

TEST(EndlessRun, TheFifthChunkBringsDudivodiWithItsLine) {
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    // Chunk indices start at 0, so with five cleared the chunk now queued has index 5, the one
    // that closes with Dudivodi.
    ASSERT_TRUE(ClearChunks(w, 5));
    // Marked before the chunk is played, so the voice line must belong to this boss's arrival.
    const size_t mark = StoryWorld::Mark();
    // Play the fifth chunk up to its boss, beating the rest as it comes.
    ASSERT_TRUE(w.RunUntil(
        [&] {
            for (auto* e : w.LiveEnemies()) {
                // Returns before dealing damage, which leaves the boss alive when the wait ends.
                if (e->Object().Name() == "Dudivodi") return true;
                e->TakeDamage(e->Lives(), true);
            }
            return false;
        },
        300));
    EXPECT_TRUE(Contains(StoryWorld::Values("voice_line", "name", mark), "Endless Dudivodi Spawn"));
}

TEST(EndlessRun, TheFriendsChanceGrowsFasterUnderTheTeapotHat) {
    // Chunks 0 to 2 leave the chance at 0, so the value read is exactly one raise: 0.08 with hat 0
    // and 0.08 * 1.2 = 0.096 with hat 3.
    for (const auto& [hat, chance] : {std::pair{0, 0.08f}, {3, 0.096f}}) {
        StoryWorld w(EndlessLevel(), 7, hat);
        ASSERT_TRUE(w.UntilPlaying());
        ASSERT_TRUE(ClearChunks(w, 3));   // the chunk after three cleared raises it first
        EXPECT_NEAR(Director(w).ZadavozirChance(), chance, 1e-6f) << "hat " << hat;
    }
}

TEST(EndlessRun, ARecordWithoutTheSuperSpellWithholdsSuperMode) {
    for (bool super : {true, false}) {
        auto level = EndlessLevel();
        level.EnableSuperSpell = super;   // the old soldier's helm clears it
        StoryWorld w(level);
        ASSERT_TRUE(w.UntilPlaying());
        const size_t mark = StoryWorld::Mark();
        // The same forty good hits are recorded in both passes, so the level's flag alone decides
        // whether the charge is heard.
        for (int i = 0; i < 40; ++i) w.Game()->Performance().RecordAction(earshot::PerformanceAction::GoodHit);
        w.Frames(2);
        EXPECT_EQ(w.Player().SuperGauge().Enabled(), super);
        EXPECT_EQ(Contains(StoryWorld::SfxSince(mark), "Super Charged"), super)
            << (super ? "good hits charge the gauge" : "no charge is ever heard");
    }
}

TEST(EndlessRun, TheScoreKeySpeaksThePointsOfTheRun) {
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(ClearChunks(w, 1));
    const int points = w.Game()->Score().Points();
    // Without this a run that scored nothing could satisfy the spoken "Score: 0" below.
    ASSERT_GT(points, 0) << "beaten enemies score in an endless run";
    auto& keys = w.platform.Input();
    keys.Handle(engine::KeyEvent{engine::Key::Digit2, true, false, false}, w.world.Time().RealTime());
    keys.Handle(engine::KeyEvent{engine::Key::Digit2, false, false, false}, w.world.Time().RealTime());
    w.Frames(1);
    EXPECT_EQ(w.Voice().LastText(), "Score: " + w.Reader().FormatInteger(points));
}

TEST(EndlessRun, APauseDoesNotCountAsTimeSurvived) {
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    w.Seconds(2);
    const float before = Director(w).ElapsedTime();
    // The clock advances by whole frames, so running stretches are compared with a tolerance,
    // while the paused stretch must leave the value unchanged.
    EXPECT_NEAR(before, 2.0f, 0.05f);
    w.Game()->PauseGame();
    w.Seconds(3);
    EXPECT_FLOAT_EQ(Director(w).ElapsedTime(), before);
    w.Game()->ResumeGame();
    w.Seconds(1);
    EXPECT_NEAR(Director(w).ElapsedTime(), before + 1.0f, 0.05f);
}

struct HighScoreCase {
    // With 617 points, for instance, an offset of -5 stores 612 and is beaten, 0 stores 617 and is
    // only equalled, and 5 stores 622 and stands. A tie is not a new high score.
    int storedOffset;   // the stored high score, relative to the run's points
    bool newHighScore;
};

class EndlessHighScore : public testing::TestWithParam<HighScoreCase> {};

TEST_P(EndlessHighScore, IsKeptOnlyWhenBeatenAndTheResultsSayIt) {
    const auto c = GetParam();
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    w.Game()->Score().AddPoints(617);
    // The total is read back instead of being assumed, and the stored score is set relative to it,
    // so the cases hold whatever else the run has scored.
    const int points = w.Game()->Score().Points();
    const int stored = points + c.storedOffset;
    w.Prefs().SetHiScore(stored);
    w.Seconds(3);
    const float survived = Director(w).ElapsedTime();

    // Takes all remaining lives in one blow. The run does not end in the same step, so the test
    // waits for it, and the survival clock may still advance until then.
    w.Player().TakeDamage(w.Player().Lives());
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 10));
    EXPECT_EQ(w.Game()->State(), earshot::RunState::PostEndless);
    EXPECT_FALSE(Director(w).Enabled()) << "no more chunks, no more time";
    EXPECT_EQ(Director(w).NewHighScore(), c.newHighScore);
    EXPECT_EQ(w.Prefs().HiScore(), c.newHighScore ? points : stored);
    EXPECT_GE(Director(w).ElapsedTime(), survived) << "it runs on through the death cry";
    // From here the clock must stand still; the director is already off, so the two seconds that
    // follow add nothing.
    const float atEnd = Director(w).ElapsedTime();
    w.Seconds(2);
    EXPECT_FLOAT_EQ(Director(w).ElapsedTime(), atEnd);

    // The reading starts some time after the results appear, so the test waits for its record and
    // then gives the voice a further second to get through the lines.
    ASSERT_TRUE(w.RunUntil([] { return !StoryWorld::Lines("read_from_top").empty(); }, 5));
    w.Seconds(1);
    const auto said = w.Voice().Texts();
    const std::string score = w.Reader().FormatInteger(points);
    EXPECT_TRUE(Contains(said, (c.newHighScore ? "New Hi-Score: " : "Score: ") + score)) << testing::PrintToString(said);
}

INSTANTIATE_TEST_SUITE_P(Rule, EndlessHighScore,
                         testing::Values(HighScoreCase{-5, true}, HighScoreCase{0, false}, HighScoreCase{5, false}));

TEST(EndlessRun, TheResultsNameTheLineTheEnemiesTheSecondsAndTheScoreOnScreenAndAloud) {
    StoryWorld w(EndlessLevel());
    ASSERT_TRUE(w.UntilPlaying());
    ASSERT_TRUE(ClearChunks(w, 1));
    w.Game()->Score().AddPoints(100000);
    const int points = w.Game()->Score().Points();
    // One point above the run keeps the stored score unbeaten, so the label reads "Score: " and
    // not "New Hi-Score: ".
    w.Prefs().SetHiScore(points + 1);   // not beaten: the plain score format
    const int defeated = w.Enemies().EnemiesDefeated();
    const size_t mark = StoryWorld::Mark();
    w.Player().TakeDamage(w.Player().Lives());
    ASSERT_TRUE(w.RunUntil([&] { return w.Game()->RunEnded(); }, 10));
    // The cast cuts the fraction off, so 12.9 seconds are shown as 12; rounding here would
    // disagree with the label.
    const int seconds = static_cast<int>(Director(w).ElapsedTime());
    EXPECT_EQ(StoryWorld::OverlaysSince(mark), Strings{"PostEndless"});
    EXPECT_TRUE(Contains(StoryWorld::SfxSince(mark), "Defeat 02"));
    EXPECT_EQ(w.TimeScale(), 0.0f);

    auto* overlay = w.world.FindObjectOfType<earshot::PostEndlessOverlay>();
    ASSERT_NE(overlay, nullptr);
    const auto& lines = overlay->EndlessLines();
    ASSERT_GT(lines.size(), 1u) << "the closing lines come from the text \"Endless Lines\"";
    auto* info = w.world.Find("Endless Info")->GetComponent<engine::Label>();
    auto* score = w.world.Find("Endless Score")->GetComponent<engine::Label>();
    // Any of the closing lines may be shown, so the test takes the first line from the label,
    // checks that it belongs to the list and reuses it in the expected texts.
    const std::string line = info->Text().substr(0, info->Text().find('\n'));
    EXPECT_TRUE(Contains(lines, line)) << info->Text();
    EXPECT_EQ(info->Text(), line + "\n\nEnemies defeated: " + std::to_string(defeated) +
                                "\nTime survived: " + std::to_string(seconds) + " seconds");
    // The label and the voice format the number separately: the screen uses `FormatScore`, while
    // speech uses the reader's `FormatInteger`.
    EXPECT_EQ(score->Text(), "Score: " + earshot::EndlessModePage::FormatScore(points));

    ASSERT_TRUE(w.RunUntil([] { return !StoryWorld::Lines("read_from_top").empty(); }, 5));
    w.Seconds(1);
    const auto said = w.Voice().Texts();
    // The spoken version is one sentence sequence: the label's line breaks become spaces and full
    // stops.
    EXPECT_TRUE(Contains(said, line + " Enemies defeated: " + w.Reader().FormatInteger(defeated) +
                                   ". Time survived: " + w.Reader().FormatInteger(seconds) + " seconds."))
        << testing::PrintToString(said);
    EXPECT_TRUE(Contains(said, "Score: " + w.Reader().FormatInteger(points)));

    // `Quit` is passed although the run was lost; the report must keep the real outcome. The chunk
    // under way at death is not counted, so one remains.
    const earshot::RunReport report = w.Game()->Report(earshot::RunResult::Quit);
    EXPECT_EQ(report.result, earshot::RunResult::Lost);
    EXPECT_EQ(report.chunksCleared, 1);
    ASSERT_TRUE(report.elapsedSeconds.has_value());
    EXPECT_NEAR(*report.elapsedSeconds, Director(w).ElapsedTime(), 1e-6);
    const auto json = report.ToJson();
    EXPECT_EQ(json["chunksCleared"], 1);
    EXPECT_EQ(json["mode"], "endless");
}

TEST(EndlessRun, AStoryReportHasNoEndlessFields) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    // The endless fields are left out of a story report altogether instead of being written as
    // zero or null. The director exists in a story run too, but stays disabled.
    const auto json = w.Game()->Report(earshot::RunResult::Quit).ToJson();
    EXPECT_FALSE(json.contains("chunksCleared"));
    EXPECT_FALSE(json.contains("elapsedSeconds"));
    EXPECT_FALSE(w.Game()->EndlessManager()->Enabled());
}

TEST(EndlessLines, BlankLinesAndCarriageReturnsAreDroppedAndAnEmptyTextFallsBack) {
    using earshot::PostEndlessOverlay;
    // The line of spaces is dropped like an empty one, and the carriage return after "Two." is
    // removed so that it reaches neither label nor voice.
    EXPECT_EQ(PostEndlessOverlay::ClosingLines(std::string("One.\n\n  \nTwo.\r\nThree.")),
              (Strings{"One.", "Two.", "Three."}));
    // A missing text and one with nothing but line breaks both yield the default line, so the
    // results have something to show in either case.
    for (const auto& empty : {std::optional<std::string>{}, std::optional<std::string>{"\n\n"}})
        EXPECT_EQ(PostEndlessOverlay::ClosingLines(empty), Strings{PostEndlessOverlay::DEFAULT_LINE});
}

} // namespace
