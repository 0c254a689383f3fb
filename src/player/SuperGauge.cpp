/*
 * Charges on good hits and spends the whole charge on one timed run of super mode.
 * HandlePerformanceAction adds to progress, Update announces the usable gauge and counts a run
 * down, and Use turns the charge into a duration and starts Ticker. The inUse flag ties them
 * together: while it is set hits are ignored, and clearing it lets Ticker finish.
 */
#include "player/SuperGauge.h"

#include <algorithm>
#include <cassert>

#include "audio/Audio.h"
#include "content/Level.h"
#include "core/SoundNames.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/math/MathUtil.h"
#include "player/Commentator.h"
#include "player/HatRule.h"
#include "player/Performance.h"
#include "engine/time/FrameTime.h"

namespace earshot {
namespace {
constexpr double TICK_INTERVAL = 0.4;
constexpr double FAST_TICK_INTERVAL = 0.25;
constexpr float FAST_TICKS_BELOW = 0.25f;   // of baseDuration
constexpr const char* HINT = "Press and hold anywhere to activate Super Mode";
} // namespace

SuperGauge::SuperGauge(Settings s) : settings(std::move(s)) {
    // Keeps the usable threshold within reach of the charge, and the base duration no longer than
    // the maximum, so extra charge cannot shorten a run.
    settings.maxProgress = std::max(settings.maxProgress, USABLE_THRESHOLD);
    settings.baseDuration = std::min(settings.baseDuration, settings.maxDuration);
    progress = std::clamp(settings.progress, 0.0f, settings.maxProgress);
    ReceiveUpdates(true);
}

void SuperGauge::OnEnable() {
    if (settings.run && settings.run->performance) {
        performanceSource = settings.run->performance;
        performanceListener =
            settings.run->performance->OnPerformanceAction().Add([this](PerformanceAction a) { HandlePerformanceAction(a); });
    }
}

void SuperGauge::OnDisable() {
    // Unsubscribes from the tracker remembered in OnEnable, if it still exists.
    if (Performance* source = performanceSource.Get()) source->OnPerformanceAction().Remove(performanceListener);
    StopRoutine(ticker);
}

void SuperGauge::SetProgress(float value) { progress = std::clamp(value, 0.0f, settings.maxProgress); }

void SuperGauge::HandlePerformanceAction(PerformanceAction action) {
    if (inUse) return;
    if (action != PerformanceAction::GoodHit) {
        chain = 0;   // the charge stays; only the bonus is lost
        return;
    }
    chain = std::min(chain + 1, settings.maxChain);
    const float base = settings.baseProgressIncrement;
    // With a base of 5, a threshold of 3 and a chain limit of 6, the first two hits add 5 each,
    // the third 7.5, the fourth 10, and the sixth and later ones 15.
    const float increment =
        chain < settings.chainBonusThreshold ? base : base + base * 0.5f * static_cast<float>(chain - settings.chainBonusThreshold + 1);
    progress = std::min(progress + increment, settings.maxProgress);
}

void SuperGauge::Use() {
    if (inUse || progress < USABLE_THRESHOLD) return;
    assert(!settings.ticks.empty() && "SuperGauge needs at least one tick clip in its settings");
    // Maps the charge above the threshold to 0..1. At 150 of 200, t is 0.5, and durations of 8 and
    // 14 s give 11 s before the hat's factor.
    const float t = engine::Clamp01((progress - USABLE_THRESHOLD) / (settings.maxProgress - USABLE_THRESHOLD));
    duration = settings.baseDuration + (settings.maxDuration - settings.baseDuration) * t;
    durationLeft = duration;
    if (settings.run) {
        // The worn hat may make it last longer.
        const float factor = settings.run->HatRule().superModeLengthFactor;
        duration *= factor;
        durationLeft *= factor;
    }
    // Set before the routine starts, because Ticker loops only while it is true.
    inUse = true;
    hintWaiting = false;   // super mode has started: the hint has nothing left to tell
    ticker = StartRoutine(Ticker());
}

void SuperGauge::Update() {
    if (!inUse) {
        if (progress >= USABLE_THRESHOLD && !readySoundPlayed) {
            // Stays set until a run ends, so each charge is announced once.
            readySoundPlayed = true;
            RequireRun(settings.run).Audio().PlaySfx(sfx::SuperCharged.name, 1.0f);
            const auto& level = settings.run->level;
            hintWaiting = level && level->ReadSuperSpellHint;
        }
        SayHintWhenQuiet();
        return;
    }
    durationLeft -= Time().DeltaTime();
    if (durationLeft <= 0.0f) {
        // The whole charge goes, including any part above the threshold, and the next one can be
        // announced again.
        progress = 0;
        inUse = false;
        durationLeft = 0;
        chain = 0;
        readySoundPlayed = false;
    }
}

void SuperGauge::SayHintWhenQuiet() {
    if (!hintWaiting) return;
    const Commentator* commentator = settings.run ? settings.run->commentator : nullptr;
    if (commentator && commentator->IsSpeaking()) return;
    // Dropped before the reader is checked, so with the reader off the hint is not kept for later.
    hintWaiting = false;
    engine::ScreenReader* reader = settings.run ? settings.run->screenReader : nullptr;
    if (reader && reader->IsEnabled()) reader->Speak(HINT);
}

engine::Routine SuperGauge::Ticker() {
    size_t tick = 0;
    while (inUse) {
        // An empty clip is a silent beat that still takes its turn.
        if (const auto& clip = settings.ticks[tick]) RequireRun(settings.run).Audio().PlaySfx(clip, 1.0f);
        tick = (tick + 1) % settings.ticks.size();
        // Measured against baseDuration, not this run's length: with 8 s, ticks speed up below 2 s
        // left, however long the run was.
        co_await engine::WaitSeconds(durationLeft < settings.baseDuration * FAST_TICKS_BELOW ? FAST_TICK_INTERVAL
                                                                                             : TICK_INTERVAL);
    }
}

} // namespace earshot
