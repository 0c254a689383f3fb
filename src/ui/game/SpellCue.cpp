/*
 * Shows the player either the four element icons or the cast display, and sizes the icons by the
 * current swipe. Start looks up the spellcaster and the touch input and sets the pictures once;
 * LateUpdate then polls both each frame and changes only opacity and scale. A change to the spell
 * order or the allowed elements after Start is therefore not drawn.
 */
#include "ui/game/SpellCue.h"

#include <array>

#include "content/Level.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayGroup.h"
#include "input/TouchInput.h"
#include "player/Player.h"
#include "player/Spellcaster.h"

namespace earshot {

SpellCue::PicturePtr SpellCue::Pictures::For(Element element, bool available) const {
    switch (element) {
    case Element::Fire: return available ? fireElement : fireElementDisabled;
    case Element::Water: return available ? waterElement : waterElementDisabled;
    case Element::Lightning: return available ? lightningElement : lightningElementDisabled;
    case Element::Earth: return available ? earthElement : earthElementDisabled;
    default: return unknownElement;   // the spell order holds only the four main elements
    }
}

// The odd power keeps the sign, so moving away gives a negative cube that clamps to 0. At 0.05, d
// is 0.5 and its cube 0.125, so the scale is 0.5 + 0.5 * 0.125 = 0.5625; from 0.1 on it is 1.
float SpellCue::IconScale(float displacement) {
    const float d = displacement / FULL_SIZE_DISPLACEMENT;
    return REST_SCALE + (1 - REST_SCALE) * engine::Clamp01(d * d * d);
}

void SpellCue::Start() {
    if (parts.run && parts.run->player) spellcaster = &parts.run->player->Spellcaster();
    if (parts.run) touch = parts.run->touch;
    // Starting values only: the first LateUpdate that finds a spellcaster replaces them.
    if (parts.elementCue) parts.elementCue->SetAlpha(1);
    if (parts.castCue) parts.castCue->SetAlpha(0);
    if (auto* caster = spellcaster.Get()) SetPictures(*caster);
}

void SpellCue::SetPictures(const Spellcaster& caster) {
    const bool hidden = parts.run && parts.run->level && parts.run->level->HideSpellCueElements;
    // Position i of the order is chosen by Up, Right, Down, Left in turn.
    const std::array<engine::Image*, 4> icons{parts.up, parts.right, parts.down, parts.left};
    // The order must hold at least four elements. A missing icon is skipped without moving the
    // others to another position.
    for (size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        const Element element = caster.SpellOrder()[i];
        icons[i]->SetPicture(hidden ? parts.pictures.unknownElement
                                    : parts.pictures.For(element, HasFlag(caster.AllowedElements(), element)));
    }
}

void SpellCue::LateUpdate() {
    const auto* caster = spellcaster.Get();
    // Without a spellcaster both displays keep their last opacity.
    if (!caster) return;
    const TouchInput* input = touch.Get();
    const float alpha = input && input->Touching() ? parts.activeAlpha : parts.inactiveAlpha;
    if (!caster->ChoosingSpell()) {
        if (parts.elementCue) parts.elementCue->SetAlpha(0);
        if (parts.castCue) parts.castCue->SetAlpha(alpha);
        // The icons are not sized while hidden; SizeIcons sets all four again once a spell is
        // being chosen.
        return;
    }
    if (parts.castCue) parts.castCue->SetAlpha(0);
    if (parts.elementCue) parts.elementCue->SetAlpha(alpha);
    SizeIcons(input);
}

// Without input, or with no direction, both offsets stay 0 and all icons return to rest.
void SpellCue::SizeIcons(const TouchInput* input) {
    float dx = 0, dy = 0;
    if (input) {
        // Only the axis of the current direction counts: a diagonal grows one icon, not two.
        const engine::Vec2 delta = input->SwipeDeltaScaled();
        switch (input->SwipeDirection()) {
        case SwipeDirection::Up:
        case SwipeDirection::Down: dy = delta.y; break;
        case SwipeDirection::Left:
        case SwipeDirection::Right: dx = delta.x; break;
        case SwipeDirection::None: break;
        }
    }
    // Opposite icons get opposite signs, so at most one of a pair grows: a dy of 0.1 puts up at 1
    // and leaves down at 0.5.
    if (parts.up) parts.up->Object().SetScale(IconScale(dy));
    if (parts.down) parts.down->Object().SetScale(IconScale(-dy));
    if (parts.right) parts.right->Object().SetScale(IconScale(dx));
    if (parts.left) parts.left->Object().SetScale(IconScale(-dx));
}

} // namespace earshot
