/*
 * Stages the opening of a run as one coroutine, begun in Start and carried along by timed waits, a
 * per-frame countdown and a wait on the commentator's speech. Awake comes before it and prepares
 * the face's picture and the skip button's listener. Pressing the button does not end the
 * coroutine: it raises a flag and stops the commentator, which shortens the middle steps, and the
 * closing steps still play. EndNow stops the coroutine outright. Either way the camera's animator
 * ends up disabled and introFinished true.
 */
#include "ui/game/IntroOverlay.h"

#include <algorithm>
#include <cassert>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Preferences.h"
#include "core/SoundNames.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/anim/Animator.h"
#include "engine/time/FrameTime.h"
#include "engine/app/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextFormat.h"
#include "player/Commentator.h"

namespace earshot {

// The result points into the given vector, so it holds only while that vector is unchanged. It is
// null only when there are no faces; an unknown name gets the first face.
const IntroOverlay::Face* IntroOverlay::ChooseFace(const std::vector<Face>& faces, std::string_view introFace) {
    if (faces.empty()) return nullptr;
    if (!introFace.empty()) {
        for (auto& face : faces) {
            if (face.name == introFace) return &face;
        }
    }
    return &faces.front();
}

// Counts the first byte of each character and expects well-formed UTF-8, which it does not check.
// An "é" (two bytes) counts 1, an emoji of four bytes counts 2.
int IntroOverlay::Utf16Length(std::string_view utf8) {
    int units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;   // continuation byte
        units += c >= 0xF0 ? 2 : 1;         // a four-byte sequence is a surrogate pair
    }
    return units;
}

float IntroOverlay::FaceTime(std::string_view levelName) {
    const float length = static_cast<float>(Utf16Length(levelName));
    // Ten units give 0.66, raised to 1, so (1 + 3) / 2 = 2 seconds. Thirty units give 1.98, so
    // 2.49 seconds. Names of up to 15 units all get the 2 seconds.
    return (std::max(1.0f, length / 5.0f * 0.33f) + 3.0f) * 0.5f;
}

void IntroOverlay::Awake() {
    const auto& level = RequireRun(parts.run).level;
    if (const Face* face = ChooseFace(parts.introFaces, level ? std::string_view(level->IntroFace) : "")) {
        if (parts.introFaceAnimator) {
            if (auto* image = parts.introFaceAnimator->GetComponent<engine::Image>()) image->SetPicture(face->picture);
        }
    }
    if (parts.skipIntroButton) {
        // The weak handle is what the later code asks for the button, and it checks for null
        // before each use.
        skipButton = parts.skipIntroButton;
        skipListener = parts.skipIntroButton->OnClick.Add([this] { HandleSkip(); });
    }
}

void IntroOverlay::Start() {
    // EndNow may already have been called, in which case the sequence must not begin.
    if (!introFinished) sequence = StartRoutine(IntroSequence());
}

void IntroOverlay::EndNow() {
    if (introFinished) return;
    // Stopping the sequence first keeps its remaining steps, such as the start sound and the "Out"
    // triggers, from playing over the game.
    StopRoutine(sequence);
    if (parts.cameraAnimator) parts.cameraAnimator->SetEnabled(false);
    introFinished = true;
}

void IntroOverlay::OnDestroy() {
    if (auto* button = skipButton.Get()) button->OnClick.Remove(skipListener);
}

void IntroOverlay::HandleSkip() {
    // Both steps are needed: the flag ends the face's countdown, while the later wait looks only
    // at whether the commentator is speaking.
    skipIntro = true;
    engine::Trace::Event("intro_skipped").Write();
    if (parts.run && parts.run->commentator) parts.run->commentator->Stop();
}

