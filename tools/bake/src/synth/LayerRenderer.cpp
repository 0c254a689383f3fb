/*
 * Renders a layer in three stages: oscillators makes the raw tone, shape applies the level changes
 * and distortion, and filter runs last. render picks the route. Speech skips the first stage,
 * layers that create sound above the band run at four times the rate and are then decimated, and
 * the rest run at the clip's own rate. The stages take the rate as a parameter and work in
 * seconds, so render itself must scale whatever is counted in samples, such as the crush hold.
 */
#include "synth/LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/Decimator.h"
#include "audio/Envelope.h"
#include "audio/Filter.h"
#include "audio/Oscillator.h"
#include "voice/SpeechRenderer.h"

namespace bake {

namespace {
constexpr std::size_t kControlBlock = 16;  // samples between filter coefficient updates
// Layers whose sound reaches past the clip's band are made at this many times its rate and
// brought down through a low-pass, so nothing above the band folds back into it.
constexpr int kOversampling = 4;

// Modulation, tanh drive and the steps of a crushed signal all add partials far above those of the
// source, and noise fills whatever band it is made in. Any one of these is enough to choose the
// oversampled route.
bool reachesPastTheBand(const LayerSpec& layer) {
    const Waveform wave = parseWaveform(layer.source);
    const bool noisy = wave == Waveform::Noise || wave == Waveform::Pink || wave == Waveform::Brown;
    const bool fm = layer.fmIndex > 0.0 || layer.fmIndexEnd > 0.0;
    return noisy || fm || layer.drive > 0.0 || layer.crush > 1;
}
}

std::vector<float> LayerRenderer::oscillators(const LayerSpec& layer, std::uint64_t seed, double fs,
                                              std::size_t frames, int noiseHold) {
    std::vector<float> out(frames, 0.0f);
    const Waveform wave = parseWaveform(layer.source);
    // A sweep without its own time lasts as long as the layer. The 1 ms floor keeps the exponent
    // below finite when the length is 0.
    const double sweepSeconds = layer.sweepTime > 0.0 ? layer.sweepTime : std::max(layer.length, 1e-3);
    const bool sweeping = layer.frequencyEnd > 0.0;
    // Multiplying by a constant each sample makes the pitch move evenly in octaves: a sweep from
    // 200 to 800 Hz is at 400 Hz halfway. The start frequency must not be 0.
    const double ratioPerSample =
        sweeping ? std::pow(layer.frequencyEnd / layer.frequency, 1.0 / (sweepSeconds * fs)) : 1.0;
    const std::size_t sweepFrames = std::size_t(sweepSeconds * fs);
    const double fmIndexEnd = layer.fmIndexEnd >= 0.0 ? layer.fmIndexEnd : layer.fmIndex;
    // Detuned voices add up roughly in power, not in amplitude, so the square root keeps the
    // loudness about level: four voices play at 0.5 each.
    const float voiceGain = 1.0f / std::sqrt(float(layer.unison));

    for (int v = 0; v < layer.unison; ++v) {
        // Detune is the whole spread in cents, centred on the note: 20 with three voices gives
        // -10, 0 and +10. A single voice is handled apart because unison - 1 would be 0.
        const double cents = layer.unison == 1 ? 0.0 : layer.detune * (double(v) / (layer.unison - 1) - 0.5);
        const double detuneRatio = std::pow(2.0, cents / 1200.0);
        Oscillator osc(wave, seed * 31 + std::uint64_t(v), fs, float(layer.pulseWidth));
        osc.setNoiseHold(noiseHold);
        Oscillator modulator(Waveform::Sine, seed, fs);
        osc.setPhase(layer.unison == 1 ? 0.0 : double(v) * 0.618);
        double f = layer.frequency * detuneRatio;
        // The vibrato's sine is a rotating phasor (two multiplications a sample instead of a
        // sine and a power); the depth is small, so 2^y is taken from its series.
        const double w = 2.0 * std::numbers::pi * layer.vibratoRate / fs;
        const double cw = std::cos(w), sw = std::sin(w);
        double vs = 0.0, vc = 1.0;
        // Turns semitones into a natural exponent, so that e^(depth * vs) equals 2^(semitones * vs
        // / 12). A depth of 0.2 semitones gives about 0.0116, small enough for the cubic series
        // below.
        const double depth = layer.vibratoDepth / 12.0 * std::numbers::ln2;
        for (std::size_t i = 0; i < frames; ++i) {
            double freq = f;
            if (layer.vibratoDepth > 0.0) {
                const double y = depth * vs;
                freq *= 1.0 + y * (1.0 + y * (0.5 + y / 6.0));
                // Both new values need the old pair, so the new sine waits in ns until the cosine
                // is done.
                const double ns = vs * cw + vc * sw;
                vc = vc * cw - vs * sw;
                vs = ns;
            }
            double pm = 0.0;
            if (layer.fmIndex > 0.0 || fmIndexEnd > 0.0) {
                // The index moves in a straight line over all frames, release included, unlike the
                // pitch sweep, which keeps its own time.
                const double x = std::min(1.0, double(i) / double(std::max<std::size_t>(frames, 1)));
                const double index = layer.fmIndex + (fmIndexEnd - layer.fmIndex) * x;
                pm = index * modulator.next(freq * layer.fmRatio) / (2.0 * std::numbers::pi);
            }
            out[i] += osc.next(freq, pm) * voiceGain;
            // Only the sweep is carried forward in f. Vibrato acts on the per-sample copy, so it
            // cannot build up, and after sweepFrames the pitch stays at its end value.
            if (sweeping && i < sweepFrames) f *= ratioPerSample;
        }
    }
    return out;
}

// The order matters. The envelope comes before the drive, so a note distorts less as it fades, and
// the gain comes last, so it changes the level without changing the distortion.
void LayerRenderer::shape(std::vector<float>& s, const LayerSpec& layer, double fs) {
    Envelope env(layer.envelope, layer.length, fs);
    const float gain = float(std::pow(10.0, layer.gainDb / 20.0));
    // Scales the drive so that an input of 1 still comes out as 1, however strong the drive.
    const float driveNorm = layer.drive > 0.0 ? float(1.0 / std::tanh(1.0 + layer.drive)) : 1.0f;
    float held = 0.0f;
    const double w = 2.0 * std::numbers::pi * layer.tremoloRate / fs;
    const double cw = std::cos(w), sw = std::sin(w);
    double ts = 0.0, tc = 1.0;  // the tremolo's phasor, starting at full level
    for (std::size_t i = 0; i < s.size(); ++i) {
        float x = s[i] * env.next();
        if (layer.tremoloDepth > 0.0) {
            // The factor runs from 1 when tc is 1 down to 1 - depth when tc is -1, so a depth of
            // 0.5 swings between full and half level.
            x *= float(1.0 - layer.tremoloDepth * 0.5 * (1.0 - tc));
            const double ns = ts * cw + tc * sw;
            tc = tc * cw - ts * sw;
            ts = ns;
        }
        if (layer.drive > 0.0) x = float(std::tanh(x * (1.0 + layer.drive))) * driveNorm;
        if (layer.crush > 1) {
            if (i % std::size_t(layer.crush) == 0) held = x;
            x = held;
        }
        s[i] = x * gain;
    }
}

// The filters run in series in list order, each on the output of the one before. A sweep glides
// evenly in octaves, from 400 to 1600 Hz by way of 800, and then holds. The cutoff is worked out
// once per control block, which spares a power per sample, while the filter's state runs on across
// blocks.
void LayerRenderer::filter(std::vector<float>& s, const LayerSpec& layer, double fs) {
    for (const FilterSpec& setting : layer.filters) {
        Filter f(setting.type, fs);
        const double sweepSeconds = setting.sweepTime > 0.0 ? setting.sweepTime : std::max(layer.length, 1e-3);
        const bool sweeping = setting.cutoffEnd > 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i % kControlBlock == 0) {
                double cutoff = setting.cutoff;
                if (sweeping) {
                    const double x = std::min(1.0, double(i) / fs / sweepSeconds);
                    cutoff = setting.cutoff * std::pow(setting.cutoffEnd / setting.cutoff, x);
                }
                f.set(cutoff, setting.q);
            }
            s[i] = f.process(s[i]);
        }
    }
}

