#pragma once
// The ear-only bot's hearing: keeps the latest stretch of what each ear got from the mix, brought
// down to an eighth of the mix rate after a low-pass at 2.7 kHz. Nothing above that is ever looked
// at, so no mark a person could not hear (above 16 kHz, say) can steer the bot. Clips the bot learns
// from go through the very same filter (Decimate), so what it hears and what it learnt line up.
#include <cstdint>
#include <vector>

namespace earshot {

class EarFeatures {
public:
    static constexpr int kDecimation = 8;     // 48 kHz mix -> 6 kHz hearing
    static constexpr int kWindow = 8192;      // hearing frames kept per ear (about a second and a third)
    static constexpr float kCutoffHz = 2700.0f;

    explicit EarFeatures(int mixRate);

    // Feeds interleaved stereo frames at the mix rate.
    void Push(const float* interleaved, int64_t frames);
    // The latest kWindow hearing frames of each ear, oldest first (zeros before anything arrived).
    void Latest(std::vector<float>& left, std::vector<float>& right) const;
    double SecondsHeard() const { return static_cast<double>(framesHeard) / mixRate; }
    int64_t HearingFramesHeard() const { return framesHeard / kDecimation; }
    int HearingRate() const { return mixRate / kDecimation; }

    // A mono loop at the mix rate, filtered and brought down like the ears' input. The loop wraps
    // around, so the filtered loop still joins up seamlessly.
    std::vector<float> DecimateLoop(const std::vector<float>& mono) const;

private:
    int mixRate;
    std::vector<float> taps;             // the low-pass, odd length, symmetric
    std::vector<float> history[2];       // the last taps.size() input frames per ear
    int historyPos = 0;
    int phase = 0;                       // input frames since the last output frame
    std::vector<float> ring[2];          // the latest kWindow hearing frames per ear
    int ringPos = 0;
    int64_t framesHeard = 0;
};

} // namespace earshot
