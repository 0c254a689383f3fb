/*
 * Each fade is a routine that steps the overlay's alpha once per frame; FadeIn first goes through
 * a second routine that counts drawn frames and then starts the same fade. Awake must have found
 * the overlay group before either is called, since the fade uses it without a check.
 */
#include "ui/menus/Fader.h"

#include <algorithm>
#include <cassert>

#include "core/GameTrace.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"

namespace earshot {

Fader::Fader(float fadeDuration) : fadeDuration(fadeDuration) {}

void Fader::Awake() {
    fadeCanvasGroup = GetComponent<engine::OverlayGroup>();
    assert(fadeCanvasGroup && "Fader needs an engine::OverlayGroup on its own object: add one to the fader template");
    notice = Object().GetComponentInChildren<engine::Label>(true);
}

void Fader::ShowNotice(std::string text) {
    if (notice) notice->SetText(std::move(text));
}

std::string Fader::Notice() const { return notice ? notice->Text() : std::string(); }

void Fader::FadeOut(float delay) {
    fading = true;
    StartRoutine(Fade(0, 1, fadeDuration, delay));
}

void Fader::FadeIn(float delay) {
    // Set before the frame wait, so Fading() is already true while the alpha has not moved yet.
    fading = true;
    StartRoutine(FadeInAfterFrames(delay));
}

engine::Routine Fader::FadeInAfterFrames(float delay) {
    const long long start = Time().RenderedFrameCount();
    co_await engine::WaitUntil([this, start] { return Time().RenderedFrameCount() - start > FADE_IN_WAIT_FOR_FRAMES - 1; });
    StartRoutine(Fade(1, 0, fadeDuration, delay));
}

engine::Routine Fader::Fade(float startAlpha, float targetAlpha, float duration, float delay) {
    const char* direction = targetAlpha > startAlpha ? "out" : "in";
    GameTrace::Fade(direction, "start");
    // Start alpha and input blocking come before the delay, so the overlay catches input during
    // the delay too.
    fadeCanvasGroup->SetAlpha(startAlpha);
    fadeCanvasGroup->SetBlocksInput(true);
    float t = 0;
    co_await engine::WaitRealSeconds(delay);
    // With a duration of 0.5 and frames of 0.2, a fade out shows 0, 0.4 and 0.8; the line after
    // the loop then sets exactly 1. A duration of 0 skips the loop, so nothing is divided by it.
    while (t < duration) {
        const float k = std::clamp(t / duration, 0.0f, 1.0f);
        fadeCanvasGroup->SetAlpha(startAlpha + (targetAlpha - startAlpha) * k);
        t += Time().UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    fadeCanvasGroup->SetAlpha(targetAlpha);
    fadeCanvasGroup->SetBlocksInput(false);
    fading = false;
    GameTrace::Fade(direction, "end");
}

} // namespace earshot
