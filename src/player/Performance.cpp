/*
 * Turns each spell outcome into counts, a chain, a combo level and a sound, then tells the
 * listeners. Awake must run before the first RecordAction, because it creates the count entries
 * that RecordAction looks up. A good hit builds chain and combo, and the other outcomes clear
 * both.
 */
#include "player/Performance.h"

#include <algorithm>
#include <cassert>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "core/GameTrace.h"

namespace earshot {
namespace {
constexpr float HIT_SOUND_VOLUME = 0.6f;
}

void Performance::Awake() {
    assert(!settings.comboThresholds.empty() && "Performance needs at least one combo threshold");
    assert(!settings.goodHitSfx.empty() && "Performance needs at least one good-hit sound entry");
    // Counted from before the first frame, so every outcome has a count to add to.
    for (auto a : {PerformanceAction::BadHit, PerformanceAction::GoodHit, PerformanceAction::MissedHit}) {
        performanceActions[a] = 0;
    }
}

int Performance::Count(PerformanceAction action) const {
    auto it = performanceActions.find(action);
    return it == performanceActions.end() ? 0 : it->second;
}

void Performance::RecordAction(PerformanceAction action) {
    auto it = performanceActions.find(action);
    assert(it != performanceActions.end() && "Performance.RecordAction before the tracker woke up");
    ++it->second;
    if (action == PerformanceAction::GoodHit) {
        // The combo before this hit picks the sound, and levels beyond the list reuse its last
        // entry: combo 2 with one clip gives index 0.
        const size_t index = std::min(settings.goodHitSfx.size() - 1, static_cast<size_t>(combo));
        if (const auto& clip = settings.goodHitSfx[index]) RequireRun(settings.run).Audio().PlaySfx(clip, HIT_SOUND_VOLUME);
        ++chain;
        const int levels = static_cast<int>(settings.comboThresholds.size());
        // The chain is not reset on a rise, so thresholds count from the start of the streak: with
        // 3, 6, 10, the third good hit gives combo 1 and the sixth gives combo 2.
        if (combo < levels - 1 && chain >= settings.comboThresholds[static_cast<size_t>(combo)]) ++combo;
    } else {
        combo = 0;
        chain = 0;
        if (action == PerformanceAction::BadHit) {
            if (settings.badHitSfx) RequireRun(settings.run).Audio().PlaySfx(settings.badHitSfx, HIT_SOUND_VOLUME);
            if (settings.run && settings.run->IsEndlessMode()) {
                auto& prefs = settings.run->Preferences();
                prefs.SetEndlessBadHits(prefs.EndlessBadHits() + 1);
            }
        } else if (settings.missedHitSfx) {
            RequireRun(settings.run).Audio().PlaySfx(settings.missedHitSfx, HIT_SOUND_VOLUME);
        }
    }
    GameTrace::Performance(action);
    // Comes last, so listeners that read Combo or Chain see this action's result.
    onPerformanceAction.Invoke(action);
}

float Performance::GetRating() const {
    // With the default increments, two bad hits and three missed hits give 2 * 1 + 3 * 0.5 = 3.5.
    return settings.badHitIncrement * static_cast<float>(Count(PerformanceAction::BadHit)) +
           settings.missedHitIncrement * static_cast<float>(Count(PerformanceAction::MissedHit));
}

} // namespace earshot
