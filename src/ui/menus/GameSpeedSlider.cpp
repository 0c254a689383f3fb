/*
 * Keeps a slider and the stored game speed in step: enabling copies the stored speed to the
 * slider, and the listener added in Awake snaps each change and stores it.
 */
#include "ui/menus/GameSpeedSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Preferences.h"
#include "engine/ui/Slider.h"

namespace earshot {

namespace {
// A float, so the steps divided by it come out as fractions of the range.
constexpr float kRange = Preferences::GAME_SPEED_MAX - Preferences::GAME_SPEED_MIN;
} // namespace

GameSpeedSlider::GameSpeedSlider(engine::Slider& s, Preferences& p) : slider(s), preferences(p) {}

// Rounds to a step count first, then clamps: were the step 10, 64 would give 6 steps and so 60.
int GameSpeedSlider::Snap(float value) {
    const int step = static_cast<int>(std::lround(value / Preferences::GAME_SPEED_STEP));
    return std::clamp(step * Preferences::GAME_SPEED_STEP, Preferences::GAME_SPEED_MIN, Preferences::GAME_SPEED_MAX);
}

void GameSpeedSlider::Awake() {
    slider.SetRange(static_cast<float>(Preferences::GAME_SPEED_MIN), static_cast<float>(Preferences::GAME_SPEED_MAX));
    slider.SetWholeNumbers(true);
    // One key press is one step; Page Up and Page Down two.
    slider.SetKeyStep(Preferences::GAME_SPEED_STEP / kRange);
    slider.SetLargeStep(2 * Preferences::GAME_SPEED_STEP / kRange);
    slider.SetValueText([](const engine::Slider& s) { return std::to_string(Snap(s.Value())) + " percent"; });
    slider.OnValueChanged.Add([this](float value) {
        const int speed = Snap(value);
        // Moved without notifying, so this listener does not call itself; done before the return
        // below, so a drag that stays within one step still ends on it.
        if (static_cast<float>(speed) != value) slider.SetValueWithoutNotify(static_cast<float>(speed));
        if (speed == preferences.GameSpeed()) return;
        preferences.SetGameSpeed(speed);
        preferences.SaveChanges();
    });
}

void GameSpeedSlider::OnEnable() { slider.SetValueWithoutNotify(static_cast<float>(preferences.GameSpeed())); }

} // namespace earshot
