#include "engine/audio/Fft.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/audio/MixKernels.h"

namespace engine {

Fft::Fft(int size) : n_(size), twRe_(static_cast<size_t>(size)), twIm_(static_cast<size_t>(size)) {
    assert(size >= 16 && (size & (size - 1)) == 0 && "the transform size must be a power of two, 16 or more");
    int bits = 0;
    while ((1 << bits) < size) ++bits;
    for (int i = 0; i < size; ++i) {
        uint32_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((static_cast<uint32_t>(i) >> b) & 1u) << (bits - 1 - b);
        if (static_cast<int>(r) > i) {
            swaps_.push_back(static_cast<uint32_t>(i));
            swaps_.push_back(r);
        }
    }
    for (int h = 1; h < size; h *= 2) {
        for (int j = 0; j < h; ++j) {
            const double a = -3.14159265358979323846 * j / h;
            twRe_[static_cast<size_t>(h + j)] = static_cast<float>(std::cos(a));
            twIm_[static_cast<size_t>(h + j)] = static_cast<float>(std::sin(a));
        }
    }
}

void Fft::Forward(float* re, float* im) const {
    using namespace mixkernels;
    for (size_t s = 0; s < swaps_.size(); s += 2) {
        std::swap(re[swaps_[s]], re[swaps_[s + 1]]);
        std::swap(im[swaps_[s]], im[swaps_[s + 1]]);
    }
    const int n = n_;
    // Half-spans 1 and 2 together: their twiddles are 1 and -i, so only sums and swaps.
    for (int k = 0; k < n; k += 4) {
        const float r0 = re[k] + re[k + 1], i0 = im[k] + im[k + 1];
        const float r1 = re[k] - re[k + 1], i1 = im[k] - im[k + 1];
        const float r2 = re[k + 2] + re[k + 3], i2 = im[k + 2] + im[k + 3];
        const float r3 = re[k + 2] - re[k + 3], i3 = im[k + 2] - im[k + 3];
        re[k] = r0 + r2;
        im[k] = i0 + i2;
        re[k + 2] = r0 - r2;
        im[k + 2] = i0 - i2;
        // (r3 + i i3) * -i = i3 - i r3
        re[k + 1] = r1 + i3;
        im[k + 1] = i1 - r3;
        re[k + 3] = r1 - i3;
        im[k + 3] = i1 + r3;
    }
    for (int h = 4; h < n; h *= 2) {
        const float* wr = twRe_.data() + h;
        const float* wi = twIm_.data() + h;
        for (int k = 0; k < n; k += 2 * h) {
            float* ar = re + k;
            float* ai = im + k;
            float* br = re + k + h;
            float* bi = im + k + h;
            for (int j = 0; j < h; j += 4) {
                const F4 xr = Load4(br + j), xi = Load4(bi + j);
                const F4 cr = Load4(wr + j), ci = Load4(wi + j);
                const F4 tr = xr * cr - xi * ci;
                const F4 ti = xr * ci + xi * cr;
                const F4 yr = Load4(ar + j), yi = Load4(ai + j);
                Store4(ar + j, yr + tr);
                Store4(ai + j, yi + ti);
                Store4(br + j, yr - tr);
                Store4(bi + j, yi - ti);
            }
        }
    }
}

} // namespace engine
