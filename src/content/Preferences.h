#pragma once
// Everything the game keeps between runs: settings, story progress, star ratings, the endless high
// score, hats, pop-up flags and the endless counters. The only class that touches the settings store.
//
// No value is cached: each property reads the store on every get and writes it on every set (a set
// writes and does nothing else: no range check, no flush). The store is flushed at fixed moments
// through SaveChanges. Bools are stored as the texts "True" and "False".
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/StarCategory.h"
#include "engine/events/Event.h"
#include "engine/json/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"

namespace engine {
class SettingsStore;
}

namespace earshot {

class Levels;

struct Level;

class Preferences : public engine::ComponentOf<Preferences> {
public:
    static constexpr std::string_view LEVEL_STAR_RATING_FORMAT = "LEVEL {0} STAR RATING";
    static constexpr float NARROW_STEREO_PAN = 0.75f;

    // The values used when a key is absent, and the ones the two resets write back. Configured on
    // the component; the start-up object reads them from the data asset "data/preferences-defaults".
    struct Defaults {
        bool showIntroduction = true;
        bool showSpellCue = true;
        int storyModeProgress = -1;
        int levelsTriedProgress = -1;
        int endlessModeUnlockedAt = 0;   // the level Index whose completion opens endless mode
        int hiScore = 0;
        std::string unlockedHats = "0";
        int selectedHat = 0;
        bool endlessUnlockedPopUpShown = false;
        bool endlessMenuPopUpShown = false;
        bool endlessSpoilerPopUpShown = false;
        bool musicRoomPopUpShown = false;
        bool storyModeFinishedPopUpShown = false;
        bool volumePopUpShown = false;
        float musicVolume = 0.0f;        // 0 to 1
        bool narrowStereoField = false;
        float effectsVolume = 1.0f;      // 0 to 1: sound effects and the enemies' sounds
        float speechVolume = 1.0f;       // 0 to 1: the screen reader and the voice lines
        bool monoAudio = false;          // both channels carry the same mix
        bool laneSounds = false;         // the side lanes' sounds carry their lane's mark in stereo too
        bool headphones = false;         // the world's sounds rendered for headphones (3D sound)
        // The SOFA file of head-related transfer functions the headphone mode reads; by default
        // the set the platform installs beside its SOFA reader. A player may give their own.
        std::string hrtfFile = "/usr/share/libmysofa/default.sofa";
        bool rumble = true;              // pads that can shake do, on good hits and lost lives
        bool highContrast = false;       // the low-vision look: black field, large outlined shapes, large text
        bool reduceMotion = false;       // no camera shake, no flashes
        int speechRate = 50;             // the screen reader's pace, 1 (slowest) to 100 (fastest)
        bool practice = false;           // the level select starts levels as practice runs
        bool shortAnnouncements = false; // menus say a control's label and state only
        int gameSpeed = 100;             // story levels and tutorials run at this percentage of speed
        int endlessSuperModeUsed = 0;
        int endlessTrickstersKilled = 0;
        int endlessBadHits = 0;
        int endlessTeaReceived = 0;

        static constexpr auto JsonFields() {
            using engine::json::Field;
            using D = Defaults;
            return std::tuple{Field{"showIntroduction", &D::showIntroduction},
                              Field{"showSpellCue", &D::showSpellCue},
                              Field{"storyModeProgress", &D::storyModeProgress},
                              Field{"levelsTriedProgress", &D::levelsTriedProgress},
                              Field{"endlessModeUnlockedAt", &D::endlessModeUnlockedAt},
                              Field{"hiScore", &D::hiScore},
                              Field{"unlockedHats", &D::unlockedHats},
                              Field{"selectedHat", &D::selectedHat},
                              Field{"endlessUnlockedPopUpShown", &D::endlessUnlockedPopUpShown},
                              Field{"endlessMenuPopUpShown", &D::endlessMenuPopUpShown},
                              Field{"endlessSpoilerPopUpShown", &D::endlessSpoilerPopUpShown},
                              Field{"musicRoomPopUpShown", &D::musicRoomPopUpShown},
                              Field{"storyModeFinishedPopUpShown", &D::storyModeFinishedPopUpShown},
                              Field{"volumePopUpShown", &D::volumePopUpShown},
                              Field{"musicVolume", &D::musicVolume},
                              Field{"narrowStereoField", &D::narrowStereoField},
                              Field{"effectsVolume", &D::effectsVolume},
                              Field{"speechVolume", &D::speechVolume},
                              Field{"monoAudio", &D::monoAudio},
                              Field{"laneSounds", &D::laneSounds},
                              Field{"headphones", &D::headphones},
                              Field{"hrtfFile", &D::hrtfFile},
                              Field{"rumble", &D::rumble},
                              Field{"highContrast", &D::highContrast},
                              Field{"reduceMotion", &D::reduceMotion},
                              Field{"speechRate", &D::speechRate},
                              Field{"practice", &D::practice},
                              Field{"shortAnnouncements", &D::shortAnnouncements},
                              Field{"gameSpeed", &D::gameSpeed},
                              Field{"endlessSuperModeUsed", &D::endlessSuperModeUsed},
                              Field{"endlessTrickstersKilled", &D::endlessTrickstersKilled},
                              Field{"endlessBadHits", &D::endlessBadHits},
                              Field{"endlessTeaReceived", &D::endlessTeaReceived}};
        }
    };

