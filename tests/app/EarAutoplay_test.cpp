// The ear-only bot (--autoplay ears), run through the executable headless as a person would run
// it, and scored against the truth the trace writes: the enemies alive in each lane when a spell
// was cast. It must win the first tutorial by ear with the music, ambience and voices playing; and
// it must be a guard of the sounds: when two enemy loops sound the same, it can no longer tell
// their elements apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLaneCount = 3;   // left, middle, right

using testing_support::BakedAssets;

struct Score {
    nlohmann::json report;   // of each run
    int casts = 0;
    int laneRight = 0;      // cast into a lane that held an enemy
    int elementRight = 0;   // of those, cast at the element of an enemy in that lane
    // Of those same casts, how many a spell picked blindly from the allowed ones would have got
    // right, summed: a lane holding fire and earth together is right for fire and water alike.
    double byChance = 0;
    // Of all casts, how many a lane picked blindly would have found an enemy in, summed.
    double lanesByChance = 0;
    std::map<std::string, int> events;
    std::vector<std::string> castsInOrder;   // every cast of every run: its frame, lane and element

    double LaneAccuracy() const { return casts ? double(laneRight) / casts : 0; }
    double ElementAccuracy() const { return laneRight ? double(elementRight) / laneRight : 0; }
    double ChanceAccuracy() const { return laneRight ? byChance / laneRight : 0; }
    double LaneChance() const { return casts ? lanesByChance / casts : 0; }
};

// Plays a level with the ear-only bot on each seed (all at once, each a process of its own) and
// scores the runs together from their traces.
// `allowed` are the spells the level lets the player cast.
// `settings`: entries stored in each run's settings before it starts.
Score PlayByEar(const testing_support::TempDir& dir, const fs::path& assets, int level, std::vector<int> seeds,
                const std::vector<std::string>& allowed, const nlohmann::json& settings = nlohmann::json::object()) {
    std::string script;
    for (int seed : seeds) {
        const auto run = dir.Path() / ("run-" + std::to_string(seed));
        if (!settings.empty()) {
            fs::create_directories(run / "data");
            std::ofstream(run / "data" / "player.json")
                << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", settings}}.dump();
        }
        script += "'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --autoplay ears --screen-reader on" +
                  " --assets '" + assets.string() + "' --data-dir '" + (run / "data").string() + "' --seed " +
                  std::to_string(seed) + " --level " + std::to_string(level) + " --trace '" + (run.string() + ".jsonl") +
                  "' --report '" + (run.string() + ".json") + "' > /dev/null 2>&1 &\n";
    }
    script += "wait\n";
    EXPECT_EQ(std::system(script.c_str()), 0) << script;

    // What beats each kind is its own weaknesses. Several kinds share an element's name (the bosses
    // and the friend are all "Earth"), so the element a spell beats is never looked up by element.
    std::ifstream kindsIn(assets / "templates" / "enemies.json");
    const auto kinds = nlohmann::json::parse(kindsIn)["enemies"];
    std::map<std::string, std::vector<std::string>> beatenBy;   // by kind
    for (const auto& k : kinds) {
        auto& spells = beatenBy[k["name"]];
        if (k.contains("friend")) continue;   // the friend must not be hit: no spell is right at it
        for (const auto& w : k["weaknesses"]) spells.push_back(w);
    }

    Score s;
    s.report = nlohmann::json::array();
    for (int seed : seeds) {
        const auto run = dir.Path() / ("run-" + std::to_string(seed));
        std::vector<std::pair<std::string, std::string>> live;   // kind, lane
        std::ifstream in(run.string() + ".jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            const std::string event = e["event"];
            ++s.events[event];
            if (event == "enemy_spawned") {
                live.emplace_back(e["template"], e["lane"]);
            } else if (event == "enemy_died") {
                // A trickster dies on the lane it jumped to: the lane only picks among its kind.
                const std::string kind = e["template"];
                auto it = std::find(live.begin(), live.end(), std::pair<std::string, std::string>(kind, e["lane"]));
                if (it == live.end()) {
                    it = std::find_if(live.begin(), live.end(), [&](const auto& l) { return l.first == kind; });
                }
                if (it != live.end()) live.erase(it);
            } else if (event == "spell_cast") {
                ++s.casts;
                const std::string element = e["element"], castLane = e["lane"];
                s.castsInOrder.push_back(std::to_string(e["frame"].get<long long>()) + " " + castLane + " " + element);
                bool laneHeld = false;
                std::set<std::string> fitting;   // the spells that beat an enemy of the lane
                std::set<std::string> held;      // the lanes that hold an enemy
                for (const auto& [kind, lane] : live) held.insert(lane);
                s.lanesByChance += double(held.size()) / double(kLaneCount);
                for (const auto& [kind, lane] : live) {
                    if (lane != castLane) continue;
                    laneHeld = true;
                    fitting.insert(beatenBy[kind].begin(), beatenBy[kind].end());
                }
                if (!laneHeld) continue;
                ++s.laneRight;
                s.elementRight += fitting.count(element) > 0;
                s.byChance += double(std::count_if(allowed.begin(), allowed.end(), [&](const std::string& a) {
                                  return fitting.count(a) > 0;
                              })) / double(allowed.size());
            }
        }
        std::ifstream reportIn(run.string() + ".json");
        s.report.push_back(reportIn ? nlohmann::json::parse(reportIn) : nlohmann::json());
    }
    return s;
}

