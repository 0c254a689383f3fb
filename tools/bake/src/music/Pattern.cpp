/*
 * Splits pattern text into bars of tokens and turns these into timed steps measured in bars.
 */
#include "music/Pattern.h"

#include <sstream>

namespace bake {

namespace {
std::vector<std::vector<std::string>> bars(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::stringstream all(text);
    std::string bar;
    while (std::getline(all, bar, '|')) {
        std::stringstream words(bar);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        // Blank bars are dropped, so "| x . |" counts as one bar and outer separators add no
        // silence.
        if (!tokens.empty()) out.push_back(tokens);
    }
    return out;
}
}  // namespace

int Pattern::barCount(const std::string& text) { return int(bars(text).size()); }

std::vector<Pattern::Step> Pattern::parse(const std::string& text) {
    std::vector<Step> steps;
    const auto all = bars(text);
    // A hold extends the last step only while no rest has come between. "x - . -" yields one step
    // of length 0.5, and the last "-" stays silent. The flag lives outside the bar loop so holds
    // can cross bar lines.
    bool holding = false;
    for (std::size_t b = 0; b < all.size(); ++b) {
        const double stepLength = 1.0 / double(all[b].size());
        for (std::size_t t = 0; t < all[b].size(); ++t) {
            const std::string& token = all[b][t];
            if (token == "-") {
                if (holding && !steps.empty()) steps.back().length += stepLength;
                continue;
            }
            if (token == ".") {
                holding = false;
                continue;
            }
            steps.push_back({token, double(b) + double(t) * stepLength, stepLength});
            holding = true;
        }
    }
    return steps;
}

}  // namespace bake
