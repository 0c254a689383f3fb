#pragma once
// The music room: the soundtrack as numbered buttons ("03  Dance of the Elements", read "3, Dance
// of the Elements"); a press plays that track from its start at full volume and names it in the
// now-playing label. The first ten tracks are always there; the rest once the story has been tried
// through (LevelsTriedProgress above 22). While the page is open the mixer is in its music-room
// snapshot; leaving restores the player's volume and restarts the menu theme. Two one-time pop-ups:
// the volume (first visit), then the locked tracks (first visit with tracks locked).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace engine {
class Label;
class SceneObject;
class ScrollView;
} // namespace engine

namespace earshot {

class Audio;
class PopUp;
class Preferences;

class MusicRoom : public engine::ComponentOf<MusicRoom> {
public:
    static constexpr int ALWAYS_OPEN_TRACKS = 10;
    static constexpr int TRACKS_OPEN_AFTER_PROGRESS = 22;
    static constexpr const char* MENU_MUSIC = "Main Theme";
    static constexpr const char* SELECT_TRACK = "Select track to play.";

    struct Parts {
        engine::SceneObject* musicButtonsContainer = nullptr;   // the content of a scroll view
        engine::SceneObject* musicButtonTemplate = nullptr;     // a button template: a label among its children, an accessible label
        engine::Label* nowPlaying = nullptr;                    // format {0} = track name
        engine::Label* tracksUnlockedText = nullptr;            // formats {0} unlocked, {1} all
        PopUp* musicRoomPopUp = nullptr;
        PopUp* volumePopUp = nullptr;
    };

    MusicRoom(Parts parts, Audio& audio, Preferences& preferences);

    int LockedTracks() const { return lockedTracks; }
    // Said when a chosen track is still coming in its pack (the data's "Loading").
    void SetLoadingText(std::string text) { loadingText = std::move(text); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int SoundtrackSize() const;
    void GenerateMusicButtons();
    void UpdateNowPlaying();
    engine::Routine PopUps();

    Parts parts;
    Audio* audio;
    Preferences* preferences;
    std::string nowPlayingFormat, tracksUnlockedFormat, tracksUnlockedAccessibleFormat;
    int lockedTracks = 0;
    std::string loadingText = "Loading";
};

} // namespace earshot
