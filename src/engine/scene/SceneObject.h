#pragma once
// Scene objects and the lifecycle of their components.
//
// LIFECYCLE (every hook runs on the main thread, never concurrently)
//
//  Awake      Once, when the component first exists on an object that is active in the hierarchy.
//             - Added to an active object outside a batch: at once, inside AddComponent.
//             - Part of a batch (a scene being built, a template being cloned): when the batch ends,
//               after every object and component of the batch exists, in creation order (objects in
//               the order they were created, each object's components in the order they were added).
//               So Awake may look up any sibling, child or parent component of the batch.
//             - On an inactive object: when the object first becomes active in the hierarchy.
//  OnEnable   Right after the component's own Awake when it is enabled, and again each time it
//             becomes live (enabled, object active in the hierarchy) after having been not live.
//             Activating a parent enables its subtree parent first, each object's components in order.
//  Start      Once, before the component's first Update: at the start of the update step of the
//             first frame that begins after it became live. A component made live during a frame's
//             update step (created by another's Update) starts at the next frame, before its first
//             Update; one made live before the update step (scene load, input) starts that frame.
//             Components that never opt in to Update still get Start.
//  Update     Every frame while live, only for components that called ReceiveUpdates(true).
//  LateUpdate Every frame while live, for those that asked for it, after all Updates, routines and
//             trigger contacts.
//  OnDisable  When it stops being live: disabled, its object (or a parent) deactivated, or just
//             before OnDestroy. Deactivating a subtree disables children before parents.
//  OnDestroy  Once, at destruction, if it was ever awake: at the end of the frame in which Destroy
//             was called (children before parents), or at once when its scene is unloaded.
//             When the world itself goes, every component is disabled first, then every one
//             is destroyed, so a hook may still use a peer of another scene.
//  OnTriggerEnter  Once per new overlap of two trigger volumes, on every live component of both
//             objects (see TriggerVolume.h).
//
//  Routines (Routine.h) belong to a component. Deactivating or destroying the component's object
//  ends them; disabling the component alone does not.
//
// THE FRAME (World::RunFrame; the windowed and the headless driver share it)
//   1. scene loads asked for since the last frame: unload, build, then the loaded notifications
//   2. time advances (frame time capped at 0.1 s, then scaled)
//   3. input (the systems' Input step: window events, touches, speech)
//   4. Start for components that became live since the last update step
//   5. Update
//   6. routines waiting on game time, real time, frames, rendered frames or conditions
//   7. trigger contacts (after all movement)
//   8. LateUpdate
//   9. the systems' AfterUpdate step (audio follows sources and listener) and Draw step
//  10. routines waiting for the end of the frame
//  11. destruction of everything Destroy was called on
//
//  Objects and components created while the update lists are walked join the walk at the next
//  frame; removals during a walk take effect at once (a destroyed component is not called again)
//  and the lists are compacted after the walk.
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Weak.h"

namespace engine {

class Component;
class World;
class Scene;

class SceneObject : public Trackable {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    World& GetWorld() const { return *world_; }
    Scene* GetScene() const;
    bool IsTemplate() const;
    bool IsDestroyed() const { return destroyed_; }

    // Hierarchy. SetParent keeps the world position unless told otherwise; nullptr makes a root.
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    // A direct child by name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;

    // Positions: the world position is the parent's world position plus the local one.
    Vec3 Position() const { return parent_ ? parent_->Position() + local_ : local_; }
    void SetPosition(Vec3 world);
    Vec3 LocalPosition() const { return local_; }
    void SetLocalPosition(Vec3 local) { local_ = local; }
    // Facing direction (unit vector); LookAt turns the object towards a point.
    Vec3 Forward() const { return forward_; }
    void LookAt(Vec3 target);
    // Uniform visual scale, used by drawing only.
    float Scale() const { return scale_; }
    void SetScale(float s) { scale_ = s; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Adds a component built from the arguments. See the lifecycle above for when Awake runs.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // The first component of type T on this object (destroyed ones excluded), or nullptr.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy() && !IsTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Runs on every clone of this object (and of clones of it), after the copy and before Awake:
    // the place where configuration wires a template's events to its own components.
    void AddCloneHook(std::function<void(SceneObject& clone)> hook) { cloneHooks_.push_back(std::move(hook)); }

private:
    friend class World;
    friend class Lifecycle;
    SceneObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::function<void(SceneObject&)>> cloneHooks_;
    Vec3 local_{};
    Vec3 forward_{0, 0, 1};
    float scale_ = 1;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool isTemplate_ = false;
    bool inBatch_ = false;      // created or changed during a batch that has not ended
    Scene* scene_ = nullptr;   // set on roots; children take their root's
    size_t worldSlot_ = 0;     // index in the world's object list
};

} // namespace engine

#include "engine/scene/Component.h"

namespace engine {
template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}
template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}
} // namespace engine
