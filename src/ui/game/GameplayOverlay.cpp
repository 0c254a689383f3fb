/*
 * Keeps the lives and score on screen up to date during a run and speaks them, with the super
 * gauge, on request. Awake keeps the labels' formats, Start decides which displays the run needs,
 * and OnEnable starts the fade, the number keys and, in endless mode, the score routine. OnDisable
 * takes back the keys and the score routine. The readout methods only build text; ReadOnHover
 * passes it to the screen reader.
 */
#include "ui/game/GameplayOverlay.h"

#include <cmath>

#include "content/Level.h"
#include "content/Preferences.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/input/InputRouter.h"
#include "engine/root/Platform.h"
#include "engine/math/MathUtil.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"
#include "ui/game/SuperGaugeProgress.h"

namespace earshot {

std::string GameplayOverlay::PadScore(int points) {
    std::string digits = std::to_string(points);
    // Pads on the left up to SCORE_DIGITS; a longer number is kept whole, not cut.
    if (digits.size() < static_cast<size_t>(SCORE_DIGITS)) digits.insert(0, SCORE_DIGITS - digits.size(), '0');
    return digits;
}

// Eases from the snapshot to the target. The fifth power makes it cover most of the way early:
// from 0 to 320 with half the time left, t is 1/32 and the result is already 310.
int GameplayOverlay::RolledScore(int target, int snapshot, float timeLeft) {
    // The caller lets the time run on below zero, where the odd power would turn negative and
    // carry the score past its target.
    if (timeLeft <= 0) return target;
    const float t = std::pow(timeLeft / SCORE_TRANSITION, 5.0f);
    return engine::RoundToInt(engine::Lerp(static_cast<float>(target), static_cast<float>(snapshot), t));
}

void GameplayOverlay::Awake() {
    canvasGroup = GetComponent<engine::OverlayGroup>();
    // The formats are kept because the labels are filled from them again and again.
    if (parts.livesCount) livesCountFormat = parts.livesCount->Format();
    if (parts.score) scoreFormat = parts.score->Format();
}

void GameplayOverlay::Start() {
    RunContext* game = parts.run.get();
    const auto level = game ? game->level : nullptr;
    if (parts.spellCue) parts.spellCue->SetActive(RequireRun(parts.run).Preferences().ShowSpellCue());
    // Without a separate display object, the score label's own object is switched instead.
    auto* scoreDisplay = parts.scoreDisplay ? parts.scoreDisplay : (parts.score ? &parts.score->Object() : nullptr);
    if (scoreDisplay) scoreDisplay->SetActive(game && game->IsEndlessMode());
    if (parts.superGaugeProgress) parts.superGaugeProgress->Object().SetActive(level && level->EnableSuperSpell);
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void GameplayOverlay::OnEnable() {
    StartRoutine(FadeIn(parts.fadeInDuration));
    // The flag keeps a second enable from adding the listener twice, and tells OnDisable whether
    // there is one to remove.
    if (auto* platform = engine::Platform::Current(); platform && !keysSubscribed) {
        keyListener = platform->Input().OnGameKey.Add([this](engine::Key key) {
            switch (key) {
            case engine::Key::Digit1: ReadLivesOnHover(); break;
            case engine::Key::Digit2: ReadScoreOnHover(); break;
            case engine::Key::Digit3: ReadSuperGaugeOnHover(); break;
            default: break;
            }
        });
        keysSubscribed = true;
    }
    RunContext* game = parts.run.get();
    if (game && game->IsEndlessMode()) {
        scoreAnimation = StartRoutine(AnimateScore());
        scoreAnimationStarted = true;
    }
}

void GameplayOverlay::OnDisable() {
    if (keysSubscribed) {
        if (auto* platform = engine::Platform::Current()) platform->Input().OnGameKey.Remove(keyListener);
        keysSubscribed = false;
    }
    // The routine exists only in endless mode, so the flag guards the handle from being used when
    // nothing was started.
    if (scoreAnimationStarted) {
        StopRoutine(scoreAnimation);
        scoreAnimationStarted = false;
    }
    // Leaves the overlay fully opaque, however far the fade had come.
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void GameplayOverlay::LateUpdate() {
    RunContext* game = parts.run.get();
    if (!game || !parts.livesCount) return;
    parts.livesCount->SetText(engine::FormatText(livesCountFormat, game->player->Lives()));
}

engine::Routine GameplayOverlay::FadeIn(float duration) {
    float t = 0;
    for (;;) {
        t += Time().DeltaTime();
        // A duration of zero or less fails this test on the first pass, so the overlay shows at
        // once and nothing is divided by zero.
        if (t < duration) {
            if (canvasGroup) canvasGroup->SetAlpha(t / duration);
            co_await engine::NextFrame{};
            continue;
        }
        if (canvasGroup) canvasGroup->SetAlpha(1);
        co_return;
    }
}

engine::Routine GameplayOverlay::AnimateScore() {
    // This reference is held across frames, so the run's score must outlive the routine.
    auto& score = *RequireRun(parts.run).score;
    // Starting from the current points means that enabling the overlay mid-run shows the score as
    // it stands, with no roll up from zero.
    int target = score.Points();
    int displayed = target;
    int snapshot = target;
    float timeLeft = 0;
    for (;;) {
        if (score.Points() != target) {
            target = score.Points();
            // Rolls on from the number on screen, so points gained during a roll don't make the
            // display jump: if it shows 150 on the way to 200 and the score becomes 300, it goes
            // from 150 to 300.
            snapshot = displayed;
            timeLeft = SCORE_TRANSITION;
        }
        // Unscaled time keeps the roll at its own pace when game time is slowed or stopped.
        timeLeft -= Time().UnscaledDeltaTime();
        displayed = RolledScore(target, snapshot, timeLeft);
        if (parts.score) parts.score->SetText(engine::FormatText(scoreFormat, PadScore(displayed)));
        co_await engine::NextFrame{};
    }
}

namespace {
// A number as the screen reader speaks it in the player's locale ("316,355").
std::string Spoken(long long value) {
    auto* reader = engine::ScreenReader::Current();
    return reader ? reader->FormatInteger(value) : std::to_string(value);
}
} // namespace

std::string GameplayOverlay::LivesReadout() const {
    RunContext* game = parts.run.get();
    return engine::FormatText(parts.readouts.lives, Spoken(game && game->player ? game->player->Lives() : 0));
}

std::string GameplayOverlay::SuperGaugeReadout() const {
    RunContext* game = parts.run.get();
    // The gauge counts as present only if the level allows the super spell and the display exists;
    // otherwise a text of its own says that there is none.
    const bool shown = game && game->level && game->level->EnableSuperSpell && parts.superGaugeProgress;
    if (!shown) return parts.readouts.gaugeAbsent;
    const auto& gauge = *parts.superGaugeProgress;
    const float secondsLeft = gauge.SecondsLeft();
    // A negative number of seconds means that no countdown is running, and the charge text is
    // spoken instead.
    const std::string state = secondsLeft >= 0
                                  ? engine::FormatText(parts.readouts.gaugeSecondsLeft, SuperGaugeProgress::SecondsNumber(secondsLeft))
                                  : gauge.ChargeText();
    return engine::FormatText(parts.readouts.gauge, state);
}

std::string GameplayOverlay::ScoreReadout() const {
    RunContext* game = parts.run.get();
    // Story runs report hits and mistakes instead of points. With 12 good hits, 2 bad and 1
    // missed, the spoken numbers are 12 and 3.
    if (game && !game->IsEndlessMode() && game->performance) {
        const auto& performance = *game->performance;
        const int mistakes = performance.Count(PerformanceAction::BadHit) + performance.Count(PerformanceAction::MissedHit);
        const std::string hits = engine::FormatText(parts.readouts.storyScore,
                                                    Spoken(performance.Count(PerformanceAction::GoodHit)), Spoken(mistakes));
        if (!game->level || !game->level->CanGetStars()) return hits;
        // A lower rating is better here, and one exactly at the threshold still keeps the star.
        const bool kept = performance.GetRating() <= game->level->BadPerformanceThreshold;
        return engine::FormatText(kept ? parts.readouts.performanceStarKept : parts.readouts.performanceStarLost, hits);
    }
    // Endless runs end up here, as do story runs without a performance record; with no run at all
    // the score is read as 0.
    return engine::FormatText(parts.readouts.score, Spoken(game && game->score ? game->score->Points() : 0));
}

void GameplayOverlay::ReadOnHover(const std::string& textToSpeak) {
    // Written before the reader is looked up, so the trace records the readout even when nothing
    // can speak it.
    engine::Trace::Event("readout").Str("text", textToSpeak).Write();
    auto* reader = engine::ScreenReader::Current();
    if (!reader) return;
    // A play alert being said is let finish: the read-out waits behind it.
    if (!reader->SpeakingAlert()) reader->StopSpeaking();
    engine::SpeakOptions options;
    options.interruptible = true;
    options.allowVoiceOver = true;
    options.interruptsElements = true;
    reader->Speak(textToSpeak, options);
}

// The number keys 1 to 3 call these three as well, so keys and hovering give the same words.
void GameplayOverlay::ReadLivesOnHover() { ReadOnHover(LivesReadout()); }
void GameplayOverlay::ReadSuperGaugeOnHover() { ReadOnHover(SuperGaugeReadout()); }
void GameplayOverlay::ReadScoreOnHover() { ReadOnHover(ScoreReadout()); }

} // namespace earshot
