#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
Clock* gInstalled = nullptr;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFromEpoch1970 = era * 146097 + doe - 719468;
    return daysFromEpoch1970 + 719162; // 0001-01-01 .. 1970-01-01
}
} // namespace

int Clock::MillisecondOf(int64_t ticks) {
    return static_cast<int>((ticks / TICKS_PER_MILLISECOND) % 1000);
}
int Clock::SecondOf(int64_t ticks) {
    return static_cast<int>((ticks / TICKS_PER_SECOND) % 60);
}
int Clock::DayOfWeekOf(int64_t ticks) {
    // 0001-01-01 was a Monday.
    const int64_t days = ticks / (TICKS_PER_SECOND * 86400);
    return static_cast<int>((days + 1) % 7);
}
int64_t Clock::TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return secs * TICKS_PER_SECOND + static_cast<int64_t>(millisecond) * TICKS_PER_MILLISECOND;
}

int Clock::Millisecond() const {
    return MillisecondOf(NowTicks());
}
int Clock::Second() const {
    return SecondOf(NowTicks());
}
int Clock::DayOfWeek() const {
    return DayOfWeekOf(NowTicks());
}

Clock& Clock::Get() {
    static SystemClock system;
    return gInstalled ? *gInstalled : system;
}
void Clock::Set(Clock* clock) {
    gInstalled = clock;
}

int64_t SystemClock::NowTicks() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(sinceEpoch / 1'000'000'000);
    // The local offset cannot change inside one second, so the time-zone lookup runs once a second: the
    // shoe reads the clock twice per shuffle.
    if (secs != mOffsetSecond) {
        std::tm local{};
        localtime_r(&secs, &local);
        const int64_t localWhole = TicksOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec);
        mOffsetTicks = localWhole - static_cast<int64_t>(secs) * TICKS_PER_SECOND;
        mOffsetSecond = secs;
    }
    return static_cast<int64_t>(secs) * TICKS_PER_SECOND + mOffsetTicks + (sinceEpoch % 1'000'000'000) / 100;
}

ManualClock::ManualClock(int64_t startTicks) : mTicks(startTicks) {}

int64_t Clock::MonotonicTicks() const {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

void ManualClock::Advance(double seconds) {
    const auto ticks = static_cast<int64_t>(std::llround(seconds * static_cast<double>(TICKS_PER_SECOND)));
    mTicks += ticks;
    mMonotonic += ticks;
    mFrameTime = static_cast<float>(seconds);
}

ScopedClock::ScopedClock(Clock& clock) : mPrevious(gInstalled) {
    Clock::Set(&clock);
}
ScopedClock::~ScopedClock() {
    Clock::Set(mPrevious);
}

} // namespace engine
