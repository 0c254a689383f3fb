/*
 * Starts the menu music and then runs the one-time announcements as a single routine, in which
 * each wait holds back the step after it. The stored flags and the story progress decide which
 * pop-ups appear, and a missing pop-up is skipped with its flag left unset.
 */
#include "ui/menus/MenuManager.h"

#include <cassert>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "ui/menus/PopUp.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot {

MenuManager::MenuManager(Services s, PopUp* storyFinished, PopUp* endlessUnlocked)
    : services(s), storyModeFinishedPopUp(storyFinished), endlessModeUnlockedPopUp(endlessUnlocked) {
    assert(services.audio && services.preferences && services.sceneSwitcher &&
           "MenuManager needs the audio service, the preferences and the scene switcher");
}

void MenuManager::Start() { StartRoutine(StartUp()); }

engine::Routine MenuManager::StartUp() {
    services.audio->PlayMusic(MENU_MUSIC);
    SceneSwitcher* switcher = services.sceneSwitcher;
    co_await engine::WaitWhile([switcher] { return switcher->Fading(); });

    Preferences& prefs = *services.preferences;
    // The comparison is strict: progress 22 does not announce the end of the story, 23 does.
    if (PopUp* story = storyModeFinishedPopUp.Get();
        story && !prefs.StoryModeFinishedPopUpShown() && prefs.StoryModeProgress() > STORY_FINISHED_AFTER) {
        story->Show();
        prefs.SetStoryModeFinishedPopUpShown(true);
        // Saved at once: an announcement made once must not come back at the next start.
        prefs.SaveChanges();
    }
    // Ends at once if the story pop-up is inactive, absent or already destroyed, so the endless
    // check below is still reached.
    co_await engine::WaitWhile([this] {
        PopUp* p = storyModeFinishedPopUp.Get();
        return p && p->Object().ActiveSelf();
    });

    // Unlike the story check, reaching the threshold itself is enough here.
    if (PopUp* endless = endlessModeUnlockedPopUp.Get();
        endless && !prefs.EndlessUnlockedPopUpShown() && prefs.StoryModeProgress() >= prefs.EndlessModeUnlockedAt()) {
        endless->Show();
        prefs.SetEndlessUnlockedPopUpShown(true);
        prefs.SaveChanges();
    }
}

} // namespace earshot
