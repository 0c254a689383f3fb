#pragma once
// The engine's lines of the event trace: scene loaded, time scale changed, speech, reading paused
// or resumed, screenshot written. The game's own lines are written by earshot::GameTrace. Listens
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
    engine::ListenerHandle sceneLoaded, timeScale, screenshot;
};

} // namespace earshot::app
