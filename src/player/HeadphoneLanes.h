#pragma once
// Where the lanes sound through headphones, as the ear-only bot's own ear hears them. With
// Headphones on, each lane's sounds come from a direction round the head and reach both ears
// through the head's filters: a side lane's loop is heard in the far ear too, softer by an amount
// that depends on its pitch, and a little later. So the balance a lane is heard at is learnt per
// loop, the way a player learns where the lanes are in their own headphones: the loop's baked clip
// is played through the same filters at each lane's direction, and the ear (EarFeatures and a
// classifier that knows only that loop) says where it heard it.
#include <array>
#include <vector>

#include "core/Element.h"
#include "player/LaneEstimator.h"

namespace engine {
class HrtfSet;
}

namespace earshot {

class HeadphoneLanes {
public:
    // set: the head's filters the mix is rendered through; panDegrees: the direction of a sound
    // panned fully to one side; sidePan: the pan of the side lanes (the stereo width setting).
    HeadphoneLanes(const engine::HrtfSet& set, float panDegrees, float sidePan);

    // The balance each lane's copy of this loop (mono, at the mix rate) is heard at. A loop the ear
    // cannot find even alone is given the stereo field's balances.
    LaneEstimator::Balances Learn(Element element, const std::vector<float>& monoLoop) const;

    // How much later the right ear hears each lane's copy of this loop than the left, in hearing
    // frames, left lane first: the head's delay to the far ear, as the ear finds it by lining the two
    // ears up. The bot listens for the loops with the ears brought into step at these.
    std::array<float, 3> RightEarLags(const std::vector<float>& monoLoop) const;

    // The most a right ear's lag is looked for at, in hearing frames either way (2 ms; a head
    // delays the far ear by under a millisecond).
    static constexpr int kMostLag = 12;
    // The lag at which the right ear best lines up with the left (their cross-correlation's peak,
    // placed between frames).
    static float RightEarLag(const std::vector<float>& left, const std::vector<float>& right);

private:
    // The loop played on and on at a pan through the filters, as the bot's ear hears it.
    void Render(const std::vector<float>& monoLoop, float pan, std::vector<float>& left, std::vector<float>& right) const;
    // The loop rendered at a pan, heard by the bot's ear: its balance (none: not heard).
    bool HeardBalance(Element element, const std::vector<float>& monoLoop, float pan, float& balance) const;

    const engine::HrtfSet& set;
    float panDegrees;
    float sidePan;
};

} // namespace earshot
