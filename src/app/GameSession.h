#pragma once
// One run of the game with the given options, from start-up to the end: the engine's services (log,
// trace, random seed, assets, settings store, audio, the platform with its window and voice), the
// scenes, "_preload" loaded, and the direct start or the bot the options ask for. Made on the heap
// by whoever drives the frames: the desktop's loop (RunGame) or the page's (the web build), which
// returns to the browser between frames and so keeps nothing on its own stack.
#include <chrono>
#include <memory>
#include <optional>

#include "app/Options.h"

namespace engine {
class AudioSystem;
class OutputClock;
class Platform;
class ScriptedKeys;
class World;
} // namespace engine

namespace earshot::app {

class DirectStart;
class EngineTrace;
class SoundOutTrace;

class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Set when the options turned out bad at start-up (a level that does not exist): the exit
    // code, 2, with the message printed. The session is then not to be run.
    std::optional<int> StartError() const { return startError_; }

    engine::World& World() { return *world_; }
    engine::Platform& Platform() { return *platform_; }
    engine::AudioSystem& Audio() { return *audio_; }
    const Options& Opts() const { return options_; }

    // After the frames: writes the run report (--report) and closes the recording and the trace.
    // timedOut: a limit ended the run rather than the game quitting.
    void Finish(bool timedOut);

private:
    class Screenshots;

    Options options_;
    std::chrono::steady_clock::time_point wallStart_;
    std::optional<int> startError_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::OutputClock> outputClock_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<SoundOutTrace> soundOut_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<Screenshots> screenshots_;
    std::unique_ptr<EngineTrace> engineTrace_;
    std::unique_ptr<engine::ScriptedKeys> scriptedKeys_;
    std::unique_ptr<DirectStart> direct_;
    bool finished_ = false;
};

} // namespace earshot::app
