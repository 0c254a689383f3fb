/*
 * Gives components access to the run's services and answers questions about its state. The getters
 * that return references require their pointer to be filled and assert it, while the state
 * questions accept a missing run status and answer false.
 */
#include "player/RunContext.h"

#include <cassert>

#include "core/WornHat.h"
#include "player/HatRules.h"
#include "player/RunStatus.h"

namespace earshot {

earshot::Audio& RunContext::Audio() const {
    assert(audio && "RunContext: no audio service; the game scene's set-up fills it from the start-up object");
    return *audio;
}

earshot::Preferences& RunContext::Preferences() const {
    assert(preferences && "RunContext: no preferences; the game scene's set-up fills them from the start-up object");
    return *preferences;
}

earshot::Unlocks& RunContext::Unlocks() const {
    assert(unlocks && "RunContext: no unlock table; the game scene's set-up fills it from the start-up object");
    return *unlocks;
}

const earshot::LaneGeometry& RunContext::Lanes() const {
    assert(lanes && "RunContext: no lanes; the game scene's set-up builds them from the combat data");
    return *lanes;
}

// The reference adds no owner: it is valid only while some shared pointer keeps the run alive.
RunContext& RequireRun(const RunContextPtr& run) {
    assert(run && "no RunContext: the scene set-up hands the run to each combat component in its Settings");
    return *run;
}

bool RunContext::IsEndlessMode() const { return run && run->IsEndlessMode(); }
bool RunContext::InGameplay() const { return run && run->InGameplay(); }
int RunContext::WornHatId() const { return earshot::WornHatId(hat); }
// Looked up afresh on each call from the current hat and mode; with no run status the mode counts
// as not endless.
const earshot::HatRule& RunContext::HatRule() const { return HatRules::InRun(WornHatId(), IsEndlessMode()); }
float RunContext::WornHatScoreBonus() const { return earshot::WornHatScoreBonus(hat); }

} // namespace earshot
