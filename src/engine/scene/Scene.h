#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;
class Scene;

enum class LoadMode { Single, Additive };

// Fills a new scene with its objects. Objects created while it runs belong to the scene, and their
// components wake only after it returns (see the lifecycle in SceneObject.h).
using SceneBuilder = std::function<void(World& world, Scene& scene)>;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    // The scene that holds objects kept across loads; never unloaded.
    bool IsPersistent() const { return persistent_; }

private:
    friend class World;
    std::string name_;
    bool loaded_ = true;
    bool persistent_ = false;
};

// Progress of one scene load, for callers that wait on it.
class SceneLoad {
public:
    bool IsDone() const { return done_; }
    bool Succeeded() const { return succeeded_; }
    const std::string& SceneName() const { return name_; }
    LoadMode Mode() const { return mode_; }

private:
    friend class World;
    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    bool done_ = false;
    bool succeeded_ = false;
};

} // namespace engine
