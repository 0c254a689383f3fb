/*
 * Moves components between asleep, awake, live and dead, and calls their hooks on the way.
 * Switching a component or its object on or off ends in MakeLive or MakeDead, which keep the live_
 * flag, the world's update lists and the queue of pending starts in step. Hooks may switch things
 * again while a transition runs, so flags are set before a hook is called and checked again after
 * it.
 */
#include "engine/scene/Component.h"

#include <cassert>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component(const Component& other)
    : Trackable(other), enabled_(other.enabled_), wantsUpdate_(other.wantsUpdate_), wantsLateUpdate_(other.wantsLateUpdate_) {}

Component::~Component() = default;

const FrameTime& Component::Time() const { return GetWorld().Time(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object, or once destroyed, only the flag changes; Wake reads it later.
    if (!object_ || destroyed_) return;
    if (enabled) {
        if (awake_ && object_->ActiveInHierarchy()) Lifecycle::MakeLive(*this);
    } else {
        Lifecycle::MakeDead(*this);
    }
}

void Component::ReceiveUpdates(bool update, bool lateUpdate) {
    wantsUpdate_ = update;
    wantsLateUpdate_ = lateUpdate;
    // Registering again makes the update lists match the new flags; a component not yet live is
    // registered by MakeLive.
    if (object_ && live_) {
        GetWorld().UnregisterUpdates(*this);
        GetWorld().RegisterUpdates(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    assert(object_ && object_->ActiveInHierarchy() && !destroyed_ &&
           "StartRoutine needs a component on an active object; activate the object first");
    // Finished handles are dropped at each start, so the list does not grow with every routine
    // ever run.
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle h = GetWorld().Routines().Start(std::move(routine));
    if (h.IsRunning()) routines_.push_back(h);
    return h;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (!object_) return;
    GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() { Lifecycle::StopRoutines(*this); }

void Lifecycle::StopRoutines(Component& c) {
    if (!c.object_) return;
    auto handles = std::move(c.routines_);
    c.routines_.clear();
    for (auto& h : handles) c.GetWorld().Routines().Stop(h);
}

void Lifecycle::Wake(Component& c) {
    if (c.awake_ || c.destroyed_) return;
    c.awake_ = true;
    c.Awake();
    // Awake may have changed the state: if it calls SetEnabled(false), enabled_ is false here and
    // OnEnable is not called.
    if (c.enabled_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) MakeLive(c);
}

void Lifecycle::MakeLive(Component& c) {
    if (c.live_ || c.destroyed_) return;
    c.live_ = true;
    World& w = c.GetWorld();
    // Enabled, disabled and enabled again before its Start, a component is still queued once,
    // because pendingStart_ stays set.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        w.starts_.push_back(&c);
    }
    c.OnEnable();
    // OnEnable may have disabled the component, and then it must not enter the update lists.
    if (c.live_) w.RegisterUpdates(c);
}

void Lifecycle::MakeDead(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.GetWorld().UnregisterUpdates(c);
    c.OnDisable();
}

void Lifecycle::Activate(SceneObject& o) {
    // The size is read again each round, so components added by a hook are reached too.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!o.ActiveInHierarchy()) return;   // a hook deactivated it again
        if (!c.awake_) Wake(c);
        else if (c.enabled_) MakeLive(c);
    }
    // A copy is walked because hooks may change the child list; each child's state is checked just
    // before its turn.
    auto children = o.children_;
    for (SceneObject* child : children) {
        if (child->activeSelf_ && child->ActiveInHierarchy()) Activate(*child);
    }
}

void Lifecycle::Deactivate(SceneObject& o) {
    auto children = o.children_;
    for (SceneObject* child : children) {
        if (child->activeSelf_) Deactivate(*child);
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        MakeDead(c);
        // Routines end here and not in MakeDead, since a component that is merely disabled keeps
        // them running.
        StopRoutines(c);
    }
}

} // namespace engine
