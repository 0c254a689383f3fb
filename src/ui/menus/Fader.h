#pragma once
// The screen-covering overlay of a scene change. The scene switcher clones a fresh one from its
// template into every scene it loads; the fader drives the alpha of the overlay group on its own
// object (0: transparent, 1: the screen is covered) and makes it catch input while a fade runs.
//
// Fades run in real time, so they keep their pace while the game is paused. A fade-in waits until
// FADE_IN_WAIT_FOR_FRAMES frames of the new scene have been drawn, however long they take, so the
// first heavy frames of a scene stay hidden; until then the overlay keeps the template's alpha.
// FadeIn and FadeOut do not cancel each other: each runs its own fade on the same overlay, and
// whichever ends last leaves its alpha. Fading() is true from either call until a fade ends.
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Label;
class OverlayGroup;
}

namespace earshot {

class Fader : public engine::ComponentOf<Fader> {
public:
    static constexpr int FADE_IN_WAIT_FOR_FRAMES = 10;

    // fadeDuration: seconds of one fade.
    explicit Fader(float fadeDuration);

    // Covers the screen (alpha 0 to 1), after `delay` real seconds.
    void FadeOut(float delay);
    // Uncovers the screen (alpha 1 to 0), after FADE_IN_WAIT_FOR_FRAMES drawn frames and `delay`.
    void FadeIn(float delay);
    bool Fading() const { return fading; }
    // A word drawn on the covered screen ("Loading"), or none for an empty text. It shows on the
    // first label among the fader's children; a fader without one draws nothing.
    void ShowNotice(std::string text);
    std::string Notice() const;

    float FadeDuration() const { return fadeDuration; }

protected:
    void Awake() override;

private:
    engine::Routine Fade(float startAlpha, float targetAlpha, float duration, float delay);
    engine::Routine FadeInAfterFrames(float delay);

    float fadeDuration;
    engine::OverlayGroup* fadeCanvasGroup = nullptr;   // found on the own object when awake
    engine::Label* notice = nullptr;                   // found among the children when awake
    bool fading = false;
};

} // namespace earshot
