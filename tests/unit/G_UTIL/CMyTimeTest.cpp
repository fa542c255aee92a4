#include "G_UTIL/CMyTime.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"

using G_UTIL::CMyTime;

TEST(CMyTime, MeasuresTheMonotonicClockNotTheWallClock) {
    engine::ManualClock clock(engine::Clock::TicksOf(2026, 3, 1, 8, 0, 0)); // a Sunday
    engine::ScopedClock scope(clock);
    CMyTime watch;
    EXPECT_EQ(watch.GetSecond(), 0.0f);
    clock.Advance(1.5);
    EXPECT_FLOAT_EQ(watch.GetSecond(), 1.5f);
    EXPECT_EQ(watch.GetPassedTime(), watch.GetSecond());
    watch.Catch();
    clock.SetTicks(clock.NowTicks() - 3600 * engine::Clock::TICKS_PER_SECOND); // set back an hour
    EXPECT_EQ(watch.GetSecond(), 0.0f);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(watch.GetSecond(), 0.25f);
    EXPECT_EQ(CMyTime::GetDayofWeek(), 0);
    clock.SetTicks(engine::Clock::TicksOf(2026, 3, 7, 23, 59, 59)); // Saturday
    EXPECT_EQ(CMyTime::GetDayofWeek(), 6);
}

TEST(CMyTime, ToSecondIsSinglePrecision) {
    EXPECT_EQ(CMyTime::ToSecond(10'000'000), 1.0f);
    // The tick count is made a float first: 2^24 + 1 ticks round to 2^24.
    EXPECT_EQ(CMyTime::ToSecond((1 << 24) + 1), float(1 << 24) * 1e-7f);
    EXPECT_EQ(CMyTime::ToSecond(-5'000'000), -0.5f);
}
