/*
 * Exercises the settings store against real files in a temporary folder, mostly by saving with one
 * store object and reading with a new one, so that values must have gone through the file. Several
 * tests write damaged or unusual files by hand and check which values come back, which files
 * remain beside the main one and what was logged. The log is part of the contract: the fixture
 * captures it, and taking the captured text also empties it, so each check sees only what was
 * logged since the last one. The order of saves matters too, because the backup holds the state
 * one flush behind the main file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/log/Log.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempDir.h"

using engine::SettingsStore;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {
// Every test gets its own folder and starts without any settings file. The folder must be declared
// before the path, which is built from it.
struct SettingsStoreTest : ::testing::Test {
    TempDir dir;
    fs::path file = dir.Path() / "player.json";
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
    }
    // The log switches belong to the whole process, so they are put back for the tests that run
    // afterwards.
    void TearDown() override {
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }
    // Calling this twice with scores 1 and 2 leaves 2 in the main file and 1 in the backup, the
    // starting point of several tests. A failed ASSERT here ends only this helper, not the test
    // that called it.
    static void SaveSample(const fs::path& f, int score) {
        SettingsStore s(f);
        s.SetInt("HiScore", score);
        s.SetFloat("MusicVolume", 0.8f);
        s.SetString("ShowSpellCue", "True");
        ASSERT_TRUE(s.Flush());
    }
};
} // namespace

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreAndAbsentKeysGiveTheDefault) {
    SettingsStore s(file);
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_EQ(s.GetInt("HiScore", -1), -1);
    EXPECT_EQ(s.GetFloat("MusicVolume", 0.5f), 0.5f);
    EXPECT_EQ(s.GetString("BuildVersion", "none"), "none");
    EXPECT_EQ(engine::Log::TakeCaptured(), "") << "a first start is not a problem worth a warning";
}

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndKeepTheirTypes) {
    {
        SettingsStore s(file);
        s.SetInt("HiScore", 1234);
        s.SetInt("Negative", -7);
        s.SetFloat("MusicVolume", 0.8f);
        s.SetFloat("Whole", 1.0f);   // must come back as a float, not an int
        // Quotes and a line break need escaping in JSON, and the last two bytes are one UTF-8
        // character, so this covers text that cannot be written out unchanged.
        s.SetString("Text", "Zadavozir \"the\" friend\n\xC3\xA9");
        ASSERT_TRUE(s.Flush());
    }
    SettingsStore s(file);
    EXPECT_EQ(s.GetInt("HiScore"), 1234);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    // Exact equality is intended: the short text in the file must read back as the very same
    // float.
    EXPECT_EQ(s.GetFloat("MusicVolume"), 0.8f);
    EXPECT_EQ(s.GetFloat("Whole", 9.0f), 1.0f);
    EXPECT_EQ(s.GetInt("Whole", 9), 9) << "a float entry is not an int";
    EXPECT_EQ(s.GetString("Text"), "Zadavozir \"the\" friend\n\xC3\xA9");
    EXPECT_EQ(s.GetString("HiScore", "d"), "d") << "an int entry is not a string";
    // Human-readable: the volume is written as the short decimal the player set.
    EXPECT_NE(dir.Read("player.json").find("\"MusicVolume\": 0.8"), std::string::npos) << dir.Read("player.json");
}

TEST_F(SettingsStoreTest, SetReplacesTheTypeAndDeleteRemovesTheKey) {
    SettingsStore s(file);
    s.SetInt("K", 3);
    EXPECT_TRUE(s.HasKey("K"));
    s.SetString("K", "three");
    EXPECT_EQ(s.GetString("K"), "three");
    // The int 3 must be gone, not hidden behind the text, so reading an int gives the default.
    EXPECT_EQ(s.GetInt("K", 0), 0);
    s.DeleteKey("K");
    EXPECT_FALSE(s.HasKey("K"));
    s.SetInt("A", 1);
    ASSERT_TRUE(s.Flush());
    // The key is already in the file from the first flush, so the second one has to write its
    // absence.
    s.DeleteKey("A");
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(SettingsStore(file).HasKey("A")) << "a delete is durable after a flush";
}

TEST_F(SettingsStoreTest, FlushKeepsThePreviousFileAsBackupAndLeavesNoTemporaryFile) {
    SaveSample(file, 1);
    SaveSample(file, 2);
    EXPECT_EQ(SettingsStore(dir.Path() / "player.json.bak").GetInt("HiScore"), 1);
    EXPECT_EQ(SettingsStore(file).GetInt("HiScore"), 2);
    // Any other name in the folder fails, such as a temporary file left over from a flush.
    for (auto& e : fs::directory_iterator(dir.Path())) {
        auto name = e.path().filename().string();
        EXPECT_TRUE(name == "player.json" || name == "player.json.bak") << name;
    }
}

TEST_F(SettingsStoreTest, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
    // Cut short, overwritten with zeros, not ours at all, empty: each is damage, none is fatal.
    const std::vector<std::string> damages = {
        std::string("{\n  \"format\": \"earshot settings\",\n  \"version\": 1,\n  \"entries\": {\n    \"HiScore\": 12"),
        std::string(64, '\0'), "[1, 2, 3]", "", "{\"format\": \"other\", \"version\": 1, \"entries\": {}}"};
    // Parsing alone does not find all of these: "[1, 2, 3]" is well-formed JSON but no object, and
    // the last one differs in its format name.
    for (const auto& damage : damages) {
        // A new folder for each case keeps the damaged file of one case from changing the name
        // under which the next is kept.
        TempDir d;
        auto f = d.Path() / "player.json";
        SaveSample(f, 1);
        SaveSample(f, 2);
        d.Write("player.json", damage);
        // Drops whatever the saves logged, so that the count of lines below covers the opening
        // alone.
        engine::Log::TakeCaptured();
        SettingsStore s(f);
        // The result is 1 and not 2: falling back costs the values of the last flush.
        EXPECT_EQ(s.GetInt("HiScore"), 1) << "restored from the backup";
        EXPECT_EQ(s.GetFloat("MusicVolume"), 0.8f);
        EXPECT_EQ(d.Read("player.json.damaged"), damage) << "the damaged file is kept as it was";
        std::string log = engine::Log::TakeCaptured();
        EXPECT_NE(log.find("player.json is damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("restored from the backup"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one warning: " << log;
        // The next flush writes the restored values as the main file again, keeping the backup.
        s.SetInt("HiScore", 3);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(SettingsStore(f).GetInt("HiScore"), 3);
        // Still 1, because a flush after a restore must not replace the good backup with the
        // damaged main file.
        EXPECT_EQ(SettingsStore(d.Path() / "player.json.bak").GetInt("HiScore"), 1);
    }
}

TEST_F(SettingsStoreTest, AMissingFileBesideABackupIsTheBackupWrittenBackAtOnce) {
    SaveSample(file, 1);
    SaveSample(file, 2);
    fs::remove(file);
    engine::Log::TakeCaptured();
    {
        SettingsStore s(file);
        EXPECT_EQ(s.GetInt("HiScore"), 1);
        std::string log = engine::Log::TakeCaptured();
        EXPECT_NE(log.find("player.json is missing"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one warning: " << log;
    }
    // No flush was called since the file was removed, so opening the store must itself have
    // written it back.
    EXPECT_EQ(SettingsStore(file).GetInt("HiScore"), 1) << "the main file is there again";
    EXPECT_EQ(SettingsStore(dir.Path() / "player.json.bak").GetInt("HiScore"), 1) << "the backup is kept";
    EXPECT_EQ(engine::Log::TakeCaptured(), "") << "a later start has nothing to say";

    // A damaged backup alone gives an empty store, says so, and is left for the player.
    fs::remove(file);
    dir.Write("player.json.bak", "{ broken");
    EXPECT_TRUE(SettingsStore(file).Entries().empty());
    EXPECT_NE(engine::Log::TakeCaptured().find("backup"), std::string::npos);
    EXPECT_EQ(dir.Read("player.json.bak"), "{ broken");
}

TEST_F(SettingsStoreTest, DamagedFileWithoutUsableBackupStartsEmptyAndNeverOverwritesEarlierDamage) {
    // This name is taken beforehand, so the new damage has to go to "-2" and the earlier file
    // stays as it was.
    dir.Write("player.json.damaged", "earlier");
    dir.Write("player.json", "{ broken");
    dir.Write("player.json.bak", "also broken");
    SettingsStore s(file);
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_EQ(dir.Read("player.json.damaged"), "earlier");
    EXPECT_EQ(dir.Read("player.json.damaged-2"), "{ broken");
    std::string log = engine::Log::TakeCaptured();
    EXPECT_NE(log.find("backup is damaged too"), std::string::npos) << log;
}

TEST_F(SettingsStoreTest, ValuesOfNoSupportedTypeAreKeptAsWrittenUntilTheGameSetsThem) {
    // "Huge" is above the largest 32-bit int, 2147483647, and "Far" is above the largest float,
    // about 3.4e38. Neither can be returned by a getter, though both are valid JSON numbers.
    dir.Write("player.json", R"({"format": "earshot settings", "version": 1, "entries": {
        "Good": 5, "List": [1, "a"], "Null": null, "Huge": 99999999999, "Flag": true, "Far": 1e300}})");
    {
        SettingsStore s(file);
        EXPECT_EQ(s.GetInt("Good"), 5);
        EXPECT_EQ(s.GetInt("Huge", -1), -1);
        EXPECT_EQ(s.GetFloat("Far", 2.0f), 2.0f);
        EXPECT_EQ(s.GetString("Flag", "True"), "True");
        // A kept value counts as present even though no getter can return it.
        EXPECT_TRUE(s.HasKey("List"));
        s.SetInt("Good", 6);
        s.SetInt("Huge", 7);      // set on purpose: the new value replaces the kept one
        s.DeleteKey("Null");      // deleted on purpose: gone
        ASSERT_TRUE(s.Flush());
    }
    const std::string saved = dir.Read("player.json");
    // What is kept is the value, not its exact characters: 1e300 comes back as 1e+300 and the list
    // is laid out anew.
    for (const char* kept : {"\"List\": [\n      1,\n      \"a\"\n    ]", "\"Flag\": true", "\"Far\": 1e+300", "\"Huge\": 7"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in " << saved;
    EXPECT_EQ(saved.find("Null"), std::string::npos) << saved;
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("Huge"), 7);
    // Of the six entries, "Good" and "Huge" are now ordinary ints and "Null" is deleted, which
    // leaves three.
    EXPECT_EQ(again.Kept().size(), 3u) << "List, Flag and Far are still kept as written";
}

TEST_F(SettingsStoreTest, AValueOfAnotherTypeGivesTheDefaultWithOneWarningNamingFileKeyAndValue) {
    dir.Write("player.json", R"({"format": "earshot settings", "version": 1, "entries": {
        "Progress": "7", "Far": 1e20, "Volume": "loud", "Cue": 1, "Huge": 99999999999}})");
    SettingsStore s(file);
    engine::Log::TakeCaptured();
    // Each case carries its own read as a function, because the getter and the type of the default
    // differ from case to case.
    const struct {
        const char* key;
        std::function<bool()> readsDefault;
        const char* held;
    } cases[] = {
        {"Progress", [&] { return s.GetInt("Progress", -1) == -1; }, "holds the text \"7\", which is not a whole number"},
        {"Far", [&] { return s.GetInt("Far", -1) == -1; }, "holds the number 1e+20, which is not a whole number"},
        {"Volume", [&] { return s.GetFloat("Volume", 0.5f) == 0.5f; }, "holds the text \"loud\", which is not a number"},
        {"Cue", [&] { return s.GetString("Cue", "True") == "True"; }, "holds the whole number 1, which is not a text"},
        {"Huge", [&] { return s.GetInt("Huge", 3) == 3; }, "holds the value 99999999999, which is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (int read = 0; read < 3; ++read) EXPECT_TRUE(c.readsDefault());
        const std::string log = engine::Log::TakeCaptured();
        const std::string named = file.string() + ": key \"" + c.key + "\" " + c.held;
        EXPECT_NE(log.find(named), std::string::npos) << log;
        // The first and the last place where the message occurs are the same, so it occurs exactly
        // once in spite of three reads.
        EXPECT_EQ(log.find(named), log.rfind(named)) << "one warning however often it is read: " << log;
    }
    EXPECT_EQ(s.GetInt("Absent", -1), -1);
    EXPECT_EQ(engine::Log::TakeCaptured(), "") << "an absent key or a usable value is no problem";
}

TEST_F(SettingsStoreTest, FailedFlushKeepsTheValuesAndSaysSo) {
    // A regular file stands where the folder should be, so nothing can be created below it. Unlike
    // a folder without write permission, this also fails for the root user.
    auto blocker = dir.Write("not-a-folder", "x");
    SettingsStore s(blocker / "player.json");
    s.SetInt("HiScore", 9);
    EXPECT_FALSE(s.Flush());
    // A failed flush must not lose what is in memory, since a later flush may still succeed.
    EXPECT_EQ(s.GetInt("HiScore"), 9);
    EXPECT_NE(engine::Log::TakeCaptured().find("were not saved"), std::string::npos);
    // The next flushes retry, but the log is told of the same cause once.
    s.SetInt("HiScore", 10);
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    // The text was taken from the log above, so a repeated message from these two failures would
    // be found here.
    EXPECT_EQ(engine::Log::TakeCaptured().find("were not saved"), std::string::npos);
    EXPECT_EQ(s.GetInt("HiScore"), 10);
}

TEST_F(SettingsStoreTest, ConfigureMakesOneFilePerPlayerInTheDataFolder) {
    SettingsStore::Configure(dir.Path() / "data", "Ann");
    SettingsStore::Instance().SetInt("HiScore", 5);
    ASSERT_TRUE(SettingsStore::Instance().Flush());
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "Ann.json"));
    // Joined to the folder unchanged, this name would lead out of it, so the parent folder is what
    // is checked.
    SettingsStore::Configure(dir.Path() / "data", "../evil");
    EXPECT_EQ(SettingsStore::Instance().File().parent_path(), dir.Path() / "data") << "a player name is no path";
    SettingsStore::Configure(dir.Path() / "data", "Ann");
    // Going back to the first player must read the 5 flushed earlier from that player's file.
    EXPECT_EQ(SettingsStore::Instance().GetInt("HiScore"), 5);
}

TEST(SettingsDataDir, FlagThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer be valid once the variable is changed.
    std::string keep = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/p", 1);
    // A folder given explicitly wins over the environment and is used as it is, without "earshot"
    // added.
    EXPECT_EQ(SettingsStore::ResolveDataDir(fs::path("/mine")), fs::path("/mine"));
    EXPECT_EQ(SettingsStore::ResolveDataDir(), fs::path("/xdg/earshot"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is ignored, as if it were not set, and the folder below HOME is
    // used.
    EXPECT_EQ(SettingsStore::ResolveDataDir(), fs::path("/home/p/.local/share/earshot"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::ResolveDataDir(), fs::path("/home/p/.local/share/earshot"));
    // If the variable was not set before, the unsetenv above has already left it that way.
    if (oldXdg) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}
