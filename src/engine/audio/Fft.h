#pragma once
// A complex fast Fourier transform of one power-of-two size, on split real and imaginary arrays,
// in place. The binaural renderer runs it on the audio thread, so it never allocates once built:
// the bit-reversal table and the twiddles are made in the constructor. The butterflies of the
// wider stages run four at a time on the compiler's vector types.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Fft {
public:
    explicit Fft(int size);   // a power of two, at least 16

    int Size() const { return n_; }
    // X[k] = sum over t of x[t] * exp(-2 pi i k t / N).
    void Forward(float* re, float* im) const;
    // The same with exp(+...), unscaled: Inverse(Forward(x)) is N times x.
    void Inverse(float* re, float* im) const { Forward(im, re); }
    // Forward of the size's frames of srcRe and srcIm into re and im, which must not overlap
    // them: the reordering the transform starts with is done while copying.
    void Forward(const float* srcRe, const float* srcIm, float* re, float* im) const;
    // Inverse of a spectrum kept in bit-reversed order (its bin Reversed(i) at i), into natural
    // order: the reordering is skipped. A correlation run many times against one spectrum keeps
    // its spectra reversed, and each inverse costs only the butterflies.
    void InverseOfReversed(float* re, float* im) const { Stages(im, re); }
    // Where frame i comes from in the reordering: the bit-reversed i.
    uint32_t Reversed(int i) const { return reversed_[static_cast<size_t>(i)]; }

private:
    void Stages(float* re, float* im) const;

    int n_;
    std::vector<uint32_t> swaps_;     // pairs (i, j), i < j, of the bit-reversal permutation
    std::vector<uint32_t> reversed_;  // the whole permutation: frame i comes from reversed_[i]
    std::vector<float> twRe_, twIm_;  // the stage of half-span h keeps its h twiddles at [h, 2h)
};

} // namespace engine
