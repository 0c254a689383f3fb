/*
 * Exercises the typed preferences that sit on a key-value store: what a getter returns when its
 * key is absent, how values are encoded on writing, and which keys the two reset operations touch.
 * A test builds a ContentWorld from level files and optional defaults, drives cw.prefs, then looks
 * at cw.Store() for the live values or at cw.Reopened() for what reached the disk. The two differ
 * until something flushes: a setter alone changes only the live store. The star tests also need
 * cw.levels, because a rating counts or not by the kind of level it belongs to.
 */
#include <gtest/gtest.h>

#include "content/Preferences.h"
#include "core/StarCategoryHelper.h"
#include "support/ContentWorld.h"

using namespace earshot;
using testing_support::ContentWorld;
using testing_support::Files;
using testing_support::LevelJson;

namespace {
// Sets the threshold and the volume explicitly, so expectations such as the unlock at 10 do not
// hang on the built-in values. The other fields keep their built-in defaults.
Preferences::Defaults Configured() {
    Preferences::Defaults d;
    d.endlessModeUnlockedAt = 10;
    d.musicVolume = 0.8f;
    return d;
}
} // namespace

TEST(Preferences, FirstStartWithAnEmptyStore) {
    ContentWorld cw({}, Configured());
    auto& p = *cw.prefs;
    EXPECT_EQ(p.StoryModeProgress(), -1);
    EXPECT_EQ(p.LevelsTriedProgress(), -1);
    EXPECT_EQ(p.HiScore(), 0);
    EXPECT_EQ(p.UnlockedHats(), "0");
    EXPECT_TRUE(p.ShowIntroduction());
    EXPECT_TRUE(p.ShowSpellCue());
    EXPECT_FLOAT_EQ(p.MusicVolume(), 0.8f);
    EXPECT_EQ(p.BuildVersion(), "");
    EXPECT_FALSE(p.EndlessModeUnlocked());
    // This has to come after the getters above and before the first setter. It shows that falling
    // back to a default does not store that default.
    EXPECT_TRUE(cw.Store().Entries().empty()) << "reading writes nothing";

    // The threshold is inclusive: 9 is still below 10 and leaves the mode locked, 10 opens it. The
    // answer follows the stored progress at each call, with no separate unlock step.
    p.SetStoryModeProgress(9);
    EXPECT_FALSE(p.EndlessModeUnlocked());
    p.SetStoryModeProgress(10);
    EXPECT_TRUE(p.EndlessModeUnlocked());

    Preferences::Defaults open;
    // Progress in an empty store is -1, so a threshold of -1 is already met before the first
    // level.
    open.endlessModeUnlockedAt = -1;
    ContentWorld fresh({}, open);
    EXPECT_TRUE(fresh.prefs->EndlessModeUnlocked()) << "open from the start when the threshold is -1";
}

TEST(Preferences, ShippedDefaultsComeFromTheDataFile) {
    // Reads the real assets folder, so a change to the shipped values has to be repeated here. The
    // path is joined from adjacent literals, which works only while the macro expands to a string
    // literal.
    engine::Resources source(EARSHOT_SOURCE_DIR "/assets");
    auto d = Preferences::LoadDefaults(source);
    EXPECT_EQ(d.endlessModeUnlockedAt, 10);
    EXPECT_FLOAT_EQ(d.musicVolume, 0.8f);
    EXPECT_EQ(d.unlockedHats, "0") << "keys the file leaves out keep the built-in default";
    EXPECT_EQ(d.storyModeProgress, -1);
}

