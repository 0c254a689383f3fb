// The tune notation and the chords the sequencer plays from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/Chord.h"
#include "music/Pattern.h"
#include "synth/Note.h"

// Starts and lengths are counted in bars from the beginning of the tune. In a bar of four tokens
// each is worth 0.25, so E4, the fourth, starts at 0.75; its own quarter and the two holds after
// the bar line make 0.75, ending at 1.5 where G4 begins.
TEST(Sequencer, ABarsTokensShareItEvenlyAndHoldsCrossBarLines) {
    const auto steps = bake::Pattern::parse("C4 - . E4 | - - G4 . | A4 B4");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].token, "C4");
    EXPECT_DOUBLE_EQ(steps[0].length, 0.5);   // held for a second quarter, then a rest
    EXPECT_EQ(steps[1].token, "E4");
    EXPECT_DOUBLE_EQ(steps[1].start, 0.75);
    EXPECT_DOUBLE_EQ(steps[1].length, 0.75);  // its hold runs on over the bar line
    EXPECT_DOUBLE_EQ(steps[2].start, 1.5);
    EXPECT_DOUBLE_EQ(steps[3].start, 2.0);
    EXPECT_DOUBLE_EQ(steps[3].length, 0.5);   // two tokens: halves
    EXPECT_EQ(bake::Pattern::barCount("C4 - . E4 | - - G4 . | A4 B4"), 3);
}

// The rest ends C4 after one quarter, and the hold does not revive it. The hold still takes up its
// own quarter, which is why D4 starts at 0.75 and not 0.5.
TEST(Sequencer, AHoldAfterARestHoldsNothing) {
    const auto steps = bake::Pattern::parse("C4 . - D4");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps[0].length, 0.25);
    EXPECT_DOUBLE_EQ(steps[1].start, 0.75);
}

TEST(Sequencer, NotesNameTheirPitch) {
    struct Case {
        const char* text;
        int midi;
    };
    // The octave number belongs to the letter, before the accidental is applied: Cb4 is 60 - 1 =
    // 59, below C4, and not a note of the octave above. A failed parse turns into -1, which
    // matches none of the expected numbers.
    for (const Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"C#5", 73}, Case{"Bb2", 46}, Case{"E#4", 65},
                         Case{"Cb4", 59}, Case{"C-1", 0}})
        EXPECT_EQ(bake::Note::parse(c.text).value_or(-1), c.midi) << c.text;
    // The whole text must be a note: a letter without an octave, an octave without a letter and
    // trailing characters are all refused with an empty result, not an exception.
    for (const char* bad : {"", "H4", "C", "4", "C4x", "x"}) EXPECT_FALSE(bake::Note::parse(bad)) << bad;
    EXPECT_NEAR(bake::Note::frequency(69), 440.0, 1e-9);
    EXPECT_NEAR(bake::Note::frequency(81), 880.0, 1e-9);
}

TEST(Sequencer, ChordSymbolsGiveTheirTonesInTheWindow) {
    struct Case {
        const char* symbol;
        std::vector<int> voicedFromC4;
    };
    // Each tone is placed once in the octave starting at 60 and the result is sorted, so the root
    // need not be lowest: Bb has the tones Bb, D and F, which land on 70, 62 and 65 and come out
    // as 62, 65, 70.
    for (const Case& c : {Case{"C", {60, 64, 67}}, Case{"Dm", {62, 65, 69}}, Case{"Bb", {62, 65, 70}},
                          Case{"G7", {62, 65, 67, 71}}, Case{"F#dim", {60, 66, 69}}, Case{"Asus4", {62, 64, 69}},
                          Case{"Cadd9", {60, 62, 64, 67}}})
        EXPECT_EQ(bake::Chord::parse(c.symbol).voiced(60), c.voicedFromC4) << c.symbol;
    const auto slash = bake::Chord::parse("C/E");
    // Root and bass are semitones above C without an octave, so C is 0 and E is 4.
    EXPECT_EQ(slash.root, 0);
    EXPECT_EQ(slash.bass, 4);
    for (const char* bad : {"H", "Cmaj13", "", "m7"}) EXPECT_THROW(bake::Chord::parse(bad), std::runtime_error) << bad;
}
