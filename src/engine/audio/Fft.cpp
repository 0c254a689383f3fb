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
    // Then two stages per pass over the data (half-spans h and 2h), so each value is loaded and
    // stored half as often; a last single stage when their count is odd.
    int h = 4;
    for (; 2 * h < n; h *= 4) {
        const float* w1r = twRe_.data() + h;
        const float* w1i = twIm_.data() + h;
        const float* w2r = twRe_.data() + 2 * h;
        const float* w2i = twIm_.data() + 2 * h;
        for (int k = 0; k < n; k += 4 * h) {
            float* r = re + k;
            float* i = im + k;
            for (int j = 0; j < h; j += 4) {
                const F4 ar = Load4(w1r + j), ai = Load4(w1i + j);
                const F4 br = Load4(w2r + j), bi = Load4(w2i + j);
                const F4 x0r = Load4(r + j), x0i = Load4(i + j);
                const F4 x1r = Load4(r + h + j), x1i = Load4(i + h + j);
                const F4 x2r = Load4(r + 2 * h + j), x2i = Load4(i + 2 * h + j);
                const F4 x3r = Load4(r + 3 * h + j), x3i = Load4(i + 3 * h + j);
                // the first stage: x1 and x3 turned by w1
                const F4 t1r = x1r * ar - x1i * ai, t1i = x1r * ai + x1i * ar;
                const F4 t3r = x3r * ar - x3i * ai, t3i = x3r * ai + x3i * ar;
                const F4 y0r = x0r + t1r, y0i = x0i + t1i, y1r = x0r - t1r, y1i = x0i - t1i;
                const F4 y2r = x2r + t3r, y2i = x2i + t3i, y3r = x2r - t3r, y3i = x2i - t3i;
                // the second: y2 turned by w2, y3 by -i w2
                const F4 u2r = y2r * br - y2i * bi, u2i = y2r * bi + y2i * br;
                const F4 v3r = y3r * br - y3i * bi, v3i = y3r * bi + y3i * br;   // then times -i: (v3i, -v3r)
                Store4(r + j, y0r + u2r);
                Store4(i + j, y0i + u2i);
                Store4(r + 2 * h + j, y0r - u2r);
                Store4(i + 2 * h + j, y0i - u2i);
                Store4(r + h + j, y1r + v3i);
                Store4(i + h + j, y1i - v3r);
                Store4(r + 3 * h + j, y1r - v3i);
                Store4(i + 3 * h + j, y1i + v3r);
            }
        }
    }
    if (h < n) {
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
