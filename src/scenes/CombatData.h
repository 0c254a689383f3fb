#pragma once
// The game design of the playing field as data: the enemy kinds (assets/templates/enemies.json),
// the five spells (assets/templates/spells.json) and the field and the player's tuning
// (assets/data/combat.json). The records mirror the files key by key; absent keys keep the values
// below, which are only there so that a partial file still builds a playable field.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonFields.h"
#include "scenes/SpecialEnemyData.h"

namespace earshot {

struct EnemyTemplateData {
    std::string name;                   // the kind's name in level files ("Fire Elemental")
    std::string element = "Fire";
    std::vector<std::string> weaknesses;
    std::string loop;                   // the kind's identity, looping on its own source
    std::string spawnSound;
    std::vector<std::string> deathSound;
    std::string spawnSfx;
    std::string deathSfx;
    std::string goodHitSound;
    std::string badHitSound;
    bool reversePerformanceActions = false;
    float speed = 3.0f;
    int lives = 1;
    float stopDistance = 2.0f;
    bool difficultyMultiplierAffectsSpeed = true;
    int points = 100;
    std::string attackSound;
    float attackWindUp = 1.5f;
    int attackDamage = 1;
    std::string shape = "Orb";          // "Orb" or "Block"
    float size = 1.0f;
    std::string colour = "#FFFFFF";
    float triggerRadius = 1.0f;
    std::string mark;                   // a trickster's marking drawn on its shape: "Stripes" or none
    std::string picture;                // the name of its baked picture; with " High Contrast" after it in that look
    std::optional<TricksterData> trickster;
    std::optional<FriendData> friendOf; // the tea-bringing friend ("friend" in the file)
    std::optional<BodyData> body;
    std::optional<BossData> boss;

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = EnemyTemplateData;
        return std::tuple{Field{"name", &T::name},
                          Field{"element", &T::element},
                          Field{"weaknesses", &T::weaknesses},
                          Field{"loop", &T::loop},
                          Field{"spawnSound", &T::spawnSound},
                          Field{"deathSound", &T::deathSound},
                          Field{"spawnSfx", &T::spawnSfx},
                          Field{"deathSfx", &T::deathSfx},
                          Field{"goodHitSound", &T::goodHitSound},
                          Field{"badHitSound", &T::badHitSound},
                          Field{"reversePerformanceActions", &T::reversePerformanceActions},
                          Field{"speed", &T::speed},
                          Field{"lives", &T::lives},
                          Field{"stopDistance", &T::stopDistance},
                          Field{"difficultyMultiplierAffectsSpeed", &T::difficultyMultiplierAffectsSpeed},
                          Field{"points", &T::points},
                          Field{"attackSound", &T::attackSound},
                          Field{"attackWindUp", &T::attackWindUp},
                          Field{"attackDamage", &T::attackDamage},
                          Field{"shape", &T::shape},
                          Field{"size", &T::size},
                          Field{"colour", &T::colour},
                          Field{"triggerRadius", &T::triggerRadius},
                          Field{"mark", &T::mark},
                          Field{"picture", &T::picture},
                          Field{"trickster", &T::trickster},
                          Field{"friend", &T::friendOf},
                          Field{"body", &T::body},
                          Field{"boss", &T::boss}};
    }
};

// The file's root is an object with the single key "enemies", not a bare array; this wrapper
// matches that shape and CombatConfig::Load keeps only the list inside.
struct EnemyTemplatesFile {
    std::vector<EnemyTemplateData> enemies;
    static constexpr auto JsonFields() { return std::tuple{engine::json::Field{"enemies", &EnemyTemplatesFile::enemies}}; }
};

// One spell as the file gives it. Its sounds are names, whereas Spell::Settings holds loaded
// clips, so a lookup has to come between the two.
struct SpellTemplateData {
    std::string name;                   // "Fire Spell"
    std::string element = "Fire";
    // World units per second: the 28 units of the built-in middle lane take about 1.17 seconds.
    // Spell::Settings has a default of its own, 20, so the two need not agree.
    float speed = 24.0f;
    int damage = 1;
    // The first four are the player's sounds for handling the spell, the last two belong to the
    // spell in flight. Spell has no setting for flightLoop: it plays whatever clip its audio
    // source already carries.
    std::string selectClip, spellReady, castClip, cancelClip, flightLoop, impactClip;
    std::string colour = "#FFFFFF";
    float triggerRadius = 0.5f;
    float streakLength = 3.0f;          // world units of the visible trail

    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = SpellTemplateData;
        return std::tuple{Field{"name", &T::name},           Field{"element", &T::element},
                          Field{"speed", &T::speed},         Field{"damage", &T::damage},
                          Field{"selectClip", &T::selectClip}, Field{"spellReady", &T::spellReady},
                          Field{"castClip", &T::castClip},   Field{"cancelClip", &T::cancelClip},
                          Field{"flightLoop", &T::flightLoop}, Field{"impactClip", &T::impactClip},
                          Field{"colour", &T::colour},       Field{"triggerRadius", &T::triggerRadius},
                          Field{"streakLength", &T::streakLength}};
    }
};

