/*
 * Renders a recipe to audio in a fixed order: layers, loop seam, room, tape speed, throb, trim.
 * Continuous layers go into one buffer and the others, multiplied by expand, into a second,
 * because a loop treats them differently: events have their tails wrapped round, beds cross-fade.
 * Both are written by place. A single generator seeded from the recipe serves expand for all
 * layers in turn, so reordering layers or random draws changes how an existing recipe sounds.
 */
#include "synth/SoundRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "audio/LoopMaker.h"
#include "audio/Resampler.h"
#include "audio/Reverb.h"
#include "synth/LayerRenderer.h"

namespace bake {

std::vector<LayerSpec> SoundRenderer::expand(const LayerSpec& layer, double soundDuration, Rng& rng) {
    if (!layer.repeat.active()) return {layer};
    const RepeatSpec& r = layer.repeat;
    const double until = r.until >= 0.0 ? r.until : soundDuration;
    if (until <= 0.0 && r.count == 0)
        throw std::runtime_error("a repeating layer needs a count, 'until' or the sound's duration");
    std::vector<double> times;
    if (r.every > 0.0) {
        // A count overrides `until`, which is measured from the start of the sound, not of the
        // layer. With start 0.25, every 0.5, until 1.5 and no count, the copies fall at 0.25, 0.75
        // and 1.25.
        for (int i = 0; r.count == 0 || i < r.count; ++i) {
            const double t = layer.start + i * r.every;
            if (r.count == 0 && t >= until) break;
            times.push_back(t);
        }
    } else {
        double t = layer.start + rng.exponential(r.rate);
        while ((r.count == 0 && t < until) || (r.count > 0 && int(times.size()) < r.count)) {
            times.push_back(t);
            t += rng.exponential(r.rate);
        }
    }
    std::vector<LayerSpec> copies;
    copies.reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        LayerSpec c = layer;
        c.repeat = RepeatSpec{};
        // place turns the start into an unsigned frame offset, so jitter must not carry it below
        // 0.
        c.start = std::max(0.0, times[i] + rng.range(-r.jitter, r.jitter));
        const double semis = r.pitchStep * double(i) + rng.range(-r.pitchJitter, r.pitchJitter);
        // Twelve semitones double the frequency: with a pitchStep of 4 and no jitter, the copy at
        // index 3 of a 440 Hz layer sounds at 880 Hz. A sweep's end takes the same ratio, which
        // keeps its interval.
        const double ratio = std::pow(2.0, semis / 12.0);
        c.frequency *= ratio;
        if (c.frequencyEnd > 0.0) c.frequencyEnd *= ratio;
        c.gainDb += r.gainStep * double(i) + rng.range(-r.gainJitter, r.gainJitter);
        c.pan = std::clamp(c.pan + rng.range(-r.panJitter, r.panJitter), -1.0, 1.0);
        c.length = std::max(0.001, c.length * (1.0 + rng.range(-r.lengthJitter, r.lengthJitter)));
        copies.push_back(c);
    }
    return copies;
}

void SoundRenderer::place(AudioBuffer& out, const std::vector<float>& mono, const LayerSpec& layer) {
    const std::size_t offset = std::size_t(layer.start * out.sampleRate());
    if (out.channels() == 1) {
        out.mixMono(mono, offset, 1.0f, 1.0f);
        return;
    }
    auto gains = [](double pan, float& l, float& r) {
        // Maps pan -1..1 to an angle of 0..pi/2, so the squared gains add up to 1: the centre
        // gives about 0.707 on both sides, -1 the left side alone.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        l = float(std::cos(angle));
        r = float(std::sin(angle));
    };
    if (layer.panEnd < -1.0) {
        float l, r;
        gains(layer.pan, l, r);
        out.mixMono(mono, offset, l, r);
        return;
    }
    if (out.frames() < offset + mono.size()) out.resizeFrames(offset + mono.size());
    // The move spans the gate; whatever sounds after it stays at panEnd.
    const double moveFrames = std::max(1.0, layer.length * out.sampleRate());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double x = std::min(1.0, double(i) / moveFrames);
        float l, r;
        gains(layer.pan + (layer.panEnd - layer.pan) * x, l, r);
        out.at(offset + i, 0) += mono[i] * l;
        out.at(offset + i, 1) += mono[i] * r;
    }
}