TEST(Preferences, BoolTextParsing) {
    // Text that is neither true nor false must give the field's default, so such rows expect read
    // to equal fieldDefault. "yes" appears with both defaults, because a parser that took unknown
    // text for false would pass with only the first.
    struct Case {
        const char* stored;
        bool fieldDefault;
        bool read;
    };
    // Whitespace around the word is dropped and case is ignored, so "  TRUE \t\n" reads as true.
    // Whitespace inside is not dropped: "t rue" is unknown text and falls back to its default.
    // "truee" shows that a matching beginning is not enough, and "1" is not a bool here.
    const Case cases[] = {
        {"True", false, true},     {"False", true, false},     {"false", true, false}, {"  TRUE \t\n", false, true},
        {"tRuE", false, true},     {"yes", false, false},      {"yes", true, true},    {"1", false, false},
        {"", true, true},          {"truee", false, false},    {"t rue", true, true},  {"false\r\n", true, false},
    };
    ContentWorld cw({});
    for (const auto& c : cases) {
        Preferences::Defaults d;
        d.showSpellCue = c.fieldDefault;
        // This second instance is given only defaults and no store, yet it reads what is put into
        // cw.Store() below, so the world has to exist first. Building one per row is what lets the
        // default vary.
        Preferences p(d);
        cw.Store().SetString("ShowSpellCue", c.stored);
        EXPECT_EQ(p.ShowSpellCue(), c.read) << "'" << c.stored << "' with default " << c.fieldDefault;
    }
    cw.prefs->SetNarrowStereoField(true);
    EXPECT_EQ(cw.Store().GetString("NarrowStereoField"), "True") << "bools are stored as True and False";
    cw.prefs->SetNarrowStereoField(false);
    EXPECT_EQ(cw.Store().GetString("NarrowStereoField"), "False");
}

TEST(Preferences, EveryPropertyReadsAndWritesTheStoreEachTime) {
    ContentWorld cw({});
    auto& p = *cw.prefs;
    p.SetHiScore(500);
    EXPECT_EQ(cw.Store().GetInt("HiScore"), 500);
    // Changes the value behind the object's back; a getter that remembered the 500 set above would
    // fail.
    cw.Store().SetInt("HiScore", 700);
    EXPECT_EQ(p.HiScore(), 700) << "no cached copy";
    p.SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(cw.Store().GetFloat("MusicVolume"), 0.3f);
    p.SetBuildVersion("1.2.3");
    // Starts from an absent key, which reads as 0, so the store then holds 1.
    p.SetEndlessBadHits(p.EndlessBadHits() + 1);
    // The fallback of -1 tells an absent key from a stored 0. The live store holds 700 at this
    // point while the disk has nothing.
    EXPECT_EQ(cw.Reopened().GetInt("HiScore", -1), -1) << "a set does not flush";
    p.SaveChanges();
    auto disk = cw.Reopened();
    EXPECT_EQ(disk.GetInt("HiScore"), 700);
    EXPECT_EQ(disk.GetString("BuildVersion"), "1.2.3");
    EXPECT_EQ(disk.GetInt("EndlessBadHits"), 1);
}

TEST(Preferences, UnlockHatAppendsAndStripsCommas) {
    struct Case {
        // Absent and empty are different inputs. An absent key reads as the default "0", so
        // unlocking 3 gives "0,3"; a stored empty string is a value of its own and gives just "3".
        const char* stored;  // nullptr: key absent
        int id;
        const char* after;
    };
    // Commas at either end are removed: ",,3," with 5 added becomes "3,5". Duplicates are not
    // filtered, so adding 3 to "0,3" gives "0,3,3", and code that counts entries cannot take them
    // for distinct hats.
    const Case cases[] = {{nullptr, 3, "0,3"}, {"0", 3, "0,3"}, {"", 3, "3"}, {",,3,", 5, "3,5"}, {"0,3", 3, "0,3,3"}};
    for (const auto& c : cases) {
        ContentWorld cw({});
        if (c.stored) cw.Store().SetString("HatsUnlocked", c.stored);
        cw.prefs->UnlockHat(c.id);
        EXPECT_EQ(cw.Store().GetString("HatsUnlocked"), c.after) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(cw.prefs->UnlockedHats(), c.after);
    }
    ContentWorld cw({});
    cw.Store().SetString("HatsUnlocked", ",7,,");
    EXPECT_EQ(cw.prefs->UnlockedHats(), "7") << "stripped when read, too";
}

