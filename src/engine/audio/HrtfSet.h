#pragma once
// Head-related transfer functions read from a SOFA file, prepared for the binaural renderer.
//
// The renderer does not filter each voice on its own (that would cost a convolution per voice):
// voices are panned into direction bins round the head, each bin reaches each ear after that
// direction's delay, and the delayed bins are encoded into one small horizontal sound field per
// ear, circular harmonics up to kFieldOrder, which goes through the ear's filters once per block.
// So what is kept of the file is, for each direction of a ring round the head, the time each ear
// hears it first (the interaural delay, exact to a frame), and for each harmonic and ear the
// filter the field's channel goes through: the azimuthal Fourier series of the measured responses
// with their onsets lined up, each cut to kFilterTaps taps at the mix rate, the series tapered
// (max-rE weights) so that a source between directions sounds from between them. Lining the
// onsets up first is what keeps the highs: responses that differ mostly by a delay would otherwise
// cancel each other's highs when the series smooths across directions.
// Sources are rendered on the horizontal plane only; elevation is not used.
//
// Loading reads the file (libmysofa, which also resamples it to the mix rate); it is the only
// place where this can fail, and the error text names the file and what is wrong with it.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioFormat.h"

namespace engine {

class HrtfSet {
public:
    static constexpr int kFieldOrder = 2;
    static constexpr int kFieldChannels = 2 * kFieldOrder + 1;   // 1, cos t, sin t, cos 2t, sin 2t...
    // With the onsets taken out, what is left of a response is short: kFilterTaps (2.7 ms) hold
    // it, and a transform of kFftSize gives kBlockFrames new frames (overlap-save), so the fewer
    // the taps, the fewer transforms per second.
    static constexpr int kFftSize = 512;
    static constexpr int kFilterTaps = 128;
    static constexpr int kBlockFrames = kFftSize - kFilterTaps;   // the renderer's block: 384
    static constexpr int kHistory = kFftSize - kBlockFrames;      // frames of the last block kept
    static constexpr int kBins = kFftSize / 2 + 1;                // spectrum bins kept (the rest mirror)
    static constexpr int kRingDirections = 72;                    // every 5 degrees
    static constexpr int kMaxDelay = 128;                         // frames; an ear's onset is clamped to it

    // Reads the file; on failure returns null and sets error to a sentence naming the file.
    static std::shared_ptr<const HrtfSet> Load(const std::filesystem::path& path, std::string& error);

    // The complex spectrum (kBins values, real and imaginary) of harmonic `channel`'s filter for an
    // ear (0 left, 1 right), scaled by 1 / kFftSize so the inverse transform needs no scaling.
    const float* SpectrumRe(int channel, int ear) const { return re_[Index(channel, ear)].data(); }
    const float* SpectrumIm(int channel, int ear) const { return im_[Index(channel, ear)].data(); }
    // The harmonics' values for a direction (radians, counterclockwise from straight ahead, so
    // positive is to the left): what a source there puts into each field channel.
    static void Harmonics(float azimuth, float out[kFieldChannels]);
    // Frames after which an ear (0 left, 1 right) hears a sound from ring direction d.
    int Delay(int direction, int ear) const { return delays_[static_cast<size_t>(direction * 2 + ear)]; }

    const std::filesystem::path& Path() const { return path_; }
    // What the file says it is ("MIT, KEMAR, normal pinna"), for the log.
    const std::string& Description() const { return description_; }

    // Builds a set from impulse responses given for the ring of directions, azimuth d * 360 /
    // kRingDirections degrees (d = 0 ahead, counterclockwise), `taps` each, at the mix rate:
    // left[d * taps + t]. For tests and for Load.
    static std::shared_ptr<HrtfSet> FromRing(const float* left, const float* right, int taps);

private:
    static size_t Index(int channel, int ear) { return static_cast<size_t>(channel * 2 + ear); }

    std::array<std::array<float, kBins>, kFieldChannels * 2> re_{}, im_{};
    std::array<int, kRingDirections * 2> delays_{};
    std::filesystem::path path_;
    std::string description_;
};

} // namespace engine
