#pragma once
// The table of hat rules: every hat Id whose wearing changes play, with what it changes and in
// which runs. The game's code asks here rather than testing hat Ids itself.
#include "player/HatRule.h"

namespace earshot {

struct Level;

class HatRules {
public:
    // The rule of the hat with that Id; a hat without a row changes nothing.
    static const HatRule& Of(int hatId);
    // The rule as it holds in a run of that mode: an endless-only rule changes nothing in a story
    // run or a tutorial.
    static const HatRule& InRun(int hatId, bool endlessRun);
    // Changes a freshly made endless level as the worn hat's rule says (at most one rule applies).
    static void ApplyToEndlessLevel(Level& level, int hatId);
};

} // namespace earshot
