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

    static int32_t Get();                                // 0..2147483646
    static int32_t Get(int32_t iMax);                    // 0..iMax-1, iMax >= 1
    static float GetValue();                             // [0, 1)
    static int32_t GetValue(int32_t iMax);               // same as Get(iMax)
    static int32_t GetValue(int32_t iMin, int32_t iMax); // iMin..iMax-1, iMin < iMax
    static float GetUnitValue();                         // [-1, 1)
    static float GetPercent();                           // 0..100 inclusive, steps of 0.1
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
    static int32_t DrawFull();
    static int32_t DrawRange(int32_t iMin, int32_t iMax);
    static double DrawDouble();

    static std::optional<std::mt19937> m_RND;
#ifdef TABLORA_TESTING
    static DrawObserver mObserver;
#endif
};
