#pragma once
// Runs the game with the given options: sets up the engine's services (log, trace, random seed,
// assets, settings store, audio, the platform with its window and voice), registers the scenes,
// loads "_preload" and drives the frames until the window closes, the game quits or a limit is
// reached. Headless runs use the same start-up with no window and no devices.
#include "app/Options.h"

namespace earshot::app {

// Returns the process exit code: 0, or 2 when an option's value turns out to be bad at start-up
// (a level that does not exist).
int RunGame(const Options& options);

} // namespace earshot::app
