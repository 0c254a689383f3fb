// The list of required assets follows the content: the list file, every level file (but not
// the drafts starting with "_"), hat and unlock pictures, the clips templates name and the
// names the code passes to the audio service and the commentator.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "AssetTree.h"
#include "check/RequiredAssets.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(EARSHOT_SOURCE_DIR) / "tests/tools/fixtures";

// Reduces the list to folder and name pairs, so the comparisons below ignore order, repeats and
// who asked. A name wanted by two sources counts once here.
std::set<std::pair<std::string, std::string>> names(const std::vector<bake::RequiredName>& list) {
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& r : list) out.insert({r.folder, r.name});
    return out;
}

}  // namespace

TEST(RequiredAssets, CollectsFromTheListLevelsDataFilesAndCode) {
    const auto found = names(bake::RequiredAssets::collect(kFixtures / "content", kFixtures / "content-src"));
    const std::set<std::pair<std::string, std::string>> expected = {
        {"Sfx", "Listed Sound"},     {"Sfx", "Other Sound"},        {"Music", "Listed Tune"},
        {"Music", "Level Tune"},     {"Ambience", "Forest"},        {"Pictures", "Zadavozir Smiling"},
        {"Voice Lines", "Intro A"},  {"Voice Lines", "Outro A"},    {"Voice Lines", "Wave Start"},
        {"Voice Lines", "Wave End"}, {"Ambience", "Boss Hall"},     {"Pictures", "Boss Face"},
        {"Pictures", "Hat Picture"}, {"Sfx", "Template Spawn"},     {"Sfx", "Code Sound"},
        {"Sfx", "Template Loop"},    {"Sfx", "Template Death 1"},   {"Sfx", "Template Death 2"},
        {"Sfx", "Template Cast"},    {"Sfx", "Template Bind"},      {"Voice Lines", "Template Comment"},
        {"Voice Lines", "Code Line"}, {"Music", "Code Tune"},       {"Sfx", "Code Death"},
        {"Voice Lines", "Wave Hint"}};
    // Compares whole sets: a name picked up by mistake, such as one from a draft level, fails the
    // test just as a lost one does.
    EXPECT_EQ(found, expected);
}

// Each check runs only when its entry turns up in the list; that both names are collected at all
// is held by the exact comparison in the test above.
TEST(RequiredAssets, SaysWhoAskedForEachName) {
    for (const auto& r : bake::RequiredAssets::collect(kFixtures / "content", kFixtures / "content-src")) {
        if (r.name == "Wave Start") {
            EXPECT_EQ(r.askedBy, "Levels/Tutorial.json");
        }
        if (r.name == "Code Sound") {
            // Only the file name is pinned for a name found in code, so the rest of the text may
            // change freely, whereas a level's path must match in full.
            EXPECT_NE(r.askedBy.find("Caller.h"), std::string::npos);
        }
    }
}

TEST(RequiredAssets, ABrokenLevelFileIsNamedInTheError) {
    try {
        bake::RequiredAssets::collect(kFixtures / "broken", {});
        // Reached only if collect returns normally. An exception of a type not derived from
        // std::runtime_error passes the handler by and fails the test too.
        FAIL() << "a level file that is not JSON must not pass";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
    }
}

TEST(RequiredAssets, MissingListsOnlyWhatTheTreeLacks) {
    const testing_support::TempDir dir;
    const auto tree = dir.Path();
    std::filesystem::create_directories(tree / "Sfx");
    std::filesystem::create_directories(tree / "Music");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // tree is searched. One byte is no real audio: a file counts as present without being decoded.
    std::ofstream(tree / "Sfx" / "Here.wav") << "x";
    std::ofstream(tree / "Music" / "Tune.ogg") << "x";
    // Wanted names carry no extension, so Here is met by a .wav and Tune by an .ogg. The folder
    // counts as well: Music/Tune.ogg does not satisfy Tune in Sfx, which must still be reported.
    const std::vector<bake::RequiredName> wanted = {
        {"Sfx", "Here", "list"}, {"Sfx", "Gone", "list"}, {"Music", "Tune", "list"}, {"Sfx", "Tune", "list"}};
    const auto missing = names(bake::RequiredAssets::missing(wanted, tree));
    const std::set<std::pair<std::string, std::string>> expected = {{"Sfx", "Gone"}, {"Sfx", "Tune"}};
    EXPECT_EQ(missing, expected);
}
