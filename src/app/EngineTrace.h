#pragma once
// The engine's lines of the event trace that the engine does not write itself: scene loaded, time
// scale changed, reading paused or resumed, screenshot written (speech is written by the screen
// reader's queue when an utterance starts). The game's own lines are written by earshot::GameTrace. Listens
// while it lives; make it after the platform and drop it before.
#include "engine/events/Event.h"

namespace engine {
class Platform;
class World;
} // namespace engine

namespace earshot::app {

class EngineTrace {
public:
    EngineTrace(engine::World& world, engine::Platform& platform);
    ~EngineTrace();
    EngineTrace(const EngineTrace&) = delete;
    EngineTrace& operator=(const EngineTrace&) = delete;

private:
    engine::World& world;
    engine::Platform& platform;
    engine::ListenerHandle sceneLoaded, timeScale, screenshot, reading;
};

} // namespace earshot::app
