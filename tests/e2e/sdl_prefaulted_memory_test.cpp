// SDL's memory functions with the prefaulted pool: large blocks from the pool once it is faulted in, small
// ones and everything after Retire from malloc, and every block usable and freed the way SDL uses it.
// One test in its own program: the pool is once a process.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/sdl/SdlPrefaultedMemory.h"

namespace {
using engine::sdl::PrefaultedMemory;

TEST(PrefaultedMemory, LargeBlocksComeFromThePoolUntilItIsSpentOrRetired) {
    constexpr size_t kMB = 1 << 20;
    PrefaultedMemory::Install(8 * kMB);
    // Before the faults are done, nothing comes from the pool.
    void* early = SDL_malloc(2 * kMB);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(PrefaultedMemory::Owns(early));
    SDL_free(early);

    PrefaultedMemory::StartFaulting();
    for (int i = 0; i < 2000 && !PrefaultedMemory::Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(PrefaultedMemory::Ready());

    void* small = SDL_malloc(1000);
    EXPECT_FALSE(PrefaultedMemory::Owns(small));
    SDL_free(small);

    auto* a = static_cast<unsigned char*>(SDL_calloc(1, 2 * kMB));
    ASSERT_TRUE(PrefaultedMemory::Owns(a));
    for (size_t i = 0; i < 2 * kMB; i += 4093)
        ASSERT_EQ(a[i], 0) << i;
    std::memset(a, 0x5A, 2 * kMB);
    // Grown, it moves (to the pool's next block) with its bytes.
    auto* b = static_cast<unsigned char*>(SDL_realloc(a, 3 * kMB));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(PrefaultedMemory::Owns(b));
    EXPECT_EQ(b[0], 0x5A);
    EXPECT_EQ(b[2 * kMB - 1], 0x5A);
    // What no longer fits comes from malloc, and a pool block shrunk there keeps its bytes too.
    void* c = SDL_malloc(4 * kMB);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(PrefaultedMemory::Owns(c));
    SDL_free(c);
    auto* d = static_cast<unsigned char*>(SDL_realloc(b, 1000));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(PrefaultedMemory::Owns(d));
    EXPECT_EQ(d[999], 0x5A);
    SDL_free(d);

    void* e = SDL_malloc(kMB + 1);
    EXPECT_TRUE(PrefaultedMemory::Owns(e));
    PrefaultedMemory::Retire();
    std::memset(e, 1, kMB + 1); // a block handed out before stays whole
    SDL_free(e);
    void* f = SDL_malloc(kMB + 1);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(PrefaultedMemory::Owns(f));
    SDL_free(f);
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr); // a size that overflows is refused
}

} // namespace
