/*
 * Assembles the playing field in one pass from the combat configuration. BuildCombatField makes
 * the shared run context, then the enemy and spell templates, the controller object, the lane
 * view, the camera and the player, and writes each collaborator into the context once it exists.
 * Components receive the context while it is still being filled, so the creation order decides
 * what they can read from it at that moment. The helpers in the unnamed namespace each build one
 * part and hand back a reference or value that the later steps need.
 */
#include "scenes/CombatField.h"

#include <array>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "content/Unlocks.h"
#include "enemies/EnemyManager.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/App.h"
#include "game/Languages.h"
#include "game/BedDucking.h"
#include "game/GameManager.h"
#include "input/TouchInput.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"
#include "scenes/ConfigValues.h"
#include "scenes/GameRun.h"
#include "scenes/SfxLibrary.h"
#include "ui/field/DamageEdge.h"
#include "ui/field/LaneView.h"

namespace earshot {
namespace {

// The names the combat data gives the lanes, left to right.
constexpr std::array<const char*, 3> LANE_NAMES{"Left Lane", "Middle Lane", "Right Lane"};

// Lanes are found by name, so their order in the data does not matter; the result follows
// LANE_NAMES, left to right. A name the data lacks is taken from a default-constructed CombatData.
// That default must hold all three names, because the pointer is used afterwards without another
// check.
LaneGeometry ReadLanes(const CombatData& data) {
    // Lives for the whole function, since the lane pointer may point into it when the points are
    // read.
    const CombatData defaults;
    std::array<LaneGeometry::Points, 3> points;
    for (std::size_t i = 0; i < LANE_NAMES.size(); ++i) {
        const char* name = LANE_NAMES[i];
        const LaneData* lane = nullptr;
        for (const auto& l : data.lanes) {
            // The search does not stop at the first match, so of two entries with the same name
            // the last one counts.
            if (l.name == name) lane = &l;
        }
        if (!lane) {
            engine::Log::Once(engine::LogLevel::Error, std::string("data/combat lists no \"") + name +
                                                           "\"; the built-in lane is used.");
            for (const auto& l : defaults.lanes) {
                if (l.name == name) lane = &l;
            }
        }
        const std::string what = std::string("lane \"") + name + "\" in data/combat";
        // The fallbacks are the same for each lane: x 0, with z 30 for the spawn and z 2 for the
        // end. A side lane with an unreadable point therefore gets that point on the centre line.
        points[i].spawn = ToVec3(lane->spawn, {0, 0, 30}, what + " spawn");
        points[i].end = ToVec3(lane->end, {0, 0, 2}, what + " end");
    }
    return LaneGeometry(points);
}

LaneView& BuildLaneView(engine::World& world, const CombatData& data, const LaneGeometry& lanes, bool highContrast) {
    return world.CreateObject("Lanes View").AddComponent<LaneView>(LaneView::Settings{lanes, data.laneWidth, highContrast});
}

// The position is set before LookAt, because the direction to a target depends on where the camera
// stands. With both fallbacks it stands at height 3 and looks at the ground 18 units ahead (z -4
// to 14), about 9.5 degrees downwards.
engine::SceneObject& BuildCamera(engine::World& world, const CameraData& data) {
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetPosition(ToVec3(data.position, {0, 3, -4}, "camera position in data/combat"));
    camera.LookAt(ToVec3(data.lookAt, {0, 0, 14}, "camera lookAt in data/combat"));
    camera.AddComponent<engine::Camera>().SetFieldOfView(data.fieldOfView);
    return camera;
}

// Player, Spellcaster and SuperGauge all go on one object. BuildCombatField later finds the
// Spellcaster through the returned Player's object, so moving it to a child would break that link.
// The run's player is not set yet while these components are created.
Player& BuildPlayer(engine::World& world, const CombatConfig& config, const SpellTemplates& spells,
                    engine::SceneObject& camera, SfxLibrary& sfx, const RunContextPtr& run) {
    const CombatData& data = config.combat;
    engine::SceneObject& object = world.CreateObject("Player");
    // The player's own sounds (damage, lives, death) and, on a child, the spell sounds: a cast stops
    // the spell voice, and must not cut off a damage cry.
    object.AddComponent<engine::AudioSource>().SetGroup(engine::MixerGroup::Effects);
    engine::SceneObject& voice = world.CreateObject("Spell Voice", &object);
    auto& spellVoice = voice.AddComponent<engine::AudioSource>();
    spellVoice.SetGroup(engine::MixerGroup::Effects);
    // The listener sits on the player and not on the camera, so changing the camera's position in
    // the data does not change where sounds are heard from.
    object.AddComponent<engine::AudioListener>();

    Player::Settings player;
    player.damageTaken = sfx.GetAll(data.player.damageTaken, "player damage in data/combat");
    // A list without sounds gets a single null entry, so the component is handed at least one
    // element. The death sounds, the gauge ticks and the good-hit sounds are treated the same way.
    if (player.damageTaken.empty()) player.damageTaken.push_back(nullptr);
    player.livesGained = sfx.Get(data.player.livesGained, "player lives gained in data/combat");
    player.death = sfx.GetAll(data.player.death, "player death in data/combat");
    if (player.death.empty()) player.death.push_back(nullptr);
    player.mainCamera = &camera;
    player.run = run;
    Player& p = object.AddComponent<Player>(player);

    Spellcaster::Settings caster;
    caster.earthSpell = spells.earth;
    caster.fireSpell = spells.fire;
    caster.lightningSpell = spells.lightning;
    caster.waterSpell = spells.water;
    caster.elementlessSpell = spells.elementless;
    caster.autoCancelDelay = data.spellcaster.autoCancelDelay;
    caster.superModeHoldTime = data.spellcaster.superModeHoldTime;
    caster.spellcasterAudioSource = &spellVoice;
    caster.notAvailableSound = sfx.Get(data.spellcaster.notAvailable.sfx, "spellcaster notAvailable in data/combat");
    caster.notAvailableVolume = data.spellcaster.notAvailable.volume;
    caster.notAvailableSpeech = data.spellcaster.notAvailableSpeech;
    // Four words for five spell slots: the elementless spell has no entry in this map.
    const auto& words = data.spellcaster.elementNames;
    caster.elementNames = {{Element::Fire, words.fire}, {Element::Water, words.water},
                           {Element::Lightning, words.lightning}, {Element::Earth, words.earth}};
    caster.coolDownSound = sfx.Get(data.spellcaster.coolDown.sfx, "spellcaster coolDown in data/combat");
    caster.coolDownVolume = data.spellcaster.coolDown.volume;
    caster.run = run;
    // Off until gameplay starts (after the intro).
    object.AddComponent<Spellcaster>(caster).SetEnabled(false);

    SuperGauge::Settings gauge;
    gauge.baseDuration = data.superGauge.baseDuration;
    gauge.maxDuration = data.superGauge.maxDuration;
    gauge.maxProgress = data.superGauge.maxProgress;
    gauge.baseProgressIncrement = data.superGauge.baseProgressIncrement;
    gauge.chainBonusThreshold = data.superGauge.chainBonusThreshold;
    gauge.maxChain = data.superGauge.maxChain;
    gauge.ticks = sfx.GetAll(data.superGauge.ticks, "super gauge ticks in data/combat");
    if (gauge.ticks.empty()) gauge.ticks.push_back(nullptr);
    gauge.run = run;
    object.AddComponent<SuperGauge>(gauge);
    return p;
}

} // namespace

// Stores plain addresses of the services App holds, so those must outlive the run. The lanes,
// score, performance, player and game run are not set here; BuildCombatField adds them.
RunContextPtr MakeRunContext() {
    auto run = std::make_shared<RunContext>();
    // A scene built without the start-up object (a tool, a test of one part) has no services.
    if (App::HasAudio()) run->audio = &App::Audio();
    if (App::HasPreferences()) run->preferences = &App::Preferences();
    if (App::HasTouchInput()) run->touch = &App::TouchInput();
    if (App::HasUnlocks()) run->unlocks = &App::Unlocks();
    run->screenReader = engine::ScreenReader::Current();
    run->level = App::SelectedLevel();
    // Needs both a selected level and the level list; otherwise nextLevel keeps its default.
    if (run->level && App::HasLevels()) run->nextLevel = App::Levels().GetNextLevel(run->level->Index);
    run->hat = App::SelectedHat();
    // The practice choice only counts for a selected level that is not endless: with practice on
    // and an endless level the result is false. The level is tested before it is dereferenced, so
    // keep that order.
    run->practice = App::PracticeRun() && run->level && !IsEndless(*run->level);
    run->voiceLineFolder = Languages::Instance().VoiceLineFolder();
    return run;
}

CombatField BuildCombatField(engine::World& world, const CombatConfig& config, SfxLibrary& sfx) {
    CombatField field;
    field.run = MakeRunContext();
    // Writing through this reference changes the one object that field.run points to, so
    // components that already hold the pointer see later additions too.
    RunContext& run = *field.run;
    field.enemyTemplates = BuildEnemyTemplates(world, config, sfx, field.run);
    field.spellTemplates = BuildSpellTemplates(world, config, sfx, field.run);

    // The controller comes first: it reads the run's mode when it wakes, and every component created
    // after it asks it (through the run context) whether the run is endless.
    engine::SceneObject& controller = world.CreateObject("Game Manager");
    field.gameManager = &controller.AddComponent<GameManager>();
    run.run = std::make_shared<GameRun>(*field.gameManager);
    // Created before the lanes, score, performance and player are in the context, so it must not
    // need any of them while it is being created.
    field.enemyManager = &controller.AddComponent<EnemyManager>(field.enemyTemplates, field.run);
    // Has to come before the lane view below, which is built from the dereferenced lanes.
    run.lanes = ReadLanes(config.combat);
    controller.AddComponent<BedDucking>(*field.enemyManager);
    run.score = &controller.AddComponent<Score>(field.run);
    const PerformanceData& perf = config.combat.performance;
    Performance::Settings performance;
    performance.badHitIncrement = perf.badHitIncrement;
    performance.missedHitIncrement = perf.missedHitIncrement;
    // An empty list in the data keeps the thresholds that Performance::Settings starts with.
    if (!perf.comboThresholds.empty()) performance.comboThresholds = perf.comboThresholds;
    performance.goodHitSfx = sfx.GetAll(perf.goodHitSfx, "good-hit sounds in data/combat");
    if (performance.goodHitSfx.empty()) performance.goodHitSfx.push_back(nullptr);
    performance.badHitSfx = sfx.Get(perf.badHitSfx, "bad-hit sound in data/combat");
    // An empty name skips the lookup and leaves the setting at its default, while the bad-hit name
    // above is looked up in every case.
    if (!perf.missedHitSfx.empty()) performance.missedHitSfx = sfx.Get(perf.missedHitSfx, "missed-hit sound in data/combat");
    performance.run = field.run;
    run.performance = &controller.AddComponent<Performance>(performance);

    // Without preferences the field gets the normal look.
    const bool highContrast = run.preferences && run.preferences->HighContrast();
    LaneView& lanes = BuildLaneView(world, config.combat, *run.lanes, highContrast);
    field.camera = &BuildCamera(world, config.combat.camera);
    field.player = &BuildPlayer(world, config, field.spellTemplates, *field.camera, sfx, field.run);
    // The view is built before the caster exists, so the two can only be joined once BuildPlayer
    // has returned.
    if (auto* caster = field.player->Object().GetComponent<Spellcaster>()) lanes.Follow(*caster);
    world.CreateObject("Damage Edge").AddComponent<DamageEdge>(DamageEdge::Settings{field.player});
    run.player = field.player;
    // The game manager is created long before the player, so it receives the player through a
    // setter and has none until this call.
    field.gameManager->SetPlayer(field.player);
    return field;
}

} // namespace earshot
