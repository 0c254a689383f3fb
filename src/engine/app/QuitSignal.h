#pragma once
// SIGTERM and SIGINT (a desktop logging out, a service manager stopping the game, Control-C in a
// terminal) end the game the way the window's close button does: the frame loop stops after the
// frame in progress and the game shuts down as usual, its settings written. The handler only sets
// a flag, which the drivers read every frame; a second signal during the shutdown ends the process
// at once, as it would have without us.
namespace engine {

class QuitSignal {
public:
    // Installs the handlers; call once at start, before any library that would install its own.
    static void Install();
    static bool Received();
};

} // namespace engine
