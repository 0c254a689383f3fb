#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>

namespace bake {

// A small deterministic generator: the same recipe always bakes the same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) { next(); }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): cheap white noise.
    float bipolar() { return float(uniform() * 2.0 - 1.0); }
    // Waiting time of a Poisson process with `rate` events per second.
    double exponential(double rate) { return -std::log(1.0 - uniform()) / rate; }

    static std::uint64_t hashName(std::string_view text) {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        return h;
    }

private:
    std::uint64_t state_;
};

}  // namespace bake
