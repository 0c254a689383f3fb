#pragma once
// Says the run's play alerts (PlayAlert) as soon as they happen, ahead of anything else being said:
// a lost life with the lives left, a boss's broken shield, a trickster's new lane. Each text is
// spoken as an alert, so it cuts off a read-out or a hint and nothing ordinary cuts it off. An
// alert with no text (the trickster's call is its own recorded voice by default) still silences
// what was being said, so the call is heard clearly.
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace earshot {

class PlayAlertSpeaker : public engine::ComponentOf<PlayAlertSpeaker> {
public:
    struct Texts {
        std::string lifeLost = "Life lost. Lives: {0}";   // {0} the lives left
        std::string bossVulnerable = "The shield is down!";
        // {0} the lane ("Left", "Middle", "Right"); empty: the call's own sound says it.
        std::string laneCall;
    };

    PlayAlertSpeaker(RunContextPtr run, Texts texts) : run(std::move(run)), texts(std::move(texts)) {}

    void Say(PlayAlert alert, int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RunContextPtr run;
    Texts texts;
    engine::ListenerHandle listener;
    bool subscribed = false;
};

} // namespace earshot
