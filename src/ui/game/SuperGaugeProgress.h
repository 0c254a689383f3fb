#pragma once
// The HUD's super gauge display: a fill, a number and a "hold to activate" hint. While super mode
// runs it shows the time left ("4.5s"); otherwise the charge in whole points up to the 100 that make
// it usable (a gauge holding more buys a longer super mode, but shows full), with the hint once the
// gauge can be used. It reads the player's gauge after all updates of each frame.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class Image;
class Label;
} // namespace engine

namespace earshot {

class SuperGauge;

class SuperGaugeProgress : public engine::ComponentOf<SuperGaugeProgress> {
public:
    struct Parts {
        engine::Image* superSpell = nullptr;        // fill 0 to 1
        engine::Label* progressText = nullptr;      // its configured text is a format, {0} = whole points
        engine::SceneObject* holdToActivate = nullptr;
        RunContextPtr run;   // the run it shows (handed in by the scene set-up)
    };

    SuperGaugeProgress() { ReceiveUpdates(false, true); }
    explicit SuperGaugeProgress(Parts parts) : parts(parts) { ReceiveUpdates(false, true); }

    // The label's current text.
    std::string Text() const;
    // The charge as the label shows it ("85 / 100"), read from the gauge itself, so it is right
    // even before the label's first update; empty without a gauge.
    std::string ChargeText() const;
    // The seconds of super mode left while it runs; a negative number otherwise.
    float SecondsLeft() const;

    // "4.5s": the time left in super mode, one decimal and a trailing s.
    static std::string SecondsText(float seconds);
    // "4.5": the same number without its unit.
    static std::string SecondsNumber(float seconds);
    // The whole points shown for a charge: rounded down, at most the usable threshold.
    static int ShownPoints(float progress);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Parts parts;
    std::string progressTextFormat;
    engine::Weak<SuperGauge> superGauge;
};

} // namespace earshot
