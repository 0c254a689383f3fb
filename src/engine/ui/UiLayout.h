#pragma once
// Lays out the UI trees: layout groups place their children, content-size fitters set heights,
// then groups place again with the fitted heights (a list of wrapped labels comes out right in one
// pass). Cheap for menus of a few dozen elements; runs once a frame and on request.
#include <vector>

namespace engine {

class UiCanvas;
class SceneObject;

class UiLayout {
public:
    static void Refresh(const std::vector<UiCanvas*>& canvases);
    static void Refresh(SceneObject& root);
};

} // namespace engine