engine::Routine IntroOverlay::IntroSequence() {
    RunContext& game = RequireRun(parts.run);
    // Awake copes with a run that has no level, but from here on one must be set.
    const auto selected = RequireRun(parts.run).level;
    const std::string levelText = selected->Name;
    auto setSpeed = [](engine::Animator* a, float speed) {
        if (a) a->SetSpeed(speed);
    };
    auto showSkip = [this](bool shown) {
        auto* button = skipButton.Get();
        if (!button) return;
        button->Object().SetActive(shown);
        // Enter (or a double tap) skips at once, without the player looking for the button.
        auto* reader = engine::ScreenReader::Current();
        auto* element = button->GetComponent<engine::AccessibleElement>();
        if (shown && reader && element) reader->PlaceFocusQuietly(*element);
    };
    // The lines may be skipped by a player who has started this level (or a later one) before.
    const bool hasLines = std::any_of(game.level->IntroVoiceLines.begin(), game.level->IntroVoiceLines.end(),
                                      [](const std::string& line) { return !line.empty(); });
    // Asked twice, for the spoken hint and for the button, so that the two agree. A level with
    // index 3 needs a tried progress of at least 3, and an endless run never qualifies.
    auto maySkip = [&] {
        return hasLines && game.Preferences().LevelsTriedProgress() >= selected->Index && !game.IsEndlessMode();
    };
    if (auto* reader = engine::ScreenReader::Current(); reader && maySkip() && !parts.skipHint.empty()) {
        std::string name;
        // Line breaks in the name become spaces for speech; the label below still gets them.
        for (char c : levelText) name += c == '\n' ? ' ' : c;
        reader->Speak(engine::FormatText(parts.skipHint, name));
    }

    // 1. The name is written and everything waits, frozen.
    if (parts.levelNameAnimator) {
        if (auto* label = parts.levelNameAnimator->GetComponent<engine::Label>()) label->SetText(levelText);
    }
    // Hidden even from a player who may skip, until the lines have been handed to the commentator.
    showSkip(false);
    setSpeed(parts.levelNameAnimator, 0);
    setSpeed(parts.introFaceAnimator, 0);
    setSpeed(parts.letterboxAnimator, 0);
    co_await engine::WaitSeconds(0.25);

    // 2. Letterbox in.
    setSpeed(parts.letterboxAnimator, 1);
    RequireRun(parts.run).Audio().PlaySfx(sfx::IntroSwoosh.name, 1);
    co_await engine::WaitSeconds(0.4);

    // 3. The name comes in.
    setSpeed(parts.levelNameAnimator, 1);
    co_await engine::WaitSeconds(LETTERBOX_TRANSITION);

    // 4. The intro lines, and the skip button for a level started before.
    bool hasVoiceLines = false;
    assert(game.commentator && "IntroOverlay: the run has no commentator; the scene set-up creates one");
    auto& commentator = *game.commentator;
    for (const auto& line : game.level->IntroVoiceLines) {
        if (line.empty()) continue;
        // The second argument is true just for the first line that is not empty. With "", "a" and
        // "b", "a" is forced and "b" queues behind it.
        commentator.SayVoiceLine(line, !hasVoiceLines, 0);
        hasVoiceLines = true;
    }
    if (hasVoiceLines && maySkip()) showSkip(true);
    setSpeed(parts.introFaceAnimator, 1);
    engine::Trace::Event("intro").Str("level", levelText).Bool("voiceLines", hasVoiceLines).Write();

    // 5-6. The face is shown for a while, unless the player skips.
    float faceTime = FaceTime(levelText);
    // Counted down frame by frame, not with one long wait, so that a skip is noticed on the next
    // frame.
    while (faceTime > 0 && !skipIntro) {
        faceTime -= Time().DeltaTime();
        co_await engine::NextFrame{};
    }

    // 7. Then as long as the commentator speaks.
    if (hasVoiceLines) {
        // Skipped when the level has no lines, so other speech of the commentator cannot hold up
        // the intro.
        co_await engine::WaitWhile([&commentator] { return commentator.IsSpeaking(); });
        showSkip(false);
    }

    // 8-9. Out.
    if (parts.introFaceAnimator) parts.introFaceAnimator->SetTrigger("Out");
    co_await engine::WaitSeconds(1);
    if (parts.letterboxAnimator) parts.letterboxAnimator->SetTrigger("Out");
    if (parts.levelNameAnimator) parts.levelNameAnimator->SetTrigger("Out");
    RequireRun(parts.run).Audio().PlaySfx(game.IsEndlessMode() ? sfx::EndlessStart.name : sfx::StoryStart.name, 0.2f);
    co_await engine::WaitSeconds(1);

    // 10. Done.
    if (parts.cameraAnimator) parts.cameraAnimator->SetEnabled(false);
    // Set after the camera's animator is off, so whoever waits for this flag finds the camera
    // already released.
    introFinished = true;
    engine::Trace::Event("intro_finished").Write();
}

} // namespace earshot