    Preferences() = default;
    explicit Preferences(Defaults defaults) : defaults(std::move(defaults)) {}

    // The level catalogue the star counts and resets walk; the start-up hands it in.
    void UseLevels(const Levels& catalogue) { levels = &catalogue; }
    // The configured defaults from the data asset "data/preferences-defaults" (keys as in Defaults;
    // absent keys keep the built-in values). A missing or broken file is logged and gives those.
    static Defaults LoadDefaults(const engine::Resources& resources);

    const Defaults& GetDefaults() const { return defaults; }

    bool ShowIntroduction() const;
    void SetShowIntroduction(bool value);
    bool ShowSpellCue() const;
    void SetShowSpellCue(bool value);
    bool HighContrast() const;
    void SetHighContrast(bool value);
    bool ReduceMotion() const;
    void SetReduceMotion(bool value);
    bool NarrowStereoField() const;
    void SetNarrowStereoField(bool value);
    // Raised with the new field width (GetStereoPanValue) when the narrow-stereo setting changes,
    // so sounds already on a lane move at once.
    engine::Event<float>& OnStereoPanChanged() { return stereoPanChanged; }
    bool EndlessUnlockedPopUpShown() const;
    void SetEndlessUnlockedPopUpShown(bool value);
    bool EndlessMenuPopUpShown() const;
    void SetEndlessMenuPopUpShown(bool value);
    bool EndlessSpoilerPopUpShown() const;
    void SetEndlessSpoilerPopUpShown(bool value);
    bool MusicRoomPopUpShown() const;
    void SetMusicRoomPopUpShown(bool value);
    bool StoryModeFinishedPopUpShown() const;
    void SetStoryModeFinishedPopUpShown(bool value);
    bool VolumePopUpShown() const;
    void SetVolumePopUpShown(bool value);

    int StoryModeProgress() const;
    void SetStoryModeProgress(int value);
    int LevelsTriedProgress() const;
    void SetLevelsTriedProgress(int value);
    int HiScore() const;
    void SetHiScore(int value);
    int SelectedHat() const;
    void SetSelectedHat(int value);
    int EndlessSuperModeUsed() const;
    void SetEndlessSuperModeUsed(int value);
    int EndlessTrickstersKilled() const;
    void SetEndlessTrickstersKilled(int value);
    int EndlessBadHits() const;
    void SetEndlessBadHits(int value);
    int EndlessTeaReceived() const;
    void SetEndlessTeaReceived(int value);

