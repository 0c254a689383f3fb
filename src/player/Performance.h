#pragma once
// Judges the player's shooting: every outcome of a spell arrives here as a PerformanceAction. It
// counts them, keeps the chain of good hits in a row and the combo level that rises with it, plays
// the hit sounds and announces each action to its listeners (camera shake, super gauge, score,
// commentator), which run at once in the order they subscribed and see the updated counts.
#include <map>
#include <memory>
#include <vector>

#include "core/PerformanceAction.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
}

namespace earshot {

using PerformanceActionEvent = engine::Event<PerformanceAction>;

class Performance : public engine::ComponentOf<Performance> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    struct Settings {
        float badHitIncrement = 1.0f;      // rating penalty per bad hit
        float missedHitIncrement = 0.5f;   // rating penalty per missed hit
        // Entry k is the chain needed to rise from combo level k to k + 1; at least one entry.
        std::vector<int> comboThresholds{3, 6, 10};
        std::vector<Clip> goodHitSfx{nullptr};   // one per combo level; at least one entry
        Clip badHitSfx;
        // A spell that flew the whole lane untouched: without it a miss would be silence, and a
        // player who cannot see the lane could not tell a miss from a spell still in flight.
        Clip missedHitSfx;
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Performance() = default;
    explicit Performance(Settings s) : settings(std::move(s)) {}

    PerformanceActionEvent& OnPerformanceAction() { return onPerformanceAction; }
    int Combo() const { return combo; }
    int Chain() const { return chain; }
    int Count(PerformanceAction action) const;
    const Settings& GetSettings() const { return settings; }

    void RecordAction(PerformanceAction action);
    // The sum of penalties: 0 is a clean run, larger is worse.
    float GetRating() const;

protected:
    void Awake() override;

private:
    Settings settings;
    std::map<PerformanceAction, int> performanceActions;
    int combo = 0;
    int chain = 0;
    PerformanceActionEvent onPerformanceAction;
};

} // namespace earshot
