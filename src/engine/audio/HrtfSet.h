#pragma once
// Head-related transfer functions read from a SOFA file, prepared for the binaural renderer.
//
// A measured response is mostly a delay (the time the sound takes to reach that ear) followed by
// a short filter (what the head and the ear do to its spectrum). The two are kept apart:
//  - the delay of each ear for each direction of a ring round the head, every 360 /
//    kRingDirections degrees, in frames (fractions kept), from the onset of the measured response;
//    the earliest of them all counts as 0, so the nearer ear hears a source at once;
//  - for a few fixed directions (kDirections, the renderer's virtual speakers) the filter of each
//    ear: the minimum-phase form of the response (same spectrum, energy as early as it can be), cut
//    to kFilterTaps taps at the mix rate with a short fade.
// With the delays taken out, the filters of two neighbouring directions line up in time, so a
// source between them can be panned across them without the comb two delays would make, and a
// short filter in the time domain is all each needs.
//
// The virtual directions are 35 degrees apart ahead, so that straight ahead and 70 degrees either
// side (where the game's three lanes sit by default) fall on a direction and are heard through the
// measured filter itself; behind, where sources are rare, they are further apart.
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
    // 32 taps (0.67 ms) hold the head's shadow and the pinna's main notches of a minimum-phase
    // response; the filters run in the time domain, so each tap costs every frame.
    static constexpr int kFilterTaps = 32;
    static constexpr int kRingDirections = 72;   // delays every 5 degrees
    static constexpr int kMaxDelay = 64;         // frames; a later onset is clamped to it
    static constexpr int kDirections = 10;
    // The virtual directions, degrees counterclockwise from straight ahead (positive to the left),
    // in increasing order round the circle.
    static constexpr std::array<int, kDirections> kDirectionDegrees = {0, 35, 70, 110, 145, 180, 215, 250, 290, 325};
    // Responses longer than this (after their file delay) are cut; FromRing takes at most this many.
    static constexpr int kMaxResponseTaps = 512;

    // Reads the file; on failure returns null and sets error to a sentence naming the file.
    static std::shared_ptr<const HrtfSet> Load(const std::filesystem::path& path, std::string& error);

    // The filter of virtual direction d for an ear (0 left, 1 right), taps in time order.
    const float* Filter(int direction, int ear) const { return filters_[Index(direction, ear)].data(); }
    // Frames after which an ear hears a sound from ring direction r (r * 360 / kRingDirections
    // degrees), to the nearest frame (0 to kMaxDelay), worked out once at load for the renderer.
    int Delay(int ring, int ear) const { return delays_[static_cast<size_t>(ring * 2 + ear)]; }

    const std::filesystem::path& Path() const { return path_; }
    // What the file says it is ("MIT, KEMAR, normal pinna"), for the log.
    const std::string& Description() const { return description_; }

    // Builds a set from impulse responses given for the ring of directions, azimuth d * 360 /
    // kRingDirections degrees (d = 0 ahead, counterclockwise), `taps` each (at most
    // kMaxResponseTaps), at the mix rate: left[d * taps + t]. For tests and for Load.
    static std::shared_ptr<HrtfSet> FromRing(const float* left, const float* right, int taps);
    // A set made already, given as its parts: every filter (direction by direction, left ear then
    // right, kFilterTaps each) and every delay (ring direction by direction, left then right). For
    // a mixer that runs apart from the one that read the file (the page's audio worklet).
    static std::shared_ptr<HrtfSet> FromParts(const float* filters, const int* delays);

private:
    static size_t Index(int direction, int ear) { return static_cast<size_t>(direction * 2 + ear); }

    std::array<std::array<float, kFilterTaps>, kDirections * 2> filters_{};
    std::array<int, kRingDirections * 2> delays_{};
    std::filesystem::path path_;
    std::string description_;
};

} // namespace engine