// The first tutorial allows fire and water only.
const std::vector<std::string> kFirstTutorialSpells{"Fire", "Water"};

TEST(EarAutoplay, WinsTheFirstTutorialByEarWithTheWholeMixPlaying) {
    testing_support::TempDir dir;
    // Three seeds, scored together: one run's few casts swing with small changes to the mix (a
    // voice line baked a little differently), three runs' do not.
    const auto s = PlayByEar(dir, BakedAssets(), 1, {1, 2, 3}, kFirstTutorialSpells);
    for (const auto& report : s.report) {
        ASSERT_FALSE(report.is_null()) << "no report";
        EXPECT_EQ(report["result"], "won") << report.dump(2);
    }
    // It heard its way through everything a player hears, not a quiet room.
    EXPECT_GT(s.events.count("music"), 0u);
    EXPECT_GT(s.events.count("ambience"), 0u);
    EXPECT_GT(s.events.count("voice_line"), 0u);
    EXPECT_GT(s.events.count("sfx"), 0u);
    // It hears well enough to aim: most of its spells that meet an enemy are of the right element,
    // and it does not fire into the lanes blindly (a lane picked at random holds an enemy as often
    // as the lanes held enemies when it cast).
    EXPECT_GE(s.LaneAccuracy(), s.LaneChance() + 0.1)
        << s.laneRight << " of " << s.casts << " casts went into a lane with an enemy; blind picks would have found one in "
        << s.lanesByChance;
    EXPECT_GE(s.ElementAccuracy(), 0.75) << s.elementRight << " of " << s.laneRight << " casts fit an enemy of the lane";
    EXPECT_GE(s.ElementAccuracy(), s.ChanceAccuracy() + 0.15) << "blind picks would have fit " << s.byChance << " of them";
}

// A clip set like the baked one, with the side lanes' marked clips left out: every lane plays the
// plain loop, as before there were marks.
fs::path ClipSetWithoutLaneMarks(const fs::path& root, const fs::path& assets) {
    const auto out = root / "assets";
    fs::create_directories(out / "Sfx");
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().filename() != "Sfx") fs::create_symlink(fs::absolute(entry.path()), out / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(assets / "Sfx")) {
        const std::string name = entry.path().stem().string();
        const bool marked = name.ends_with(" Left Lane") || name.ends_with(" Right Lane");
        if (!marked) fs::create_symlink(fs::absolute(entry.path()), out / "Sfx" / entry.path().filename());
    }
    return out;
}