// A 10 s loop at 0.33 throbs a second would hold 3.3, which rounds to 3, so it runs at 0.3. A rate
// that would round to none still gets one whole throb.
void SoundRenderer::pulse(AudioBuffer& sound, double rate, double depth, bool loop) {
    const double fs = sound.sampleRate();
    const double seconds = double(sound.frames()) / fs;
    // A loop holds a whole number of throbs, so the last joins the first.
    if (loop && seconds > 0.0) rate = std::max(1.0, std::round(rate * seconds)) / seconds;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        const double dip = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * rate * double(i) / fs));
        const float gain = float(1.0 - depth * dip);
        for (int c = 0; c < sound.channels(); ++c) sound.at(i, c) *= gain;
    }
}

AudioBuffer SoundRenderer::render(const SoundRecipe& recipe, const SpeakerBook& speakers) {
    const int fs = kSampleRate;
    Rng rng(recipe.seed);
    AudioBuffer events(recipe.channels, 0, fs), beds(recipe.channels, 0, fs);
    const double loopLength = recipe.duration;
    std::uint64_t copyIndex = 0;
    for (const LayerSpec& layer : recipe.layers) {
        if (layer.continuous) {
            LayerSpec bed = layer;
            bed.start = 0.0;
            // A looping bed runs past the loop by the fade time, which gives the cross-fade its
            // overlap: a loop of 8 s with a fade of 1 s renders 9 s.
            bed.length = recipe.loop ? loopLength + recipe.loopFade
                                     : (recipe.duration > 0.0 ? recipe.duration : layer.length);
            // The counter runs on across beds and copies, so each gets its own seed and identical
            // layers differ in theirs.
            place(beds, LayerRenderer::render(bed, recipe.seed + 7919 * ++copyIndex, speakers, fs), bed);
            continue;
        }
        for (const LayerSpec& copy : expand(layer, recipe.duration, rng))
            place(events, LayerRenderer::render(copy, recipe.seed + 7919 * ++copyIndex, speakers, fs), copy);
    }

    AudioBuffer dry;
    if (recipe.loop) {
        const std::size_t loopFrames = std::size_t(loopLength * fs);
        dry = LoopMaker::wrap(events, loopFrames);
        if (beds.frames() > 0)
            dry.mix(LoopMaker::crossfade(beds, loopFrames, std::size_t(recipe.loopFade * fs)), 0);
    } else {
        dry = std::move(events);
        if (dry.frames() == 0) dry = AudioBuffer(recipe.channels, 0, fs);
        dry.mix(beds, 0);
    }

    if (recipe.reverb.mix > 0.0) {
        Reverb room(recipe.reverb, fs);
        AudioBuffer wet = recipe.loop ? room.wetCyclic(dry)
                                      : room.wet(dry, std::size_t(room.tailSeconds() * fs));
        if (dry.frames() < wet.frames()) dry.resizeFrames(wet.frames());
        for (std::size_t i = 0; i < wet.frames(); ++i) {
            if (recipe.channels == 1) {
                dry.at(i, 0) += 0.5f * (wet.at(i, 0) + wet.at(i, 1));
            } else {
                dry.at(i, 0) += wet.at(i, 0);
                dry.at(i, 1) += wet.at(i, 1);
            }
        }
    }
    const double tape = recipe.tape * recipe.markTape;
    if (std::fabs(tape - 1.0) > 1e-6) dry = Resampler::resample(dry, tape, fs, recipe.loop);
    // Comes after the resampling, so the rate counts in seconds of the finished sound and a loop's
    // throbs are fitted to its final length.
    if (recipe.pulseRate > 0.0 && recipe.pulseDepth > 0.0) pulse(dry, recipe.pulseRate, recipe.pulseDepth, recipe.loop);
    // Trimming a loop could shorten it and break the seam.
    if (!recipe.loop) dry.trimTrailingSilence(0.0002f);
    return dry;
}

}  // namespace bake
