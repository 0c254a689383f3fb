#pragma once
// Base of everything drawn in the world (enemies' sprites, the spell cue, effects). A renderer is
// drawn while it is live: the game hides a renderer by disabling it, and everything on an object
// and its children with SetVisibleInChildren. Renderers are drawn in ascending SortOrder (ties in
// creation order), after the camera's background and before the UI, and only when the camera's
// culling mask has the renderer's layer.
//
//   class Glow : public engine::ComponentOf<Glow, engine::Renderer> {
//       void Draw(engine::Canvas& c) override { auto p = c.View().Project(Object().Position()); ... }
//   };
#include <cstdint>
#include <vector>

#include "engine/draw/Canvas.h"
#include "engine/scene/Component.h"

namespace engine {

class World;

class Renderer : public Component {
public:
    static constexpr int kLayers = 32;

    virtual void Draw(Canvas& canvas) = 0;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    // 0 to 31; the camera's culling mask picks layers by bit.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // Enables or disables every renderer on the object and its children (inactive ones included).
    static void SetVisibleInChildren(SceneObject& object, bool visible);
    // The live renderers of a world in drawing order.
    static std::vector<Renderer*> LiveInOrder(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
    int layer_ = 0;
};

} // namespace engine