// In mono both ears hear one mix: the lanes are told only by the side lanes' marks. With them the
// bot still wins and aims at lanes that hold enemies; with them taken out it can only guess, and
// its lanes are no better than blind picks (it knows nothing of the lanes but what it hears).
TEST(EarAutoplay, InMonoTheLanesAreHeardByTheirMarksAndWithoutThemOnlyGuessed) {
    const nlohmann::json mono = {{"MonoAudio", "True"}};
    testing_support::TempDir markedDir, unmarkedDir;
    const auto unmarkedAssets = ClipSetWithoutLaneMarks(unmarkedDir.Path(), BakedAssets());
    // Both sets of runs at once: each is a few processes of its own.
    auto markedRuns = std::async(std::launch::async, [&] { return PlayByEar(markedDir, BakedAssets(), 1, {1, 2, 3}, kFirstTutorialSpells, mono); });
    const auto unmarked = PlayByEar(unmarkedDir, unmarkedAssets, 1, {1, 2, 3}, kFirstTutorialSpells, mono);
    const auto marked = markedRuns.get();
    for (const auto& report : marked.report) {
        ASSERT_FALSE(report.is_null()) << "no report";
        EXPECT_EQ(report["result"], "won") << report.dump(2);
    }
    EXPECT_GE(marked.LaneAccuracy(), marked.LaneChance() + 0.1)
        << "marked: " << marked.laneRight << " of " << marked.casts << " casts found an enemy; blind picks " << marked.lanesByChance;
    ASSERT_GT(unmarked.casts, 0);
    EXPECT_LT(unmarked.LaneAccuracy(), unmarked.LaneChance() + 0.1)
        << "unmarked: " << unmarked.laneRight << " of " << unmarked.casts << " casts found an enemy; blind picks "
        << unmarked.lanesByChance;
    std::cout << "mono, marked: lanes " << marked.LaneAccuracy() << " (blind " << marked.LaneChance() << "); unmarked: lanes "
              << unmarked.LaneAccuracy() << " (blind " << unmarked.LaneChance() << ")\n";
}

// Through headphones the head's filters bring a side lane's sound to the far ear as well, softer
// by an amount that depends on its pitch: a side lane heard by the stereo field's balances passed for
// the middle one, and Index 6 was lost on most seeds. The bot learns where each loop's lanes sound
// through the same filters, and wins.
TEST(EarAutoplay, InHeadphonesTheLanesAreHeardWhereTheHeadsFiltersPutThem) {
    testing_support::TempDir dir;
    const auto s = PlayByEar(dir, BakedAssets(), 6, {1, 2, 3}, {"Earth", "Fire", "Lightning", "Water"}, {{"Headphones", "True"}});
    for (const auto& report : s.report) {
        ASSERT_FALSE(report.is_null()) << "no report";
        EXPECT_EQ(report["result"], "won") << report.dump(2);
    }
    EXPECT_GE(s.LaneAccuracy(), s.LaneChance() + 0.25)
        << s.laneRight << " of " << s.casts << " casts went into a lane with an enemy; blind picks would have found one in "
        << s.lanesByChance;
}

// A trickster carries a loop of its own (its element's, with its stripes), which the plain loop
// does not match: unlearnt, no trickster was ever heard, each walked up to the player unanswered and
// Index 10 was lost on every seed. Learnt, and answered with one hit in each lane it jumps to, they
// are beaten, and the level is won on most seeds.
TEST(EarAutoplay, HearsTheTricksterAndAnswersItInEachLaneItJumpsTo) {
    testing_support::TempDir dir;
    const std::vector<int> seeds{1, 2, 3, 4};
    const auto s = PlayByEar(dir, BakedAssets(), 10, seeds, {"Earth", "Fire", "Lightning", "Water"});
    int won = 0;
    for (const auto& report : s.report) {
        ASSERT_FALSE(report.is_null()) << "no report";
        won += report["result"] == "won";
    }
    EXPECT_GE(won, 3) << "Index 10 won on " << won << " of " << seeds.size() << " seeds";
}

