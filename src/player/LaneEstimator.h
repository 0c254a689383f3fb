#pragma once
// Where a sound is, from the difference of its loudness at the two ears. Sounds on a lane are
// panned on a constant-power law: a side lane of the full field sits in one ear only, the middle
// lane in both alike, and the narrow field brings the side lanes in towards the centre. The
// estimator works on the balance (right minus left over their sum, of amplitudes): the middle lane
// is near 0 and a side lane near the field's edge. What it cannot know (mono sound, a source that
// moves between the lanes) shows as a low confidence.
//
// Through headphones the lanes are heard where the head's filters put them: a side lane's sound
// reaches the far ear too, quieter by an amount that depends on its pitch. There the balance each
// lane is heard at is learnt (HeadphoneLanes) and handed in.
#include "core/Lane.h"

namespace earshot {

class LaneEstimator {
public:
    struct Estimate {
        Lane lane = Lane::Middle;
        float balance = 0;      // -1 all left, 0 centred, +1 all right
        float confidence = 0;   // 0 (on a boundary) to 1 (right on a lane's own balance)
    };
    // The balance each lane is heard at, left lane first; left < middle < right.
    struct Balances {
        float left = -1;
        float middle = 0;
        float right = 1;
    };

    // sideBalance: the balance a side lane is heard at (1 for the full stereo field).
    explicit LaneEstimator(float sideBalance = 1.0f);
    // The lanes heard at these balances (each lane's boundary with its neighbour lies halfway).
    explicit LaneEstimator(Balances balances);

    // left and right are powers (squared amplitudes) of the same sound at each ear.
    Estimate FromPowers(float left, float right) const;
    const Balances& LaneBalances() const { return lanes; }

    // The balance of a side lane panned to `pan` (0 to 1) on the game's pan law.
    static float SideBalanceForPan(float pan);
    // The balance of a sound heard at these amplitudes (0 when neither ear hears it).
    static float Balance(float leftAmplitude, float rightAmplitude);

private:
    Balances lanes;
};

} // namespace earshot
