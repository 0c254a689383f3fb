#pragma once
// Base class of every component. The lifecycle and the frame order are written down once, in
// SceneObject.h; read it before overriding a hook.
#include <cassert>
#include <memory>
#include <vector>

#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace engine {

class SceneObject;
class World;
class TriggerVolume;
class CloneMap;
class FrameTime;

class Component : public Trackable {
public:
    Component() = default;
    // Copies configuration only: the copy belongs to no object and has run no lifecycle step.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& Object() const;
    World& GetWorld() const;
    const FrameTime& Time() const;

    // The component's own switch. Disabling calls OnDisable (if it was live) and stops its updates;
    // its routines keep running (only deactivating or destroying the object ends them).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, awake and not destroyed.
    bool IsActiveAndEnabled() const { return object_ && live_ && !destroyed_; }
    bool IsAwake() const { return awake_; }
    // Destroy was called on it (it goes at the end of the frame).
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a routine owned by this component. Its steps up to the first wait run at once, inside
    // this call. The object must be active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delivers a trigger contact; only the trigger system calls it.
    void OnTriggerEnterFromSystem(TriggerVolume& other) { OnTriggerEnter(other); }

    // Makes a copy of this component's configuration (see ComponentOf).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // After a template is cloned: replace pointers to the original's objects and components with
    // the clone's (map.Map(ptr)). Pointers outside the cloned tree stay as they are.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

protected:
    // Lifecycle hooks. Each says when it is called; the full order is in SceneObject.h.
    // Called once, when the component first exists on an object that is active in the hierarchy.
    virtual void Awake() {}
    // Called after Awake when enabled, and each time the component becomes live again.
    virtual void OnEnable() {}
    // Called once, before the component's first Update (also for components that never update).
    virtual void Start() {}
    // Called every frame while live, only after ReceiveUpdates(true, ...).
    virtual void Update() {}
    // Called every frame while live, after all Updates, routines and trigger contacts.
    virtual void LateUpdate() {}
    // Called when the component stops being live (disabled, object deactivated, before destruction).
    virtual void OnDisable() {}
    // Called once at destruction (end of the frame of Destroy, or scene unload), if it was awake.
    virtual void OnDestroy() {}
    // Called on every live component of both objects when two trigger volumes newly overlap.
    virtual void OnTriggerEnter(TriggerVolume& other) { (void)other; }

    // Opt in to per-frame work. Call in the constructor (the choice is copied with the template).
    void ReceiveUpdates(bool update, bool lateUpdate = false);

private:
    friend class SceneObject;
    friend class World;
    friend class Lifecycle;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false;        // between OnEnable and OnDisable
    bool destroyed_ = false;   // Destroy was called; freed at the end of the frame
    bool destroyedCalled_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    bool pendingStart_ = false;
    std::vector<RoutineHandle> routines_;
};

// CRTP helper that gives a component its copy: `class Enemy : public ComponentOf<Enemy> { ... };`
// A component derived from another component class passes it as Base.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine {
inline SceneObject& Component::Object() const {
    assert(object_ && "this component is not on an object yet; use it after AddComponent, from Awake on");
    return *object_;
}
inline World& Component::GetWorld() const { return Object().GetWorld(); }
template <class T> T* Component::GetComponent() const { return Object().GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return Object().GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return Object().GetComponentInParent<T>(); }
} // namespace engine
