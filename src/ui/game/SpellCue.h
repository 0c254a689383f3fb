#pragma once
// The visual spell cue for sighted players. With no spell chosen it shows the element display: four
// icons toward the top, right, bottom and left, each the element that a swipe that way chooses (in
// the spellcaster's order), drawn as available or not for the level, or all four as the unknown
// element when the level hides them. While the finger moves, the icon on the side it moves to grows
// from half to full size. With a spell chosen the cast display (the lanes it can go to) replaces
// it. The shown display is more opaque while a finger is on the screen.
//
// The pictures are set once, before the first frame: the HUD is first shown once the level
// controller has set the allowed spells and shuffled the order, so the cue sees the final ones.
// The cue reads the spellcaster and the gesture recogniser after all updates of each frame, so a
// spell cast this frame already brings the element display back.
#include <memory>

#include "core/Element.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class Image;
class OverlayGroup;
class Picture;
} // namespace engine

namespace earshot {

class Spellcaster;
class TouchInput;

class SpellCue : public engine::ComponentOf<SpellCue> {
public:
    using PicturePtr = std::shared_ptr<const engine::Picture>;

    // An icon rests at this scale and grows to 1.
    static constexpr float REST_SCALE = 0.5f;
    // The displacement (a fraction of the screen's height, or of its width sideways) at which an
    // icon reaches full size.
    static constexpr float FULL_SIZE_DISPLACEMENT = 0.1f;

    struct Pictures {
        PicturePtr fireElement, waterElement, lightningElement, earthElement;
        PicturePtr fireElementDisabled, waterElementDisabled, lightningElementDisabled, earthElementDisabled;
        PicturePtr unknownElement;

        // The picture of one of the four main elements, as available or not.
        PicturePtr For(Element element, bool available) const;
    };

    struct Parts {
        engine::Image* up = nullptr;      // the icons, placed toward the top, right, bottom and left
        engine::Image* right = nullptr;
        engine::Image* down = nullptr;
        engine::Image* left = nullptr;
        Pictures pictures;
        engine::OverlayGroup* elementCue = nullptr;   // the four icons' display
        engine::OverlayGroup* castCue = nullptr;      // the display shown while a spell is chosen
        float activeAlpha = 0.9f;     // the shown display's opacity while a finger is on the screen
        float inactiveAlpha = 0.4f;   // and otherwise
        RunContextPtr run;   // the run: its level, the player's spellcaster, the gesture recogniser
    };

    SpellCue() { ReceiveUpdates(false, true); }
    explicit SpellCue(Parts parts) : parts(std::move(parts)) { ReceiveUpdates(false, true); }

    // The scale of an icon whose side the finger has moved `displacement` toward: half size at rest,
    // growing along a cubic curve to full size at FULL_SIZE_DISPLACEMENT; moving away leaves it at rest.
    static float IconScale(float displacement);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetPictures(const Spellcaster& caster);
    void SizeIcons(const TouchInput* touch);

    Parts parts;
    // Weak: at teardown the player and the start-up object may go first.
    engine::Weak<Spellcaster> spellcaster;
    engine::Weak<TouchInput> touch;
};

} // namespace earshot
