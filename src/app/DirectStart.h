#pragma once
// --level INDEX and --endless: once the start-up has brought up the splash, the chosen level is
// selected and the game scene is switched to, as a level button would.
#include <memory>

#include "engine/events/Event.h"

namespace engine {
class World;
}

namespace earshot {
struct Level;
}

namespace earshot::app {

class DirectStart {
public:
    // level: the record to play, or null for a freshly generated endless level (made when the
    // switch happens, after the random generator has been seeded).
    DirectStart(engine::World& world, std::shared_ptr<const Level> level);
    ~DirectStart();
    DirectStart(const DirectStart&) = delete;
    DirectStart& operator=(const DirectStart&) = delete;

    bool Done() const { return done; }

private:
    engine::World& world;
    std::shared_ptr<const Level> level;
    engine::ListenerHandle listener;
    bool done = false;
};

} // namespace earshot::app