// The bot hears through the offline mixer, which mixes on the game's own clock, so a seed gives the
// same run however loaded the machine is: the guard below counts on it, and runs the two at once.
TEST(EarAutoplay, TheSameSeedGivesTheSameCasts) {
    testing_support::TempDir first, second;
    auto firstRun = std::async(std::launch::async, [&] { return PlayByEar(first, BakedAssets(), 1, {2}, kFirstTutorialSpells); });
    const auto b = PlayByEar(second, BakedAssets(), 1, {2}, kFirstTutorialSpells);
    const auto a = firstRun.get();
    ASSERT_FALSE(a.castsInOrder.empty()) << "the bot cast nothing";
    EXPECT_EQ(a.castsInOrder, b.castsInOrder) << "seed 2 of the first tutorial cast differently in two runs";
}

// A clip set like the baked one, but with one element sounding exactly like another: links to
// every file, except the copied ones. Every enemy sound of the element is copied, not its loop
// alone: its spawn, death and hit sounds are heard too, and they alone tell fire from earth well
// above chance (27 of 34 casts right with the loop alone made the same, against 18 by blind picks);
// and so are its tank's and its trickster's, which the bot learns as well, even where none comes:
// left as they were, the fire tank's loop (the fire loop slowed) still matched the shared spawn
// sound as fire, and the bot answered the first tutorial's first enemy rightly in every seed. The
// player's own spells of the element (its " Spell " clips) are no enemy's sound.
const std::vector<std::string> kElementSounds{"Loop", "Spawn", "Death", "Good Hit", "Bad Hit",
                                              "Tank Loop", "Tank Spawn", "Trickster Loop", "Trickster Spawn"};

fs::path ClipSetWithElementReplaced(const fs::path& root, const fs::path& assets, const std::string& from,
                                    const std::string& to) {
    const auto out = root / "assets";
    fs::create_directories(out / "Sfx");
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().filename() != "Sfx") fs::create_symlink(fs::absolute(entry.path()), out / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(assets / "Sfx")) {
        fs::create_symlink(fs::absolute(entry.path()), out / "Sfx" / entry.path().filename());
    }
    // The ones that must be there, so that a renamed clip cannot leave the element as it was unnoticed.
    for (const auto& sound : kElementSounds) {
        EXPECT_TRUE(fs::exists(assets / "Sfx" / (from + " " + sound + ".wav"))) << from << " " << sound << " is not among the baked clips";
        EXPECT_TRUE(fs::exists(assets / "Sfx" / (to + " " + sound + ".wav"))) << to << " " << sound << " is not among the baked clips";
    }
    const std::string prefix = from + " ", spells = from + " Spell ";
    for (const auto& entry : fs::directory_iterator(assets / "Sfx")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.rfind(spells, 0) == 0) continue;
        const auto copied = out / "Sfx" / (to + " " + name.substr(prefix.size()));
        EXPECT_TRUE(fs::remove(copied)) << copied << " is not among the baked clips: " << to << " has no sound like " << name;
        fs::copy_file(entry.path(), copied);
    }
    return out;
}

// The bot has nothing but the elements' sounds to tell fire from earth by (the spells a player may
// cast in the first tutorial are fire and water, so the spell list gives nothing away either).
TEST(EarAutoplay, TwoElementsWhoseSoundsAreTheSameCannotBeToldApart) {
    // The first tutorial sends fire and earth; the bot must answer fire with water and earth with fire.
    const std::string pair = "the fire and the earth elementals' sounds";
    testing_support::TempDir dir;
    const auto assets = ClipSetWithElementReplaced(dir.Path(), BakedAssets(), "Fire", "Earth");
    // Several runs, so that the bot's guesses are enough of them to tell luck from hearing.
    const auto s = PlayByEar(dir, assets, 1, {1, 2, 3, 4}, kFirstTutorialSpells);
    ASSERT_GT(s.laneRight, 0) << "the bot must still find the lanes with " << pair << " made the same";
    // Blind picks between fire and water fit a little over half the time (a lane that holds both
    // elements is right for either); hearing the loops apart does far better (see the test above).
    constexpr double kMargin = 0.2;
    EXPECT_LT(s.ElementAccuracy(), s.ChanceAccuracy() + kMargin)
        << "with " << pair << " made identical the bot still told fire from earth in " << s.elementRight << " of "
        << s.laneRight << " casts, where blind picks would fit " << s.byChance
        << ": it must be learning from something other than what it hears";
}

} // namespace
