#pragma once
// The UI's input side: the selected control, pointers (mouse and touch) hitting controls, and the
// back action. It follows the screen reader's focus, so the keyboard, the reader and the selected
// control always agree, and it scrolls a focused element into view.
//
// Pointer positions are screen pixels with y growing downward. The topmost raycast target under the
// pointer takes it (later canvases, later siblings and children are on top); a control is hit
// through its own graphic or any graphic beneath it on its object's subtree. Subtrees under an
// overlay group that lets input through cannot be hit, and whatever blocks takes the pointer even
// when it is not a control (a full-screen fader stops clicks on the page beneath).
//
// Per frame (AfterUpdate) it lays out every UI tree (UiLayout.h), so drawing sees final positions.
#include "engine/events/Event.h"
#include "engine/math/Vec2.h"
#include "engine/scene/System.h"
#include "engine/scene/Weak.h"
#include "engine/ui/UiSelection.h"

namespace engine {

class AccessibleElement;
class ScreenReader;
class Selectable;
class ScrollView;
class SceneObject;
class UiGraphic;

class UiEventSystem : public System, public UiSelection {
public:
    // Drag distance (pixels) after which a press inside a scroll view becomes a scroll.
    static constexpr float kScrollSlop = 12;
    static constexpr float kWheelStep = 60;

    // The reader, when given, must outlive this system.
    explicit UiEventSystem(ScreenReader* reader = nullptr);
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    static UiEventSystem& Get();
    static UiEventSystem* Current();

    // "The UI's selected control".
    SceneObject* SelectedObject() const override { return selected_.Get(); }
    void SetSelectedObject(SceneObject* object) { selected_ = object; }

    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void PointerCancel();
    void Wheel(Vec2 p, float steps);
    bool PointerHeld() const { return held_; }

    // The topmost graphic that takes pointers at p, or nullptr.
    UiGraphic* TopmostAt(Vec2 p) const;
    // The control that a press at p would use, or nullptr.
    Selectable* ControlAt(Vec2 p) const;

    // Escape: raised for the page to go back.
    Event<> OnBack;
    void Back() { OnBack.Invoke(); }

    void AfterUpdate(World& world) override;

private:
    void FollowFocus(AccessibleElement* e);

    ScreenReader* reader_;
    ListenerHandle focusListener_;
    Weak<SceneObject> selected_;
    Weak<Selectable> pressed_;
    Weak<ScrollView> dragView_;
    bool held_ = false;
    bool scrolling_ = false;
    Vec2 downAt_, lastAt_;
    UiEventSystem* previous_ = nullptr;
};

} // namespace engine
