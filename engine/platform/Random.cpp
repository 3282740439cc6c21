#include "engine/platform/Random.h"

#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

} // namespace

// The distributions are written out here rather than taken from <random>, whose results differ
// between standard libraries; mt19937's own output is fixed by the standard.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: drop the top partial block of 2^32.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t x;
    do {
        x = Generator()();
    } while (x >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(x % span));
}

float Random::Range(float min, float max) {
    float t = static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1); // 0..1 inclusive
    return min + (max - min) * t;
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

} // namespace engine
