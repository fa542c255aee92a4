#pragma once
// A stopwatch on the engine's monotonic clock (100 ns ticks), so setting the wall clock back (or the
// autumn daylight-saving change) never stops it. Seconds are single precision: the tick difference is
// converted to float, then multiplied by the float nearest 1e-7.
#include <cstdint>

namespace G_UTIL {

class CMyTime {
public:
    CMyTime() { Catch(); }

    void Catch();
    float GetSecond() const;
    float GetPassedTime() const { return GetSecond(); }

    static float ToSecond(int64_t tickCountLong);
    // Today's weekday from the local clock: 0 Sunday .. 6 Saturday.
    static int32_t GetDayofWeek();

private:
    int64_t mOldTick = 0;
};

} // namespace G_UTIL
