#pragma once
#include <type_traits>
#include <unordered_map>

namespace engine {

class SceneObject;
class Component;

// The correspondence between a template's objects and components and those of its clone.
class CloneMap {
public:
    // The clone's counterpart of a template object or component; anything outside the cloned
    // tree maps to itself, so references to scene objects stay as configured.
    template <class T> T* Map(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            auto it = objects_.find(original);
            return it == objects_.end() ? original : static_cast<T*>(it->second);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "CloneMap maps scene objects and components only");
            auto it = components_.find(static_cast<const Component*>(original));
            return it == components_.end() ? original : dynamic_cast<T*>(it->second);
        }
    }
    void AddObject(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
    void AddComponent(const Component* original, Component* copy) { components_[original] = copy; }

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

} // namespace engine