struct SpellTemplatesFile {
    std::vector<SpellTemplateData> spells;
    static constexpr auto JsonFields() { return std::tuple{engine::json::Field{"spells", &SpellTemplatesFile::spells}}; }
};

// A lane as two points, each x, y, z. Enemies come from spawn, the far end, while spells start at
// end, near the player, and fly the other way. Spell::Update recognises arrival by distance from
// the origin, so spawn has to lie farther out than end; otherwise a spell could count as arrived
// too early.
struct LaneData {
    std::string name;
    // The braces list three components; the vector type does not enforce that length, so a file
    // has to give all three.
    std::vector<float> spawn{0, 0, 30};
    std::vector<float> end{0, 0, 2};
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"name", &LaneData::name}, Field{"spawn", &LaneData::spawn}, Field{"end", &LaneData::end}};
    }
};

// The view of the field. The built-in camera stands 3 units up and 4 behind the origin and looks
// at a point 14 units ahead, so it drops 3 units over 18, a tilt of about 9.5 degrees.
struct CameraData {
    std::vector<float> position{0, 3, -4};
    std::vector<float> lookAt{0, 0, 14};
    float fieldOfView = 60.0f;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"position", &CameraData::position}, Field{"lookAt", &CameraData::lookAt},
                          Field{"fieldOfView", &CameraData::fieldOfView}};
    }
};

struct PositionalAudioData {
    float volume = 1.0f;
    float minDistance = 2.0f;    // full loudness up to here
    float maxDistance = 40.0f;   // quietest from here on
    float rolloff = 1.0f;        // how steeply it falls between (1: open air)
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = PositionalAudioData;
        return std::tuple{Field{"volume", &T::volume}, Field{"minDistance", &T::minDistance},
                          Field{"maxDistance", &T::maxDistance}, Field{"rolloff", &T::rolloff}};
    }
};

// A sound the spellcaster makes when it does not do what a swipe asked.
struct RefusalSoundData {
    std::string sfx;
    float volume = 1.0f;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"sfx", &RefusalSoundData::sfx}, Field{"volume", &RefusalSoundData::volume}};
    }
};

// The elements' names as the player hears them (the data's texts, so they are translated).
struct ElementWordsData {
    std::string fire = "Fire";
    std::string water = "Water";
    std::string lightning = "Lightning";
    std::string earth = "Earth";
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = ElementWordsData;
        return std::tuple{Field{"Fire", &T::fire}, Field{"Water", &T::water}, Field{"Lightning", &T::lightning},
                          Field{"Earth", &T::earth}};
    }
};

struct SpellcasterData {
    float autoCancelDelay = 4.0f;
    float superModeHoldTime = 0.8f;
    RefusalSoundData notAvailable;      // a choice of an element the level does not allow
    // What the screen reader says then; "{element}" stands for the element's name.
    std::string notAvailableSpeech = "{element} is not available yet";
    ElementWordsData elementNames;      // what "{element}" says
    RefusalSoundData coolDown;          // a cast inside the cool-down
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = SpellcasterData;
        return std::tuple{Field{"autoCancelDelay", &T::autoCancelDelay},
                          Field{"superModeHoldTime", &T::superModeHoldTime},
                          Field{"notAvailable", &T::notAvailable},
                          Field{"notAvailableSpeech", &T::notAvailableSpeech},
                          Field{"elementNames", &T::elementNames},
                          Field{"coolDown", &T::coolDown}};
    }
};

