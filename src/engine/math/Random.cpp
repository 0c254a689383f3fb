#include "engine/math/Random.h"

namespace engine {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 gen(0x5eed'ea25'0000ULL);
    return gen;
}
} // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

std::mt19937_64& Random::Generator() { return Engine(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 are reachable and every step is exact in a float.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    std::uint32_t bits = static_cast<std::uint32_t>(Engine()() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Guard the float rounding at the top end so the result never leaves [min, max].
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v;
}

} // namespace engine
