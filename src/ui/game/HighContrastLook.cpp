#include "ui/game/HighContrastLook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/draw/Picture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace earshot {

namespace {

double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(engine::Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Room kept above and below a text that had to grow its box, in pixels.
constexpr float TEXT_MARGIN = 8;
// The share of a parent, at its bottom, whose boxes stay where they are.
constexpr float BOTTOM_SHARE = 0.25f;

// A stacked list or a column: it keeps its bottom when a box above it grows.
bool IsContainer(const engine::SceneObject& o) {
    return o.GetComponent<engine::ScrollView>() || o.GetComponent<engine::VerticalLayoutGroup>();
}

// Grows `box` by `grow` pixels. A box in the lowest part of its parent (a Back button, a switch
// above it, the buttons of a pop-up) keeps its bottom and grows upward, and a list or a column
// above it ends where it now begins; any other box grows downward and, unless its parent stacks
// its children, the boxes below it that it now reaches move down to clear it (a list or a column
// keeping its bottom), but for those in the lowest part, which stay.
void Grow(engine::SceneObject& box, float grow) {
    auto* rt = box.GetComponent<engine::RectTransform>();
    const engine::Rect was = rt->LocalRect();
    auto* parent = box.Parent();
    if (!parent || parent->GetComponent<engine::VerticalLayoutGroup>()) {
        rt->SetHeight(was.h + grow);
        return;
    }
    auto* parentRect = parent->GetComponent<engine::RectTransform>();
    const float bottomPart = parentRect ? parentRect->Height() * (1 - BOTTOM_SHARE) : 1e9f;
    const bool upward = was.y >= bottomPart;
    rt->SetLocalRect(upward ? engine::Rect{was.x, was.y - grow, was.w, was.h + grow} : engine::Rect{was.x, was.y, was.w, was.h + grow});
    for (auto* sibling : parent->Children()) {
        auto* s = sibling == &box ? nullptr : sibling->GetComponent<engine::RectTransform>();
        if (!s || s->StretchesY()) continue;
        engine::Rect r = s->LocalRect();
        if (upward) {
            if (!IsContainer(*sibling) || r.y >= was.y || r.y + r.h <= was.y - grow) continue;
            r.h = std::max(0.0f, was.y - grow - r.y);
        } else {
            const float bottom = was.y + was.h + grow;
            if (r.y < was.y + was.h - 1 || r.y >= bottomPart || r.y >= bottom) continue;
            const float shift = bottom - r.y;
            r.y += shift;
            if (IsContainer(*sibling)) r.h = std::max(0.0f, r.h - shift);
        }
        s->SetLocalRect(r);
    }
    // A box placed by hand in a row of its own (two buttons side by side) takes the row with it.
    const auto* parentRt = parentRect;
    if (!upward && parentRt && !parentRt->StretchesY() && parent->Parent() && was.y + was.h + grow > parentRt->LocalRect().h + 1) {
        Grow(*parent, was.y + was.h + grow - parentRt->LocalRect().h);
    }
}

// The width a label wraps at once laid out: a row of a list that sets its rows' widths is as wide
// as the list, whatever it was made with.
float LaidOutWidth(const engine::RectTransform& label, const engine::SceneObject& box) {
    float width = label.Width();
    const auto* parent = box.Parent();
    const auto* group = parent ? parent->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
    const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (group && group->controlChildWidth && parentRect) {
        width += parentRect->Width() - group->padding.left - group->padding.right - box.GetComponent<engine::RectTransform>()->Width();
    }
    return width;
}

void Restyle(engine::Label& label, float textScale) {
    label.SetFontSize(label.Style().size * textScale);
    label.Style().color = HighContrastLook::TEXT;
    const engine::Color c = label.GetColor();
    label.SetColor({1, 1, 1, c.a});
    // The box that holds the text: the label's own, or the control it fills.
    auto* rt = label.Object().GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::SceneObject* box = &label.Object();
    if (rt->StretchesY() && box->Parent() && box->Parent()->GetComponent<engine::RectTransform>()) box = box->Parent();
    if (box->GetComponent<engine::RectTransform>()->StretchesY()) return;
    const float needed = label.PreferredHeight(LaidOutWidth(*rt, *box)) + 2 * TEXT_MARGIN;
    const float height = box->GetComponent<engine::RectTransform>()->Height();
    if (needed > height) Grow(*box, needed - height);
}

} // namespace

void HighContrastLook::Apply(engine::SceneObject& root, float textScale) {
    std::vector<engine::SceneObject*> pending{&root};
    while (!pending.empty()) {
        engine::SceneObject* o = pending.back();
        pending.pop_back();
        for (auto* image : o->GetComponents<engine::Image>()) {
            const engine::Color c = image->GetColor();
            if (!image->GetPicture() && c.a > 0 && Luminance(c) < DARK_FILL) image->SetColor(GROUND);
        }
        for (auto* label : o->GetComponents<engine::Label>()) Restyle(*label, textScale);
        for (auto* child : o->Children()) pending.push_back(child);
    }
}

std::shared_ptr<const engine::Picture> HighContrastLook::Silhouette(const std::shared_ptr<const engine::Picture>& picture) {
    if (!picture) return nullptr;
    auto shape = std::make_shared<engine::Picture>(picture->Width(), picture->Height());
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) shape->Set(x, y, {TEXT.r, TEXT.g, TEXT.b, picture->At(x, y).a});
    }
    return shape;
}

} // namespace earshot
