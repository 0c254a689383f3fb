#pragma once
#include <string>
#include <vector>

namespace bake {

// How far a transcript is from the words that were meant: the fewest substitutions, deletions and
// insertions of whole words that turn one into the other, against the number of meant words.
struct WordErrorRate {
    std::size_t errors = 0;
    std::size_t words = 0;  // in the reference

    double rate() const { return words == 0 ? 0.0 : double(errors) / double(words); }
    WordErrorRate& operator+=(const WordErrorRate& other) {
        errors += other.errors;
        words += other.words;
        return *this;
    }

    // Lower-case words of letters, digits and inner apostrophes ("that's" stays one word); every
    // other character separates words, so punctuation and case never count as errors.
    static std::vector<std::string> wordsOf(const std::string& text);
    static WordErrorRate between(const std::string& reference, const std::string& transcript);
};

}  // namespace bake
