/*
 * Checks key scripts from text to events. Parse turns entries of the form time:key/hold, split by
 * commas, into a list sorted by time, or fails with an error that quotes the bad entry. A
 * ScriptedKeys source then plays the list against the world's clock, so a frame has to run before
 * each Poll for time to move on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedKeys.h"
#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"

namespace {

using engine::Key;

TEST(ScriptedKeys, AScriptIsReadInTimeOrderWithItsHoldsAndLetters) {
    std::string error;
    // The stray spaces, the capitals of ESC and the comma at the end are all accepted. The two
    // entries at 2.5 keep the order they were written in.
    auto keys = engine::ScriptedKeys::Parse(" 3:a, 1:Down/0.5 ,2.5:Return,2.5:ESC,4:F2,", &error);
    ASSERT_TRUE(keys) << error;
    ASSERT_EQ(keys->size(), 5u);
    struct Want {
        double at;
        Key key;
        char letter;
        double hold;
    };
    const std::vector<Want> want{{1, Key::Down, 0, 0.5}, {2.5, Key::Enter, 0, 0}, {2.5, Key::Escape, 0, 0},
                                 {3, Key::A, 'a', 0},    {4, Key::F2, 0, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ((*keys)[i].at, want[i].at);
        EXPECT_EQ((*keys)[i].key.key, want[i].key);
        EXPECT_EQ((*keys)[i].key.letter, want[i].letter);
        EXPECT_DOUBLE_EQ((*keys)[i].hold, want[i].hold);
    }
    // Q comes out as the general Letter key and in lower case, whereas A above has a key code of
    // its own besides its letter.
    auto letter = engine::ScriptedKeys::Parse("0:Q");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->front().key.key, Key::Letter);
    EXPECT_EQ(letter->front().key.letter, 'q');
}

TEST(ScriptedKeys, AMistakeNamesTheEntry) {
    for (const char* bad : {"1:Nope", "Return", "-1:Return", "1:Return/x", "1:Return/-2", "nan:Return"}) {
        // A good entry stands in front, so the error has to pick out the bad one.
        std::string error;
        EXPECT_FALSE(engine::ScriptedKeys::Parse(std::string("2:Down,") + bad, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

TEST(ScriptedKeys, APressAndItsReleaseComeInSeparatePollsAndAHoldLastsItsTime) {
    engine::World world;
    engine::ScriptedKeys source(world.Time(), *engine::ScriptedKeys::Parse("0.1:Space/0.5,0.1:Return"));
    std::vector<std::vector<std::pair<Key, bool>>> polls;
    // Fifty frames last about 0.83 seconds, enough for Space to go up at about 0.6.
    for (int frame = 0; frame < 50; ++frame) {
        world.RunFrame(1.0 / 60);
        std::vector<engine::PlatformEvent> out;
        source.Poll(out);
        std::vector<std::pair<Key, bool>> seen;
        for (auto& e : out) {
            auto& k = std::get<engine::KeyEvent>(e);
            seen.push_back({k.key, k.down});
        }
        // Empty polls are dropped, so the indexes below count polls that had events, not frames.
        if (!seen.empty()) polls.push_back(seen);
    }
    // Space down; Return down next (one press per poll); Return up; Space up half a second later.
    using P = std::vector<std::pair<Key, bool>>;
    ASSERT_EQ(polls.size(), 4u);
    EXPECT_EQ(polls[0], (P{{Key::Space, true}}));
    EXPECT_EQ(polls[1], (P{{Key::Enter, true}}));
    EXPECT_EQ(polls[2], (P{{Key::Enter, false}}));
    EXPECT_EQ(polls[3], (P{{Key::Space, false}}));
    EXPECT_TRUE(source.Finished());
}

} // namespace
