/*
 * Times an interval by storing the monotonic tick count in Catch and subtracting it on each
 * reading, while the weekday comes from NowTicks.
 */
#include "G_UTIL/CMyTime.h"

#include "engine/core/Clock.h"

namespace G_UTIL {

void CMyTime::Catch() {
    mOldTick = engine::Clock::Get().MonotonicTicks();
}

float CMyTime::GetSecond() const {
    return ToSecond(engine::Clock::Get().MonotonicTicks() - mOldTick);
}

float CMyTime::ToSecond(int64_t tickCountLong) {
    return float(tickCountLong) * 1e-7f;
}

int32_t CMyTime::GetDayofWeek() {
    return engine::Clock::DayOfWeekOf(engine::Clock::Get().NowTicks());
}

} // namespace G_UTIL
