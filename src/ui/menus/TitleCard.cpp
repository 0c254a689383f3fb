/*
 * Start notes the real time and speaks the card's text; taps and swipes heard while enabled both
 * lead to Continue, which ignores them until the minimum time has passed, then repeats the text or
 * asks the switcher for the next scene.
 */
#include "ui/menus/TitleCard.h"

#include <cassert>

#include "ui/menus/SceneSwitcher.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/time/FrameTime.h"
#include "input/TouchInput.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {

TitleCard::TitleCard(Settings settings) : settings(std::move(settings)) {}

void TitleCard::Start() {
    startTime = Time().RealTime();
    engine::ScreenReader::Get().Speak(settings.spokenText);
}

void TitleCard::OnEnable() {
    assert(settings.input && "TitleCard: no touch input; the scene set-up hands in the start-up object's");
    input = settings.input;
    tapListener = input->OnTap().Add([this] { Continue(); });
    // The direction is ignored: a swipe any way counts as a tap.
    swipeListener = input->OnSwipe().Add([this](SwipeDirection) { Continue(); });
}

void TitleCard::OnDisable() {
    if (TouchInput* recogniser = input.Get()) {
        recogniser->OnTap().Remove(tapListener);
        recogniser->OnSwipe().Remove(swipeListener);
    }
}

void TitleCard::Continue() {
    if (Time().RealTime() - startTime < settings.minimumSeconds) return;
    // A card without a next scene returns before the switcher is needed, so its switcher may be
    // null.
    if (settings.nextScene.empty()) {
        engine::ScreenReader::Get().Speak(settings.spokenText);
        return;
    }
    assert(settings.switcher && "TitleCard: no scene switcher; the scene set-up hands in the start-up object's");
    settings.switcher->SwitchToScene(settings.nextScene);
}

} // namespace earshot
