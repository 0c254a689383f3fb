#pragma once
// Where a sound is, from the difference of its loudness at the two ears. Sounds on a lane are
// panned on a constant-power law: a side lane of the full field sits in one ear only, the middle
// lane in both alike, and the narrow field brings the side lanes in towards the centre. The
// estimator works on the balance (right minus left over their sum, of amplitudes): the middle lane
// is near 0 and a side lane near the field's edge. What it cannot know (mono sound, a source that
// moves between the lanes) shows as a low confidence.
#include "core/Lane.h"

namespace earshot {

class LaneEstimator {
public:
    struct Estimate {
        Lane lane = Lane::Middle;
        float balance = 0;      // -1 all left, 0 centred, +1 all right
        float confidence = 0;   // 0 (on a boundary) to 1 (right on a lane's own balance)
    };

    // sideBalance: the balance a side lane is heard at (1 for the full stereo field).
    explicit LaneEstimator(float sideBalance = 1.0f);

    // left and right are powers (squared amplitudes) of the same sound at each ear.
    Estimate FromPowers(float left, float right) const;

    // The balance of a side lane panned to `pan` (0 to 1) on the game's pan law.
    static float SideBalanceForPan(float pan);

private:
    float side;
};

} // namespace earshot
