/*
 * Assembles UI objects in a World out of ready components. The functions keep no state: each
 * creates an object under the given parent, gives it a RectTransform first, then its drawing or
 * control component, and returns a reference to what it made. Buttons and toggles put their text
 * on a child object, so that it has a rectangle of its own, while the AccessibleElement with the
 * role sits on the control's own object.
 */
#include "engine/accessibility/UiFactory.h"

#include "engine/accessibility/AccessibleElement.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

SceneObject& UiFactory::MakeCanvas(World& world, std::string name, int sortOrder, SceneObject* parent) {
    auto& o = world.CreateObject(std::move(name), parent);
    o.AddComponent<RectTransform>().StretchToParent();
    o.AddComponent<UiCanvas>(sortOrder);
    return o;
}

SceneObject& UiFactory::MakePanel(World& world, SceneObject& parent, std::string name, Rect rect, Color fill) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    // With the default fill, whose alpha is 0, no Image is added and the panel only groups its
    // children.
    if (fill.a > 0) o.AddComponent<Image>(fill);
    return o;
}

Label& UiFactory::MakeLabel(World& world, SceneObject& parent, std::string name, Rect rect, std::string text, float size,
                            bool accessible) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    auto& label = o.AddComponent<Label>(std::move(text), size, TextAlign::Center);
    if (accessible) o.AddComponent<AccessibleElement>(std::string(), AccessibleRole::Text);
    return label;
}

Button& UiFactory::MakeButton(World& world, SceneObject& parent, std::string name, Rect rect, std::string text,
                              std::string accessibleLabel) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    auto& button = o.AddComponent<Button>();
    auto& textObj = world.CreateObject("Text", &o);
    // The insets keep the text off the edges: a 200 by 60 button leaves it 184 by 52.
    textObj.AddComponent<RectTransform>().StretchToParent({8, 4, 8, 4});
    textObj.AddComponent<Label>(std::move(text), 28, TextAlign::Center);
    // The label is passed on as given, even when empty; the button's text is not copied into it
    // here.
    o.AddComponent<AccessibleElement>(std::move(accessibleLabel), AccessibleRole::Button);
    return button;
}

Toggle& UiFactory::MakeToggle(World& world, SceneObject& parent, std::string name, Rect rect, std::string text, bool on) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    auto& toggle = o.AddComponent<Toggle>(on);
    auto& textObj = world.CreateObject("Text", &o);
    // The box sits at the left, a square of the row's height; the text follows it.
    textObj.AddComponent<RectTransform>().StretchToParent({rect.h, 4, 8, 4});
    // Left alignment starts the text beside the box; in a 400 by 60 row it is 332 wide (400 - 60 -
    // 8).
    textObj.AddComponent<Label>(std::move(text), 28, TextAlign::Left);
    o.AddComponent<AccessibleElement>(std::string(), AccessibleRole::Toggle);
    return toggle;
}

Slider& UiFactory::MakeSlider(World& world, SceneObject& parent, std::string name, Rect rect, std::string accessibleLabel,
                              float minValue, float maxValue, float value) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    auto& slider = o.AddComponent<Slider>(minValue, maxValue, value);
    // No text child is made for a slider, so this label is the only wording it gets here.
    o.AddComponent<AccessibleElement>(std::move(accessibleLabel), AccessibleRole::Slider);
    return slider;
}

ScrollView& UiFactory::MakeScrollView(World& world, SceneObject& parent, std::string name, Rect rect) {
    auto& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    auto& view = o.AddComponent<ScrollView>();
    auto& content = world.CreateObject("Content", &o);
    // Rows belong under this object, not under the view itself. It starts at the view's size; then
    // its width follows the view and its height follows the rows.
    auto& rt = content.AddComponent<RectTransform>(Rect{0, 0, rect.w, rect.h});
    rt.StretchWidth();
    content.AddComponent<VerticalLayoutGroup>();
    content.AddComponent<ContentSizeFitter>();
    // The view scrolls this rectangle, so rt must still be valid after the two components added
    // since.
    view.SetContent(&rt);
    return view;
}

} // namespace engine
