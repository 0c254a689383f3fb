#pragma once
// The game's lines of the event trace (--trace FILE). Every observable game event is written
// through here, so each event keeps one name and one set of fields; the README lists them all and
// tests and the content checks read them. Adding a field is fine; renaming one breaks readers.
//
// Each call is cheap when no trace is open (engine::Trace::Enabled is checked first).
#include <string_view>
#include <vector>
#include <string>

#include "core/Element.h"
#include "core/Lane.h"
#include "core/MixerSnapshot.h"
#include "core/PerformanceAction.h"
#include "core/SwipeDirection.h"
#include "core/UIState.h"

namespace earshot {

class GameTrace {
public:
    // Audio service.
    static void Sfx(std::string_view name, float volumeScale, float length);
    // action: "play", "pause" or "resume"; volume: the music player's volume.
    static void Music(std::string_view action, std::string_view name, float volume);
    // action: "play" or "stop".
    static void Ambience(std::string_view action, std::string_view name);
    static void Snapshot(MixerSnapshot snapshot, float duration);
    // `folder`: where the clip played comes from ("Voice Lines", or a language's own folder).
    static void VoiceLine(std::string_view name, std::string_view folder = {});

    // Touch gestures.
    static void Swipe(SwipeDirection direction);
    static void Tap();
    static void Hold(float duration);

    // Scene switching: a switch requested (and accepted), a fade started or ended.
    static void SceneSwitch(std::string_view scene, const std::vector<std::string>& additive);
    // A scene's assets still coming after a moment ("Loading" said), and when the wait ended.
    static void Loading(std::string_view what, bool waiting);
    // direction: "out" or "in"; phase: "start" or "end".
    static void Fade(std::string_view direction, std::string_view phase);

    // The run.
    static void Overlay(UIState state);
    static void EnemySpawned(std::string_view templateName, Lane lane, float distance);
    static void EnemyDied(std::string_view templateName, Lane lane);
    // A boss's shield drops (it can be struck in `lane`) or goes up again.
    static void BossShield(bool down, Lane lane);
    static void SpellCast(Element element, Lane lane);
    static void Performance(PerformanceAction action);
    // change: the difference to the lives before (negative for a loss).
    static void LivesChanged(int lives, int change);
    // result: "victory", "game_over" or "endless"; score is written when known (endless runs).
    static void RunEnded(std::string_view result, int levelIndex, int score = -1, bool practice = false);
    // An endless chunk queued: its index (chunks cleared before it), multiplier and entry count.
    static void Chunk(int index, float multiplier, int entries);

    // The names the trace writes for the enumerations (also handy in log messages).
    static const char* Name(SwipeDirection direction);
    static const char* Name(MixerSnapshot snapshot);
    static const char* Name(UIState state);
    static const char* Name(Lane lane);
    static const char* Name(PerformanceAction action);
    // A single element's name; a combination is written as its names joined by '|'.
    static std::string Name(Element element);
};

} // namespace earshot
