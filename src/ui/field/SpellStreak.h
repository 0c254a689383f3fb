#pragma once
// A flying spell as sighted players see it: a streak in the spell's colour trailing behind it along
// its lane. It goes out when the spell strikes.
#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"

namespace earshot {

class SpellStreak : public engine::ComponentOf<SpellStreak, engine::Renderer> {
public:
    struct Settings {
        engine::Color colour{1, 1, 1, 1};
        float length = 3.0f;   // world units
    };
    SpellStreak() = default;
    explicit SpellStreak(Settings s) : settings(s) {}

    void Draw(engine::Canvas& canvas) override;

protected:
    void Awake() override { SetSortOrder(15); }

private:
    Settings settings;
};

} // namespace earshot
