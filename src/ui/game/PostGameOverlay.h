#pragma once
// Closes a won story level: names the level, reveals the stars one by one with a sound each (or,
// for a tutorial that unlocks something, shows what was unlocked; after a practice run, says it was
// practice and that nothing was kept), and offers the next level when
// there is one. When the screen is complete it is handed to the screen reader, read from the top.
// The stars are read with the ones missed named, so the player knows what to play better.
//
// The reveal runs in real time, so it does not depend on the game's time scale: with three star
// images the first appears 3 s after the overlay is shown, one more each second, and reading
// starts 1 s after the last.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"
#include "ui/game/StarResultTexts.h"

namespace engine {
class AccessibleElement;
class Button;
class Image;
class Label;
class OverlayGroup;
class Picture;
} // namespace engine

namespace earshot {

class PostGameOverlay : public engine::ComponentOf<PostGameOverlay> {
public:
    using PictureLoader = std::function<std::shared_ptr<const engine::Picture>(std::string_view name)>;

    struct Parts {
        engine::Label* levelCompletedText = nullptr;     // with an AccessibleElement; {0} = level name
        std::shared_ptr<const engine::Picture> star;      // a won star
        engine::SceneObject* starContainer = nullptr;     // star images as children; accessible {0} count, {1} word
        StarResultTexts starResults;                      // which star was missed
        engine::Image* unlockImage = nullptr;
        engine::Label* unlockText = nullptr;              // with an AccessibleElement
        engine::Label* practiceText = nullptr;            // shown after a practice run, instead of stars
        engine::Button* nextLevelButton = nullptr;        // with an AccessibleElement
        PictureLoader pictures;                           // unlock pictures by name
        RunContextPtr run;   // the run it shows (handed in by the scene set-up)
    };

    // Seconds of real time: before the first star, between stars, then before reading; and before
    // reading an unlock.
    static constexpr float FIRST_STAR_DELAY = 2.0f;
    static constexpr float STAR_INTERVAL = 1.0f;
    static constexpr float READ_AFTER_STARS = 1.0f;
    static constexpr float READ_AFTER_UNLOCK = 4.0f;
    static constexpr float READ_AFTER_PRACTICE = 1.0f;

    PostGameOverlay() = default;
    explicit PostGameOverlay(Parts parts) : parts(std::move(parts)) {}

    // The screen reader was switched on or off while the overlay is shown. The input router already
    // keeps fingers on the reader's gestures while it is on, so the overlay's controls stay usable
    // by pointer (sighted players click them in both modes).
    void AccessibilityModeChanged(bool enabled);

    static std::string WithoutLineBreaks(std::string_view text);
    // "1 star", "3 stars": the word for a count.
    static const char* StarWord(int count) { return count > 1 ? "stars" : "star"; }
    // The stars' spoken text: the container's filled text, then the star or stars missed, if any
    // ("2 stars earned, the lives star was missed").
    static std::string StarsSpoken(const std::string& earned, int starFlags, const StarResultTexts& texts);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RevealStars(int starFlags);
    engine::Routine ReadThenFocusNext(float delay);
    engine::AccessibleElement* Accessible(engine::Component* c) const;

    Parts parts;
    engine::OverlayGroup* canvasGroup = nullptr;
    engine::ListenerHandle modeListener;
    bool modeRegistered = false;
};

} // namespace earshot
