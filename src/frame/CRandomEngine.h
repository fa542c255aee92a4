#pragma once
// The generator behind the random source: xoshiro128** (Blackman and Vigna), 32-bit outputs at about a
// nanosecond each, state seeded from one 32-bit seed through splitmix64. Every shuffle burns 30..299 draws,
// so the generator's speed is the speed of a round.
#include <cstdint>

class CRandomEngine {
public:
    explicit CRandomEngine(uint32_t seed) {
        uint64_t x = seed;
        for (auto& word : mState) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>(z ^ (z >> 31));
        }
    }

    uint32_t operator()() {
        const uint32_t result = Rotl(mState[1] * 5, 7) * 9;
        const uint32_t t = mState[1] << 9;
        mState[2] ^= mState[0];
        mState[3] ^= mState[1];
        mState[1] ^= mState[2];
        mState[0] ^= mState[3];
        mState[2] ^= t;
        mState[3] = Rotl(mState[3], 11);
        return result;
    }

    // Unbiased 0..range-1 by multiply and shift, rejecting the few low products that would favour some
    // results (Lemire's method): one output per draw almost always, and a division only when the low half
    // of the product falls under the range.
    uint32_t Bounded(uint32_t range) {
        uint64_t product = uint64_t{(*this)()} * range;
        if (static_cast<uint32_t>(product) < range) {
            const uint32_t threshold = (0u - range) % range;
            while (static_cast<uint32_t>(product) < threshold)
                product = uint64_t{(*this)()} * range;
        }
        return static_cast<uint32_t>(product >> 32);
    }

    // The same for a range fixed at compile time: for a range near 2^31 the low half falls under it every
    // other draw, and the division would dominate.
    template <uint32_t RANGE> uint32_t BoundedFixed() {
        constexpr uint32_t threshold = (0u - RANGE) % RANGE;
        uint64_t product = uint64_t{(*this)()} * RANGE;
        while (static_cast<uint32_t>(product) < threshold)
            product = uint64_t{(*this)()} * RANGE;
        return static_cast<uint32_t>(product >> 32);
    }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t mState[4];
};
