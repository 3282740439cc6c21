#include "engine/platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace engine::platform;

namespace {

bool Filled(const void* p, std::size_t n, unsigned char v) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != v) return false;
    return true;
}

} // namespace

// Large blocks live in their own mappings; growing, shrinking and freeing keep the bytes and
// hand small blocks to the C library, whose pointers pass through untouched.
TEST(LargeBlocks, BlocksKeepTheirBytesAcrossGrowingShrinkingAndFreeing) {
    struct Case {
        std::size_t first, second;
        bool large, largeAfter;
    };
    const Case cases[] = {
        {kLargeBlock, kLargeBlock + 100, true, true},      // within the mapping's last page: in place
        {kLargeBlock, 4 * kLargeBlock, true, true},        // moved to a bigger mapping
        {4 * kLargeBlock, 1000, true, false},              // shrunk to a small block of the C library
        {1000, 4 * kLargeBlock, false, false},             // the C library's block grows with it
        {kLargeBlock - 1, 16, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " -> " + std::to_string(c.second));
        auto* p = static_cast<unsigned char*>(LargeBlockAlloc(c.first));
        ASSERT_NE(p, nullptr);
#if defined(__linux__)
        EXPECT_EQ(IsLargeBlock(p), c.large);
        if (c.large) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << "aligned for pictures";
        }
#endif
        std::memset(p, 0x5A, c.first);
        auto* q = static_cast<unsigned char*>(LargeBlockRealloc(p, c.second));
        ASSERT_NE(q, nullptr);
#if defined(__linux__)
        EXPECT_EQ(IsLargeBlock(q), c.largeAfter);
#endif
        EXPECT_TRUE(Filled(q, std::min(c.first, c.second), 0x5A));
        std::memset(q, 0x33, c.second);  // the whole new size is ours to write
        LargeBlockFree(q);
    }

    auto* z = static_cast<unsigned char*>(LargeBlockCalloc(3, kLargeBlock));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(Filled(z, 3 * kLargeBlock, 0));
    LargeBlockFree(z);
    EXPECT_EQ(LargeBlockCalloc(SIZE_MAX / 2, 4), nullptr) << "a size that overflows is refused";
    LargeBlockFree(nullptr);
}
