#pragma once
// The one random source of the game: a static class around a single generator, seeded from the local
// clock's millisecond the first time InitRandom runs and kept for the life of the process. Every draw
// needs the generator: the game manager seeds it at creation, before anything draws.
#include <cstdint>
#include <optional>
#include <random>

#ifdef TABLORA_TESTING
#include <functional>
#endif

class CRandomUtil {
public:
    CRandomUtil() = delete;

    // Seeds once: millisecond as the seed, then second + 1 rounds of GetPercent and GetValue burnt.
    static void InitRandom();

    // Inline: the shoe burns hundreds of these per shuffle.
    static int32_t Get() { return DrawRange(0, FULL_MAX + 1); }     // 0..2147483646
    static int32_t Get(int32_t iMax) { return DrawRange(0, iMax); } // 0..iMax-1, iMax >= 1
    static float GetValue();                                        // [0, 1)
    static int32_t GetValue(int32_t iMax);                          // same as Get(iMax)
    static int32_t GetValue(int32_t iMin, int32_t iMax);            // iMin..iMax-1, iMin < iMax
    static float GetUnitValue();                                    // [-1, 1)
    static float GetPercent();                                      // 0..100 inclusive, steps of 0.1
    static bool TrueFalse();
    static int32_t GetIntKey();   // 1..2147483646
    static uint8_t GetByteKey();  // 1..254
    static int16_t GetShortKey(); // non-zero; draws of 32768 and above wrap negative

#ifdef TABLORA_TESTING
    // The four primitive draws, as a draw observer sees them.
    enum class DRAW_TYPE { FULL, BOUNDED, RANGE, DOUBLE };
    struct DrawRecord {
        DRAW_TYPE type;
        int32_t min;   // inclusive; 0 for FULL, BOUNDED and DOUBLE
        int32_t max;   // exclusive bound; 2147483647 for FULL, 0 for DOUBLE
        double result; // the value drawn
    };
    using DrawObserver = std::function<void(const DrawRecord&)>;

    // Test-only controls, compiled out of release builds.
    struct Testing {
        static void Reset();             // back to "not seeded", observer removed
        static void Seed(uint32_t seed); // seeded with a fixed seed, nothing burnt
        static bool IsSeeded();
        static void SetDrawObserver(DrawObserver o); // sees every primitive draw; empty removes
        static float ToUnitFloat(double value);      // the double-to-float step of GetValue
    };
#endif

private:
    static constexpr int32_t FULL_MAX = 2147483646;

    static int32_t DrawRange(int32_t iMin, int32_t iMax) {
        const auto value = static_cast<int32_t>(
            static_cast<uint32_t>(iMin) + Bounded(static_cast<uint32_t>(iMax) - static_cast<uint32_t>(iMin)));
#ifdef TABLORA_TESTING
        if (mObserver)
            Notify(iMin, iMax, value);
#endif
        return value;
    }
    // Unbiased 0..range-1 from 32-bit outputs by multiply and shift, rejecting the few low products
    // that would favour some results (Lemire's method): one output per draw almost always, no division.
    static uint32_t Bounded(uint32_t range) {
        uint64_t product = uint64_t{static_cast<uint32_t>((*m_RND)())} * range;
        if (static_cast<uint32_t>(product) < range) {
            const uint32_t threshold = (0u - range) % range;
            while (static_cast<uint32_t>(product) < threshold)
                product = uint64_t{static_cast<uint32_t>((*m_RND)())} * range;
        }
        return static_cast<uint32_t>(product >> 32);
    }
    static double DrawDouble();

    inline static std::optional<std::mt19937> m_RND;
#ifdef TABLORA_TESTING
    static void Notify(int32_t iMin, int32_t iMax, int32_t value);
    inline static DrawObserver mObserver;
#endif
};
