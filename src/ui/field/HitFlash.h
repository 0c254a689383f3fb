#pragma once
// A short burst where a spell struck: a ring that widens and fades, then removes itself.
#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"

namespace earshot {

class HitFlash : public engine::ComponentOf<HitFlash, engine::Renderer> {
public:
    struct Settings {
        engine::Color colour{1, 1, 1, 1};
        float size = 2.0f;        // world units across at its widest
        float duration = 0.3f;    // seconds of game time
    };
    HitFlash() : HitFlash(Settings{}) {}
    explicit HitFlash(Settings s) : settings(s) { ReceiveUpdates(true); }

    void Draw(engine::Canvas& canvas) override;
    float Elapsed() const { return elapsed; }

protected:
    void Awake() override { SetSortOrder(20); }
    void Update() override;

private:
    Settings settings;
    float elapsed = 0;
};

} // namespace earshot
