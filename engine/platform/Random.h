// Random numbers for game logic. One generator for the whole app (main thread only).
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Makes the sequence repeatable (tests). Without it the generator is seeded from
    /// std::random_device on first use. The same seed gives the same numbers on every platform.
    static void Seed(uint32_t seed);
};

} // namespace engine
