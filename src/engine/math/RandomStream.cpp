#include "engine/math/RandomStream.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// The seed before any Random::Seed.
constexpr std::uint64_t DEFAULT_SEED = 0x5eed'ea25'0000ULL;

struct Registry {
    std::uint64_t seed = DEFAULT_SEED;
    std::vector<RandomStream*> streams;
};

Registry& Streams() {
    static Registry registry;
    return registry;
}

// A stream's seed: the main stream's is the seed itself; any other mixes its salt in (the
// finaliser of SplitMix64), so that near seeds and near salts give unrelated streams.
std::uint64_t Mixed(std::uint64_t seed, std::uint64_t salt) {
    if (salt == 0) return seed;
    std::uint64_t z = seed + salt * 0x9e37'79b9'7f4a'7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58'476d'1ce4'e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d0'49bb'1331'11ebULL;
    return z ^ (z >> 31);
}
} // namespace

RandomStream::RandomStream(std::uint64_t salt) : salt(salt), generator(Mixed(Streams().seed, salt)) {
    Streams().streams.push_back(this);
}

RandomStream::~RandomStream() { std::erase(Streams().streams, this); }

void RandomStream::Seed(std::uint64_t seed) { generator.seed(Mixed(seed, salt)); }

void RandomStream::SeedAll(std::uint64_t seed) {
    Registry& registry = Streams();
    registry.seed = seed;
    for (RandomStream* stream : registry.streams) stream->Seed(seed);
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(generator);
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 are reachable and every step is exact in a float.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    std::uint32_t bits = static_cast<std::uint32_t>(generator() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kSteps);
}

float RandomStream::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Guard the float rounding at the top end so the result never leaves [min, max].
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v;
}

} // namespace engine
