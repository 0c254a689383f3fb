/*
 * Turns a song into a stereo loop sized from the song's length. Arranged notes are loosened in
 * time and touch, rendered through a per-call cache, and mixed into a dry buffer and two effect
 * sends. All three are wrapped to the loop length before the cyclic reverb and echo run on their
 * sends and are added to the dry sound.
 */
#include "music/MusicRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "audio/Echo.h"
#include "audio/LoopMaker.h"
#include "audio/Reverb.h"
#include "audio/Rng.h"
#include "music/Arranger.h"
#include "synth/LayerRenderer.h"
#include "synth/Note.h"
#include "voice/SpeakerBook.h"

namespace bake {

namespace {

using NoteKey = std::tuple<std::string, int, int, int, int>;

std::vector<float> renderNote(const Instrument& inst, int midi, double gate, double velocity, int variant) {
    static const SpeakerBook noSpeakers;
    std::vector<float> mix;
    const double f = Note::frequency(midi);
    // The floor keeps log10 away from zero and limits the cut to -40 dB; a velocity of 0.5 gives
    // about -6 dB.
    const double velocityDb = 20.0 * std::log10(std::max(velocity, 0.01));
    std::uint64_t layerIndex = 0;
    for (const InstrumentLayer& layer : inst.layers) {
        LayerSpec s = layer.settings;
        // A drum rings for its own length; a pitched layer follows the held note.
        if (!layer.fixedPitch) s.length = gate;
        if (!layer.fixedPitch) {
            s.frequency = f * layer.ratio;
            s.frequencyEnd = layer.ratioEnd > 0.0 ? f * layer.ratioEnd : -1.0;
        }
        s.gainDb += velocityDb + inst.gainDb;
        // The seed uses the instrument's name, the variant and the layer's position, not the
        // song's random stream. Reordering layers therefore changes their seeds.
        const std::uint64_t seed = Rng::hashName(inst.name) + 131 * std::uint64_t(variant) + 17 * ++layerIndex;
        const auto samples = LayerRenderer::render(s, seed, noSpeakers, kSampleRate);
        // A layer may start a little after the note (the later slaps of a clap).
        const std::size_t offset = std::size_t(std::max(0.0, s.start) * kSampleRate);
        if (offset + samples.size() > mix.size()) mix.resize(offset + samples.size(), 0.0f);
        for (std::size_t i = 0; i < samples.size(); ++i) mix[offset + i] += samples[i];
    }
    return mix;
}

}  // namespace

AudioBuffer MusicRenderer::render(const SongRecipe& song, double minimumSeconds) {
    const double length = song.lengthSeconds();
    // The small tolerance lets a tune of exactly the minimum length pass despite floating-point
    // rounding.
    if (length + 1e-6 < minimumSeconds) {
        throw std::runtime_error("the tune lasts " + std::to_string(length) + " s; tracks last at least " +
                                 std::to_string(minimumSeconds) + " s (add bars or sections)");
    }
    const std::size_t loopFrames = std::size_t(std::llround(length * kSampleRate));
    std::vector<NoteEvent> events = Arranger::arrange(song);
    // Each note takes two draws from this one stream in event order, so an extra draw or note
    // shifts the values of those after it.
    Rng rng(song.seed);

    AudioBuffer dry(2, loopFrames, kSampleRate), roomSend(2, loopFrames, kSampleRate), echoSend(2, loopFrames, kSampleRate);
    std::map<NoteKey, std::vector<float>> cache;
    int noteIndex = 0;
    for (NoteEvent e : events) {
        const Instrument& inst = song.instruments.at(e.instrument);
        // A little looseness in time and touch keeps the sequencer from sounding like a machine.
        e.time = std::max(0.0, e.time + rng.range(-inst.humanize, inst.humanize));
        const int velocityStep = int(std::lround(e.velocity * rng.range(0.92, 1.0) * 50.0));
        bool allFixed = true;
        for (const auto& layer : inst.layers) allFixed = allFixed && layer.fixedPitch;
        // When every layer has a fixed pitch, renderNote ignores the gate, so 0 lets notes of
        // different lengths share one cache entry.
        const int gateMs = allFixed ? 0 : int(std::lround(e.gate * 1000.0));
        // Noisy instruments cycle through variants 0 to 3, so repeats differ while the cache stays
        // small. The counter is shared by all of them.
        const int variant = inst.noisy ? noteIndex++ % 4 : 0;
        const NoteKey key{e.instrument, e.midi, gateMs, velocityStep, variant};
        auto it = cache.find(key);
        // The rounded values are rendered, not the event's own, so the result does not depend on
        // which note filled the entry first.
        if (it == cache.end())
            it = cache.emplace(key, renderNote(inst, e.midi, gateMs / 1000.0, velocityStep / 50.0, variant)).first;
        // Equal-power panning scaled to unity at the centre: pan 0 gives 1.0 on both sides, pan -1
        // about 1.41 left and 0 right.
        const double angle = (std::clamp(inst.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        const float l = float(std::cos(angle) * std::numbers::sqrt2), r = float(std::sin(angle) * std::numbers::sqrt2);
        const std::size_t offset = std::size_t(e.time * kSampleRate);
        dry.mixMono(it->second, offset, l, r);
        if (inst.reverbSend > 0.0)
            roomSend.mixMono(it->second, offset, l * float(inst.reverbSend), r * float(inst.reverbSend));
        if (inst.echoSend > 0.0)
            echoSend.mixMono(it->second, offset, l * float(inst.echoSend), r * float(inst.echoSend));
    }

    AudioBuffer out = LoopMaker::wrap(dry, loopFrames);
    const AudioBuffer roomLoop = LoopMaker::wrap(roomSend, loopFrames);
    const AudioBuffer echoLoop = LoopMaker::wrap(echoSend, loopFrames);
    Reverb room(song.reverb, kSampleRate);
    out.mix(room.wetCyclic(roomLoop), 0);
    Echo echo(song.echo, kSampleRate);
    out.mix(echo.wetCyclic(echoLoop), 0);
    return out;
}

}  // namespace bake
