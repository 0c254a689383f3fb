// The game scene's run states and the one table of their transitions.
#include "core/RunState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using earshot::NextRunState;
using earshot::RunEvent;
using earshot::RunState;

TEST(RunState, EveryEventLeadsWhereTheTableSaysAndNowhereElse) {
    using S = RunState;
    using E = RunEvent;
    constexpr std::optional<S> no = std::nullopt;
    constexpr S states[] = {S::Intro, S::Playing, S::Paused, S::Dead, S::PostGame, S::PostEndless};
    constexpr E events[] = {E::GameplayBegins, E::Pause, E::Resume, E::GameOver, E::EndStory, E::EndEndless};
    // One row per state, one column per event, in the orders above.
    const std::optional<S> expected[6][6] = {
        /* Intro */ {S::Playing, no, no, S::Dead, S::PostGame, S::PostEndless},
        /* Playing */ {no, S::Paused, no, S::Dead, S::PostGame, S::PostEndless},
        /* Paused: resumed before it is ended */ {no, no, S::Playing, S::Dead, no, no},
        /* Dead */ {no, no, no, no, no, no},
        /* PostGame */ {no, no, no, no, no, no},
        /* PostEndless */ {no, no, no, no, no, no},
    };
    for (int s = 0; s < 6; ++s) {
        for (int e = 0; e < 6; ++e) {
            EXPECT_EQ(NextRunState(states[s], events[e]), expected[s][e]) << "state " << s << " event " << e;
        }
    }
}

TEST(RunState, UnderWayAndEndedSplitTheStates) {
    using S = RunState;
    for (S s : {S::Intro, S::Playing, S::Paused, S::Dead, S::PostGame, S::PostEndless}) {
        const bool underWay = s == S::Playing || s == S::Paused;
        const bool ended = s == S::Dead || s == S::PostGame || s == S::PostEndless;
        EXPECT_EQ(earshot::IsUnderWay(s), underWay);
        EXPECT_EQ(earshot::HasEnded(s), ended);
    }
}

} // namespace
