#pragma once
// The staged opening of every run: letterbox bars slide in with a swoosh, the level's name comes
// in, a face is shown while the commentator speaks the level's intro lines, then everything slides
// out with a start sound and IntroFinished turns true (the game scene controller waits for it).
// A player who has started this level before may skip the spoken part: the screen reader says so
// as the intro begins, and the skip button has the focus while it is shown, so Enter skips.
//
// The four animated elements are driven through their animators: the sequence only freezes or
// releases them (speed 0 or 1), fires their "Out" trigger, or switches the camera's off.
//
// When a level has several intro lines they are all heard, one after another: the first is
// forced (it clears whatever the commentator had queued), the others queue behind it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class Animator;
class Button;
class Picture;
} // namespace engine

namespace earshot {

class IntroOverlay : public engine::ComponentOf<IntroOverlay> {
public:
    static constexpr float LETTERBOX_TRANSITION = 0.5f;

    struct Face {
        std::string name;
        std::shared_ptr<const engine::Picture> picture;
    };

    struct Parts {
        engine::Animator* cameraAnimator = nullptr;
        engine::Animator* introFaceAnimator = nullptr;
        engine::Animator* levelNameAnimator = nullptr;
        engine::Animator* letterboxAnimator = nullptr;
        engine::Button* skipIntroButton = nullptr;
        // Said as the intro begins on a level that may be skipped: {0} the level's name.
        std::string skipHint;
        std::vector<Face> introFaces;   // the first is the default
        RunContextPtr run;   // the run it shows (handed in by the scene set-up)
    };

    IntroOverlay() = default;
    explicit IntroOverlay(Parts parts) : parts(std::move(parts)) {}

    bool IntroFinished() const { return introFinished; }
    // Ends the intro at once (gameplay was started without it): the sequence stops, the camera's
    // intro movement is switched off and IntroFinished turns true.
    void EndNow();
    // The face shown for a level's IntroFace: the first of that name, else the first face.
    static const Face* ChooseFace(const std::vector<Face>& faces, std::string_view introFace);
    // Seconds the face is shown before the overlay waits for speech: (max(1, L / 5 * 0.33) + 3) / 2
    // with L the name's length in UTF-16 units.
    static float FaceTime(std::string_view levelName);
    // Length of a UTF-8 text in UTF-16 units (characters beyond the basic plane count twice).
    static int Utf16Length(std::string_view utf8);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine IntroSequence();
    void HandleSkip();

    Parts parts;
    engine::Weak<engine::Button> skipButton;
    engine::ListenerHandle skipListener;
    engine::RoutineHandle sequence;
    bool introFinished = false;
    bool skipIntro = false;
};

} // namespace earshot
