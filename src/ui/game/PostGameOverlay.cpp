/*
 * Fills in the page that closes a story level and times what happens on it. OnEnable listens for
 * screen reader mode changes, writes the level name, the spoken star result and the next-level
 * button from the run, then takes one of three endings: practice note, star reveal or unlock. Each
 * ending runs as a routine that finishes in ReadThenFocusNext, which has the page read before the
 * next-level button is offered the focus. OnDisable takes the mode listener off again.
 */
#include "ui/game/PostGameOverlay.h"

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Unlocks.h"
#include "core/SoundNames.h"
#include "core/StarCategoryHelper.h"
#include "engine/accessibility/AccessibleElement.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"
#include "player/Score.h"
#include "ui/menus/ScreenReaderHelper.h"

namespace earshot {

// Line breaks are dropped with no space put in their place, so "Night\nfall" gives "Nightfall".
std::string PostGameOverlay::WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

std::string PostGameOverlay::StarsSpoken(const std::string& earned, int starFlags, const StarResultTexts& texts) {
    const auto rating = static_cast<StarCategory>(starFlags);
    const bool lives = HasFlag(rating, StarCategory::Lives), performance = HasFlag(rating, StarCategory::Performance);
    if (lives && performance) return earned;
    // The case of both missed is tested first. With only the performance flag set, livesMissed is
    // picked, and under the default format "2 stars earned" becomes "2 stars earned, the lives
    // star was missed".
    const std::string& missed = !lives && !performance ? texts.bothMissed : !lives ? texts.livesMissed : texts.performanceMissed;
    return engine::FormatText(texts.missedFormat, earned, missed);
}

engine::AccessibleElement* PostGameOverlay::Accessible(engine::Component* c) const {
    return c ? c->GetComponent<engine::AccessibleElement>() : nullptr;
}

void PostGameOverlay::Awake() { canvasGroup = GetComponent<engine::OverlayGroup>(); }

void PostGameOverlay::AccessibilityModeChanged(bool enabled) {
    (void)enabled;
    // The group blocks input in both modes, so the argument plays no part.
    if (canvasGroup) canvasGroup->SetBlocksInput(true);
}

void PostGameOverlay::OnEnable() {
    if (auto* reader = engine::ScreenReader::Current()) {
        modeListener = reader->OnAccessibilityModeChanged.Add([this](bool on) { AccessibilityModeChanged(on); });
        modeRegistered = true;
        // The listener hears of later changes, so the mode in force now is applied directly.
        AccessibilityModeChanged(reader->IsEnabled());
    }

    RunContext& game = RequireRun(parts.run);
    const auto& next = game.nextLevel;
    const int starFlags = static_cast<int>(game.score->StarRating());
    const auto& level = *game.level;
    const std::string name = WithoutLineBreaks(level.Name);

    if (auto* label = parts.levelCompletedText) {
        label->SetFormatted(name);
        if (auto* a = Accessible(label)) a->SetLabelFormatted(name);
    }
    const int stars = StarCategoryHelper::CalculateStarCount(static_cast<StarCategory>(starFlags));
    if (parts.starContainer) {
        if (auto* a = parts.starContainer->GetComponent<engine::AccessibleElement>()) {
            a->SetLabelFormatted(stars, StarWord(stars));
            // The order matters: the line above fills the container's format with the count and
            // its word, and this one reads that filled text back to add what was missed.
            a->SetLabel(StarsSpoken(a->SpokenLabel(), starFlags, parts.starResults));
        }
    }
    if (auto* button = parts.nextLevelButton) {
        if (next) {
            if (auto* a = Accessible(button)) {
                // A button whose accessible label was left to its text is named by that text.
                const std::string base = a->LabelFormat().empty() ? a->SpokenLabel() : a->LabelFormat();
                a->SetLabel(base + ": " + WithoutLineBreaks(next->Name));
            }
            button->SetInteractable(true);
        } else {
            button->SetInteractable(false);
        }
    }

    // Tested before the stars, so a practice run on a level that can give stars gets no reveal.
    if (game.practice) {
        if (auto* text = parts.practiceText) text->Object().SetActive(true);
        StartRoutine(ReadThenFocusNext(READ_AFTER_PRACTICE));
        return;
    }
    if (level.CanGetStars()) {
        StartRoutine(RevealStars(starFlags));
        return;
    }
    const auto& unlock = RequireRun(parts.run).Unlocks().GetUnlock(level.Unlock);
    if (parts.unlockImage) {
        // Without a loader the image keeps the picture it has and is still shown.
        if (parts.pictures) parts.unlockImage->SetPicture(parts.pictures(unlock.Sprite));
        parts.unlockImage->Object().SetActive(true);
    }
    if (auto* text = parts.unlockText) {
        text->SetText(unlock.Description);
        if (auto* a = Accessible(text)) a->SetLabel(WithoutLineBreaks(unlock.Description));
        text->Object().SetActive(true);
    }
    engine::Trace::Event("unlock_shown").Str("name", unlock.Name).Write();
    StartRoutine(ReadThenFocusNext(READ_AFTER_UNLOCK));
}

// Read from the top, then Enter plays the next level (the first thing offered) when there is one.
engine::Routine PostGameOverlay::ReadThenFocusNext(float delay) {
    co_await ScreenReaderHelper::ReadFromTop(delay);
    engine::Weak<engine::SceneObject> next(parts.nextLevelButton ? &parts.nextLevelButton->Object() : nullptr);
    co_await ScreenReaderHelper::FocusAfterReading(&Object(), next);
}

void PostGameOverlay::OnDisable() {
    // If there was no reader at OnEnable, nothing was registered and there is no listener to
    // remove.
    if (!modeRegistered) return;
    if (auto* reader = engine::ScreenReader::Current()) reader->OnAccessibilityModeChanged.Remove(modeListener);
    modeRegistered = false;
}

engine::Routine PostGameOverlay::RevealStars(int starFlags) {
    const int stars = StarCategoryHelper::CalculateStarCount(static_cast<StarCategory>(starFlags));
    std::vector<engine::Weak<engine::Image>> images;
    if (parts.starContainer) {
        parts.starContainer->SetActive(true);
        for (auto* image : parts.starContainer->GetComponentsInChildren<engine::Image>(true)) {
            // The container's own image is not a star and would take up a step of the reveal. The
            // others are held weakly because the routine waits between steps, and an image may be
            // gone by its turn.
            if (&image->Object() != parts.starContainer) images.emplace_back(image);
        }
    }
    co_await engine::WaitRealSeconds(FIRST_STAR_DELAY);
    for (size_t i = 0; i < images.size(); ++i) {
        co_await engine::WaitRealSeconds(STAR_INTERVAL);
        // The count decides, not which star was missed: with two stars and three images, indexes 0
        // and 1 are won and 2 is missed. A vanished image still gets its sound, so the rhythm
        // holds.
        const bool won = static_cast<int>(i) < stars;
        if (won) {
            if (auto* image = images[i].Get()) image->SetPicture(parts.star);
        }
        RequireRun(parts.run).Audio().PlaySfx(won ? sfx::StarWon.name : sfx::StarMissed.name, 1);
        engine::Trace::Event("star_reveal").Int("index", static_cast<long long>(i)).Bool("won", won).Write();
    }
    co_await ReadThenFocusNext(READ_AFTER_STARS);
}

} // namespace earshot
