#pragma once
// Builds the usual controls with their look, their label and their accessible element, so that a
// page is a few lines of code. Rectangles are relative to the parent (RectTransform.h). Every
// control made here can be focused and is read by the screen reader.
#include <string>

#include "engine/math/Rect.h"
#include "engine/draw/Color.h"

namespace engine {

class Button;
class Label;
class ScrollView;
class SceneObject;
class Slider;
class Toggle;
class World;

class UiFactory {
public:
    // A UI root covering the screen.
    static SceneObject& MakeCanvas(World& world, std::string name, int sortOrder = 0, SceneObject* parent = nullptr);
    // A plain rectangle to group controls under; a colour with alpha > 0 fills it.
    static SceneObject& MakePanel(World& world, SceneObject& parent, std::string name, Rect rect, Color fill = {0, 0, 0, 0});
    // A text label; accessible labels are read as text by the screen reader.
    static Label& MakeLabel(World& world, SceneObject& parent, std::string name, Rect rect, std::string text,
                            float size = 28, bool accessible = true);
    // A button with its text as a child label; the accessible label defaults to that text.
    static Button& MakeButton(World& world, SceneObject& parent, std::string name, Rect rect, std::string text,
                              std::string accessibleLabel = {});
    static Toggle& MakeToggle(World& world, SceneObject& parent, std::string name, Rect rect, std::string text, bool on);
    // A slider; its accessible label names it (the page shows a label beside it if it wants one).
    static Slider& MakeSlider(World& world, SceneObject& parent, std::string name, Rect rect, std::string accessibleLabel,
                              float minValue = 0, float maxValue = 1, float value = 0);
    // A vertical scroll view with a content child ("Content") that stacks its children and fits
    // their height.
    static ScrollView& MakeScrollView(World& world, SceneObject& parent, std::string name, Rect rect);
};

} // namespace engine
