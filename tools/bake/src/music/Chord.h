#pragma once
#include <string>
#include <vector>

namespace bake {

// A chord from its symbol: "Dm", "F", "C7", "Gmaj7", "Am9", "Esus4", "Bb/D", "F#dim".
struct Chord {
    int root = 0;                 // pitch class, C = 0
    int bass = 0;                 // pitch class of the bass note (the root unless "/X" is given)
    std::vector<int> intervals;   // semitones above the root, ascending

    // Throws std::runtime_error on an unknown symbol.
    static Chord parse(const std::string& symbol);

    // The chord's tones placed in the octave window [low, low + 12), lowest first.
    std::vector<int> voiced(int low) const;
};

}  // namespace bake