std::vector<float> LayerRenderer::render(const LayerSpec& layer, std::uint64_t seed, const SpeakerBook& speakers,
                                         double fs) {
    std::vector<float> samples;
    if (layer.source == "speech") {
        // The gate of a spoken layer is the speech itself.
        AudioBuffer voice = SpeechRenderer::speak(layer.text, speakers.get(layer.speaker));
        LayerSpec spoken = layer;
        // The spoken duration replaces the layer's length, so the envelope's gate and any filter
        // sweep without its own time follow the words. It must be read before the samples are
        // moved out on the next line.
        spoken.length = voice.seconds();
        samples = std::move(voice.samples());
        // Adds silence for the release, in which the filters can ring out.
        samples.resize(samples.size() + std::size_t(layer.envelope.release * fs), 0.0f);
        shape(samples, spoken, fs);
        filter(samples, spoken, fs);
        return samples;
    }
    // The extra frame means that even a layer with no length and no release yields a sample.
    const std::size_t frames = std::size_t((layer.length + layer.envelope.release) * fs) + 1;
    if (reachesPastTheBand(layer)) {
        LayerSpec fast = layer;
        fast.crush = layer.crush * kOversampling;   // the same hold in time
        const double fastRate = fs * kOversampling;
        samples = oscillators(fast, seed, fastRate, frames * kOversampling, kOversampling);
        shape(samples, fast, fastRate);
        filter(samples, fast, fastRate);
        samples = Decimator::decimate(samples, kOversampling, fs);
        // Gives both routes the same length for the same layer, whatever number of samples the
        // decimator returns.
        samples.resize(frames, 0.0f);
        return samples;
    }
    samples = oscillators(layer, seed, fs, frames, 1);
    shape(samples, layer, fs);
    filter(samples, layer, fs);
    return samples;
}

}  // namespace bake
