#pragma once
// The three lanes as sighted players see them: two edges and a dashed centre line per lane, in
// perspective from the camera, with rungs that make the depth readable. In the high-contrast look
// the edges are thick and white, and the lane the player last cast into is edged in yellow.
#include "core/Lane.h"
#include "engine/render/Renderer.h"
#include "engine/events/Event.h"
#include "engine/scene/Weak.h"
#include "player/LaneGeometry.h"

namespace earshot {

class Spellcaster;

class LaneView : public engine::ComponentOf<LaneView, engine::Renderer> {
public:
    struct Settings {
        LaneGeometry lanes;       // the field's lanes, as the enemies and spells go along them
        float laneWidth = 2.4f;   // world units
        bool highContrast = false;
    };
    LaneView() = default;
    explicit LaneView(Settings s) : settings(s) {}

    void Draw(engine::Canvas& canvas) override;
    // The caster whose casts mark their lane in the high-contrast look.
    void Follow(Spellcaster& caster);
    // The lane marked as last cast into, if any.
    const Lane* MarkedLane() const { return hasMarked ? &marked : nullptr; }

protected:
    void OnDestroy() override;

private:
    Settings settings;
    engine::Weak<Spellcaster> caster;
    engine::ListenerHandle castListener;
    Lane marked = Lane::Middle;
    bool hasMarked = false;
};

} // namespace earshot
