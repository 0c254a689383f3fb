#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "audio/Echo.h"
#include "audio/Reverb.h"
#include "synth/LayerSpec.h"

namespace bake {

// One layer of an instrument. Pitched layers follow the played note times `ratio`; a layer
// with its own "freq" (a drum) keeps that pitch whatever the note.
struct InstrumentLayer {
    LayerSpec settings;
    double ratio = 1.0;
    double ratioEnd = -1.0;  // below 0: no sweep; otherwise the pitch slides to note * ratioEnd
    bool fixedPitch = false;
};

struct Instrument {
    std::string name;
    std::vector<InstrumentLayer> layers;
    double gainDb = 0.0;
    double pan = 0.0;
    double reverbSend = 0.0;
    double echoSend = 0.0;
    double humanize = 0.006;  // seconds of random timing per note
    bool noisy = false;       // has a noise layer: copies vary instead of repeating exactly
};

// What one instrument plays in a section. Types:
//  "notes": explicit notes ("C4", "C4+E4+G4", with "!" accent or "?" soft; "x" for drums);
//  "drums": "hits" maps instrument names to hit patterns (x hit, X accent, o ghost);
//  "pad":   the section's chords, held (optionally restruck by a "rhythm" of x/-/.);
//  "arp":   the chords' tones one after another ("order" up, down, updown, random or a list
//           of indices; "rate" notes per bar; "span" octaves; "gate" as a share of each step);
//  "bass":  chord degrees on a "rhythm" (1 root or slash bass, 3, 5, 7, 8 octave).
struct Part {
    std::string type;
    std::string instrument;
    std::string pattern;
    std::map<std::string, std::string> hits;
    std::vector<int> orderIndices;
    std::string order = "up";
    int octave = 4;
    int rate = 8;
    int span = 1;
    int transpose = 0;
    double gate = 0.9;
    double gainDb = 0.0;
};

struct Section {
    std::string name;
    int bars = 4;
    std::string chords;  // chord symbols in the tune notation, cycled over the bars
    std::vector<Part> parts;
};

// A tune: instruments, sections and the order in which the sections play. The song loops: its
// last bar runs straight into its first.
struct SongRecipe {
    std::string name;
    std::string category = "music";
    double tempo = 100.0;
    int beatsPerBar = 4;
    double swing = 0.0;  // 0..0.5: delays every second eighth by this share of an eighth
    std::uint64_t seed = 0;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Section> sections;
    std::vector<std::string> order;
    ReverbSettings reverb;
    EchoSettings echo;   // its time is given in beats in the recipe

    double barSeconds() const { return beatsPerBar * 60.0 / tempo; }
    int totalBars() const;
    double lengthSeconds() const { return totalBars() * barSeconds(); }

    static SongRecipe fromJson(const std::string& name, const nlohmann::json& j);
};

}  // namespace bake
