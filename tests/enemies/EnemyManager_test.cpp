// The spawn queue: waits, announcements, lanes, pause steps and the end of a batch.
#include <gtest/gtest.h>

#include "core/KeyNotFoundError.h"
#include "engine/audio/AudioClip.h"
#include "engine/json/JsonMapper.h"
#include "scenes/SfxLibrary.h"
#include "support/CombatWorld.h"

using earshot::EnemySpawnData;
using earshot::Lane;
using testing_support::CombatWorld;

namespace {
// Fields not set here keep the struct's defaults, so a test that needs WaitForNoEnemies or a
// Source sets it on the result before queuing.
EnemySpawnData One(const std::string& kind, float wait, std::vector<Lane> lanes = {Lane::Middle}) {
    EnemySpawnData d;
    d.EnemiesToSpawn = {kind};
    d.Lanes = std::move(lanes);
    d.WaitTime = wait;
    return d;
}

// Holds no data of its own: Times() reads the trace afresh on each call, so it has to be called
// after the seconds in which the spawns fall.
struct Spawns {
    explicit Spawns(CombatWorld&) {}
    std::vector<double> Times() const { return CombatWorld::Traced("enemy_spawned"); }
};

// A clip the library does not return counts as 0 seconds, which would silently drop the
// announcement out of the expected times; the first test below asserts a length above 0 before it
// relies on it.
double ClipLength(const std::string& name) {
    auto clip = earshot::SfxLibrary::Shared().Get(name, "test");
    return clip ? clip->Length() : 0.0;
}
} // namespace

// The instructions run one after another: the second wait begins when the first enemy has spawned,
// not when both were queued. With an announcement of 1 s the spawns would fall at 3 s and 7 s.
TEST(SpawnQueue, EachInstructionWaitsItsTimeAndTheAnnouncementBeforeItsEnemy) {
    CombatWorld w;
    Spawns spawns(w);
    const double start = w.Now();
    // A kind without an announcement, then one with.
    w.Enemies().QueueEnemies({One("Fire Elemental", 2.0f), One("Fire Elemental", 3.0f)});
    w.Enemies().StartSpawningEnemiesFromQueue();
    const auto& kind = w.Enemies().GetEnemyTemplateByName("Fire Elemental");
    const double announce = ClipLength(kind.SpawnSfx());
    ASSERT_GT(announce, 0) << "the kind's announcement '" << kind.SpawnSfx() << "' is a baked clip";
    // Stops 0.05 s short of the first spawn; the 0.1 s that follows lands 0.05 s past it, so the
    // two counts bracket the moment.
    w.Seconds(2.0 + announce - 0.05);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0) << "the enemy comes only once its announcement has been heard";
    w.Seconds(0.1);
    ASSERT_EQ(w.Enemies().GetEnemyCount(), 1);
    w.Seconds(3.0 + announce);
    const auto times = spawns.Times();
    ASSERT_EQ(times.size(), 2u);
    // Two steps of slack, because the wait and the announcement can each end only on a frame.
    EXPECT_NEAR(times[0] - start, 2.0 + announce, 2 * testing_support::kStep);
    EXPECT_NEAR(times[1] - times[0], 3.0 + announce, 2 * testing_support::kStep);
    const auto announced = CombatWorld::SfxPlayed(kind.SpawnSfx());
    ASSERT_EQ(announced.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(times[i] - announced[i], announce, 2 * testing_support::kStep);
}

// A level file names the lanes; the instruction read from it holds the lanes themselves.
TEST(SpawnQueue, LaneNamesAreExactAndAnythingElseMeansTheMiddle) {
    // Only the exact spelling with its capital names a side: "left" and "Middel" both come out as
    // the middle lane.
    const std::pair<const char*, Lane> cases[] = {{"Left", Lane::Left},     {"Right", Lane::Right}, {"Middle", Lane::Middle},
                                                  {"left", Lane::Middle},   {"", Lane::Middle},     {"Middel", Lane::Middle}};
    for (const auto& [text, lane] : cases) {
        CombatWorld w;
        // The text is pasted between the quotes of a JSON string, so a case must hold no quote or
        // backslash of its own.
        const auto read = engine::json::Read<EnemySpawnData>(
            std::string(R"({"EnemiesToSpawn": ["Earth Elemental"], "WaitTime": 0, "Lanes": [")") + text + "\"]}", "Levels/x.json");
        w.Enemies().QueueEnemies({read});
        w.Enemies().StartSpawningEnemiesFromQueue();
        w.Seconds(3);
        auto live = w.LiveEnemies();
        ASSERT_EQ(live.size(), 1u) << "'" << text << "'";
        EXPECT_EQ(live[0]->Lane(), lane) << "'" << text << "'";
    }
}

// The pause adds its 1.5 s to the next instruction's 0.5 s, so the enemy is due at 2.0 s plus its
// own announcement. The pause's voice line is still traced, once, though it spawns nothing.
TEST(SpawnQueue, AnInstructionWithNoEnemiesIsAPureWait) {
    CombatWorld w;
    Spawns spawns(w);
    EnemySpawnData pause;
    pause.EnemiesToSpawn.clear();
    pause.WaitTime = 1.5f;
    pause.StartVoiceLine = "Hold On";
    const double start = w.Now();
    w.Enemies().QueueEnemies({pause, One("Water Elemental", 0.5f)});
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(1.5);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0);
    w.Seconds(5);
    const auto times = spawns.Times();
    ASSERT_EQ(times.size(), 1u);
    const double announce = ClipLength(w.Enemies().GetEnemyTemplateByName("Water Elemental").SpawnSfx());
    EXPECT_NEAR(times[0] - start, 2.0 + announce, 2 * testing_support::kStep);
    EXPECT_EQ(CombatWorld::Traced("voice_line", "name", "Hold On").size(), 1u);
}

