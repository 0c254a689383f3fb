#include "ui/menus/TitleCard.h"

#include "core/App.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/time/FrameTime.h"
#include "player/TouchInput.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {

TitleCard::TitleCard(Settings settings) : settings(std::move(settings)) {}

void TitleCard::Start() {
    startTime = Time().RealTime();
    engine::ScreenReader::Get().Speak(settings.spokenText);
}

void TitleCard::OnEnable() {
    input = &App::TouchInput();
    tapListener = input->OnTap().Add([this] { Continue(); });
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
    if (settings.nextScene.empty()) {
        engine::ScreenReader::Get().Speak(settings.spokenText);
        return;
    }
    App::SceneSwitcher().SwitchToScene(settings.nextScene);
}

} // namespace earshot