TEST(Preferences, StarRatingsCountOnlyOnStarGivingLevels) {
    // The "Unlock" entry is what makes level 1 a tutorial. The other three levels have none and
    // give stars.
    ContentWorld cw({{"Levels/1.json", LevelJson(1, "\"Unlock\": \"Lightning and Earth\"")},
                     {"Levels/4.json", LevelJson(4)},
                     {"Levels/5.json", LevelJson(5)},
                     {"Levels/12.json", LevelJson(12)}});
    auto& p = *cw.prefs;
    auto& levels = *cw.levels;
    p.SetStarRating(*levels.GetLevel(4), 7);
    p.SetStarRating(*levels.GetLevel(5), StarCategory::LevelPassed | StarCategory::Performance);
    p.SetStarRating(*levels.GetLevel(1), 7);  // a tutorial's key counts for nothing
    EXPECT_TRUE(cw.Store().HasKey("LEVEL 12 STAR RATING") == false);
    // A rating of 0 is still written, so the key's presence means that a rating was set and not
    // that stars were earned.
    p.SetStarRating(*levels.GetLevel(12), 0);
    EXPECT_TRUE(cw.Store().HasKey("LEVEL 12 STAR RATING")) << "the key is exactly LEVEL 12 STAR RATING";
    EXPECT_EQ(p.GetStarRatingInteger(*levels.GetLevel(5)), 5);
    EXPECT_EQ(p.GetStarRating(*levels.GetLevel(4)), static_cast<StarCategory>(7));
    // Level 4 has flags 7, which is three stars; level 5 has 1 | 4 = 5, which is two; level 12 has
    // none. The 7 on level 1 would make it 8 if tutorials counted.
    EXPECT_EQ(p.GetCurrentStarCount(), 3 + 2 + 0);
    EXPECT_EQ(p.GetMaximumStarCount(), 3 * 3);
}

TEST(Preferences, MaximumStarCountIgnoresTutorials) {
    Files files;
    // Three tutorials and twenty ordinary levels: 20 levels at 3 stars each make the 60 expected
    // below, where counting all 23 would give 69.
    for (int i = 1; i <= 3; ++i) files.push_back({"Levels/t" + std::to_string(i) + ".json", LevelJson(i, "\"Unlock\": \"x\"")});
    for (int i = 4; i <= 23; ++i) files.push_back({"Levels/l" + std::to_string(i) + ".json", LevelJson(i)});
    ContentWorld cw(files);
    cw.prefs->SetStarRating(*cw.levels->GetLevel(2), 7);
    EXPECT_EQ(cw.prefs->GetMaximumStarCount(), 60);
    EXPECT_EQ(cw.prefs->GetCurrentStarCount(), 0);
}