    float MusicVolume() const;
    void SetMusicVolume(float value);
    // Beyond the music: the player's volume of the sound effects and of speech, and mono sound
    // (keys "EffectsVolume", "SpeechVolume", "MonoAudio").
    float EffectsVolume() const;
    void SetEffectsVolume(float value);
    float SpeechVolume() const;
    void SetSpeechVolume(float value);
    bool MonoAudio() const;
    void SetMonoAudio(bool value);
    // The "Lane sounds" switch (key "LaneSounds"): each side lane's sounds carry a mark of their
    // own, heard without stereo. LaneMarks is what is heard: on whenever mono sound is, since mono
    // leaves nothing else to tell the lanes by, and otherwise as the switch says. Raised with the
    // new LaneMarks when it changes, so sounds already on a lane take or drop their mark at once.
    bool LaneSounds() const;
    void SetLaneSounds(bool value);
    bool LaneMarks() const { return LaneSounds() || MonoAudio(); }
    engine::Event<bool>& OnLaneMarksChanged() { return laneMarksChanged; }
    // The headphone mode (key "Headphones") and the SOFA file it reads (key "HrtfFile"). The default
    // settings switch the mode back to stereo but keep the player's file.
    bool Headphones() const;
    void SetHeadphones(bool value);
    std::string HrtfFile() const;
    void SetHrtfFile(std::string_view path);
    // Whether a pad shakes on good hits and lost lives (key "Rumble").
    bool Rumble() const;
    void SetRumble(bool value);
    // The screen reader's speech rate, 1 to 100 (key "SpeechRate"), as the reader takes it.
    int SpeechRate() const;
    void SetSpeechRate(int value);
    // The key the player chose for an action of play, by the action's stored name ("SwipeUp"), as
    // the key's name ("Up", "Space", "K"); empty when the player kept the default. Keys
    // "KEY SwipeUp" and so on; ClearKeyBinding goes back to the default.
    // The level select's Practice switch (key "Practice"): its levels start as practice runs.
    bool Practice() const;
    void SetPractice(bool value);
    // Menus say a control's label and state only, the results their essentials (key
    // "ShortAnnouncements").
    bool ShortAnnouncements() const;
    void SetShortAnnouncements(bool value);
    // The speed of story levels and tutorials in percent (key "GameSpeed"): read back as a whole
    // step of GAME_SPEED_STEP from GAME_SPEED_MIN to 100, whatever the store holds.
    static constexpr int GAME_SPEED_MIN = 50, GAME_SPEED_MAX = 100, GAME_SPEED_STEP = 10;
    int GameSpeed() const;
    // The language the player chose on the options page (key "Language", a code such as "es"),
    // kept at once; empty when none was chosen, so the system's language stands. Static: the
    // start-up reads it before the services that load texts exist.
    static std::string Language();
    static void SetLanguage(std::string_view code);
    void SetGameSpeed(int percent);
    std::string KeyBinding(std::string_view action) const;
    void SetKeyBinding(std::string_view action, std::string_view key);
    void ClearKeyBinding(std::string_view action);
    std::string BuildVersion() const;
    void SetBuildVersion(std::string_view value);

    // The unlocked hat Ids as stored ("0,3,12"), without leading or trailing commas.
    std::string UnlockedHats() const;

    // Story progress has reached the level that opens endless mode.
    bool EndlessModeUnlocked() const;
    int EndlessModeUnlockedAt() const { return defaults.endlessModeUnlockedAt; }

    // Makes every set value durable. When it cannot (a full disk, a folder that cannot be written),
    // the values stay set and the next save tries again; the failure is logged by the store and
    // raised here, as is the next save that works (the event's value says which).
    bool SaveChanges();
    engine::Event<bool>& OnSaved() { return saved; }

    // Only the bits of the three stars are read: a stored value with other bits set (a hand-edited
    // file) gives no more than three stars.
    StarCategory GetStarRating(const Level& level) const;
    int GetStarRatingInteger(const Level& level) const;
    // Writes the rating as is; whether it beats the stored one is the caller's decision.
    void SetStarRating(const Level& level, StarCategory rating);
    void SetStarRating(const Level& level, int rating);

    // Appends the Id to the unlocked list: no duplicate check, no flush.
    void UnlockHat(int hatId);

    // The pan magnitude of the side lanes: 0.75 with the narrow stereo field, else 1.
    float GetStereoPanValue() const;

    // Stars earned over the catalogue's star-giving levels, and the most they can give.
    int GetCurrentStarCount() const;
    int GetMaximumStarCount() const;

    // Deletes every level's stars and writes back the progress defaults (the settings, the volume
    // pop-up flag and three of the four endless counters stay), then flushes.
    void ResetProgress();
    // Writes back the settings' defaults (the four of the options page, the three sound settings
    // beside them, the speech rate, the rumble, the two looks, the short announcements and the game
    // speed; the chosen keys stay, they have their own reset)
    // and deletes the stars of levels that give none, then flushes.
    void DefaultSettings();

    // Text to bool as the store holds it: "true"/"false" in any case, white space around ignored.
    // Anything else gives nothing.
    static std::optional<bool> ParseBool(std::string_view text);

protected:
    // The game is ending: whatever is still unsaved is saved now.
    void OnDestroy() override;

private:
    static std::string GetLevelStarRatingKey(const Level& level);
    static engine::SettingsStore& Store();
    bool GetBool(std::string_view key, bool fallback) const;
    void SetBool(std::string_view key, bool value);
    void SetUnlockedHats(std::string_view value);

    Defaults defaults;
    const Levels* levels = nullptr;
    engine::Event<float> stereoPanChanged;
    engine::Event<bool> laneMarksChanged;
    engine::Event<bool> saved;
    bool lastSaveFailed = false;

    const Levels& Catalogue() const;
};

} // namespace earshot
