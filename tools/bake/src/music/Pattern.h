#pragma once
#include <string>
#include <vector>

namespace bake {

// The tune notation: bars separated by "|", and within a bar tokens separated by spaces that
// share the bar evenly ("x . x ." is four quarter steps, eight tokens are eighths). "-" holds
// the previous token on (also across a bar line) and "." is a rest.
class Pattern {
public:
    struct Step {
        std::string token;
        double start = 0.0;     // in bars from the pattern's first bar
        double length = 0.0;    // in bars, holds included
    };

    // Steps that sound (not rests or holds), with their held lengths.
    static std::vector<Step> parse(const std::string& text);
    // Number of bars the text spans.
    static int barCount(const std::string& text);
};

}  // namespace bake
