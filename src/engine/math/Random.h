#pragma once
// The main random stream (RandomStream.h): what a program draws unless it gives a kind of draw a
// stream of its own. Seed seeds it and every other stream, once (from --seed), so that a seeded
// headless run plays the same game every time.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Integer in [min, max): the upper bound is never returned. max <= min returns min.
    static int Range(int min, int max);
    // Float in [min, max]: both bounds can be returned.
    static float Range(float min, float max);
    // Uniform value in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

} // namespace engine
