/*
 * Tests the hat catalogue, the rules that unlock hats and the stored text that lists them.
 * ContentWorld loads small JSON files; a test then sets progress, feats or stars through prefs,
 * calls CheckHatUnlocks, and reads the outcome from GetUnlockedHats or from the stored text.
 * Reopened shows what was flushed, as opposed to what is only held in memory. The last test loads
 * the shipped assets instead and expects a silent log.
 */
#include <gtest/gtest.h>

#include "content/Hats.h"
#include "content/Unlocks.h"
#include "core/HatId.h"
#include "core/KeyNotFoundError.h"
#include "support/ContentWorld.h"

using namespace earshot;
using testing_support::ContentWorld;
using testing_support::Files;
using testing_support::HatJson;
using testing_support::LevelJson;

namespace {
// Makes one file for each Id, named after that Id, so a test states its whole catalogue as a list
// of numbers.
Files HatFiles(std::initializer_list<int> ids) {
    Files files;
    for (int id : ids) files.push_back({"Wizarding Hats/" + std::to_string(id) + ".json", HatJson(id)});
    return files;
}
Files Join(Files a, const Files& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<int> Ids(const std::vector<std::shared_ptr<const WizardingHat>>& hats) {
    std::vector<int> out;
    for (auto& h : hats) out.push_back(h->Id);
    return out;
}
// Thresholds high enough that no endless feat unlocks anything.
Hats::Thresholds Unreachable() { return {1000, 1000, 1000, 1000}; }
} // namespace

TEST(Hats, StoredListIsDeduplicatedParsedAndOrderedById) {
    struct Case {
        const char* stored;
        std::vector<int> hats;
    };
    // In "3x,0.5,-0," hat 3 exists and is still not expected, so an entry with trailing characters
    // must be dropped rather than cut down to its digits; "-0" is read as 0.
    const Case cases[] = {
        {"0,3,3,abc,,42", {0, 3}},  // no hat 42
        {"12,0,7", {0, 7, 12}},
        {" 7 ,+3,0", {0, 3, 7}},    // white space and a leading sign are accepted
        {"3x,0.5,-0,", {0}},
        {"0,+0,3, 3", {0, 3}},      // one hat is listed once, however its Id is written
        {"", {}},
    };
    ContentWorld cw(HatFiles({0, 3, 7, 12}));
    for (const auto& c : cases) {
        // The text is put straight into the store while the same catalogue stays loaded, so
        // GetUnlockedHats has to follow the stored text at each call and not a list remembered
        // from before.
        cw.Store().SetString("HatsUnlocked", c.stored);
        EXPECT_EQ(Ids(cw.hats->GetUnlockedHats()), c.hats) << c.stored;
    }
    cw.Store().SetString("HatsUnlocked", "0,42");
    EXPECT_FALSE(cw.hats->IsHatUnlocked(42)) << "an Id without a hat is never unlocked";
    EXPECT_TRUE(cw.hats->IsHatUnlocked(0));
}

TEST(Hats, CatalogueSelectsHatZeroAndFirstOfAnIdWins) {
    // Three files but two Ids: a.json and b.json both claim Id 0, and the one whose file name
    // sorts first is kept.
    ContentWorld cw({{"Wizarding Hats/a.json", R"({"Id": 0, "Name": "first"})"},
                     {"Wizarding Hats/b.json", R"({"Id": 0, "Name": "second"})"},
                     {"Wizarding Hats/c.json", HatJson(5)}});
    EXPECT_EQ(cw.hats->GetHatCount(), 2);
    EXPECT_EQ(cw.hats->GetHat(0)->Name, "first");
    EXPECT_EQ(Ids(cw.hats->GetHats()), (std::vector<int>{0, 5}));
    try {
        cw.hats->GetHat(4);
        // Reached only if GetHat did not throw; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Could not find hat with id 4.");
    }
}

TEST(Hats, MissingHatZeroGetsAStandInSoTheGameGoesOn) {
    ContentWorld cw(HatFiles({5}));
    EXPECT_EQ(cw.hats->GetHat(earshot::HatNumber(earshot::HatId::ApprenticeCap))->Id, 0);
    EXPECT_NE(engine::Log::TakeCaptured().find("no hat with Id 0"), std::string::npos);
}

TEST(Hats, LevelHatUnlocksAreGrantedOnceProgressReachesTheLevel) {
    // Level 4 grants hat 5, level 7 grants 1000 and 5 again. Hat 666 is in the catalogue too and
    // must stay locked, as no stars are earned here.
    ContentWorld cw(Join(HatFiles({0, 5, 1000, 666}), {{"Levels/4.json", LevelJson(4, "\"HatUnlocks\": [5]")},
                                                       {"Levels/7.json", LevelJson(7, "\"HatUnlocks\": [1000, 5]")}}),
                    {}, Unreachable());
    // One short of level 4, the lowest level that grants a hat.
    cw.prefs->SetStoryModeProgress(3);
    cw.hats->CheckHatUnlocks();
    EXPECT_EQ(Ids(cw.hats->GetUnlockedHats()), (std::vector<int>{0}));
    EXPECT_FALSE(cw.Reopened().HasKey("HatsUnlocked")) << "nothing unlocked, nothing flushed";

    cw.prefs->SetStoryModeProgress(4);
    cw.hats->CheckHatUnlocks();
    EXPECT_EQ(Ids(cw.hats->GetUnlockedHats()), (std::vector<int>{0, 5}));
    EXPECT_EQ(cw.Reopened().GetString("HatsUnlocked"), "0,5") << "flushed because something was unlocked";

    // Both levels are now reached. Hat 5 is already held, so only 1000 is added and "0,5" becomes
    // "0,5,1000".
    cw.prefs->SetStoryModeProgress(7);
    cw.hats->CheckHatUnlocks();
    EXPECT_EQ(cw.prefs->UnlockedHats(), "0,5,1000") << "hat 5 is not appended twice";
}

TEST(Hats, EndlessFeatsUnlockAtTheirThresholds) {
    // Four different values, so a feat compared with another feat's threshold would show up in the
    // first or second check.
    Hats::Thresholds t{3, 4, 5, 6};
    ContentWorld cw(HatFiles({0, 3, 7, 12, 13, 666}), {}, t);
    cw.Store().SetString("HatsUnlocked", "0,666");  // keep the all-stars rule out of the way
    auto& p = *cw.prefs;
    // Each counter is first set one below its threshold (2, 3, 4, 5) and later exactly to it (3,
    // 4, 5, 6), which shows that reaching the threshold is enough.
    p.SetEndlessSuperModeUsed(2);
    p.SetEndlessTrickstersKilled(3);
    p.SetEndlessBadHits(4);
    p.SetEndlessTeaReceived(5);
    cw.hats->CheckHatUnlocks();
    EXPECT_EQ(Ids(cw.hats->GetUnlockedHats()), (std::vector<int>{0, 666}));
    p.SetEndlessSuperModeUsed(3);
    p.SetEndlessTrickstersKilled(4);
    p.SetEndlessBadHits(5);
    p.SetEndlessTeaReceived(6);
    cw.hats->CheckHatUnlocks();
    // The stored text keeps the order in which hats were appended, unlike GetUnlockedHats, which
    // sorts by Id.
    EXPECT_EQ(cw.prefs->UnlockedHats(), "0,666,7,13,12,3") << "checked in the order 7, 13, 12, 3";
    EXPECT_EQ(cw.Reopened().GetString("HatsUnlocked"), "0,666,7,13,12,3");
}

TEST(Hats, AllStarsHatWithNoStarGivingLevelUnlocksAtTheFirstCheck) {
    // The only level has an "Unlock" and so gives no stars. The player then has 0 of 0 stars,
    // which counts as having them all.
    ContentWorld cw(Join(HatFiles({0, 666}), {{"Levels/1.json", LevelJson(1, "\"Unlock\": \"x\"")}}), {}, Unreachable());
    EXPECT_EQ(cw.prefs->GetCurrentStarCount(), 0);
    EXPECT_EQ(cw.prefs->GetMaximumStarCount(), 0);
    cw.hats->CheckHatUnlocks();
    EXPECT_TRUE(cw.hats->IsHatUnlocked(666));
    EXPECT_EQ(cw.Reopened().GetString("HatsUnlocked"), "0,666");
}

TEST(Hats, AllStarsHatNeedsEveryStar) {
    ContentWorld cw(Join(HatFiles({0, 666}), {{"Levels/4.json", LevelJson(4)}, {"Levels/5.json", LevelJson(5)}}), {},
                    Unreachable());
    // Ratings of 7 and 3 fall short of the maximum for the two levels; raising the second to 7
    // completes it.
    cw.prefs->SetStarRating(*cw.levels->GetLevel(4), 7);
    cw.prefs->SetStarRating(*cw.levels->GetLevel(5), 3);
    cw.hats->CheckHatUnlocks();
    EXPECT_FALSE(cw.hats->IsHatUnlocked(666));
    cw.prefs->SetStarRating(*cw.levels->GetLevel(5), 7);
    cw.hats->CheckHatUnlocks();
    EXPECT_TRUE(cw.hats->IsHatUnlocked(666));
}

TEST(Hats, AnUnlockOfAMissingHatIsAppendedAgainAtEveryCheck) {
    // No file defines hat 77, so IsHatUnlocked stays false for it even once it is stored, and the
    // level's rule applies again: "0,666" becomes "0,666,77" and then "0,666,77,77".
    ContentWorld cw(Join(HatFiles({0, 666}), {{"Levels/4.json", LevelJson(4, "\"HatUnlocks\": [77]")}}), {},
                    Unreachable());
    // Hat 666 is stored from the start so that the all-stars rule cannot add to the text under
    // test.
    cw.Store().SetString("HatsUnlocked", "0,666");
    cw.prefs->SetStoryModeProgress(4);
    cw.hats->CheckHatUnlocks();
    cw.hats->CheckHatUnlocks();
    EXPECT_EQ(cw.Reopened().GetString("HatsUnlocked"), "0,666,77,77") << "flushed at each check";
    // The repeated 77 stays in the stored text only; readers drop it because no such hat exists.
    EXPECT_EQ(Ids(cw.hats->GetUnlockedHats()), (std::vector<int>{0, 666}));
}

TEST(Unlocks, ByNameElseTheDefault) {
    ContentWorld cw(Files{{"Unlocks/a.json", R"({"Name": "Super Spell", "Description": "first"})"},
                     {"Unlocks/b.json", R"({"Name": "Super Spell", "Description": "second"})"}});
    // The unlock given here is what GetUnlock returns for a name it does not know. Of two files
    // with the same name, the first one loaded is kept.
    Unlocks unlocks(Unlock{"", "Nothing new", "Unlock Default"});
    unlocks.Load(engine::Resources::Global());
    EXPECT_EQ(unlocks.GetUnlock("Super Spell").Description, "first");
    EXPECT_EQ(unlocks.GetUnlock("Nope").Description, "Nothing new");
}

// The shipped content: every hat the rules know, each complete; the unlocks the tutorials grant.
TEST(ShippedContent, HatsUnlocksAndThresholdsLoadCleanly) {
    // Capture starts before anything is loaded, so the empty-log check near the end covers the
    // thresholds, the hats and the unlocks alike.
    engine::Log::SetCapture(true);
    engine::Resources source(EARSHOT_SOURCE_DIR "/assets");
    Hats hats(Hats::LoadThresholds(source));
    hats.Load(source);
    for (int id : {0, 3, 5, 7, 12, 13, 16, 20, 99, 666, 1000, 1001, 1002}) {
        const auto& hat = hats.GetHat(id);
        EXPECT_FALSE(hat->Name.empty()) << id;
        EXPECT_FALSE(hat->Description.empty()) << id;
        EXPECT_EQ(hat->Sprite, "Hat " + std::to_string(id));
        EXPECT_GE(hat->ScoreBonus, 0.0f) << id;
    }
    EXPECT_FLOAT_EQ(hats.GetHat(0)->ScoreBonus, 0.0f);
    const auto& t = hats.GetThresholds();
    EXPECT_GT(t.endlessSuperModeUsedThreshold, 0);
    EXPECT_GT(t.endlessTrickstersKilledThreshold, 0);
    EXPECT_GT(t.endlessBadHitsThreshold, 0);
    EXPECT_GT(t.endlessTeaReceivedThreshold, 0);

    Unlocks unlocks(Unlocks::LoadDefaultUnlock(source));
    unlocks.Load(source);
    for (const char* name : {"Lightning and Earth", "Super Spell", "Story Mode"}) {
        EXPECT_TRUE(unlocks.HasUnlock(name)) << name;
        EXPECT_FALSE(unlocks.GetUnlock(name).Description.empty()) << name;
    }
    EXPECT_FALSE(unlocks.GetUnlock("no such unlock").Description.empty()) << "the default unlock says something";
    // The look-up of an unknown unlock just above must not log either; falling back to the default
    // is normal behaviour.
    EXPECT_EQ(engine::Log::TakeCaptured(), "");
    App::Clear();
    engine::Log::SetCapture(false);
}
