#include "engine/math/Random.h"

#include "engine/math/RandomStream.h"

namespace engine {
namespace {
RandomStream& Main() {
    static RandomStream main(0);
    return main;
}
} // namespace

void Random::Seed(std::uint64_t seed) {
    Main();   // made first, so that it is seeded with the rest
    RandomStream::SeedAll(seed);
}

std::mt19937_64& Random::Generator() { return Main().Generator(); }

int Random::Range(int min, int max) { return Main().Range(min, max); }

float Random::Value() { return Main().Value(); }

float Random::Range(float min, float max) { return Main().Range(min, max); }

} // namespace engine
