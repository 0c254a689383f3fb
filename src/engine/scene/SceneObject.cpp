/*
 * Keeps the object tree linked and turns changes to it into lifecycle calls. SetActive and
 * SetParent compare ActiveInHierarchy before and after the change and call Lifecycle only when the
 * result flipped and no batch is open. Scene and template flag are read from the root, so moving a
 * subtree needs no update of its descendants.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

bool SceneObject::IsTemplate() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->isTemplate_;
}

bool SceneObject::ActiveInHierarchy() const {
    const SceneObject* o = this;
    for (; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
        if (!o->parent_) return !o->isTemplate_ && !o->destroyed_;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was == now || world_->batchDepth_ > 0) return;
    if (now) Lifecycle::Activate(*this);
    else {
        // Deactivate looks at activeSelf to find the live part of the tree.
        activeSelf_ = true;
        Lifecycle::Deactivate(*this);
        activeSelf_ = false;
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        assert(p != this && "SetParent would make an object its own ancestor; pick a parent outside its subtree");
        if (p == this) return;
    }
    // Position, activity and scene all derive from the parent chain, so they are read before the
    // links change.
    Vec3 world = Position();
    bool was = ActiveInHierarchy();
    Scene* scene = GetScene();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        scene_ = nullptr;
    } else {
        // A detached object is now a root and must hold the scene itself, the one its old root
        // had.
        scene_ = scene;
    }
    if (keepWorldPosition) SetPosition(world);
    bool now = ActiveInHierarchy();
    if (was != now && world_->batchDepth_ == 0) {
        if (now) Lifecycle::Activate(*this);
        else {
            bool self = activeSelf_;
            activeSelf_ = true;
            Lifecycle::Deactivate(*this);
            activeSelf_ = self;
        }
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto* c : children_) {
        if (c->name_ == name && !c->destroyed_) return c;
    }
    return nullptr;
}

// Only the offset is stored: under a parent at x = 10, a world x of 13 becomes a local x of 3.
void SceneObject::SetPosition(Vec3 world) { local_ = parent_ ? world - parent_->Position() : world; }

void SceneObject::LookAt(Vec3 target) {
    Vec3 d = (target - Position()).Normalized();
    // A zero direction, as when the target is the object's own position, leaves the old facing.
    if (d.SquaredLength() > 0) forward_ = d;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (world_->batchDepth_ > 0) {
        // The flag lists the object once per batch, however many components it gains.
        if (!inBatch_) {
            inBatch_ = true;
            world_->batch_.push_back(this);
        }
        return;
    }
    if (ActiveInHierarchy()) Lifecycle::Wake(c);
}

} // namespace engine
