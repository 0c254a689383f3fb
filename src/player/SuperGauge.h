#pragma once
// The super gauge: good hits charge it, faster during a chain; at 100 it is usable and says so
// once; used, it grants super mode for a time that grows with the charge above 100 and counts that
// time down with a ticking that speeds up near the end. While in use it ignores hits. The count
// runs on game time, so a pause freezes it; a switched-off gauge neither charges nor counts down.
// On a level that reads the hint, the screen reader says how to start super mode once the gauge is
// usable, but never over a voice line: it waits for the commentator, and a gauge used meanwhile
// needs no hint.
#include <memory>
#include <vector>

#include "core/PerformanceAction.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Performance;

class SuperGauge : public engine::ComponentOf<SuperGauge> {
public:
    static constexpr float USABLE_THRESHOLD = 100.0f;

    struct Settings {
        float baseDuration = 8.0f;    // seconds of super mode when used at exactly 100
        float maxDuration = 14.0f;    // seconds when used at maxProgress
        float progress = 0.0f;        // starting charge
        float maxProgress = 200.0f;
        float baseProgressIncrement = 5.0f;
        int chainBonusThreshold = 3;
        int maxChain = 6;
        std::vector<std::shared_ptr<const engine::AudioClip>> ticks;   // played in turn, at least one
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    SuperGauge() : SuperGauge(Settings{}) {}
    explicit SuperGauge(Settings s);

    float DurationLeft() const { return durationLeft; }
    float Duration() const { return duration; }
    bool InUse() const { return inUse; }
    float Progress() const { return progress; }
    float MaxProgress() const { return settings.maxProgress; }
    bool Ready() const { return !inUse && progress >= USABLE_THRESHOLD; }
    int Chain() const { return chain; }
    const Settings& GetSettings() const { return settings; }

    void SetProgress(float value);
    void Use();
    void HandlePerformanceAction(PerformanceAction action);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Ticker();
    void SayHintWhenQuiet();

    Settings settings;
    float progress = 0;
    float durationLeft = 0;
    int chain = 0;
    engine::RoutineHandle ticker;
    bool readySoundPlayed = false;
    bool hintWaiting = false;   // the usable gauge's hint waits for the commentator to finish
    float duration = 0;
    bool inUse = false;
    engine::ListenerHandle performanceListener;
    // The tracker subscribed to; it may go first when the scene is torn down.
    engine::Weak<Performance> performanceSource;
};

} // namespace earshot
