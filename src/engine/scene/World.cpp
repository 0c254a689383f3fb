/*
 * Runs the game one frame at a time and owns the objects and scenes that the frame works on.
 * RunFrame starts with the queued scene loads, then runs starts, updates, routines, triggers and
 * drawing, and ends by freeing what was destroyed meanwhile. Creation goes through NewObject; a
 * batch holds back waking until a whole tree or scene is built. Destruction is normally queued and
 * reaches DestroyNow at the end of the frame. The work lists hold raw pointers, so ForgetComponent
 * has to clear a component out of them before its memory goes, and loops that call hooks use Weak
 * handles or indexes.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"
#include "engine/scene/TriggerSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

// time_ is declared before routines_ in the class, so the scheduler is handed a clock that is
// already constructed.
World::World() : routines_(time_), triggers_(std::make_unique<TriggerSystem>()) {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistent_ = scenes_.back().get();
    persistent_->persistent_ = true;
    // Objects made before any scene is loaded (tests, start-up) go to an untitled scene.
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

// The body runs before any member is destroyed, so the hooks and ForgetComponent still find the
// lists, scenes and triggers_ in place.
World::~World() { DestroyAllObjects(); }

void World::DestroyAllObjects() {
    // Tear down every scene the way an unload would, so OnDisable and OnDestroy run. The world goes
    // as a whole, so it goes in phases: every component is disabled first, then every one is told it
    // is destroyed, and only then is anything freed. A hook may still use a peer in another scene
    // (the options page saves the preferences held by the start-up object), whatever the order of
    // the roots. Children go before their parents in each phase, as in a single destroy.
    std::vector<Weak<SceneObject>> order;
    // The lambda receives itself as `self` because it has no name to call. A root R with children
    // A and B is listed as A, B, R.
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        for (auto* c : o.children_) self(self, *c);
        order.emplace_back(&o);
    };
    std::vector<SceneObject*> roots;
    for (auto& o : objects_) {
        if (!o->parent_) roots.push_back(o.get());
    }
    for (auto* r : roots) collect(collect, *r);
    for (auto& w : order) {
        // Marked before any hook runs: a hook that calls Destroy on one of these objects then
        // returns at once and queues no pointer to memory about to be freed.
        if (auto* o = w.Get()) o->destroyed_ = true;
    }
    for (auto& w : order) {
        auto* o = w.Get();
        // An index and a fresh size() on each round, since a hook may add components and make the
        // vector reallocate.
        for (size_t i = 0; o && i < o->components_.size(); ++i) {
            Lifecycle::MakeDead(*o->components_[i]);
            Lifecycle::StopRoutines(*o->components_[i]);
        }
    }
    for (auto& w : order) {
        auto* o = w.Get();
        for (size_t i = 0; o && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Only a component that once woke hears OnDestroy. The flag is set before the call, so
            // the DestroyNow pass further down does not call it a second time.
            if (c.awake_ && !c.destroyedCalled_) {
                c.destroyedCalled_ = true;
                c.OnDestroy();
            }
        }
    }
    // Free what is left, including anything a hook made along the way.
    roots.clear();
    for (auto& o : objects_) {
        if (!o->parent_) roots.push_back(o.get());
    }
    for (auto* r : roots) r->destroyed_ = true;
    std::vector<Weak<SceneObject>> weak(roots.begin(), roots.end());
    for (auto& w : weak) {
        if (auto* o = w.Get()) DestroyNow(*o);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *owned;
    // worldSlot_ is the object's index in objects_, so it is read before the push_back. DestroyNow
    // depends on it to remove the object without a search.
    o.worldSlot_ = objects_.size();
    o.isTemplate_ = isTemplate;
    objects_.push_back(std::move(owned));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        // Only a root is given a scene here; UnloadAllButPersistent likewise tests scene_ on roots
        // and takes the children along with them.
        o.scene_ = building_ ? building_ : active_;
    }
    // Lets EndBatch find the object later and wake its components.
    if (batchDepth_ > 0) {
        o.inBatch_ = true;
        batch_.push_back(&o);
    }
    return o;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject& World::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

// Copies parents before children and records every original and copy pair in `map`, which
// Instantiate needs complete before it remaps references. Destroyed components and children are
// left out, and the copy is never a template, even when the original is.
SceneObject& World::CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map) {
    SceneObject& copy = NewObject(original.name_, parent, false);
    copy.tag_ = original.tag_;
    copy.local_ = original.local_;
    copy.forward_ = original.forward_;
    copy.scale_ = original.scale_;
    copy.activeSelf_ = original.activeSelf_;
    copy.cloneHooks_ = original.cloneHooks_;
    map.AddObject(&original, &copy);
    for (auto& c : original.components_) {
        if (c->destroyed_) continue;
        auto cc = c->CloneComponent();
        // Recorded before the move below, after which cc no longer points to the component.
        map.AddComponent(c.get(), cc.get());
        copy.Attach(std::move(cc));
    }
    for (auto* child : original.children_) {
        if (!child->destroyed_) CopyTree(*child, &copy, map);
    }
    return copy;
}

// Works in a fixed order inside a batch: copy the tree, place the root, remap references, run the
// clone hooks, then wake. The hooks therefore see a finished tree whose references already point
// at the copies.
SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent) {
    BeginBatch();
    CloneMap map;
    // New objects are appended, so the copies start at this index: with 10 objects in the world, a
    // tree of 3 takes 10 to 12.
    size_t first = objects_.size();
    // CopyTree copies local_ unchanged, which would mean another place under a different parent,
    // so the original's position is read here and set again on the copy.
    Vec3 world = original.Position();
    SceneObject& root = CopyTree(original, parent, map);
    root.SetPosition(world);
    for (size_t i = first; i < objects_.size(); ++i) {
        for (auto& c : objects_[i]->components_) c->RemapReferences(map);
    }
    for (size_t i = first; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        // A copy of the list, so a hook may change the object's own cloneHooks_ while they run.
        auto hooks = o.cloneHooks_;
        for (auto& hook : hooks) hook(o);
    }
    EndBatch();
    return root;
}

SceneObject& World::Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent) {
    // This outer batch keeps the inner Instantiate from waking anything: the depth goes 1, 2, 1,
    // and components wake only after the requested position is set. Clone hooks have already run
    // by then, at the original's position.
    BeginBatch();
    SceneObject& root = Instantiate(original, parent);
    root.SetPosition(position);
    EndBatch();
    return root;
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    // Marks only this object; its children are marked when DestroyNow reaches them. The flag also
    // keeps the object from being queued twice.
    object.destroyed_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    // The component is disabled at once, but OnDestroy and the freeing wait for FlushDestroyed.
    Lifecycle::MakeDead(component);
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    assert(!object.parent_ && "DontDestroyOnLoad takes a root object; call it on the root or unparent first");
    object.scene_ = persistent_;
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
    assert(batchDepth_ > 0);
    // Only the outermost EndBatch wakes anything.
    if (--batchDepth_ > 0) return;
    // Taken out first, so that objects created by a waking component in a batch of their own
    // collect in a fresh list.
    auto batch = std::move(batch_);
    batch_.clear();
    for (auto* o : batch) o->inBatch_ = false;
    std::vector<Weak<SceneObject>> weak(batch.begin(), batch.end());
    for (auto& w : weak) {
        SceneObject* o = w.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Tested again before each component, because the one just woken may have deactivated
            // the object.
            if (!o->ActiveInHierarchy()) break;
            if (!c.awake_) Lifecycle::Wake(c);
        }
    }
}

// Frees a subtree in three passes so that no OnDestroy sees an already freed neighbour:
// all OnDisable, then all OnDestroy, then the memory.
void World::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> order;   // children before parents
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        for (auto* c : o.children_) self(self, *c);
        order.push_back(&o);
    };
    collect(collect, object);
    for (auto* o : order) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            Lifecycle::MakeDead(*c);
            Lifecycle::StopRoutines(*c);
        }
    }
    for (auto* o : order) {
        for (auto& c : o->components_) {
            if (c->awake_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
        }
    }
    // Only the top of the subtree needs unlinking from its parent; the links inside it are cleared
    // below.
    if (object.parent_) std::erase(object.parent_->children_, &object);
    for (auto* o : order) {
        for (auto& c : o->components_) ForgetComponent(*c);
        o->parent_ = nullptr;
        o->children_.clear();
        size_t slot = o->worldSlot_;
        assert(slot < objects_.size() && objects_[slot].get() == o);
        // Fills the gap with the last object so removal takes constant time. With 5 objects and
        // slot 1 freed, the object from slot 4 moves to slot 1 and its worldSlot_ becomes 1. The
        // order of objects_ is therefore not the order of creation.
        if (slot != objects_.size() - 1) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->worldSlot_ = slot;
        }
        objects_.pop_back();
    }
}

void World::ForgetComponent(Component& c) {
    UnregisterUpdates(c);
    // RunStarts clears this flag when it takes the list; from then on its Weak handles guard
    // against a freed component.
    if (c.pendingStart_) {
        std::erase(starts_, &c);
        c.pendingStart_ = false;
    }
    triggers_->Forget(c);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is taken whole, so components destroyed by these hooks land in an empty queue
        // and are handled in the next round.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : comps) {
            SceneObject* o = c->object_;
            if (!o || o->destroyed_) continue;   // goes with its object below
            Lifecycle::StopRoutines(*c);
            if (c->awake_ && !c->destroyedCalled_) {
                c->destroyedCalled_ = true;
                c->OnDestroy();
            }
            ForgetComponent(*c);
            // This frees the component, so it must come after ForgetComponent, and `c` must not be
            // used afterwards.
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Weak<SceneObject>> weak;
        for (auto* o : objs) {
            // A child whose ancestor is also queued goes with the ancestor.
            bool ancestorQueued = false;
            for (SceneObject* p = o->parent_; p; p = p->parent_) ancestorQueued |= p->destroyed_;
            if (!ancestorQueued) weak.emplace_back(o);
        }
        for (auto& w : weak) {
            if (auto* o = w.Get()) DestroyNow(*o);
        }
    }
}

// ---------------------------------------------------------------- finding

bool World::Findable(const SceneObject& o) const {
    if (o.destroyed_ || !o.ActiveInHierarchy()) return false;
    Scene* s = o.GetScene();
    return s && s->loaded_;
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& o : objects_) {
        // Returns the first match in slot order. When names repeat, which one that is can change
        // after an unrelated object is freed, because DestroyNow moves the last object into the
        // gap.
        if (o->name_ == name && Findable(*o)) return o.get();
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o->tag_ == tag && Findable(*o)) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o->tag_ == tag && Findable(*o)) out.push_back(o.get());
    }
    return out;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
    assert(builder && "RegisterScene needs a builder function");
    // Registering a name again replaces its earlier builder.
    builders_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::shared_ptr<const SceneLoad> World::LoadScene(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    if (!HasScene(name)) {
        Log::Error("no scene is registered under the name '" + std::string(name) + "'");
        // Finished without succeeded_ being set; only DoLoad sets that one. The caller and the
        // queue share the operation, so the caller can watch both flags.
        op->done_ = true;
        return op;
    }
    pendingLoads_.push_back({std::string(name), mode, op});
    return op;
}

void World::LoadSceneNow(std::string_view name, LoadMode mode) {
    assert(walkDepth_ == 0 && "LoadSceneNow cannot run inside a frame; use LoadScene");
    LoadScene(name, mode);
    // Runs the whole queue, so loads requested earlier happen now too, ahead of this one.
    ProcessSceneLoads();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) {
        if (s->loaded_ && !s->persistent_ && s->name_ != "Untitled") out.push_back(s.get());
    }
    return out;
}

Scene* World::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_) {
        if (s->loaded_ && s->name_ == name) return s.get();
    }
    return nullptr;
}

void World::UnloadAllButPersistent() {
    std::vector<Weak<SceneObject>> roots;
    for (auto& o : objects_) {
        if (!o->parent_ && o->scene_ != persistent_) roots.emplace_back(o.get());
    }
    for (auto& w : roots) {
        if (auto* o = w.Get()) DestroyNow(*o);
    }
    // Drops queued pointers to objects just freed, which FlushDestroyed would otherwise
    // dereference. The search compares addresses only and never reads through `o`.
    std::erase_if(destroyQueue_, [&](SceneObject* o) {
        return std::none_of(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
    });
    for (auto& s : scenes_) {
        if (!s->persistent_) s->loaded_ = false;
    }
    std::erase_if(scenes_, [](const std::unique_ptr<Scene>& s) { return !s->loaded_ && !s->persistent_; });
}

void World::DoLoad(PendingLoad& load) {
    // LoadScene queues only registered names and builders are not removed, so the entry exists. A
    // map iterator also stays valid if a hook registers another scene during the unload.
    auto it = builders_.find(load.name);
    if (load.mode == LoadMode::Single) UnloadAllButPersistent();
    scenes_.push_back(std::make_unique<Scene>(load.name));
    Scene* scene = scenes_.back().get();
    // In Single mode the first test settles it, so active_, whose scene the unload may have just
    // freed, is not read.
    if (load.mode == LoadMode::Single || !active_ || !active_->loaded_) active_ = scene;
    Scene* previous = building_;
    building_ = scene;
    BeginBatch();
    it->second(*this, *scene);
    // Restored before EndBatch, so roots created while components wake go to the active scene,
    // which after an additive load may not be the new one.
    building_ = previous;
    EndBatch();
    load.op->done_ = true;
    load.op->succeeded_ = true;
    OnSceneLoaded.Invoke(*scene, load.mode);
}

void World::ProcessSceneLoads() {
    // Loads asked for while these run wait for the next frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& l : loads) DoLoad(l);
}

// ---------------------------------------------------------------- update lists

void World::RegisterUpdates(Component& c) {
    // The slot is the index in updates_, -2 while waiting in pendingUpdates_, or -1 once
    // unregistered. During a walk additions wait, so the list does not grow under the loop;
    // CompactLists adds them afterwards. The late list works the same way.
    if (c.wantsUpdate_ && c.updateSlot_ < 0) {
        if (walkDepth_ > 0) {
            c.updateSlot_ = -2;   // pending
            pendingUpdates_.push_back(&c);
        } else {
            c.updateSlot_ = static_cast<int>(updates_.size());
            updates_.push_back(&c);
        }
    }
    if (c.wantsLateUpdate_ && c.lateUpdateSlot_ < 0) {
        if (walkDepth_ > 0) {
            c.lateUpdateSlot_ = -2;
            pendingLateUpdates_.push_back(&c);
        } else {
            c.lateUpdateSlot_ = static_cast<int>(lateUpdates_.size());
            lateUpdates_.push_back(&c);
        }
    }
}

void World::UnregisterUpdates(Component& c) {
    if (c.updateSlot_ >= 0) {
        // Cleared rather than erased, so a running walk and the other components' slots keep their
        // indexes. Walks skip the null until CompactLists removes it.
        updates_[c.updateSlot_] = nullptr;
        listsDirty_ = true;
    } else if (c.updateSlot_ == -2) {
        std::erase(pendingUpdates_, &c);
    }
    c.updateSlot_ = -1;
    if (c.lateUpdateSlot_ >= 0) {
        lateUpdates_[c.lateUpdateSlot_] = nullptr;
        listsDirty_ = true;
    } else if (c.lateUpdateSlot_ == -2) {
        std::erase(pendingLateUpdates_, &c);
    }
    c.lateUpdateSlot_ = -1;
}

void World::CompactLists() {
    if (walkDepth_ > 0) return;
    if (listsDirty_) {
        std::erase(updates_, nullptr);
        std::erase(lateUpdates_, nullptr);
        // Erasing shifts later entries, so slots are numbered anew: in [A, null, C], C moves from
        // 2 to 1. Pending components are appended only after this, so the slots they get are
        // final.
        for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateSlot_ = static_cast<int>(i);
        for (size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i]->lateUpdateSlot_ = static_cast<int>(i);
        listsDirty_ = false;
    }
    for (auto* c : pendingUpdates_) {
        c->updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(c);
    }
    pendingUpdates_.clear();
    for (auto* c : pendingLateUpdates_) {
        c->lateUpdateSlot_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(c);
    }
    pendingLateUpdates_.clear();
}

void World::RunStarts() {
    // A Start may make more components live; they start in this same step.
    while (!starts_.empty()) {
        auto batch = std::move(starts_);
        starts_.clear();
        for (auto* c : batch) c->pendingStart_ = false;
        std::vector<Weak<Component>> weak(batch.begin(), batch.end());
        for (auto& w : weak) {
            Component* c = w.Get();
            // A component disabled or destroyed since it was queued is passed over.
            if (!c || c->started_ || !c->live_ || c->destroyed_) continue;
            // Set before the call, so being queued again from within Start cannot start it twice.
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunUpdates() {
    ++walkDepth_;
    for (size_t i = 0; i < updates_.size(); ++i) {
        // A component made live during this frame's updates has no Start behind it yet, so both
        // walks pass it over until RunStarts reaches it next frame.
        if (Component* c = updates_[i]; c && c->started_) c->Update();
    }
    --walkDepth_;
    CompactLists();
}

void World::RunLateUpdates() {
    ++walkDepth_;
    for (size_t i = 0; i < lateUpdates_.size(); ++i) {
        if (Component* c = lateUpdates_[i]; c && c->started_) c->LateUpdate();
    }
    --walkDepth_;
    CompactLists();
}

// ---------------------------------------------------------------- the frame

void World::AddSystem(System& system) {
    assert(std::find(systems_.begin(), systems_.end(), &system) == systems_.end() && "this system is already added");
    // Only the pointer is kept: the caller owns the system and must keep it alive until it is
    // removed.
    systems_.push_back(&system);
}

// The running step walks a copy and may still call a removed system, so it must outlive that step.
void World::RemoveSystem(System& system) { std::erase(systems_, &system); }

template <class Step> void World::RunSystems(Step step) {
    if (walkingSystems_) {   // a step that runs the systems again walks a copy of its own
        for (auto* s : std::vector<System*>(systems_)) step(*s);
        return;
    }
    walkingSystems_ = true;
    systemsWalked_.assign(systems_.begin(), systems_.end());
    for (auto* s : systemsWalked_) step(*s);
    walkingSystems_ = false;
}

void World::RunFrame(double realDelta) {
    ProcessSceneLoads();
    time_.Advance(realDelta);
    RunSystems([this](System& s) { s.Input(*this); });
    RunStarts();
    RunUpdates();
    routines_.RunMain();
    triggers_->Step(*this);
    RunLateUpdates();
    RunSystems([this](System& s) { s.AfterUpdate(*this); });
    RunSystems([this](System& s) { s.Draw(*this); });
    // Counted before the end-of-frame routines, so they see this frame included.
    ++time_.renderedFrames_;
    routines_.RunEndOfFrame();
    // Last, so that objects destroyed at any point in the frame, end-of-frame routines included,
    // stay in memory until every step has finished.
    FlushDestroyed();
}

} // namespace engine