TEST(SpawnQueue, WaitingForNoEnemiesCountsOnlyTheLiving) {
    CombatWorld w;
    auto& first = w.Spawn("Fire Elemental", Lane::Left, 0.5f);
    // Standing still, it cannot walk up to the player and vanish by striking during the 5 s below,
    // which would free the queue without a kill.
    first.SetSpeed(0);
    EnemySpawnData next = One("Fire Elemental", 0);
    next.WaitForNoEnemies = true;
    w.Enemies().QueueEnemies({next});
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(5);
    EXPECT_EQ(w.LiveEnemies().size(), 1u) << "held back while the first one lives";
    first.TakeDamage(1);   // dying: its sounds keep it under "Dead Enemies" for a while
    w.Seconds(0.1);
    w.Seconds(3);
    // One defeat and one live enemy together prove a second spawn; the live count alone was
    // already 1 before the kill.
    EXPECT_EQ(w.Enemies().EnemiesDefeated(), 1);
    EXPECT_EQ(w.LiveEnemies().size(), 1u) << "the next one came";
}

// Runs two batches through one manager. The flag falls as soon as the second is queued, but
// spawning needs a new start call, because the routine ended with the first batch.
TEST(SpawnQueue, ABatchIsDefeatedOnceItIsSpawnedAndItsLastEnemyIsGone) {
    CombatWorld w;
    w.Enemies().QueueEnemies({One("Earth Elemental", 0)});
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(3);
    EXPECT_FALSE(w.Enemies().AllEnemiesDefeated());
    w.LiveEnemies()[0]->TakeDamage(5);
    w.Seconds(3);
    EXPECT_TRUE(w.Enemies().AllEnemiesDefeated());
    w.Enemies().QueueEnemies({One("Earth Elemental", 0)});
    EXPECT_FALSE(w.Enemies().AllEnemiesDefeated()) << "queuing clears the flag at once";
    w.Seconds(3);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0) << "the ended routine picks up nothing until it is started again";
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(3);
    ASSERT_EQ(w.Enemies().GetEnemyCount(), 1);
    w.LiveEnemies()[0]->TakeDamage(5);
    w.Seconds(3);
    EXPECT_TRUE(w.Enemies().AllEnemiesDefeated());
}

// An instruction naming a kind the scene lacks is skipped like a pause: the rest still comes, and
// the batch still ends once its last enemy is gone, so no level is left without an end. The kind is
// looked up, and the fault told, when the instructions are queued, not when the enemy is due.
TEST(SpawnQueue, AnUnknownKindIsReportedOnceWhenQueuedAndSkipped) {
    CombatWorld w;
    engine::Log::SetCapture(true);
    engine::Log::TakeCaptured();
    // Asking for an unknown kind directly throws, while queuing one only logs, so the rest of the
    // batch can go on.
    EXPECT_THROW(w.Enemies().GetEnemyTemplateByName("Ghost"), earshot::KeyNotFoundError);
    auto ghost = One("Ghost", 0);
    ghost.Source = "Levels/Haunted.json";
    ghost.SourceKey = "EnemySpawnData[0]";
    // The ghost stands before and after the real enemy, so the batch has to get past a skipped
    // instruction and also end on one.
    w.Enemies().QueueEnemies({ghost, One("Fire Elemental", 0), ghost});
    const std::string line =
        "Levels/Haunted.json, key \"EnemySpawnData[0].EnemiesToSpawn[0]\": Could not find enemy named 'Ghost'.";
    std::string log = engine::Log::TakeCaptured();
    EXPECT_NE(log.find(line), std::string::npos) << "told as it is queued:\n" << log;
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(3);
    // Appended to the text taken at queuing, so the search for a second copy covers queuing and
    // spawning together.
    log += engine::Log::TakeCaptured();
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "once, not per instruction:\n" << log;
    ASSERT_EQ(w.Enemies().GetEnemyCount(), 1) << "the fire elemental after the ghost still came";
    w.LiveEnemies()[0]->TakeDamage(5);
    w.Seconds(3);
    EXPECT_TRUE(w.Enemies().AllEnemiesDefeated());
    engine::Log::SetCapture(false);
}

// After 4 s the tank's 30 s wait is still to run out, so the kill has to drop queued instructions
// as well as live enemies. The 40 s at the end outlast that wait.
TEST(SpawnQueue, KillAllEnemiesEndsTheBatchWithoutDefeats) {
    CombatWorld w;
    w.Enemies().QueueEnemies({One("Fire Elemental", 0), One("Fire Elemental", 0), One("Water Tank", 30)});
    w.Enemies().StartSpawningEnemiesFromQueue();
    w.Seconds(4);
    ASSERT_GE(w.Enemies().GetEnemyCount(), 1);
    w.Enemies().KillAllEnemies();
    w.Frames(1);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0);
    EXPECT_TRUE(w.Enemies().AllEnemiesDefeated());
    EXPECT_EQ(w.Enemies().EnemiesDefeated(), 0);
    w.Seconds(40);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 0) << "the queue was cleared";
}

TEST(SpawnQueue, KillAllEnemiesDoesNothingOutsideGameplay) {
    CombatWorld w({.startGameplay = false});
    w.Spawn("Fire Elemental", Lane::Left);
    w.Enemies().KillAllEnemies();
    w.Frames(1);
    EXPECT_EQ(w.Enemies().GetEnemyCount(), 1);
}

