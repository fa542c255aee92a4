/*
 * Checks the tick arithmetic of engine::Clock on fixed dates, the system clock against the C
 * library, and a manual clock that can be made the current one for a scope.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Clock.h"

namespace {

TEST(Clock, TicksCountFromYearOneInLocalTime) {
    using engine::Clock;
    EXPECT_EQ(Clock::TicksOf(1, 1, 1), 0);
    EXPECT_EQ(Clock::TicksOf(1970, 1, 1), 621355968000000000LL); // the well-known epoch offset in 100 ns
    const int64_t t = Clock::TicksOf(2026, 12, 22, 20, 7, 59, 123);
    EXPECT_EQ(Clock::DayOfWeekOf(t), 2); // a Tuesday
    // Days count from Sunday as 0, and the first day of year one is a Monday.
    EXPECT_EQ(Clock::DayOfWeekOf(Clock::TicksOf(1, 1, 1)), 1);
    EXPECT_EQ(Clock::SecondOf(t), 59);
    EXPECT_EQ(Clock::MillisecondOf(t), 123);
}

TEST(Clock, SystemClockAgreesWithTheLocalTimeOfTheC_Library) {
    engine::SystemClock clock;
    for (int i = 0; i < 3; ++i) { // the second read uses the cached offset
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const int64_t expected = engine::Clock::TicksOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec);
        const int64_t got = clock.NowTicks();
        EXPECT_GE(got, expected);
        // The expected value drops the fraction of a second and is taken slightly earlier, so up
        // to two seconds of lead is accepted.
        EXPECT_LT(got - expected, 2 * engine::Clock::TICKS_PER_SECOND);
    }
}

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
    engine::ManualClock clock(engine::Clock::TicksOf(2026, 1, 1));
    const int64_t start = clock.NowTicks();
    clock.Advance(0.25);
    // A quarter of a second at 10,000,000 ticks per second.
    EXPECT_EQ(clock.NowTicks() - start, 2'500'000);
    EXPECT_EQ(clock.FrameTime(), 0.25f);
    {
        engine::ScopedClock use(clock);
        EXPECT_EQ(&engine::Clock::Get(), &clock);
    }
    EXPECT_NE(&engine::Clock::Get(), &clock);
}

} // namespace