TEST(Preferences, ResetProgressKeepsTheSettingsAndThreeEndlessCounters) {
    ContentWorld cw({{"Levels/1.json", LevelJson(1, "\"Unlock\": \"x\"")}, {"Levels/4.json", LevelJson(4)}}, Configured());
    auto& p = *cw.prefs;
    auto& levels = *cw.levels;
    // Progress values are first moved away from what the reset writes, so that a key it forgets
    // shows up below.
    p.SetStarRating(*levels.GetLevel(1), 1);
    p.SetStarRating(*levels.GetLevel(4), 7);
    p.SetStoryModeProgress(8);
    p.SetLevelsTriedProgress(9);
    p.SetHiScore(1000);
    p.UnlockHat(5);
    p.SetSelectedHat(5);
    p.SetEndlessUnlockedPopUpShown(true);
    p.SetEndlessMenuPopUpShown(true);
    p.SetEndlessSpoilerPopUpShown(true);
    p.SetMusicRoomPopUpShown(true);
    p.SetStoryModeFinishedPopUpShown(true);
    p.SetEndlessSuperModeUsed(4);
    // Kept:
    p.SetBuildVersion("0.9");
    p.SetShowIntroduction(false);
    p.SetShowSpellCue(false);
    p.SetMusicVolume(0.25f);
    p.SetNarrowStereoField(true);
    p.SetVolumePopUpShown(true);
    p.SetEndlessTrickstersKilled(11);
    p.SetEndlessBadHits(12);
    p.SetEndlessTeaReceived(13);

    p.ResetProgress();
    auto disk = cw.Reopened();   // flushed
    // Ratings are removed outright, the tutorial's included, whereas the progress values below are
    // written back as explicit defaults.
    EXPECT_FALSE(disk.HasKey("LEVEL 1 STAR RATING"));
    EXPECT_FALSE(disk.HasKey("LEVEL 4 STAR RATING"));
    EXPECT_EQ(disk.GetInt("StoryModeProgress"), -1);
    EXPECT_EQ(disk.GetInt("LevelsTriedProgress"), -1);
    EXPECT_EQ(disk.GetInt("HiScore"), 0);
    EXPECT_EQ(disk.GetString("HatsUnlocked"), "0");
    EXPECT_EQ(disk.GetInt("SelectedHat"), 0);
    for (const char* flag : {"EndlessUnlockedPopUpShown", "EndlessMenuPopUpShown", "EndlessSpoilerPopUpShown",
                             "MusicRoomPopUpShown", "StoryModeFinishedPopUpShown"})
        EXPECT_EQ(disk.GetString(flag), "False") << flag;
    EXPECT_EQ(disk.GetInt("EndlessSuperModeUsed"), 0);

    // These were set to values unlike their defaults, so finding them unchanged shows that the
    // reset passed them by. Of the endless counters only EndlessSuperModeUsed goes back to 0.
    EXPECT_EQ(disk.GetString("BuildVersion"), "0.9");
    EXPECT_EQ(disk.GetString("ShowIntroduction"), "False");
    EXPECT_EQ(disk.GetString("ShowSpellCue"), "False");
    EXPECT_FLOAT_EQ(disk.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(disk.GetString("NarrowStereoField"), "True");
    EXPECT_EQ(disk.GetString("VolumePopUpShown"), "True");
    EXPECT_EQ(disk.GetInt("EndlessTrickstersKilled"), 11);
    EXPECT_EQ(disk.GetInt("EndlessBadHits"), 12);
    EXPECT_EQ(disk.GetInt("EndlessTeaReceived"), 13);
}

TEST(Preferences, DefaultSettingsRestoresTheFourSettingsAndDropsTutorialStars) {
    ContentWorld cw({{"Levels/1.json", LevelJson(1, "\"Unlock\": \"x\"")}, {"Levels/4.json", LevelJson(4)}}, Configured());
    auto& p = *cw.prefs;
    p.SetStarRating(*cw.levels->GetLevel(1), 3);
    p.SetStarRating(*cw.levels->GetLevel(4), 5);
    p.SetShowIntroduction(false);
    p.SetShowSpellCue(false);
    p.SetMusicVolume(0.1f);
    p.SetNarrowStereoField(true);
    p.SetHiScore(42);
    p.DefaultSettings();
    // No SaveChanges call comes before this, so DefaultSettings has to flush by itself. The flush
    // also carries the high score and the ratings set above.
    auto disk = cw.Reopened();
    EXPECT_EQ(disk.GetString("ShowIntroduction"), "True");
    EXPECT_EQ(disk.GetString("ShowSpellCue"), "True");
    // The volume returns to the configured default given to this world, not to a fixed number.
    EXPECT_FLOAT_EQ(disk.GetFloat("MusicVolume"), 0.8f);
    EXPECT_EQ(disk.GetString("NarrowStereoField"), "False");
    // Only the tutorial's rating goes, unlike ResetProgress, which removes both.
    EXPECT_FALSE(disk.HasKey("LEVEL 1 STAR RATING"));
    EXPECT_EQ(disk.GetInt("LEVEL 4 STAR RATING"), 5) << "star-giving levels keep their ratings";
    EXPECT_EQ(disk.GetInt("HiScore"), 42);
}

TEST(Preferences, StereoPanValue) {
    ContentWorld cw({});
    // The value is the size of the side lanes' pan: 1 puts them fully to the side, and the narrow
    // setting pulls them in to 0.75.
    EXPECT_FLOAT_EQ(cw.prefs->GetStereoPanValue(), 1.0f);
    cw.prefs->SetNarrowStereoField(true);
    EXPECT_FLOAT_EQ(cw.prefs->GetStereoPanValue(), 0.75f);
}
