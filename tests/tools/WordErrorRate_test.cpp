// The word error rate counts whole-word edits against the meant words; case and punctuation are
// not words, so a transcript never loses for them.
#include <gtest/gtest.h>

#include "WordErrorRate.h"

TEST(WordErrorRate, CountsTheFewestWordEdits) {
    struct Case {
        const char* reference;
        const char* transcript;
        std::size_t errors, words;
    };
    const Case cases[] = {
        {"Water beats fire.", "water beats fire", 0, 3},            // case and punctuation ignored
        {"Water beats fire.", "walter beats fire", 1, 3},           // substitution
        {"Water beats fire.", "water fire", 1, 3},                  // deletion
        {"Water beats fire.", "water it beats fire", 1, 3},         // insertion
        {"Water beats fire.", "", 3, 3},                            // nothing heard
        {"Well done!", "well done well done", 2, 2},                // insertions may pass 100 %
        {"That's the way!", "that is the way", 2, 3},               // "that's" is one word
        {"Now! Strike, before it's back", "now strike before it's back", 0, 5},
        {"Right for water, then up.", "up then water for right", 4, 5},  // order matters
    };
    for (const auto& c : cases) {
        const auto wer = bake::WordErrorRate::between(c.reference, c.transcript);
        EXPECT_EQ(wer.errors, c.errors) << '"' << c.reference << "\" heard as \"" << c.transcript << '"';
        EXPECT_EQ(wer.words, c.words) << c.reference;
    }
}

TEST(WordErrorRate, SplitsOnEverythingButLettersDigitsAndInnerApostrophes) {
    EXPECT_EQ(bake::WordErrorRate::wordsOf("Hee hee! A little wizard, all alone?"),
              (std::vector<std::string>{"hee", "hee", "a", "little", "wizard", "all", "alone"}));
    EXPECT_EQ(bake::WordErrorRate::wordsOf("'Lane 3' -- the wizards' tea"),
              (std::vector<std::string>{"lane", "3", "the", "wizards", "tea"}));
    EXPECT_TRUE(bake::WordErrorRate::wordsOf(" ... !").empty());
}
