#pragma once
// What the combat components of one run of the game scene work with, handed to each of them when
// the scene is built: the long-lived services, the level and hat of the run, the run's state and
// the scene's collaborators. The scene set-up fills it before the first frame, so a component
// reads it when it acts, never at construction. Components read nothing from the registry.
#include <memory>
#include <string>

#include "core/HatId.h"
#include "core/PlayAlert.h"
#include "engine/events/Event.h"

namespace engine {
class ScreenReader;
}

namespace earshot {

class Audio;
class Commentator;
class LaneGeometry;
class Performance;
class Player;
class Preferences;
class RunStatus;
class Score;
class TouchInput;
class Unlocks;
struct Level;
struct WizardingHat;

struct RunContext {
    earshot::Audio* audio = nullptr;
    earshot::Preferences* preferences = nullptr;
    earshot::TouchInput* touch = nullptr;
    earshot::Unlocks* unlocks = nullptr;
    engine::ScreenReader* screenReader = nullptr;   // what the game says to a player who cannot see
    std::shared_ptr<const earshot::Level> level;
    std::shared_ptr<const earshot::Level> nextLevel;   // the story level after this one, if any
    std::shared_ptr<const earshot::WizardingHat> hat;   // null: no hat worn
    std::shared_ptr<earshot::RunStatus> run;
    // A practice run of a story level: lives never run out, no stars, nothing kept.
    bool practice = false;
    // The voice lines of the player's language ("Voice Lines es"), played in place of the English
    // ones of the same name; empty in English.
    std::string voiceLineFolder;
    // Raised by the combat components when something happens that must be heard first (PlayAlert).
    engine::Event<PlayAlert, int> alerts;
    earshot::LaneGeometry* lanes = nullptr;
    earshot::Player* player = nullptr;
    earshot::Score* score = nullptr;
    earshot::Performance* performance = nullptr;
    earshot::Commentator* commentator = nullptr;

    // The services a component cannot do without: asking for a missing one is a set-up mistake.
    earshot::Audio& Audio() const;
    earshot::Preferences& Preferences() const;
    earshot::Unlocks& Unlocks() const;
    earshot::LaneGeometry& Lanes() const;

    bool IsEndlessMode() const;
    bool InGameplay() const;
    int WornHatId() const;
    // The worn hat is this one (its rule applies).
    bool Wearing(HatId id) const { return WornHatId() == HatNumber(id); }
    float WornHatScoreBonus() const;
};

using RunContextPtr = std::shared_ptr<RunContext>;

// The run of a component that cannot act outside one (it plays sounds, reads the preferences).
RunContext& RequireRun(const RunContextPtr& run);

} // namespace earshot
