#pragma once

namespace bake {

struct EnvelopeShape {
    double attack = 0.005;   // seconds, linear rise
    double decay = 0.0;      // seconds from the peak to the sustain level
    double sustain = 1.0;    // level held while the gate is open
    double release = 0.05;   // seconds from the gate's end to silence
    double curve = 3.0;      // steepness of decay and release: 0 is linear, larger falls faster
};

// ADSR envelope stepped one sample at a time. The gate is the time the note is held; the
// release starts from whatever level the envelope has reached when the gate closes.
class Envelope {
public:
    Envelope(const EnvelopeShape& shape, double gateSeconds, double sampleRate);

    float next();
    double totalSeconds() const { return gate_ + shape_.release; }

private:
    static double shaped(double x, double curve);

    EnvelopeShape shape_;
    double gate_;
    double dt_;
    double t_ = 0.0;
    double releaseFrom_ = -1.0;
    double level_ = 0.0;
    double floor_ = 0.0;
    double decayStep_ = 1.0, releaseStep_ = 1.0;
    double expDecay_ = 1.0, expRelease_ = 1.0;
};

}  // namespace bake
