#pragma once
// One stream of random numbers with a generator of its own. The engine's main stream is Random's;
// a program gives each other kind of draw a stream of its own, so that drawing more or less of one
// kind leaves every other kind's numbers where they were. Every stream is seeded afresh whenever
// Random::Seed is called, from that seed and the stream's own salt.
#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    // salt tells the streams apart; 0 is the main stream's (it takes the seed as it is). A stream
    // made after Random::Seed starts from the last seed, like one made before.
    explicit RandomStream(std::uint64_t salt);
    ~RandomStream();
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    // Integer in [min, max): the upper bound is never returned. max <= min returns min.
    int Range(int min, int max);
    // Float in [min, max]: both bounds can be returned.
    float Range(float min, float max);
    // Uniform value in [0, 1].
    float Value();
    std::mt19937_64& Generator() { return generator; }

    // Seeds this stream as Random::Seed(seed) would.
    void Seed(std::uint64_t seed);
    // Seeds every stream there is (Random::Seed).
    static void SeedAll(std::uint64_t seed);

private:
    std::uint64_t salt;
    std::mt19937_64 generator;
};

} // namespace engine
