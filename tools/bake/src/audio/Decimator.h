#pragma once
#include <vector>

namespace bake {

// Brings a layer rendered at several times the clip's rate down to it, through a windowed-sinc
// low-pass that keeps the band below kPassEdgeHz and takes out everything above kStopEdgeHz. What
// frequency modulation, noise and saturation make above the clip's band is removed here instead
// of folding back into it as a harsh, out-of-tune fizz.
class Decimator {
public:
    static constexpr double kPassEdgeHz = 15500.0;
    static constexpr double kStopEdgeHz = 18000.0;

    // `factor` input samples per output sample, the output at `outputRate`.
    static std::vector<float> decimate(const std::vector<float>& input, int factor, double outputRate);
};

}  // namespace bake
