/*
 * Builds a SongRecipe from a tune's JSON and refuses one whose parts do not fit together.
 * Instruments are read first, then the sections with their parts, then the playing order and the
 * shared reverb and echo. Names are cross-checked only after all of that, so every instrument and
 * section is known by then. Patterns and chords stay as text here. An error gains a prefix at each
 * nested level it passes, so the message says which instrument layer or section part it came from.
 */
#include "music/SongRecipe.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "audio/Rng.h"

namespace bake {

namespace {

Instrument readInstrument(const std::string& name, const nlohmann::json& j) {
    Instrument inst;
    inst.name = name;
    inst.gainDb = j.value("gain", 0.0);
    inst.pan = j.value("pan", 0.0);
    inst.reverbSend = j.value("reverb", 0.0);
    inst.echoSend = j.value("echo", 0.0);
    inst.humanize = j.value("humanize", inst.humanize);
    int index = 0;
    for (nlohmann::json layer : j.at("layers")) {
        InstrumentLayer il;
        il.ratio = layer.value("ratio", 1.0);
        il.ratioEnd = layer.value("ratioEnd", -1.0);
        // This flag is all that tells a drum-like layer from a pitched one. The "freq" field
        // itself stays in the JSON, because LayerSpec::fromJson reads its value.
        il.fixedPitch = layer.contains("freq");
        // LayerSpec::fromJson refuses fields it does not know, so the two ratio fields must be
        // gone before the call. That is why the loop takes each layer by value: the caller's JSON
        // is const and stays whole.
        layer.erase("ratio");
        layer.erase("ratioEnd");
        try {
            il.settings = LayerSpec::fromJson(layer);
        } catch (const std::exception& e) {
            // The index counts from 0, so a bad field in the second layer of "lead" reads
            // "instrument 'lead' layer 1: ...".
            throw std::runtime_error("instrument '" + name + "' layer " + std::to_string(index) + ": " + e.what());
        }
        if (il.settings.repeat.active())
            throw std::runtime_error("instrument '" + name + "' layer " + std::to_string(index) +
                                     ": instrument layers do not repeat; give the copies their own start");
        // One noise layer is enough to mark the whole instrument, and later layers never clear the
        // mark.
        if (il.settings.source == "noise" || il.settings.source == "pink" || il.settings.source == "brown") inst.noisy = true;
        inst.layers.push_back(il);
        ++index;
    }
    return inst;
}

Part readPart(const nlohmann::json& j) {
    Part p;
    p.type = j.at("type").get<std::string>();
    p.instrument = j.value("instrument", std::string());
    p.pattern = j.value("pattern", std::string());
    if (j.contains("hits"))
        for (auto it = j.at("hits").begin(); it != j.at("hits").end(); ++it) p.hits[it.key()] = it.value();
    if (j.contains("order")) {
        // The order comes in two forms. A list such as [0, 2, 1] fills orderIndices and leaves the
        // word at "up"; a word fills order and leaves the list empty.
        if (j.at("order").is_array()) p.orderIndices = j.at("order").get<std::vector<int>>();
        else p.order = j.at("order").get<std::string>();
    }
    p.octave = j.value("octave", p.octave);
    p.rate = j.value("rate", p.rate);
    p.span = j.value("span", p.span);
    p.transpose = j.value("transpose", p.transpose);
    p.gate = j.value("gate", p.gate);
    p.gainDb = j.value("gain", p.gainDb);
    static const char* types[] = {"notes", "drums", "pad", "arp", "bass"};
    bool ok = false;
    for (const char* t : types) ok = ok || p.type == t;
    if (!ok) throw std::runtime_error("unknown part type '" + p.type + "' (notes, drums, pad, arp or bass)");
    // A drums part is exempt because it names its instruments as the keys of "hits".
    if (p.type != "drums" && p.instrument.empty()) throw std::runtime_error("a " + p.type + " part needs an instrument");
    if (p.rate < 1 || p.span < 1) throw std::runtime_error("rate and span must be at least 1");
    return p;
}

}  // namespace

// A section counts once for each time it is played: with A of 4 bars and B of 8, the order A, B, A
// gives 16. An undefined name would make at() throw, which fromJson rules out for the recipes it
// returns.
int SongRecipe::totalBars() const {
    int bars = 0;
    for (const auto& s : order) bars += sections.at(s).bars;
    return bars;
}

SongRecipe SongRecipe::fromJson(const std::string& name, const nlohmann::json& j) {
    SongRecipe song;
    song.name = name;
    try {
        song.category = j.value("category", song.category);
        song.tempo = j.at("tempo").get<double>();
        song.beatsPerBar = j.value("beatsPerBar", 4);
        song.swing = j.value("swing", 0.0);
        // Mixing in the name's hash lets tunes that give no seed still differ from one another. It
        // also means that renaming a tune changes its seed.
        song.seed = j.value("seed", std::uint64_t(0)) ^ Rng::hashName(name);
        for (auto it = j.at("instruments").begin(); it != j.at("instruments").end(); ++it)
            song.instruments.emplace(it.key(), readInstrument(it.key(), it.value()));
        for (auto it = j.at("sections").begin(); it != j.at("sections").end(); ++it) {
            Section s;
            s.name = it.key();
            s.bars = it.value().at("bars").get<int>();
            s.chords = it.value().value("chords", std::string());
            int index = 0;
            for (const auto& part : it.value().at("parts")) {
                try {
                    s.parts.push_back(readPart(part));
                } catch (const std::exception& e) {
                    // JSON errors from a part are caught here too, since they derive from
                    // std::exception. They go on as runtime_error, so the outer JSON handler lets
                    // them through with the section and part still in the text.
                    throw std::runtime_error("section '" + s.name + "' part " + std::to_string(index) + ": " + e.what());
                }
                ++index;
            }
            song.sections.emplace(s.name, s);
        }
        song.order = j.at("song").get<std::vector<std::string>>();
        if (j.contains("reverb")) {
            const auto& r = j.at("reverb");
            song.reverb.mix = r.value("mix", 0.3);
            song.reverb.size = r.value("size", 0.7);
            song.reverb.damp = r.value("damp", 0.4);
            song.reverb.width = r.value("width", 1.0);
            song.reverb.predelay = r.value("predelay", 0.02);
        }
        // Set outside the block above, so it holds with or without a "reverb" object and replaces
        // a mix given there.
        song.reverb.mix = 1.0;  // instruments choose their own share through their sends
        if (j.contains("echo")) {
            const auto& e = j.at("echo");
            // Converts beats to seconds, so the tempo must have been read by now: 0.75 beats at
            // tempo 90 is 0.75 * 60 / 90 = 0.5 s. The tempo's range is checked only further down,
            // but a bad one still ends in an error before the recipe is returned.
            song.echo.time = e.value("beats", 0.75) * 60.0 / song.tempo;
            song.echo.feedback = e.value("feedback", 0.35);
            song.echo.damp = e.value("damp", 0.3);
            song.echo.pingPong = e.value("pingPong", true);
        }
        song.echo.mix = 1.0;
    } catch (const nlohmann::json::exception& e) {
        // Keeps the JSON library's exception types from reaching callers, who get the same
        // runtime_error as from the checks below.
        throw std::runtime_error(e.what());
    }
    if (song.tempo < 30.0 || song.tempo > 300.0) throw std::runtime_error("tempo must lie between 30 and 300");
    for (const auto& s : song.order)
        if (!song.sections.count(s)) throw std::runtime_error("the song plays section '" + s + "', which is not defined");
    // Goes through every defined section, including those the order never plays, so a mistake in
    // an unused section also stops the recipe.
    for (const auto& [sname, section] : song.sections)
        for (const auto& part : section.parts) {
            if (part.type == "drums") {
                for (const auto& [inst, pattern] : part.hits)
                    if (!song.instruments.count(inst))
                        throw std::runtime_error("section '" + sname + "' hits instrument '" + inst + "', which is not defined");
            } else if (!song.instruments.count(part.instrument)) {
                throw std::runtime_error("section '" + sname + "' plays instrument '" + part.instrument +
                                         "', which is not defined");
            }
            // These three types take their notes from the section's chords. The "notes" and
            // "drums" types carry their own, so their sections may leave the chords out.
            if ((part.type == "pad" || part.type == "arp" || part.type == "bass") && section.chords.empty())
                throw std::runtime_error("section '" + sname + "' has a " + part.type + " part but no chords");
        }
    // An empty order passes the loop over its names without complaint, so it needs its own test.
    if (song.order.empty()) throw std::runtime_error("the song order is empty");
    return song;
}

}  // namespace bake
