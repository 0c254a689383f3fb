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
        reversed_.push_back(r);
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
    for (size_t s = 0; s < swaps_.size(); s += 2) {
        std::swap(re[swaps_[s]], re[swaps_[s + 1]]);
        std::swap(im[swaps_[s]], im[swaps_[s + 1]]);
    }
    Stages(re, im);
}

void Fft::Forward(const float* srcRe, const float* srcIm, float* re, float* im) const {
    for (int i = 0; i < n_; ++i) {
        re[i] = srcRe[reversed_[static_cast<size_t>(i)]];
        im[i] = srcIm[reversed_[static_cast<size_t>(i)]];
    }
    Stages(re, im);
}

namespace {
using mixkernels::F4;
// Rows to columns: a, b, c, d become their first, second, third and fourth lanes.
inline void Transpose(F4& a, F4& b, F4& c, F4& d) {
    const F4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const F4 t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}
} // namespace

void Fft::Stages(float* re, float* im) const {
    using namespace mixkernels;
    const int n = n_;
    // Half-spans 1 and 2 together: their twiddles are 1 and -i, so only sums and swaps. Each group
    // of four frames is one lane of the vectors: four groups at a time, turned into columns.
    for (int k = 0; k < n; k += 16) {
        F4 r0 = Load4(re + k), r1 = Load4(re + k + 4), r2 = Load4(re + k + 8), r3 = Load4(re + k + 12);
        F4 i0 = Load4(im + k), i1 = Load4(im + k + 4), i2 = Load4(im + k + 8), i3 = Load4(im + k + 12);
        Transpose(r0, r1, r2, r3);
        Transpose(i0, i1, i2, i3);
        const F4 ar = r0 + r1, ai = i0 + i1, br = r0 - r1, bi = i0 - i1;
        const F4 cr = r2 + r3, ci = i2 + i3, dr = r2 - r3, di = i2 - i3;
        // (dr + i di) * -i = di - i dr
        F4 o0 = ar + cr, o1 = br + di, o2 = ar - cr, o3 = br - di;
        F4 p0 = ai + ci, p1 = bi - dr, p2 = ai - ci, p3 = bi + dr;
        Transpose(o0, o1, o2, o3);
        Transpose(p0, p1, p2, p3);
        Store4(re + k, o0);
        Store4(re + k + 4, o1);
        Store4(re + k + 8, o2);
        Store4(re + k + 12, o3);
        Store4(im + k, p0);
        Store4(im + k + 4, p1);
        Store4(im + k + 8, p2);
        Store4(im + k + 12, p3);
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
