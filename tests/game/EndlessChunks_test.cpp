// The endless director's waves: the multiplier and the wait by chunks cleared, what each chunk
// holds and in which order, the draws it makes, and the tea-bringing friend's chance.
#include "game/EndlessManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "player/HatRules.h"

namespace {

using earshot::EndlessManager;
using earshot::EnemySpawnData;
using Strings = std::vector<std::string>;

// The friend's chance as it grows with no hat worn, and with the teapot hat's rule.
constexpr float kNoHat = 1.0f;
// Read from the hat's own rule so the test uses the game's factor. The cases below expect 1.2:
// growth of 0.08 becomes 0.096.
const float kTeapot = earshot::HatRules::Of(earshot::HatNumber(earshot::HatId::TeapotHat)).teaChanceFactor;

// Hands out the draws a test scripts, in order, and fails a test that asks for more.
struct ScriptedDraws {
    std::deque<float> values;
    // Counts every request, including those beyond the script.
    int asked = 0;
    // The returned function points back at this object, so the script must outlive it and stay in
    // place while a chunk is generated.
    EndlessManager::Draw Draw() {
        return [this] {
            ++asked;
            if (values.empty()) {
                ADD_FAILURE() << "a draw more than scripted (draw " << asked << ")";
                // 1 is never below a chance, so the generator can finish without a delivery after
                // the failure has been recorded.
                return 1.0f;
            }
            const float v = values.front();
            values.pop_front();
            return v;
        };
    }
};

// Names the three enemy groups by comparing the whole list. Any other entry with a single enemy
// goes by that enemy's name, and "?" marks a list the tests do not expect.
std::string Kind(const EnemySpawnData& e) {
    if (e.EnemiesToSpawn == EndlessManager::Elementals()) return "Elementals";
    if (e.EnemiesToSpawn == EndlessManager::Tanks()) return "Tanks";
    if (e.EnemiesToSpawn == EndlessManager::Tricksters()) return "Tricksters";
    return e.EnemiesToSpawn.size() == 1 ? e.EnemiesToSpawn[0] : "?";
}

// "Kind" plus "!" when the entry waits for a clear field.
Strings Shape(const std::vector<EnemySpawnData>& chunk) {
    Strings out;
    for (const auto& e : chunk) out.push_back(Kind(e) + (e.WaitForNoEnemies ? "!" : ""));
    return out;
}

// The expected wait between middle entries, worked out separately from the game code. The factor
// is -8/11, so it falls from 10 at c = 0 to about 6.36 at c = 5 and reaches the floor of 2 at c =
// 11.
float W(int c) { return std::max(2.0f, static_cast<float>(c) * -0.72727275f + 10.0f); }

TEST(EndlessChunks, TheMultiplierRisesLinearlyToElevenChunksThenQuadraticallyWithoutAJump) {
    struct Case {
        int c;
        float multiplier;
    };
    // Up to 11 the rule is 1 + 1.5 * c / 11, above it 1 + 1.5 * (c / 11) squared. Both give 2.5 at
    // 11, so there is no jump, and 22 gives 1 + 1.5 * 4 = 7. The float factors come first, so no
    // division here is cut to a whole number.
    for (const Case& k : {Case{0, 1.0f}, Case{5, 1 + 1.5f * 5 / 11}, Case{10, 1 + 1.5f * 10 / 11}, Case{11, 2.5f},
                          Case{12, 1 + 1.5f * (12.0f / 11) * (12.0f / 11)}, Case{22, 7.0f}}) {
        EXPECT_NEAR(EndlessManager::GetDifficultyMultiplier(k.c), k.multiplier, 1e-5f) << "c = " << k.c;
    }
}

TEST(EndlessChunks, TheWaitFallsFromTenSecondsToTwoAtElevenChunksAndStays) {
    EXPECT_FLOAT_EQ(EndlessManager::GetWaitTime(0), 10.0f);
    // Three chunks take off 3 * 8 / 11 = 24 / 11, leaving about 7.82 seconds.
    EXPECT_NEAR(EndlessManager::GetWaitTime(3), 10.0f - 24.0f / 11, 1e-5f);
    EXPECT_FLOAT_EQ(EndlessManager::GetWaitTime(11), 2.0f);
    EXPECT_FLOAT_EQ(EndlessManager::GetWaitTime(40), 2.0f);
}

TEST(EndlessChunks, TheFirstChunkIsThreeElementalsAtTheStartDifficultyWithoutAnyDraw) {
    // The script is empty, so a single draw would already fail the test.
    ScriptedDraws draws;
    float chance = 0;
    const auto chunk = EndlessManager::GenerateSpawnDataChunk(0, chance, kNoHat, draws.Draw());
    ASSERT_EQ(Shape(chunk), (Strings{"Elementals!", "Elementals", "Elementals"}));
    // The opening entry waits 2 seconds on a clear field, the others the full 10 seconds of c = 0.
    const float waits[] = {2, 10, 10};
    for (size_t i = 0; i < chunk.size(); ++i) {
        EXPECT_FLOAT_EQ(chunk[i].WaitTime, waits[i]);
        EXPECT_FLOAT_EQ(chunk[i].DifficultyMultiplier, 1.0f);
        EXPECT_EQ(chunk[i].Lanes, (std::vector<earshot::Lane>{earshot::Lane::Left, earshot::Lane::Middle, earshot::Lane::Right}))
            << "every lane allowed";
        EXPECT_FLOAT_EQ(chunk[i].SpawnDistance, 1.0f);
        EXPECT_TRUE(chunk[i].StartVoiceLine.empty());
    }
    EXPECT_EQ(draws.asked, 0);
    EXPECT_EQ(chance, 0.0f) << "the friend's chance only grows from three chunks on";
}

// Draws of 0.9 never bring tea (the chance stays below) and always send tanks mid-chunk.
TEST(EndlessChunks, EachChunkHasItsShapeWaitsAndClosingPart) {
    struct Case {
        int c;
        int draws;
        Strings shape;
        std::string startLine;   // of the last entry
        float lastWait;
    };
    // The opening and middle that the cases from c = 5 on share. Only the closing part differs:
    // Dudivodi at 5 and 15, Principal at 10 and 20, and Tricksters at the others listed.
    const Strings mid3{"Elementals!", "Elementals", "Elementals", "Elementals", "Tanks"};
    // Takes the base by value, so mid3 stays unchanged for the next case.
    auto with = [](Strings base, const Strings& tail) {
        base.insert(base.end(), tail.begin(), tail.end());
        return base;
    };
    const std::vector<Case> cases{
        {1, 0, {"Elementals!", "Elementals", "Elementals", "Tanks!"}, "", 3.5f},
        {3, 1, {"Elementals!", "Elementals", "Tanks", "Tanks!"}, "", 3.5f},
        {4, 2, {"Elementals!", "Elementals", "Tanks", "Tricksters!"}, "", 2.0f},
        {5, 2, with(mid3, {"Dudivodi!"}), "Endless Dudivodi Spawn", 2.5f},
        {9, 2, with(mid3, {"Tricksters!"}), "", 2.0f},
        {10, 3, with(mid3, {"Principal!"}), "Endless Principal Spawn", 2.5f},
        {11, 3, with(mid3, {"Tricksters!", "Tricksters!", "Tricksters!"}), "", 2.0f},
        {12, 3, with(mid3, {"Tricksters!", "Tricksters!", "Tricksters!"}), "", 2.0f},
        {15, 3, with(mid3, {"Dudivodi!"}), "Endless Dudivodi Spawn", 2.5f},
        {20, 3, with(mid3, {"Principal!"}), "Endless Principal Spawn", 2.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("c = " + std::to_string(k.c));
        // Every case gets the same three draws. What is left over afterwards tells how many were
        // used, and a fourth request fails inside the script.
        ScriptedDraws draws{{0.9f, 0.9f, 0.9f}};
        float chance = 0;
        const auto chunk = EndlessManager::GenerateSpawnDataChunk(k.c, chance, kNoHat, draws.Draw());
        EXPECT_EQ(Shape(chunk), k.shape);
        EXPECT_EQ(3 - static_cast<int>(draws.values.size()), k.draws) << "draws made";
        // front() and back() below are undefined on an empty chunk, so the test has to stop here.
        ASSERT_FALSE(chunk.empty());
        EXPECT_EQ(chunk.back().StartVoiceLine, k.startLine);
        EXPECT_FLOAT_EQ(chunk.back().WaitTime, k.lastWait);
        EXPECT_FLOAT_EQ(chunk.front().WaitTime, 2.0f);
        const float m = EndlessManager::GetDifficultyMultiplier(k.c);
        for (size_t i = 0; i < chunk.size(); ++i) {
            EXPECT_FLOAT_EQ(chunk[i].DifficultyMultiplier, m) << "entry " << i;
            // The entries that do not wait for a clear field are the middle ones, W apart.
            if (!chunk[i].WaitForNoEnemies) {
                EXPECT_NEAR(chunk[i].WaitTime, W(k.c), 1e-5f) << "entry " << i;
            }
        }
    }
}

TEST(EndlessChunks, AtElevenChunksTheWaitIsTwoSecondsAndTheMultiplierTwoAndAHalf) {
    // The second draw chooses the mid-chunk entry; 0.2 gives elementals where 0.9 would give
    // tanks. The first and third are the friend's two attempts, which fail against a chance of 0.
    ScriptedDraws draws{{0.9f, 0.2f, 0.9f}};
    float chance = 0;
    const auto chunk = EndlessManager::GenerateSpawnDataChunk(11, chance, kNoHat, draws.Draw());
    EXPECT_EQ(Kind(chunk[4]), "Elementals") << "a draw of 0.5 or less keeps elementals mid-chunk";
    // Entries 1 to 4 are the middle ones, and 10 - 11 * 8 / 11 = 2 is their wait at this point.
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(chunk[i].WaitTime, 2.0f);
    // Of the three closing Tricksters the first two wait 3 seconds. The last waits 2, as the table
    // above checks.
    EXPECT_FLOAT_EQ(chunk[5].WaitTime, 3.0f);
    EXPECT_FLOAT_EQ(chunk[6].WaitTime, 3.0f);
    for (const auto& e : chunk) EXPECT_FLOAT_EQ(e.DifficultyMultiplier, 2.5f);
}

TEST(EndlessChunks, TheFriendsChanceGrowsFromThreeChunksFasterWithTheTeapotAndStaysWithinOne) {
    struct Case {
        int c;
        bool teapot;
        float before;
        float after;
    };
    // Each chunk from c = 3 on adds 0.08 times the hat's factor. The last case would reach 0.95 +
    // 0.08 = 1.03 and is held at 1.
    for (const Case& k : {Case{2, false, 0, 0}, Case{3, false, 0, 0.08f}, Case{3, true, 0, 0.096f},
                          Case{6, false, 0.3f, 0.38f}, Case{6, false, 0.95f, 1.0f}}) {
        SCOPED_TRACE("c = " + std::to_string(k.c) + (k.teapot ? " with the teapot" : ""));
        ScriptedDraws draws{{1.0f, 1.0f, 1.0f}};   // 1 is never below a chance: no delivery
        // The chance is passed by reference and carries over from chunk to chunk, so each case
        // starts from its own copy.
        float chance = k.before;
        EndlessManager::GenerateSpawnDataChunk(k.c, chance, k.teapot ? kTeapot : kNoHat, draws.Draw());
        EXPECT_NEAR(chance, k.after, 1e-6f);
    }
}

TEST(EndlessChunks, ADeliveryUsesUpTheChanceSoTheSecondAttemptOfTheChunkFails) {
    ScriptedDraws draws{{0.1f, 0.9f, 0.0f}};   // first attempt succeeds; the second would with any chance
    float chance = 0.5f;
    // 0.1 is below 0.5, so the friend comes first and the chance drops to 0. 0.9 then picks tanks,
    // and the closing 0.0 is not below 0, so even the lowest draw brings no second delivery.
    const auto chunk = EndlessManager::GenerateSpawnDataChunk(12, chance, kNoHat, draws.Draw());
    ASSERT_EQ(Shape(chunk), (Strings{"Zadavozir", "Elementals!", "Elementals", "Elementals", "Elementals", "Tanks",
                                     "Tricksters!", "Tricksters!", "Tricksters!"}));
    const auto& tea = chunk.front();
    EXPECT_FLOAT_EQ(tea.WaitTime, 2.0f);
    EXPECT_FLOAT_EQ(tea.DifficultyMultiplier, 1.0f) << "the friend keeps the record's defaults";
    EXPECT_FALSE(tea.WaitForNoEnemies);
    EXPECT_NEAR(chance, 0.08f, 1e-6f) << "reset to 0, then raised for the next chunk";
}

TEST(EndlessChunks, TheSecondAttemptComesAfterTheMidChunkEntryAndBeforeTheClosingPart) {
    ScriptedDraws draws{{0.2f, 0.9f, 0.3f}};   // the first attempt fails (0.2 is not below 0.2)
    float chance = 0.2f;
    // The chance stays at 0.2 through both attempts, because the growth is added only after them.
    // The comparison is strict, so a draw equal to the chance fails.
    const auto chunk = EndlessManager::GenerateSpawnDataChunk(10, chance, kNoHat, draws.Draw());
    EXPECT_EQ(Shape(chunk), (Strings{"Elementals!", "Elementals", "Elementals", "Elementals", "Tanks", "Principal!"}))
        << "0.3 is not below 0.2: no delivery either";
    ScriptedDraws lucky{{0.5f, 0.9f, 0.1f}};
    // The first call has raised the chance, so it is set back to give the second run the same
    // start.
    chance = 0.2f;
    // 0.5 fails the first attempt, 0.9 picks tanks and 0.1 is below 0.2, so the delivery comes
    // from the second attempt.
    const auto withTea = EndlessManager::GenerateSpawnDataChunk(10, chance, kNoHat, lucky.Draw());
    EXPECT_EQ(Shape(withTea), (Strings{"Elementals!", "Elementals", "Elementals", "Elementals", "Tanks", "Zadavozir",
                                       "Principal!"}));
    // A friend from the second attempt waits like a middle entry, 10 - 10 * 8 / 11, or about 2.73
    // seconds, and not the 2 seconds of one who opens the chunk.
    EXPECT_NEAR(withTea[5].WaitTime, W(10), 1e-5f);
}

} // namespace
