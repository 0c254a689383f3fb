#pragma once
// The endless challenge's page: the best score shown ("1 234 567") and spoken (the locale's way),
// an explanation the first time the page opens, a spoiler warning at the first press of "Begin"
// while the story is not yet played through (the press after it starts the challenge), and the
// start itself: a fresh endless level, changed by the worn hat's rule, played in the game scene.
#include <functional>
#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class Button;
class Label;
} // namespace engine

namespace earshot {

class Hats;
class PopUp;
class Preferences;
struct Level;
struct WizardingHat;

class EndlessModePage : public engine::ComponentOf<EndlessModePage> {
public:
    // Players up to this story progress are warned that endless runs show what the story has yet to.
    static constexpr int SPOILER_UNTIL_PROGRESS = 22;

    struct Parts {
        engine::Label* hiScoreText = nullptr;   // its text as configured is the format, {0} = score
        engine::Button* beginChallengeButton = nullptr;
        PopUp* endlessModePopUp = nullptr;
        PopUp* spoilerPopUp = nullptr;
    };
    struct Services {
        Preferences* preferences = nullptr;
        Hats* hats = nullptr;
        // The worn hat, and what starting a level means (select it, switch to the game scene).
        std::function<std::shared_ptr<const WizardingHat>()> wornHat;
        std::function<void(std::shared_ptr<const Level>)> startLevel;
        // A fresh endless level, changed by the rule of the hat with that Id.
        std::function<Level(int hatId)> newChallenge;
    };

    EndlessModePage(Parts parts, Services services);

    void BeginChallenge();

    // "### ### ##0": groups of three from the right, a blank between; digits beyond nine stay in
    // the leftmost group.
    static std::string FormatScore(long long score);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Parts parts;
    Services services;
    std::string hiScoreTextFormat;
    std::string hiScoreAccessibleFormat;
    engine::ListenerHandle beginListener;
};

} // namespace earshot
