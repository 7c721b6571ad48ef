// SDL's large blocks on large pages: what is written stays, a block grows with its bytes, and
// every large block goes back to the system when freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/PixelMemory.h"

using engine::sdl::PixelMemory;

namespace {

constexpr size_t kLarge = PixelMemory::kLargeBlock;

// A byte in every page and the last one.
void Fill(void* p, size_t n, unsigned char seed) {
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; i += 4093) b[i] = static_cast<unsigned char>(seed + i);
    b[n - 1] = static_cast<unsigned char>(seed + 1);
}

// What Fill wrote in the first n bytes (its last byte only when `whole`).
bool Holds(const void* p, size_t n, unsigned char seed, bool whole = true) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i + 1 < n; i += 4093)
        if (b[i] != static_cast<unsigned char>(seed + i)) return false;
    return !whole || b[n - 1] == static_cast<unsigned char>(seed + 1);
}

}  // namespace

TEST(PixelMemory, BlocksOfEverySizeKeepWhatIsWrittenAndLargeOnesAreGivenBack) {
    const size_t before = PixelMemory::LargeBlocks();
    // Small, just under, exactly and past the large size, one not a whole number of pages.
    const size_t sizes[] = {64, kLarge - 1, kLarge, 3 * kLarge + 5};
    std::vector<void*> blocks;
    for (size_t n : sizes) {
        void* p = PixelMemory::Malloc(n);
        ASSERT_NE(p, nullptr) << n;
        Fill(p, n, static_cast<unsigned char>(n));
        blocks.push_back(p);
    }
#if defined(__linux__)
    EXPECT_EQ(PixelMemory::LargeBlocks(), before + 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[2]) % kLarge, 0u);  // starts a large page
#endif
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_TRUE(Holds(blocks[i], sizes[i], static_cast<unsigned char>(sizes[i]))) << sizes[i];
        PixelMemory::Free(blocks[i]);
    }
    EXPECT_EQ(PixelMemory::LargeBlocks(), before);
    PixelMemory::Free(nullptr);
}

TEST(PixelMemory, CallocIsZeroAndReallocKeepsTheBytes) {
    const size_t before = PixelMemory::LargeBlocks();
    struct Case {
        size_t count, size;
    } cases[] = {{16, 4}, {kLarge / 4, 4}, {3, kLarge}};
    for (const Case& c : cases) {
        const size_t n = c.count * c.size;
        auto* p = static_cast<unsigned char*>(PixelMemory::Calloc(c.count, c.size));
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[n / 2], 0);
        EXPECT_EQ(p[n - 1], 0);
        Fill(p, n, 7);
        // Smaller, then larger (small to large, large to larger): the bytes go along.
        void* same = PixelMemory::Realloc(p, n / 2);
        ASSERT_NE(same, nullptr);
        EXPECT_TRUE(Holds(same, n / 2, 7, false)) << n;
        void* grown = PixelMemory::Realloc(same, n / 2 + 2 * kLarge);
        ASSERT_NE(grown, nullptr);
        EXPECT_TRUE(Holds(grown, n / 2, 7, false)) << n;
        PixelMemory::Free(grown);
    }
    EXPECT_EQ(PixelMemory::LargeBlocks(), before);
    void* fresh = PixelMemory::Realloc(nullptr, kLarge);
    ASSERT_NE(fresh, nullptr);
    PixelMemory::Free(fresh);
    EXPECT_EQ(PixelMemory::LargeBlocks(), before);
}
