/*
 * Maps each preference to a named key in the one shared settings store, with the configured
 * defaults standing in for absent keys. Bools pass through GetBool and SetBool, which turn them
 * into text and back. Three setters, for the narrow field, mono sound and lane sounds, also
 * compare the state before and after and raise an event when it changed. SaveChanges flushes the
 * store: both resets end with it, and OnDestroy calls it when the store has a file. The star
 * counts and both resets walk the level catalogue, so UseLevels must be called before them.
 */
#include "content/Preferences.h"

#include <algorithm>
#include <cassert>

#include "content/Level.h"
#include "content/Levels.h"
#include "core/StarCategoryHelper.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceData.h"
#include "engine/storage/SettingsStore.h"

namespace earshot {
namespace {
// These texts name the values in the player's store. Renaming one makes the value saved under the
// old name unreachable, and the getter then gives the default.
constexpr const char* kBuildVersion = "BuildVersion";
constexpr const char* kShowIntroduction = "ShowIntroduction";
constexpr const char* kShowSpellCue = "ShowSpellCue";
constexpr const char* kStoryModeProgress = "StoryModeProgress";
constexpr const char* kLevelsTriedProgress = "LevelsTriedProgress";
constexpr const char* kHiScore = "HiScore";
constexpr const char* kHatsUnlocked = "HatsUnlocked";
constexpr const char* kSelectedHat = "SelectedHat";
constexpr const char* kEndlessUnlockedPopUpShown = "EndlessUnlockedPopUpShown";
constexpr const char* kEndlessMenuPopUpShown = "EndlessMenuPopUpShown";
constexpr const char* kEndlessSpoilerPopUpShown = "EndlessSpoilerPopUpShown";
constexpr const char* kMusicRoomPopUpShown = "MusicRoomPopUpShown";
constexpr const char* kStoryModeFinishedPopUpShown = "StoryModeFinishedPopUpShown";
constexpr const char* kVolumePopUpShown = "VolumePopUpShown";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kNarrowStereoField = "NarrowStereoField";
constexpr const char* kEffectsVolume = "EffectsVolume";
constexpr const char* kSpeechVolume = "SpeechVolume";
constexpr const char* kMonoAudio = "MonoAudio";
constexpr const char* kLaneSounds = "LaneSounds";
constexpr const char* kHeadphones = "Headphones";
constexpr const char* kHrtfFile = "HrtfFile";
constexpr const char* kRumble = "Rumble";
constexpr const char* kHighContrast = "HighContrast";
constexpr const char* kReduceMotion = "ReduceMotion";
constexpr const char* kSpeechRate = "SpeechRate";
constexpr const char* kPractice = "Practice";
constexpr const char* kShortAnnouncements = "ShortAnnouncements";
constexpr const char* kGameSpeed = "GameSpeed";
constexpr const char* kLanguage = "Language";
// The trailing space is part of the stored key.
constexpr std::string_view kKeyBindingPrefix = "KEY ";
constexpr const char* kEndlessSuperModeUsed = "EndlessSuperModeUsed";
constexpr const char* kEndlessTrickstersKilled = "EndlessTrickstersKilled";
constexpr const char* kEndlessBadHits = "EndlessBadHits";
constexpr const char* kEndlessTeaReceived = "EndlessTeaReceived";

// Both words must stay ones that ParseBool accepts, or GetBool would give its fallback for every
// value SetBool has written.
const char* BoolText(bool value) { return value ? "True" : "False"; }

// Turns ",0,3," into "0,3" and a text of commas alone into an empty one; commas between Ids stay.
// The result is a view into the caller's text and must not outlive it.
std::string_view TrimCommas(std::string_view s) {
    while (!s.empty() && s.front() == ',') s.remove_prefix(1);
    while (!s.empty() && s.back() == ',') s.remove_suffix(1);
    return s;
}

// Plain comparisons do not depend on the locale and, unlike std::isspace, are well defined for a
// negative char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0'; }
} // namespace

Preferences::Defaults Preferences::LoadDefaults(const engine::Resources& resources) {
    if (auto loaded = resources.LoadData<Defaults>("data", "preferences-defaults")) return *loaded;
    return Defaults{};
}

engine::SettingsStore& Preferences::Store() { return engine::SettingsStore::Instance(); }

std::string Preferences::Language() { return Store().GetString(kLanguage); }
void Preferences::SetLanguage(std::string_view code) { Store().SetString(kLanguage, code); }

// Blanks are cut from the two ends only: " TRUE\n" gives true, while "t rue", "1" and an empty
// text give nothing.
std::optional<bool> Preferences::ParseBool(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // Only the letters of the text are folded to lower case, so the word passed in must be lower
    // case already.
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    return std::nullopt;
}

// The fallback serves twice: as text when the key is absent, and as the value when the stored text
// is no bool. A stored "yes" with fallback true therefore reads as true.
bool Preferences::GetBool(std::string_view key, bool fallback) const {
    return ParseBool(Store().GetString(key, BoolText(fallback))).value_or(fallback);
}
void Preferences::SetBool(std::string_view key, bool value) { Store().SetString(key, BoolText(value)); }

// The getters do not write a fallback back to the store, so a default changed in the data asset
// reaches every player whose store lacks that key.
bool Preferences::ShowIntroduction() const { return GetBool(kShowIntroduction, defaults.showIntroduction); }
void Preferences::SetShowIntroduction(bool value) { SetBool(kShowIntroduction, value); }
bool Preferences::ShowSpellCue() const { return GetBool(kShowSpellCue, defaults.showSpellCue); }
void Preferences::SetShowSpellCue(bool value) { SetBool(kShowSpellCue, value); }
bool Preferences::NarrowStereoField() const { return GetBool(kNarrowStereoField, defaults.narrowStereoField); }
void Preferences::SetNarrowStereoField(bool value) {
    // Compared before the write, because afterwards the getter already gives the new value.
    const bool changed = value != NarrowStereoField();
    SetBool(kNarrowStereoField, value);
    // Raised after the write, since GetStereoPanValue reads the store: switching the narrow field
    // on sends 0.75, switching it off sends 1.
    if (changed) stereoPanChanged.Invoke(GetStereoPanValue());
}
bool Preferences::EndlessUnlockedPopUpShown() const {
    return GetBool(kEndlessUnlockedPopUpShown, defaults.endlessUnlockedPopUpShown);
}
void Preferences::SetEndlessUnlockedPopUpShown(bool value) { SetBool(kEndlessUnlockedPopUpShown, value); }
bool Preferences::EndlessMenuPopUpShown() const { return GetBool(kEndlessMenuPopUpShown, defaults.endlessMenuPopUpShown); }
void Preferences::SetEndlessMenuPopUpShown(bool value) { SetBool(kEndlessMenuPopUpShown, value); }
bool Preferences::EndlessSpoilerPopUpShown() const {
    return GetBool(kEndlessSpoilerPopUpShown, defaults.endlessSpoilerPopUpShown);
}
void Preferences::SetEndlessSpoilerPopUpShown(bool value) { SetBool(kEndlessSpoilerPopUpShown, value); }
bool Preferences::MusicRoomPopUpShown() const { return GetBool(kMusicRoomPopUpShown, defaults.musicRoomPopUpShown); }
void Preferences::SetMusicRoomPopUpShown(bool value) { SetBool(kMusicRoomPopUpShown, value); }
bool Preferences::StoryModeFinishedPopUpShown() const {
    return GetBool(kStoryModeFinishedPopUpShown, defaults.storyModeFinishedPopUpShown);
}
void Preferences::SetStoryModeFinishedPopUpShown(bool value) { SetBool(kStoryModeFinishedPopUpShown, value); }
bool Preferences::VolumePopUpShown() const { return GetBool(kVolumePopUpShown, defaults.volumePopUpShown); }
void Preferences::SetVolumePopUpShown(bool value) { SetBool(kVolumePopUpShown, value); }

int Preferences::StoryModeProgress() const { return Store().GetInt(kStoryModeProgress, defaults.storyModeProgress); }
void Preferences::SetStoryModeProgress(int value) { Store().SetInt(kStoryModeProgress, value); }
int Preferences::LevelsTriedProgress() const { return Store().GetInt(kLevelsTriedProgress, defaults.levelsTriedProgress); }
void Preferences::SetLevelsTriedProgress(int value) { Store().SetInt(kLevelsTriedProgress, value); }
int Preferences::HiScore() const { return Store().GetInt(kHiScore, defaults.hiScore); }
void Preferences::SetHiScore(int value) { Store().SetInt(kHiScore, value); }
int Preferences::SelectedHat() const { return Store().GetInt(kSelectedHat, defaults.selectedHat); }
void Preferences::SetSelectedHat(int value) { Store().SetInt(kSelectedHat, value); }
// The setters of the endless counters replace the stored number, so a caller that counts has to
// read, add and write back.
int Preferences::EndlessSuperModeUsed() const { return Store().GetInt(kEndlessSuperModeUsed, defaults.endlessSuperModeUsed); }
void Preferences::SetEndlessSuperModeUsed(int value) { Store().SetInt(kEndlessSuperModeUsed, value); }
int Preferences::EndlessTrickstersKilled() const {
    return Store().GetInt(kEndlessTrickstersKilled, defaults.endlessTrickstersKilled);
}
void Preferences::SetEndlessTrickstersKilled(int value) { Store().SetInt(kEndlessTrickstersKilled, value); }
int Preferences::EndlessBadHits() const { return Store().GetInt(kEndlessBadHits, defaults.endlessBadHits); }
void Preferences::SetEndlessBadHits(int value) { Store().SetInt(kEndlessBadHits, value); }
int Preferences::EndlessTeaReceived() const { return Store().GetInt(kEndlessTeaReceived, defaults.endlessTeaReceived); }
void Preferences::SetEndlessTeaReceived(int value) { Store().SetInt(kEndlessTeaReceived, value); }

// The three volumes are not clamped here on writing or on reading, unlike GameSpeed, so callers
// must pass 0 to 1.
float Preferences::MusicVolume() const { return Store().GetFloat(kMusicVolume, defaults.musicVolume); }
void Preferences::SetMusicVolume(float value) { Store().SetFloat(kMusicVolume, value); }
float Preferences::EffectsVolume() const { return Store().GetFloat(kEffectsVolume, defaults.effectsVolume); }
void Preferences::SetEffectsVolume(float value) { Store().SetFloat(kEffectsVolume, value); }
float Preferences::SpeechVolume() const { return Store().GetFloat(kSpeechVolume, defaults.speechVolume); }
void Preferences::SetSpeechVolume(float value) { Store().SetFloat(kSpeechVolume, value); }
bool Preferences::MonoAudio() const { return GetBool(kMonoAudio, defaults.monoAudio); }
void Preferences::SetMonoAudio(bool value) {
    // What counts is LaneMarks, not the mono switch itself. With lane sounds on, it is true before
    // and after, and nothing is raised; with lane sounds off, switching mono on takes it from
    // false to true and listeners get true.
    const bool before = LaneMarks();
    SetBool(kMonoAudio, value);
    if (LaneMarks() != before) laneMarksChanged.Invoke(LaneMarks());
}
bool Preferences::LaneSounds() const { return GetBool(kLaneSounds, defaults.laneSounds); }
void Preferences::SetLaneSounds(bool value) {
    // The mirror case of SetMonoAudio: while mono is on, this switch changes the stored value but
    // not LaneMarks, so no event goes out.
    const bool before = LaneMarks();
    SetBool(kLaneSounds, value);
    if (LaneMarks() != before) laneMarksChanged.Invoke(LaneMarks());
}
bool Preferences::Headphones() const { return GetBool(kHeadphones, defaults.headphones); }
void Preferences::SetHeadphones(bool value) { SetBool(kHeadphones, value); }
std::string Preferences::HrtfFile() const { return Store().GetString(kHrtfFile, defaults.hrtfFile); }
void Preferences::SetHrtfFile(std::string_view path) { Store().SetString(kHrtfFile, path); }
// Empty until a version has been stored. It has no entry in Defaults, and neither reset touches
// it.
std::string Preferences::BuildVersion() const { return Store().GetString(kBuildVersion, ""); }
void Preferences::SetBuildVersion(std::string_view value) { Store().SetString(kBuildVersion, value); }

std::string Preferences::UnlockedHats() const {
    // Trimmed on reading too, which covers a list that reached the store with stray commas by
    // another way than SetUnlockedHats. The string is built in the same expression, while the text
    // behind the view still exists.
    return std::string(TrimCommas(Store().GetString(kHatsUnlocked, defaults.unlockedHats)));
}
void Preferences::SetUnlockedHats(std::string_view value) { Store().SetString(kHatsUnlocked, TrimCommas(value)); }

// Worked out on each call, not stored. With the built-in defaults, progress -1 is below 0 and the
// mode is closed; progress 0 opens it, and ResetProgress closes it again.
bool Preferences::EndlessModeUnlocked() const { return StoryModeProgress() >= defaults.endlessModeUnlockedAt; }

bool Preferences::SaveChanges() {
    const bool ok = Store().Flush();
    // Raised on a failure, and on the first save that works after one.
    if (!ok || lastSaveFailed) saved.Invoke(ok);
    // Set after the test above, which needs the previous outcome. Saves that go well, fail, fail,
    // go well, go well raise nothing, false, false, true, nothing.
    lastSaveFailed = !ok;
    return ok;
}

void Preferences::OnDestroy() {
    // A store kept in memory only (tests, tools) has nothing to save.
    if (!Store().File().empty()) SaveChanges();
}

// Index 7 gives "LEVEL 7 STAR RATING". The rating hangs on the Index alone, so giving a level
// another Index makes it read another key's stars.
std::string Preferences::GetLevelStarRatingKey(const Level& level) {
    std::string key(LEVEL_STAR_RATING_FORMAT);
    // The format must contain "{0}": without it find gives npos, and replace throws
    // std::out_of_range.
    key.replace(key.find("{0}"), 3, std::to_string(level.Index));
    return key;
}

StarCategory Preferences::GetStarRating(const Level& level) const {
    return static_cast<StarCategory>(GetStarRatingInteger(level));
}
// The catalogue is borrowed, not owned, and has to outlive its use here. The assert checks that
// UseLevels came first only in builds without NDEBUG.
const Levels& Preferences::Catalogue() const {
    assert(levels && "Preferences: no level catalogue; call UseLevels when the start-up object is built");
    return *levels;
}

int Preferences::GetStarRatingInteger(const Level& level) const {
    // The mask is applied on reading only. SetStarRating stores its number untouched, so extra
    // bits stay in the store until the rating is written again. An absent key reads as 0, no
    // stars.
    constexpr int kStarBits = static_cast<int>(StarCategory::LevelPassed | StarCategory::Lives | StarCategory::Performance);
    return Store().GetInt(GetLevelStarRatingKey(level), 0) & kStarBits;
}
void Preferences::SetStarRating(const Level& level, StarCategory rating) {
    SetStarRating(level, static_cast<int>(rating));
}
void Preferences::SetStarRating(const Level& level, int rating) { Store().SetInt(GetLevelStarRatingKey(level), rating); }

// Reads the whole list, appends and writes it back: "0,3" and Id 12 give "0,3,12". From an empty
// list the text is ",12", and SetUnlockedHats trims the leading comma.
void Preferences::UnlockHat(int hatId) { SetUnlockedHats(UnlockedHats() + "," + std::to_string(hatId)); }

float Preferences::GetStereoPanValue() const { return NarrowStereoField() ? NARROW_STEREO_PAN : 1.0f; }

int Preferences::GetCurrentStarCount() const {
    int stars = 0;
    for (const auto& level : Catalogue().GetLevels()) {
        // Skips the same levels that GetLevelCountWithStars leaves out, so a rating stored for a
        // level that gives no stars cannot push the count past GetMaximumStarCount.
        if (level->CanGetStars()) stars += StarCategoryHelper::CalculateStarCount(GetStarRating(*level));
    }
    return stars;
}

int Preferences::GetMaximumStarCount() const {
    return Catalogue().GetLevelCountWithStars() * StarCategoryHelper::StarCategoryLength();
}

void Preferences::ResetProgress() {
    // A deleted key reads as 0, the same as no stars. Only levels in the loaded catalogue are
    // reached: the stars of a draft that was not loaded stay in the store.
    for (const auto& level : Catalogue().GetLevels()) Store().DeleteKey(GetLevelStarRatingKey(*level));
    SetStoryModeProgress(defaults.storyModeProgress);
    SetLevelsTriedProgress(defaults.levelsTriedProgress);
    SetHiScore(defaults.hiScore);
    SetUnlockedHats(defaults.unlockedHats);
    SetSelectedHat(defaults.selectedHat);
    SetEndlessUnlockedPopUpShown(defaults.endlessUnlockedPopUpShown);
    SetEndlessMenuPopUpShown(defaults.endlessMenuPopUpShown);
    SetEndlessSpoilerPopUpShown(defaults.endlessSpoilerPopUpShown);
    SetMusicRoomPopUpShown(defaults.musicRoomPopUpShown);
    SetEndlessSuperModeUsed(defaults.endlessSuperModeUsed);
    SetStoryModeFinishedPopUpShown(defaults.storyModeFinishedPopUpShown);
    // The setters above do not flush, so this one save covers the whole reset.
    SaveChanges();
}

// The setters from here on raise no event; code that uses these values sees a change only when it
// reads them again.
bool Preferences::Rumble() const { return GetBool(kRumble, defaults.rumble); }
void Preferences::SetRumble(bool value) { SetBool(kRumble, value); }
bool Preferences::HighContrast() const { return GetBool(kHighContrast, defaults.highContrast); }
void Preferences::SetHighContrast(bool value) { SetBool(kHighContrast, value); }
bool Preferences::ReduceMotion() const { return GetBool(kReduceMotion, defaults.reduceMotion); }
void Preferences::SetReduceMotion(bool value) { SetBool(kReduceMotion, value); }
int Preferences::SpeechRate() const { return Store().GetInt(kSpeechRate, defaults.speechRate); }
void Preferences::SetSpeechRate(int value) { Store().SetInt(kSpeechRate, value); }
bool Preferences::Practice() const { return GetBool(kPractice, defaults.practice); }
void Preferences::SetPractice(bool value) { SetBool(kPractice, value); }
bool Preferences::ShortAnnouncements() const { return GetBool(kShortAnnouncements, defaults.shortAnnouncements); }
void Preferences::SetShortAnnouncements(bool value) { SetBool(kShortAnnouncements, value); }
int Preferences::GameSpeed() const {
    const int stored = Store().GetInt(kGameSpeed, defaults.gameSpeed);
    // Adding half a step before the integer division rounds to the nearest step: 74 becomes 79 /
    // 10 = 7, so 70, and 75 becomes 80 / 10 = 8, so 80. Clamping first turns 0 into 50 and 200
    // into 100, and keeps the addition from overflowing on a huge stored number.
    const int step = (std::clamp(stored, GAME_SPEED_MIN, GAME_SPEED_MAX) + GAME_SPEED_STEP / 2) / GAME_SPEED_STEP;
    // With the present constants the product is already in range. The second clamp matters if a
    // limit stops being a multiple of the step: a maximum of 95 would round up to 100 and be
    // brought back to 95.
    return std::clamp(step * GAME_SPEED_STEP, GAME_SPEED_MIN, GAME_SPEED_MAX);
}
// Stored as given: 73 stays 73 in the store, and GameSpeed reads it as 70.
void Preferences::SetGameSpeed(int percent) { Store().SetInt(kGameSpeed, percent); }

std::string Preferences::KeyBinding(std::string_view action) const {
    // Both parts become std::string first, because two string views cannot be joined with +. The
    // action name is not checked, so an unknown one just reads as empty.
    return Store().GetString(std::string(kKeyBindingPrefix) + std::string(action), "");
}
void Preferences::SetKeyBinding(std::string_view action, std::string_view key) {
    Store().SetString(std::string(kKeyBindingPrefix) + std::string(action), key);
}
void Preferences::ClearKeyBinding(std::string_view action) {
    // With the key gone, KeyBinding gives the empty text that stands for the default key.
    Store().DeleteKey(std::string(kKeyBindingPrefix) + std::string(action));
}

// The practice switch, the language and the volume pop-up flag are not written here, so they keep
// their values.
void Preferences::DefaultSettings() {
    SetShowIntroduction(defaults.showIntroduction);
    SetShowSpellCue(defaults.showSpellCue);
    SetMusicVolume(defaults.musicVolume);
    // Written through the setter and not straight to the store, so sounds that listen for the pan
    // change follow the reset.
    SetNarrowStereoField(defaults.narrowStereoField);
    SetEffectsVolume(defaults.effectsVolume);
    SetSpeechVolume(defaults.speechVolume);
    // Each of these two setters may raise the lane marks event. With both switches on and both
    // defaults off, mono goes off first while lane sounds still hold the marks, and only the
    // second call raises false, so listeners hear of it once.
    SetMonoAudio(defaults.monoAudio);
    SetLaneSounds(defaults.laneSounds);
    SetHeadphones(defaults.headphones);
    SetRumble(defaults.rumble);
    SetHighContrast(defaults.highContrast);
    SetReduceMotion(defaults.reduceMotion);
    SetSpeechRate(defaults.speechRate);
    SetShortAnnouncements(defaults.shortAnnouncements);
    SetGameSpeed(defaults.gameSpeed);
    for (const auto& level : Catalogue().GetLevels()) {
        // The ratings of star-giving levels are kept, so GetCurrentStarCount gives the same number
        // before and after.
        if (!level->CanGetStars()) Store().DeleteKey(GetLevelStarRatingKey(*level));
    }
    SaveChanges();
}

} // namespace earshot
