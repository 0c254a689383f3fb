/*
 * Start either speaks the label and leaves the splash waiting, or hides the text and requests the
 * menu itself. While enabled, the component listens for taps, and each one runs Continue, which
 * measures real time from the moment Start stored.
 */
#include "ui/menus/SplashScreen.h"

#include <cassert>

#include "content/Preferences.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Label.h"
#include "input/TouchInput.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {

SplashScreen::SplashScreen(engine::Label& text, Services s) : introductionText(&text), services(s) {
    assert(services.preferences && services.sceneSwitcher && "SplashScreen needs the preferences and the scene switcher");
}

void SplashScreen::Start() {
    if (services.preferences->ShowIntroduction()) {
        if (auto* label = introductionText.Get(); label) {
            if (auto* reader = engine::ScreenReader::Current()) reader->Speak(label->Text());
        }
    } else {
        if (auto* label = introductionText.Get()) label->SetColor(label->GetColor().WithAlpha(0));
        services.sceneSwitcher->SwitchToScene(MENU_SCENE);
    }
    splashStartTime = Time().RealTime();
}

void SplashScreen::OnEnable() {
    // Without touch input no listener is added and input stays empty, so OnDisable has nothing to
    // remove.
    if (!services.touchInput) return;
    input = services.touchInput;
    tapListener = input->OnTap().Add([this] { Continue(); });
}

void SplashScreen::OnDisable() {
    if (TouchInput* recogniser = input.Get()) recogniser->OnTap().Remove(tapListener);
}

void SplashScreen::Continue() {
    // Real time is summed frame by frame, so 2 s after the start may read a hair below 2.
    constexpr double kClockSlack = 1e-6;
    // A reading of 1.9999995 s passes, as the slack lifts it to 2.0000005; 1.9 s is still refused.
    if (Time().RealTime() - splashStartTime + kClockSlack < SPLASH_VISIBLE) return;
    // Further taps during the fade do no harm: the switcher drops requests while switching.
    services.sceneSwitcher->SwitchToScene(MENU_SCENE);
}

} // namespace earshot
