#include "engine/sdl/SdlPrefaultedMemory.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::sdl {

#ifdef __EMSCRIPTEN__
void PrefaultedMemory::Install(size_t) {}
void PrefaultedMemory::StartFaulting() {}
void PrefaultedMemory::Retire() {}
bool PrefaultedMemory::Owns(const void*) {
    return false;
}
bool PrefaultedMemory::Ready() {
    return false;
}
#else
namespace {

constexpr size_t kHeader = 64; // the block's size, and the alignment SDL's SIMD allocations ask for

// Set once by Install, before SDL is given the functions below; never unmapped (SDL may free a block at
// any time up to the process's end).
std::byte* gBase = nullptr;
size_t gSize = 0;
std::atomic<size_t> gNext{0}; // offset of the next block; gSize once retired
std::atomic<bool> gReady{false};
std::atomic<bool> gRetired{false};
std::atomic<size_t> gTail{0}; // where the part never handed out begins, once retired

struct Faulter {
    std::thread thread;
    ~Faulter() {
        if (thread.joinable())
            thread.join();
    }
};
Faulter gFaulter;

size_t PageSize() {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

void ReleaseTail() {
    const size_t page = PageSize();
    const size_t begin = (gTail.load() + page - 1) / page * page;
    if (begin < gSize)
        madvise(gBase + begin, gSize - begin, MADV_DONTNEED);
}

// One write a page (the pages are fresh, all zero): each fault holds the address space's lock only for
// itself, so the main thread's own faults and mappings go on meanwhile.
void FaultIn(std::byte* base, size_t size) {
    for (size_t at = 0; at < size; at += PageSize())
        reinterpret_cast<volatile std::byte*>(base)[at] = std::byte{0};
    gReady.store(true);
    if (gRetired.load())
        ReleaseTail(); // retired before the faults were done: nothing was handed out meanwhile
}

bool InPool(const void* p) {
    const auto* b = static_cast<const std::byte*>(p);
    return gBase && b >= gBase && b < gBase + gSize;
}

size_t BlockSize(void* p) {
    size_t n = 0;
    std::memcpy(&n, static_cast<std::byte*>(p) - kHeader, sizeof n);
    return n;
}

// A fresh block of the pool (all zero), or null when it is not ready, spent or retired.
void* Take(size_t n) {
    if (!gReady.load(std::memory_order_acquire) || n > gSize)
        return nullptr;
    const size_t need = (kHeader + n + kHeader - 1) / kHeader * kHeader;
    size_t at = gNext.load(std::memory_order_relaxed);
    do {
        if (at + need > gSize)
            return nullptr;
    } while (!gNext.compare_exchange_weak(at, at + need, std::memory_order_relaxed));
    std::memcpy(gBase + at, &n, sizeof n);
    return gBase + at + kHeader;
}

// Gives the whole pages of a block back; they read as zero if touched again, which nothing does.
void Release(void* p) {
    auto* block = static_cast<std::byte*>(p) - kHeader;
    const size_t page = PageSize();
    const auto begin = (reinterpret_cast<uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<uintptr_t>(p) + BlockSize(p)) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void* SDLCALL Malloc(size_t n) {
    if (n >= PrefaultedMemory::kLargeBlock)
        if (void* p = Take(n))
            return p;
    return std::malloc(n);
}

void* SDLCALL Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    if (count * size >= PrefaultedMemory::kLargeBlock)
        if (void* p = Take(count * size))
            return p; // never handed out before: zero
    return std::calloc(count, size);
}

void SDLCALL Free(void* p) {
    if (InPool(p))
        Release(p);
    else
        std::free(p);
}

void* SDLCALL Realloc(void* p, size_t n) {
    if (!InPool(p))
        return std::realloc(p, n);
    void* moved = Malloc(n);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::min(n, BlockSize(p)));
    Release(p);
    return moved;
}

} // namespace

void PrefaultedMemory::Install(size_t bytes) {
    static std::once_flag once;
    std::call_once(once, [bytes] {
        const size_t size = (bytes + PageSize() - 1) / PageSize() * PageSize();
        void* base = size ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                          : MAP_FAILED;
        if (base != MAP_FAILED) {
            gBase = static_cast<std::byte*>(base);
            gSize = size;
        }
        // Even without a pool: the functions are malloc's, as SDL's own.
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    });
}

void PrefaultedMemory::StartFaulting() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (gBase)
            gFaulter.thread = std::thread(FaultIn, gBase, gSize);
    });
}

void PrefaultedMemory::Retire() {
    if (!gBase || gRetired.load(std::memory_order_relaxed))
        return;
    gTail.store(gNext.exchange(gSize));
    gRetired.store(true);
    // Not waiting for a helper still at work: it gives the tail back itself when it is done.
    if (gReady.load())
        ReleaseTail();
}

bool PrefaultedMemory::Owns(const void* p) {
    return InPool(p);
}

bool PrefaultedMemory::Ready() {
    return gReady.load(std::memory_order_acquire);
}
#endif

} // namespace engine::sdl
