#pragma once
// The sound effects ("Sfx") and voice lines ("Voice Lines") that the game's code asks for by name,
// in one list, each with the place that asks for it. Names in content (level files, templates, the
// overlay texts) are the content check's business; these are the ones only the code knows, so the
// start-up check (and a test) compares them with the baked clips: a name with no clip would
// otherwise play nothing, silently.
#include <array>
#include <string_view>

namespace earshot {

struct SoundName {
    std::string_view name;     // the clip's name in its resource folder (exact case)
    std::string_view askedBy;  // where the code plays it, for the report of a missing clip
};

namespace sfx {
inline constexpr SoundName Pause{"Pause", "the game scene's pause"};
inline constexpr SoundName Resume{"Resume", "the game scene's resume"};
inline constexpr SoundName GameOver{"Defeat 01", "the game scene's game over"};
inline constexpr SoundName EndlessOver{"Defeat 02", "the end of an endless run"};
inline constexpr SoundName Victory{"Victory", "the story level's victory"};
inline constexpr SoundName IntroSwoosh{"Swoosh 02", "the intro overlay's entrance"};
inline constexpr SoundName StoryStart{"Start 01", "the intro overlay's end (story)"};
inline constexpr SoundName EndlessStart{"Start 02", "the intro overlay's end (endless)"};
inline constexpr SoundName StarWon{"Star Unlocked", "the results' star reveal (won)"};
inline constexpr SoundName StarMissed{"Star Locked", "the results' star reveal (not won)"};
inline constexpr SoundName SuperCharged{"Super Charged", "the super gauge's charge"};
inline constexpr SoundName SuperActivated{"Super Activated", "the spellcaster's super mode start"};
inline constexpr SoundName SuperEnded{"Super Ended", "the spellcaster's super mode end"};

inline constexpr std::array All{Pause,   Resume,         GameOver,     EndlessOver, Victory,
                                IntroSwoosh, StoryStart, EndlessStart, StarWon,     StarMissed,
                                SuperCharged, SuperActivated, SuperEnded};
} // namespace sfx

namespace voice {
inline constexpr SoundName EndlessIntro{"Endless Start", "the endless level's intro"};
inline constexpr SoundName EndlessIntroLong{"Endless Start Long", "the endless level's intro"};

inline constexpr SoundName EndlessPrincipal{"Endless Principal Spawn", "the endless director's Principal visit"};
inline constexpr SoundName EndlessDudivodi{"Endless Dudivodi Spawn", "the endless director's Dudivodi visit"};

inline constexpr std::array All{EndlessIntro, EndlessIntroLong, EndlessPrincipal, EndlessDudivodi};
} // namespace voice

} // namespace earshot
