#pragma once
// Sample-rate conversion to the mix rate with 4-point Hermite interpolation: clean enough for game
// sound (images stay well below the level of the clip), cheap enough to run at load time. It works
// in pieces, so the stream decoder can convert a long clip as it reads it. Edges repeat the first
// and last frame, so a clip that starts or ends on a steady level does not ring.
#include <cstdint>
#include <vector>

namespace engine {

class Resampler {
public:
    Resampler(int channels, int sourceRate, int targetRate);

    // The number of frames a whole input of sourceFrames becomes (rounded to the nearest frame).
    static int64_t OutputFrames(int64_t sourceFrames, int sourceRate, int targetRate);
    // Converts a whole clip at once.
    static std::vector<float> Convert(const float* interleaved, int64_t frames, int channels, int sourceRate,
                                      int targetRate);

    // Adds input frames; appends to out every output frame they make computable.
    void Push(const float* interleaved, int64_t frames, std::vector<float>& out);
    // The input has ended: appends the remaining output frames.
    void Finish(std::vector<float>& out);
    // Forgets everything, for a stream that starts over.
    void Reset();

private:
    float At(int64_t sourceFrame, int channel) const;
    void Produce(std::vector<float>& out, int64_t limit, bool final);

    int channels_;
    int64_t sourceRate_, targetRate_;
    std::vector<float> buffer_;   // interleaved input frames from base_ on
    int64_t base_ = 0;            // source frame index of buffer_'s first frame
    int64_t pushed_ = 0;          // source frames pushed so far
    int64_t produced_ = 0;        // output frames made so far
    float first_[2] = {0, 0};     // the first input frame, repeated before the start
};

} // namespace engine
