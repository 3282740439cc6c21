/*
 * Checks the static generator behind Random::Range: integer ranges exclude their upper bound,
 * float ranges may reach it, and a seed replays its sequence. Every test seeds first, because
 * earlier draws would otherwise shift the numbers.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

using engine::Random;

TEST(Random, IntegersStayInRangeAndCoverIt) {
    Random::Seed(1234);
    std::map<int, int> counts;
    for (int i = 0; i < 6000; ++i) {
        int v = Random::Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    // Six values, -2 to 3, share 6000 draws, so about 1000 each. The fixed seed makes the counts
    // repeatable from run to run.
    for (auto [value, n] : counts) EXPECT_NEAR(n, 1000, 150) << value;
}

TEST(Random, EmptyAndExtremeRanges) {
    Random::Seed(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range is treated like an empty one and gives its first argument.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(0, 1), 0);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX); // a span wider than int itself
        EXPECT_LT(v, INT_MAX);
    }
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

TEST(Random, SeedRepeatsTheSequenceWithKnownValues) {
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 100));
        return out;
    };
    Random::Seed(42);
    auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    // mt19937 with seed 42 starts 1608637542, 3421126067, ...; these are those values mod 100, so
    // the sequence cannot drift between standard libraries.
    EXPECT_EQ(first[0], 1608637542 % 100);
    EXPECT_EQ(first[1], static_cast<int>(3421126067u % 100));
}
