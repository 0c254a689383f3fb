#pragma once
// A short burst where a spell struck: on a good hit, sparks in the enemy's element colour fly out
// and fade; on a bad one, a slow grey puff swells and thins. It removes itself when done. The
// sparks fly at fixed angles, so the burst draws no number from the game's random stream.
#include "engine/draw/Color.h"
#include "engine/render/Renderer.h"

namespace earshot {

class HitSparks : public engine::ComponentOf<HitSparks, engine::Renderer> {
public:
    enum class Kind { Sparks, Puff };
    static constexpr int SPARKS = 12;
    static constexpr int PUFFS = 6;

    struct Settings {
        Kind kind = Kind::Sparks;
        engine::Color colour{1, 1, 1, 1};
        float size = 1.0f;        // world units: the struck body's size
        float duration = 0.45f;   // seconds of game time
    };
    HitSparks() : HitSparks(Settings{}) {}
    explicit HitSparks(Settings s) : settings(s) { ReceiveUpdates(true); }

    void Draw(engine::Canvas& canvas) override;
    const Settings& GetSettings() const { return settings; }

protected:
    void Awake() override { SetSortOrder(21); }
    void Update() override;

private:
    Settings settings;
    float elapsed = 0;
};

} // namespace earshot
