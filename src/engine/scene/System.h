#pragma once

namespace engine {

class World;

// A platform service that takes part in the frame (window events, audio, speech). Systems are not
// components: they live outside the scenes and are registered once with World::AddSystem.
class System {
public:
    virtual ~System() = default;
    // Frame step 3: gather input (window events, touches, keys) before anything updates.
    virtual void Input(World& world) { (void)world; }
    // Frame step 9, after LateUpdate: follow what the frame changed (audio sources, listener).
    virtual void AfterUpdate(World& world) { (void)world; }
    // Frame step 9, after AfterUpdate: draw the frame. Return true when a frame was presented.
    virtual bool Draw(World& world) { (void)world; return false; }
};

} // namespace engine
