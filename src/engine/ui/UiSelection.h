#pragma once
// The selected control (the keyboard's and the screen reader's focus), as the controls ask for it
// when they draw their focus frame. The UI's event system (engine/input/UiEventSystem.h) keeps the
// selection and stands in for it while it lives; the controls know only this.
namespace engine {

class SceneObject;

class UiSelection {
public:
    virtual SceneObject* SelectedObject() const = 0;
    // The running event system's selection, or nullptr when none runs.
    static const UiSelection* Current();

protected:
    ~UiSelection() = default;
    static void SetCurrent(const UiSelection* selection);
};

} // namespace engine
