#pragma once
// The runtime: every scene object, the loaded scenes, the clocks, the routines, the trigger
// contacts and the platform systems, stepped one frame at a time by RunFrame. The frame order and
// the component lifecycle are written down in SceneObject.h.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/events/Event.h"
#include "engine/scene/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"
#include "engine/time/FrameTime.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

class TriggerSystem;

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- objects
    // A new root object (or child of parent) in the scene being built, else the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A stored, inert object tree to clone from: never awake, never found by Find, drawn or updated.
    // It belongs to the scene being built (or the active one) and goes with it.
    SceneObject& CreateTemplate(std::string name);
    // Copies the template (or any object) with every component's configuration, places and parents
    // the copy, runs the clone hooks and then the copy's creation steps, as one batch.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr);
    // Queues destruction for the end of the frame (children too). Calling it twice is harmless.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Moves a root object into the scene that survives single loads.
    void DontDestroyOnLoad(SceneObject& object);

    // ---- finding (active objects of loaded scenes; templates and destroyed objects never match)
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const {
        for (auto& o : objects_) {
            if (!Findable(*o)) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!Findable(*o)) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    size_t ObjectCount() const { return objects_.size(); }

    // ---- scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Asks for a load; it happens between frames (step 1 of the next frame). An unknown name is
    // logged and the operation ends as failed.
    std::shared_ptr<const SceneLoad> LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    // Loads at once. Only for start-up and tests, never from inside a frame.
    void LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    // Raised on the main thread between frames for each scene that finished loading, in load order,
    // after its components woke and before their Start.
    Event<Scene&, LoadMode> OnSceneLoaded;
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* ActiveScene() const { return active_; }

    // ---- the frame
    // Runs one frame of realDelta wall seconds (the headless driver passes a fixed step).
    void RunFrame(double realDelta);
    void AddSystem(System& system);
    void RemoveSystem(System& system);
    // Ends every object of every scene now, as the world's end does (OnDisable, then OnDestroy, then
    // freed), leaving the world and its systems running. Whoever owns services the objects use
    // (the platform) calls it before those services go, so no hook reaches one that is gone.
    void DestroyAllObjects();

    FrameTime& Time() { return time_; }
    const FrameTime& Time() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    RenderSettings& Render() { return render_; }
    Application& App() { return app_; }
    const Application& App() const { return app_; }
    TriggerSystem& Triggers() { return *triggers_; }

    // True while the update lists are walked (adds are queued, see SceneObject.h).
    bool InUpdateWalk() const { return walkDepth_ > 0; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Lifecycle;

    struct PendingLoad {
        std::string name;
        LoadMode mode;
        std::shared_ptr<SceneLoad> op;
    };

    bool Findable(const SceneObject& o) const;
    SceneObject& NewObject(std::string name, SceneObject* parent, bool isTemplate);
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map);
    void ProcessSceneLoads();
    void DoLoad(PendingLoad& load);
    void UnloadAllButPersistent();
    void DestroyNow(SceneObject& object);
    void ForgetComponent(Component& c);
    void FlushDestroyed();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Calls `step` on each system added before it began: one a system adds or removes meanwhile
    // takes part from the next step on.
    template <class Step> void RunSystems(Step step);
    void CompactLists();
    void RegisterUpdates(Component& c);
    void UnregisterUpdates(Component& c);
    void BeginBatch();
    void EndBatch();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::pair<Scene*, LoadMode>> loadedNotifications_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* building_ = nullptr;

    std::vector<Component*> updates_, lateUpdates_, starts_;
    std::vector<Component*> pendingUpdates_, pendingLateUpdates_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneObject*> batch_;
    int batchDepth_ = 0;
    int walkDepth_ = 0;
    bool listsDirty_ = false;

    std::vector<System*> systems_;
    std::vector<System*> systemsWalked_;   // the copy RunSystems walks, kept to spare its allocation
    bool walkingSystems_ = false;
    FrameTime time_;
    RoutineScheduler routines_;
    RenderSettings render_;
    Application app_;
    std::unique_ptr<TriggerSystem> triggers_;
};

} // namespace engine
