#pragma once
// Where one run of the game scene stands, and the one table of how it moves on. The game scene's
// controller keeps a single RunState; every operation that changes it (gameplay begins, pause,
// resume, game over, end of run) asks NextRunState first and does its work only when the table
// allows the step, so a request that makes no sense in the current state is ignored whole.
//
//   state        overlay      time scale  entered by
//   Intro        Intro        1           creation
//   Playing      Gameplay     1           GameplayBegins (from Intro); Resume (from Paused)
//   Paused       Pause        0           Pause (from Playing)
//   Dead         Dead         0           GameOver (from Intro, Playing or Paused)
//   PostGame     PostGame     1           EndStory (from Intro or Playing)
//   PostEndless  PostEndless  0           EndEndless (from Intro or Playing)
//
// The three last states are final: the run is over and only leaving the scene follows. A paused
// run is resumed before it is ended (EndGame does that), so the end steps start from Playing.
#include <optional>

namespace earshot {

enum class RunState { Intro, Playing, Paused, Dead, PostGame, PostEndless };

enum class RunEvent { GameplayBegins, Pause, Resume, GameOver, EndStory, EndEndless };

// The state `event` leads to from `from`, or nothing when the event does not apply there.
constexpr std::optional<RunState> NextRunState(RunState from, RunEvent event) {
    using S = RunState;
    const bool live = from == S::Intro || from == S::Playing;   // not paused, not over
    switch (event) {
    case RunEvent::GameplayBegins:
        if (from == S::Intro) return S::Playing;
        break;
    case RunEvent::Pause:
        if (from == S::Playing) return S::Paused;
        break;
    case RunEvent::Resume:
        if (from == S::Paused) return S::Playing;
        break;
    case RunEvent::GameOver:
        if (live || from == S::Paused) return S::Dead;
        break;
    case RunEvent::EndStory:
        if (live) return S::PostGame;
        break;
    case RunEvent::EndEndless:
        if (live) return S::PostEndless;
        break;
    }
    return std::nullopt;
}

// The run is under way: gameplay has begun and the run has not ended (paused or not).
constexpr bool IsUnderWay(RunState s) { return s == RunState::Playing || s == RunState::Paused; }

// The run is over (game over, or the end of a story or endless run).
constexpr bool HasEnded(RunState s) {
    return s == RunState::Dead || s == RunState::PostGame || s == RunState::PostEndless;
}

} // namespace earshot
