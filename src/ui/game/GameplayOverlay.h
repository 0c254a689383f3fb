#pragma once
// The in-play HUD: the lives, the endless score (rolling to each new value), the spell cue and the
// super gauge display, fading in each time play begins or resumes. For players who cannot see it,
// the read-outs speak the lives, the score and the gauge through the screen reader; they are bound
// to the HUD elements (a click or a tap on them) and, while the HUD is shown, to the keys 1, 2 and 3.
// A story level keeps no score: there the score's read-out says what its stars are judged on, the
// good hits and the mistakes, and whether the performance star is still to be had.
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"
#include "ui/game/HudReadoutTexts.h"

namespace engine {
class Label;
class OverlayGroup;
} // namespace engine

namespace earshot {

class SuperGaugeProgress;

class GameplayOverlay : public engine::ComponentOf<GameplayOverlay> {
public:
    // Real seconds over which the score display settles on a new value.
    static constexpr float SCORE_TRANSITION = 0.5f;
    static constexpr int SCORE_DIGITS = 8;

    struct Parts {
        engine::Label* livesCount = nullptr;   // configured text is a format, {0} = lives
        engine::Label* score = nullptr;        // configured text is a format, {0} = padded points
        engine::SceneObject* scoreDisplay = nullptr;   // shown only in endless runs (default: the label's object)
        engine::SceneObject* spellCue = nullptr;
        SuperGaugeProgress* superGaugeProgress = nullptr;
        float fadeInDuration = 0.5f;
        HudReadoutTexts readouts;
        RunContextPtr run;   // the run it shows (handed in by the scene set-up)
    };

    GameplayOverlay() { ReceiveUpdates(false, true); }
    explicit GameplayOverlay(Parts parts) : parts(parts) { ReceiveUpdates(false, true); }

    // Stops what the screen reader says and speaks the text at once.
    void ReadOnHover(const std::string& textToSpeak);
    void ReadLivesOnHover();
    void ReadSuperGaugeOnHover();
    void ReadScoreOnHover();

    // What the read-outs say.
    std::string LivesReadout() const;
    std::string SuperGaugeReadout() const;
    std::string ScoreReadout() const;

    // Points written with leading zeros to eight digits (longer numbers whole).
    static std::string PadScore(int points);
    // The number on display while rolling from `snapshot` to `target` with `timeLeft` real seconds
    // of the transition to go.
    static int RolledScore(int target, int snapshot, float timeLeft);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Routine FadeIn(float duration);
    engine::Routine AnimateScore();

    Parts parts;
    std::string livesCountFormat;
    std::string scoreFormat;
    engine::OverlayGroup* canvasGroup = nullptr;
    engine::RoutineHandle scoreAnimation;
    bool scoreAnimationStarted = false;
    engine::ListenerHandle keyListener;   // the read-out keys 1, 2 and 3, while the HUD is shown
    bool keysSubscribed = false;
};

} // namespace earshot