// Tuning of the performance rating, in which lower is better: Score grants its star at or below a
// threshold. By default a missed hit weighs half as much as a bad one.
struct PerformanceData {
    float badHitIncrement = 1.0f;
    float missedHitIncrement = 0.5f;
    // Kept in ascending order, as the built-in values are.
    std::vector<int> comboThresholds{3, 6, 10};
    std::vector<std::string> goodHitSfx;
    std::string badHitSfx;
    std::string missedHitSfx;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = PerformanceData;
        return std::tuple{Field{"badHitIncrement", &T::badHitIncrement}, Field{"missedHitIncrement", &T::missedHitIncrement},
                          Field{"comboThresholds", &T::comboThresholds}, Field{"goodHitSfx", &T::goodHitSfx},
                          Field{"badHitSfx", &T::badHitSfx},
                          Field{"missedHitSfx", &T::missedHitSfx}};
    }
};

// The tunable part of SuperGauge::Settings under the same names; the starting charge and the run
// are not read from the file.
struct SuperGaugeData {
    float baseDuration = 8.0f;
    float maxDuration = 14.0f;
    float maxProgress = 200.0f;
    // With these defaults an unbroken chain of nine good hits charges an empty gauge to 100: 5, 5,
    // 7.5, 10, 12.5 and then four times 15. Without the chain bonus it would take twenty.
    float baseProgressIncrement = 5.0f;
    int chainBonusThreshold = 3;
    int maxChain = 6;
    // SuperGauge::Use asserts that there is at least one tick, so the file has to name one.
    std::vector<std::string> ticks;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = SuperGaugeData;
        return std::tuple{Field{"baseDuration", &T::baseDuration},   Field{"maxDuration", &T::maxDuration},
                          Field{"maxProgress", &T::maxProgress},     Field{"baseProgressIncrement", &T::baseProgressIncrement},
                          Field{"chainBonusThreshold", &T::chainBonusThreshold}, Field{"maxChain", &T::maxChain},
                          Field{"ticks", &T::ticks}};
    }
};

// The player's own sounds by name: several can be given for damage and death, one for a gained
// life.
struct PlayerData {
    std::vector<std::string> damageTaken;
    std::string livesGained;
    std::vector<std::string> death;
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"damageTaken", &PlayerData::damageTaken}, Field{"livesGained", &PlayerData::livesGained},
                          Field{"death", &PlayerData::death}};
    }
};

// The root of the combat file. Its members have defaults of their own, so a CombatData built
// without any file already describes three lanes, a camera and the tuning.
struct CombatData {
    // The outer lanes mirror each other and fan out from x = 2 near the player to x = 11 at the
    // far end. They are about 27.5 units long against 28 in the middle, so a spell takes nearly
    // the same time down each.
    std::vector<LaneData> lanes{{"Left Lane", {-11, 0, 28}, {-2, 0, 2}},
                                {"Middle Lane", {0, 0, 30}, {0, 0, 2}},
                                {"Right Lane", {11, 0, 28}, {2, 0, 2}}};
    float laneWidth = 2.4f;
    CameraData camera;
    // Two separate blocks of the same type, so enemies and spells can be balanced against each
    // other in loudness and reach.
    PositionalAudioData enemyAudio;
    PositionalAudioData spellAudio;
    SpellcasterData spellcaster;
    PerformanceData performance;
    SuperGaugeData superGauge;
    PlayerData player;
    float windUpShortensAboveMultiplier = 0.0f;   // 0: an enemy's wind-up never shortens
    static constexpr auto JsonFields() {
        using engine::json::Field;
        using T = CombatData;
        // Entries whose member is itself a record are read through that record's own JsonFields,
        // so a key inside "camera" belongs in CameraData, not here.
        return std::tuple{Field{"lanes", &T::lanes},           Field{"laneWidth", &T::laneWidth},
                          Field{"camera", &T::camera},         Field{"enemyAudio", &T::enemyAudio},
                          Field{"spellAudio", &T::spellAudio}, Field{"spellcaster", &T::spellcaster},
                          Field{"performance", &T::performance}, Field{"superGauge", &T::superGauge},
                          Field{"player", &T::player},
                          Field{"windUpShortensAboveMultiplier", &T::windUpShortensAboveMultiplier}};
    }
};

// Everything the field is built from.
struct CombatConfig {
    CombatData combat;
    // Unlike combat, both lists start empty, so enemy kinds and spells exist only if their files
    // provide them.
    std::vector<EnemyTemplateData> enemies;
    std::vector<SpellTemplateData> spells;

    // Reads the three files from the global resources. A missing or broken file is logged (file,
    // key, what was wrong) and leaves that part at the built-in values (no enemy kinds, no spells).
    static CombatConfig Load();
};

} // namespace earshot
