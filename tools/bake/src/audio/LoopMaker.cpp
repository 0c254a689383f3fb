/*
 * Makes a loop of exactly `loopFrames` from a longer render, either by summing the excess onto the
 * start or by blending it over the start. A render that is too short leaves silence at the loop's
 * end, and a length of zero gives an empty loop.
 */
#include "audio/LoopMaker.h"

#include <algorithm>
#include <cmath>

namespace bake {

AudioBuffer LoopMaker::wrap(const AudioBuffer& render, std::size_t loopFrames) {
    AudioBuffer loop(render.channels(), loopFrames, render.sampleRate());
    if (loopFrames == 0) return loop;
    for (std::size_t i = 0; i < render.frames(); ++i)
        for (int c = 0; c < render.channels(); ++c) loop.at(i % loopFrames, c) += render.at(i, c);
    return loop;
}

AudioBuffer LoopMaker::crossfade(const AudioBuffer& render, std::size_t loopFrames, std::size_t fadeFrames) {
    AudioBuffer loop(render.channels(), loopFrames, render.sampleRate());
    if (loopFrames == 0) return loop;
    // The fade can't exceed the rendered overhang; the test also keeps the unsigned subtraction
    // from wrapping.
    fadeFrames = std::min({fadeFrames, loopFrames, render.frames() > loopFrames ? render.frames() - loopFrames : 0});
    for (std::size_t i = 0; i < loopFrames && i < render.frames(); ++i)
        for (int c = 0; c < render.channels(); ++c) loop.at(i, c) = render.at(i, c);
    if (fadeFrames == 0) return loop;

    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < fadeFrames; ++i)
        for (int c = 0; c < render.channels(); ++c) {
            const double a = render.at(i, c), b = render.at(loopFrames + i, c);
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
    const double rho = (aa > 0.0 && bb > 0.0) ? std::clamp(ab / std::sqrt(aa * bb), 0.0, 1.0) : 0.0;
    // The first frame is nearly all overhang, which continues the loop's last frame.
    for (std::size_t i = 0; i < fadeFrames; ++i) {
        const double x = (double(i) + 0.5) / double(fadeFrames);
        const double in = x, out = 1.0 - x;
        // Halfway in, unrelated parts (rho 0) are scaled by 1.41 and identical ones (rho 1) by 1.
        // Negative likeness counts as 0, as the divisor could otherwise reach zero.
        const double norm = 1.0 / std::sqrt(in * in + out * out + 2.0 * rho * in * out);
        for (int c = 0; c < render.channels(); ++c)
            loop.at(i, c) = float(norm * (in * render.at(i, c) + out * render.at(loopFrames + i, c)));
    }
    return loop;
}

}  // namespace bake
