#pragma once
// Internal: the transitions of the component lifecycle described in SceneObject.h. Only the scene
// code calls these; game code uses SetActive, SetEnabled, AddComponent and Destroy.

namespace engine {

class Component;
class SceneObject;

class Lifecycle {
public:
    // Awake (once) and, if enabled and the object is active, OnEnable.
    static void Wake(Component& c);
    static void MakeLive(Component& c);
    static void MakeDead(Component& c);
    // The object just became active in the hierarchy: wake or enable its subtree, parents first.
    static void Activate(SceneObject& o);
    // The object just stopped being active in the hierarchy: disable children first, end routines.
    static void Deactivate(SceneObject& o);
    static void StopRoutines(Component& c);
};

} // namespace engine
