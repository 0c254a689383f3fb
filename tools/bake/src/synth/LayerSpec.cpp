/*
 * Reads one layer's JSON into a LayerSpec, starting from the struct's defaults and replacing only
 * what is given. Field names are checked first, so a misspelt one is an error and not a silently
 * ignored setting; the ranges are checked last. Callers that add fields of their own must remove
 * them first, as the instrument reader does with its ratios. Missing required fields and wrong
 * types surface as the JSON library's exceptions, which are not converted here.
 */
#include "synth/LayerSpec.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "audio/Oscillator.h"
#include "synth/Note.h"

namespace bake {

namespace {

// A pitch is either Hz or a note name.
double readPitch(const nlohmann::json& v, const char* field) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        if (auto midi = Note::parse(v.get<std::string>())) return Note::frequency(*midi);
    }
    // Reached by a value of another type and also by a string that Note::parse cannot read. The
    // field name is passed in only for this message.
    throw std::runtime_error(std::string(field) + " must be Hz or a note name like \"A4\"");
}

// The shape arrives by value holding the layer's defaults, so an "env" with only "attack" keeps
// the other four settings.
EnvelopeShape readEnvelope(const nlohmann::json& j, EnvelopeShape shape) {
    shape.attack = j.value("attack", shape.attack);
    shape.decay = j.value("decay", shape.decay);
    shape.sustain = j.value("sustain", shape.sustain);
    shape.release = j.value("release", shape.release);
    shape.curve = j.value("curve", shape.curve);
    return shape;
}

FilterSpec readFilter(const nlohmann::json& j) {
    FilterSpec f;
    f.type = parseFilterType(j.value("type", std::string("lowpass")));
    // The cutoff is the one field a filter must have. Like the layer's own pitch, it may be given
    // as a note name.
    f.cutoff = readPitch(j.at("cutoff"), "cutoff");
    if (j.contains("cutoffEnd")) f.cutoffEnd = readPitch(j.at("cutoffEnd"), "cutoffEnd");
    f.q = j.value("q", f.q);
    f.sweepTime = j.value("sweepTime", f.sweepTime);
    return f;
}

}  // namespace

LayerSpec LayerSpec::fromJson(const nlohmann::json& j) {
    // A new field has to be added here as well as read below, or recipes that use it are refused.
    // "comment" is accepted but never read, so a recipe can carry remarks.
    static const char* known[] = {
        "osc", "text", "speaker", "freq", "freqEnd", "sweepTime", "start", "length", "env", "gain",
        "pan", "panEnd", "vibrato", "tremolo", "fm", "unison", "detune", "width", "drive", "crush",
        "continuous", "filter", "filters", "repeat", "comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw std::runtime_error("unknown layer field '" + it.key() + "'");
    }
    LayerSpec l;
    l.source = j.value("osc", l.source);
    // Speech is not a waveform, so it is kept away from parseWaveform. It needs both a text and a
    // speaker, and at() throws when either is missing.
    if (l.source == "speech") {
        l.text = j.at("text").get<std::string>();
        l.speaker = j.at("speaker").get<std::string>();
    } else {
        parseWaveform(l.source);  // fails early on a misspelt oscillator
    }
    if (j.contains("freq")) l.frequency = readPitch(j.at("freq"), "freq");
    if (j.contains("freqEnd")) l.frequencyEnd = readPitch(j.at("freqEnd"), "freqEnd");
    l.sweepTime = j.value("sweepTime", l.sweepTime);
    l.start = j.value("start", l.start);
    l.length = j.value("length", l.length);
    if (j.contains("env")) l.envelope = readEnvelope(j.at("env"), l.envelope);
    l.gainDb = j.value("gain", l.gainDb);
    l.pan = j.value("pan", l.pan);
    l.panEnd = j.value("panEnd", l.panEnd);
    if (j.contains("vibrato")) {
        // These defaults count only when the object is there: an empty "vibrato" switches on 5 Hz
        // at a depth of 0.2, while leaving it out keeps the struct's values. Tremolo and fm work
        // the same way.
        l.vibratoRate = j.at("vibrato").value("rate", 5.0);
        l.vibratoDepth = j.at("vibrato").value("depth", 0.2);
    }
    if (j.contains("tremolo")) {
        l.tremoloRate = j.at("tremolo").value("rate", 6.0);
        l.tremoloDepth = j.at("tremolo").value("depth", 0.5);
    }
    if (j.contains("fm")) {
        l.fmRatio = j.at("fm").value("ratio", 2.0);
        l.fmIndex = j.at("fm").value("index", 1.0);
        // The renderer reads a negative end index as "stay at the start index", so -1 means no
        // movement.
        l.fmIndexEnd = j.at("fm").value("indexEnd", -1.0);
    }
    l.unison = j.value("unison", l.unison);
    l.detune = j.value("detune", l.detune);
    l.pulseWidth = j.value("width", l.pulseWidth);
    l.drive = j.value("drive", l.drive);
    l.crush = j.value("crush", l.crush);
    l.continuous = j.value("continuous", l.continuous);
    // Both spellings may appear together. The single filter then goes first, which matters because
    // the renderer runs the list in series.
    if (j.contains("filter")) l.filters.push_back(readFilter(j.at("filter")));
    if (j.contains("filters"))
        for (const auto& f : j.at("filters")) l.filters.push_back(readFilter(f));
    if (j.contains("repeat")) {
        const auto& r = j.at("repeat");
        l.repeat.every = r.value("every", 0.0);
        l.repeat.rate = r.value("rate", 0.0);
        l.repeat.count = r.value("count", 0);
        l.repeat.until = r.value("until", -1.0);
        l.repeat.jitter = r.value("jitter", 0.0);
        l.repeat.pitchJitter = r.value("pitchJitter", 0.0);
        l.repeat.gainJitter = r.value("gainJitter", 0.0);
        l.repeat.panJitter = r.value("panJitter", 0.0);
        l.repeat.lengthJitter = r.value("lengthJitter", 0.0);
        l.repeat.pitchStep = r.value("pitchStep", 0.0);
        l.repeat.gainStep = r.value("gainStep", 0.0);
        // Several copies need a spacing to be placed by. A count of 0 or 1 passes without one.
        if (l.repeat.count > 1 && l.repeat.every <= 0.0 && l.repeat.rate <= 0.0)
            throw std::runtime_error("a repeat with a count needs 'every' or 'rate'");
    }
    // The renderer relies on these limits: it divides by the square root of unison, and it turns
    // length plus release into an unsigned frame count, where a negative sum has no valid value. A
    // crush of 1 means no hold.
    if (l.length < 0.0 || l.unison < 1 || l.unison > 8 || l.crush < 1)
        throw std::runtime_error("length must be >= 0, unison 1..8 and crush >= 1");
    return l;
}

}  // namespace bake
