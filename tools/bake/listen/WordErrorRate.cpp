/*
 * Counts word errors by splitting both texts into normalised words and taking the edit distance
 * between the two lists.
 */
#include "WordErrorRate.h"

#include <algorithm>
#include <cctype>

namespace bake {

std::vector<std::string> WordErrorRate::wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        while (!word.empty() && word.back() == '\'') word.pop_back();
        // Skips the empty word left between adjacent separators, such as a comma and a space.
        if (!word.empty()) out.push_back(word);
        word.clear();
    };
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            word += char(std::tolower(c));
        } else if (c == '\'' && !word.empty()) {
            word += '\'';
        } else {
            flush();
        }
    }
    flush();
    return out;
}

WordErrorRate WordErrorRate::between(const std::string& reference, const std::string& transcript) {
    const auto ref = wordsOf(reference), hyp = wordsOf(transcript);
    // One row of the edit-distance table at a time.
    std::vector<std::size_t> previous(hyp.size() + 1), current(hyp.size() + 1);
    for (std::size_t j = 0; j <= hyp.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= ref.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= hyp.size(); ++j) {
            // "the red door" heard as "a red door now" costs one substitution and one insertion: 2
            // errors against 3 words.
            const std::size_t substitute = previous[j - 1] + (ref[i - 1] == hyp[j - 1] ? 0 : 1);
            current[j] = std::min({substitute, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    // The swap leaves the last finished row in previous. With an empty reference that is still the
    // initial row, so every heard word counts as an error.
    return {previous[hyp.size()], ref.size()};
}

}  // namespace bake
