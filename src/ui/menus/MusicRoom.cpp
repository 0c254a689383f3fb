/*
 * Lists the soundtrack as buttons, plays the chosen track and sets the mixer, volume and music for
 * the time the page is open. Awake keeps the text formats, builds the buttons once and counts the
 * locked tracks, a count that both the unlocked text and the pop-ups depend on. OnEnable puts the
 * room's sound in place and starts the pop-up routine, and OnDisable puts the menu's sound back
 * unless a pop-up is what hid the page.
 */
#include "ui/menus/MusicRoom.h"

#include <algorithm>
#include <cstdio>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "core/MixerSnapshot.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/menus/PopUp.h"
#include "ui/menus/TextHelpers.h"

namespace earshot {

MusicRoom::MusicRoom(Parts p, Audio& a, Preferences& prefs) : parts(p), audio(&a), preferences(&prefs) {}

void MusicRoom::Awake() {
    if (parts.nowPlaying) nowPlayingFormat = parts.nowPlaying->Format();
    if (auto* label = parts.tracksUnlockedText) {
        tracksUnlockedFormat = label->Format();
        auto* e = label->GetComponent<engine::AccessibleElement>();
        // Without an accessible element, or with an empty format on it, the spoken text falls back
        // to the visible format.
        tracksUnlockedAccessibleFormat = e && !e->LabelFormat().empty() ? e->LabelFormat() : tracksUnlockedFormat;
    }
    // Has to come before the count below, because it is what fills lockedTracks.
    GenerateMusicButtons();
    // The tracks of the list, as the player counts its buttons: the music that only plays elsewhere
    // (an endless hat's tune) is no track of the room.
    const int all = SoundtrackSize();
    // With 12 tracks of which 4 are locked, the text gets 8 and 12.
    const int unlocked = all - lockedTracks;
    if (auto* label = parts.tracksUnlockedText) {
        label->SetText(engine::FormatText(tracksUnlockedFormat, unlocked, all));
        if (auto* e = label->GetComponent<engine::AccessibleElement>()) {
            e->SetLabel(engine::FormatText(tracksUnlockedAccessibleFormat, unlocked, all));
        }
    }
}

int MusicRoom::SoundtrackSize() const {
    // The smaller of the two numbers keeps the button loop inside the list of names, and a
    // negative track count becomes 0.
    return std::max(0, std::min(audio->OstTrackCount(), static_cast<int>(audio->TrackNames().size())));
}

void MusicRoom::GenerateMusicButtons() {
    if (!parts.musicButtonsContainer || !parts.musicButtonTemplate) return;
    const auto tracks = audio->TrackNames();
    const int count = SoundtrackSize();
    const bool allOpen = preferences->LevelsTriedProgress() > TRACKS_OPEN_AFTER_PROGRESS;
    for (int i = 0; i < count; ++i) {
        // Locked tracks get no button, but the loop goes on so that each of them is counted.
        if (i >= ALWAYS_OPEN_TRACKS && !allOpen) {
            ++lockedTracks;
            continue;
        }
        const std::string track = tracks[static_cast<size_t>(i)];
        const std::string name = audio->TrackTitle(track);
        auto& button = GetWorld().Instantiate(*parts.musicButtonTemplate, parts.musicButtonsContainer);
        char number[12];   // room for any int, though the list is short
        // The third track is "03" in the object's name and the visible text, while the spoken
        // label gets the plain number 3.
        std::snprintf(number, sizeof number, "%02d", i + 1);
        button.SetName("Track " + std::string(number));
        if (auto* label = button.GetComponentInChildren<engine::Label>()) label->SetText(engine::FormatText(label->Format(), number, name));
        if (auto* e = button.GetComponent<engine::AccessibleElement>()) e->SetLabel(engine::FormatText(e->LabelFormat(), i + 1, name));
        if (auto* b = button.GetComponent<engine::Button>()) {
            // The track is captured by value, because the loop's variable no longer exists when
            // the click comes.
            b->OnClick.Add([this, track] {
                // A track still coming in its pack says so, and plays once it is in.
                const bool here = audio->HasTrack(track);
                // HasTrack is asked before this call, so the choice below reflects how things
                // stood at the click.
                audio->PlayMusic(track);
                if (here) UpdateNowPlaying();
                else if (auto* reader = engine::ScreenReader::Current()) reader->Speak(loadingText);
            });
        }
    }
    if (auto* layout = parts.musicButtonsContainer->GetComponent<engine::VerticalLayoutGroup>()) layout->LayoutNow();
    if (auto* fitter = parts.musicButtonsContainer->GetComponent<engine::ContentSizeFitter>()) fitter->FitNow();
}

void MusicRoom::UpdateNowPlaying() {
    // Takes the title from the clip the audio service reports, so it must be called after
    // PlayMusic.
    SetTextAndLabel(parts.nowPlaying, engine::FormatText(nowPlayingFormat, audio->TrackTitle(audio->GetCurrentMusicClip())));
}

// Also runs when the page comes back from behind a pop-up, so the prompt, the scroll position and
// the pause are all set again.
void MusicRoom::OnEnable() {
    audio->TransitionToMixerSnapshot(MixerSnapshot::MusicRoom, 0);
    SetTextAndLabel(parts.nowPlaying, SELECT_TRACK);
    if (auto* parent = parts.musicButtonsContainer ? parts.musicButtonsContainer->Parent() : nullptr) {
        // Position 1 is the top of the list.
        if (auto* view = parent->GetComponent<engine::ScrollView>()) view->SetVerticalNormalizedPosition(1);
    }
    // Full volume whatever the stored music volume is; OnDisable brings the stored one back.
    audio->SetMusicVolume(1);
    audio->PauseMusic(true);
    StartRoutine(PopUps());
}

engine::Routine MusicRoom::PopUps() {
    if (!preferences->VolumePopUpShown() && parts.volumePopUp) {
        // Set before Show, because the pop-up hides the page and its return starts this routine
        // again; with the flag already set, the pop-up does not appear twice.
        preferences->SetVolumePopUpShown(true);
        parts.volumePopUp->Show();
        co_await engine::WaitWhile([this] { return parts.volumePopUp && parts.volumePopUp->Object().ActiveSelf(); });
    }
    if (lockedTracks == 0) {
        // With nothing locked there is nothing to announce, so the pop-up is marked as shown
        // without appearing.
        preferences->SetMusicRoomPopUpShown(true);
    } else if (!preferences->MusicRoomPopUpShown() && parts.musicRoomPopUp) {
        preferences->SetMusicRoomPopUpShown(true);
        parts.musicRoomPopUp->Show();
    }
}

void MusicRoom::OnDisable() {
    // A pop-up hides the page while it is up; that is not leaving the room.
    if (Object().IsDestroyed()) return;
    // Returning here keeps the room's snapshot and volume, and the menu music does not start
    // behind the pop-up.
    if (parts.volumePopUp && parts.volumePopUp->Object().ActiveSelf()) return;
    if (parts.musicRoomPopUp && parts.musicRoomPopUp->Object().ActiveSelf()) return;
    // Undoes what OnEnable set up: the snapshot, the volume and the paused music.
    audio->TransitionToMixerSnapshot(MixerSnapshot::Default, 0);
    audio->SetMusicVolume(preferences->MusicVolume());
    audio->PlayMusic(MENU_MUSIC);
}

} // namespace earshot
