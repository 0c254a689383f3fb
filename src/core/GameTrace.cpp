/*
 * Turns events of the game into lines of the engine's trace. Each event method returns at once
 * when tracing is off; otherwise it starts an event under a fixed name, adds its fields one by one
 * and ends with Write. Enum values go through the Name overloads at the bottom, so the trace holds
 * words instead of numbers. Nothing is stored here between calls, and the methods do not depend on
 * each other's order.
 */
#include "core/GameTrace.h"

#include <nlohmann/json.hpp>

#include "engine/app/Trace.h"

namespace earshot {

using engine::Trace;

void GameTrace::Sfx(std::string_view name, float volumeScale, float length) {
    // Tested first in each event method, so that with tracing off no event is built and no enum
    // value is turned into text.
    if (!Trace::Enabled()) return;
    Trace::Event("sfx").Str("name", name).Num("volume", volumeScale).Num("length", length).Write();
}

void GameTrace::Music(std::string_view action, std::string_view name, float volume) {
    if (!Trace::Enabled()) return;
    Trace::Event("music").Str("action", action).Str("name", name).Num("volume", volume).Write();
}

void GameTrace::Ambience(std::string_view action, std::string_view name) {
    if (!Trace::Enabled()) return;
    Trace::Event("ambience").Str("action", action).Str("name", name).Write();
}

void GameTrace::Snapshot(MixerSnapshot snapshot, float duration) {
    if (!Trace::Enabled()) return;
    Trace::Event("snapshot").Str("name", Name(snapshot)).Num("duration", duration).Write();
}

void GameTrace::VoiceLine(std::string_view name, std::string_view folder) {
    if (!Trace::Enabled()) return;
    // Held in a variable, not chained to the end, because the folder is added only when there is
    // one. A line without a folder has no such field, rather than an empty one.
    auto event = Trace::Event("voice_line");
    event.Str("name", name);
    if (!folder.empty()) event.Str("folder", folder);
    event.Write();
}

void GameTrace::Swipe(SwipeDirection direction) {
    if (!Trace::Enabled()) return;
    // Swipe, tap and hold share the event name "gesture" and differ by "kind"; only a swipe has a
    // direction and only a hold a duration.
    Trace::Event("gesture").Str("kind", "swipe").Str("direction", Name(direction)).Write();
}

void GameTrace::Tap() {
    if (!Trace::Enabled()) return;
    Trace::Event("gesture").Str("kind", "tap").Write();
}

void GameTrace::Hold(float duration) {
    if (!Trace::Enabled()) return;
    Trace::Event("gesture").Str("kind", "hold").Num("duration", duration).Write();
}

void GameTrace::SceneSwitch(std::string_view scene, const std::vector<std::string>& additive) {
    if (!Trace::Enabled()) return;
    // A list of scene names, hence Json instead of Str.
    Trace::Event("scene_switch").Str("scene", scene).Json("additive", additive).Write();
}

void GameTrace::Loading(std::string_view what, bool waiting) {
    if (!Trace::Enabled()) return;
    Trace::Event("loading").Str("what", what).Bool("waiting", waiting).Write();
}

void GameTrace::Fade(std::string_view direction, std::string_view phase) {
    if (!Trace::Enabled()) return;
    Trace::Event("fade").Str("direction", direction).Str("phase", phase).Write();
}

void GameTrace::Overlay(UIState state) {
    if (!Trace::Enabled()) return;
    Trace::Event("overlay").Str("state", Name(state)).Write();
}

void GameTrace::EnemySpawned(std::string_view templateName, Lane lane, float distance) {
    if (!Trace::Enabled()) return;
    Trace::Event("enemy_spawned").Str("template", templateName).Str("lane", Name(lane)).Num("distance", distance).Write();
}

void GameTrace::BossShield(bool down, Lane lane) {
    if (!Trace::Enabled()) return;
    // The flag is written as a word: true gives "down", false gives "up".
    Trace::Event("boss_shield").Str("state", down ? "down" : "up").Str("lane", Name(lane)).Write();
}

void GameTrace::EnemyDied(std::string_view templateName, Lane lane) {
    if (!Trace::Enabled()) return;
    Trace::Event("enemy_died").Str("template", templateName).Str("lane", Name(lane)).Write();
}

void GameTrace::SpellCast(Element element, Lane lane) {
    if (!Trace::Enabled()) return;
    Trace::Event("spell_cast").Str("element", Name(element)).Str("lane", Name(lane)).Write();
}

void GameTrace::Performance(PerformanceAction action) {
    if (!Trace::Enabled()) return;
    Trace::Event("performance").Str("action", Name(action)).Write();
}

void GameTrace::LivesChanged(int lives, int change) {
    if (!Trace::Enabled()) return;
    Trace::Event("lives").Int("lives", lives).Int("change", change).Write();
}

void GameTrace::RunEnded(std::string_view result, int levelIndex, int score, bool practice) {
    if (!Trace::Enabled()) return;
    auto line = Trace::Event("run_ended");
    line.Str("result", result).Int("level", levelIndex);
    // A negative score means there is none to report: -1 leaves the field out, while 0 is a real
    // score and is written.
    if (score >= 0) line.Int("score", score);
    line.Bool("practice", practice);
    line.Write();
}

void GameTrace::Chunk(int index, float multiplier, int entries) {
    if (!Trace::Enabled()) return;
    Trace::Event("chunk").Int("index", index).Num("multiplier", multiplier).Int("entries", entries).Write();
}

// The switches here have no default, so a compiler that warns about unhandled enumerators points
// to a newly added one. Until it has a case it is traced as "?". The returned pointers are string
// literals and stay valid for the whole run.
const char* GameTrace::Name(SwipeDirection direction) {
    switch (direction) {
    case SwipeDirection::None: return "None";
    case SwipeDirection::Up: return "Up";
    case SwipeDirection::Down: return "Down";
    case SwipeDirection::Left: return "Left";
    case SwipeDirection::Right: return "Right";
    }
    return "?";
}

const char* GameTrace::Name(MixerSnapshot snapshot) {
    switch (snapshot) {
    case MixerSnapshot::Default: return "Default";
    case MixerSnapshot::Pause: return "Pause";
    case MixerSnapshot::MusicRoom: return "MusicRoom";
    case MixerSnapshot::IntroOutro: return "IntroOutro";
    }
    return "?";
}

const char* GameTrace::Name(UIState state) {
    switch (state) {
    case UIState::Gameplay: return "Gameplay";
    case UIState::Pause: return "Pause";
    case UIState::Dead: return "Dead";
    case UIState::PostGame: return "PostGame";
    case UIState::Intro: return "Intro";
    case UIState::PostEndless: return "PostEndless";
    }
    return "?";
}

// Shared by the enemy, boss shield and spell events, so a lane is spelled the same in all of them
// and their lines can be matched by it.
const char* GameTrace::Name(Lane lane) {
    switch (lane) {
    case Lane::Left: return "Left";
    case Lane::Middle: return "Middle";
    case Lane::Right: return "Right";
    }
    return "?";
}

const char* GameTrace::Name(PerformanceAction action) {
    switch (action) {
    case PerformanceAction::BadHit: return "BadHit";
    case PerformanceAction::GoodHit: return "GoodHit";
    case PerformanceAction::MissedHit: return "MissedHit";
    }
    return "?";
}

// Returns a string, unlike the other overloads, because an Element may combine several flags and
// the text has to be put together.
std::string GameTrace::Name(Element element) {
    // Listed in ascending value, which fixes the order of the names: the same set gives the same
    // text however it was combined.
    static constexpr std::pair<Element, const char*> kNames[] = {{Element::Earth, "Earth"},
                                                                 {Element::Elementless, "Elementless"},
                                                                 {Element::Fire, "Fire"},
                                                                 {Element::Lightning, "Lightning"},
                                                                 {Element::Water, "Water"}};
    std::string out;
    for (auto [value, name] : kNames) {
        // Each flag is tested by itself. 5 is Earth (1) and Fire (4), giving "Earth|Fire"; 31
        // gives all five names.
        if (!HasFlag(element, value)) continue;
        // The separator goes before each name but the first, so a single element is just its name.
        if (!out.empty()) out += '|';
        out += name;
    }
    // 0 gives "None", and so does a value with none of the listed bits, such as 32.
    return out.empty() ? "None" : out;
}

} // namespace earshot
