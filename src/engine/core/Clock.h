#pragma once
// The clock service: local wall-clock time in 100 ns ticks since 0001-01-01 00:00 (local time) and the
// frame time (seconds since the previous frame tick). The game reads both through Clock::Get(); tests
// and --headless install a ManualClock so everything is deterministic.
#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;

    virtual ~Clock() = default;
    // Local wall clock, 100 ns ticks since 0001-01-01 00:00.
    virtual int64_t NowTicks() const = 0;
    // Seconds since the previous frame tick, as the frame loop reports it.
    virtual float FrameTime() const = 0;
    // A clock that only moves forward, in 100 ns ticks from an arbitrary start: what every timer and
    // counter measures with, since the wall clock can be set back (by the player, or daylight saving).
    // The base gives the system's steady clock; a clock of its own (a manual one) overrides it.
    virtual int64_t MonotonicTicks() const;

    int Millisecond() const; // 0..999 of the current local time
    int Second() const;      // 0..59
    int DayOfWeek() const;   // 0 Sunday .. 6 Saturday

    static int MillisecondOf(int64_t ticks);
    static int SecondOf(int64_t ticks);
    static int DayOfWeekOf(int64_t ticks);
    // Ticks of a local date and time (proleptic Gregorian).
    static int64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           int millisecond = 0);

    // The clock the process uses; a SystemClock unless one was installed. Never null.
    static Clock& Get();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void Set(Clock* clock);
};

// Real local time; the frame loop sets the measured frame time.
class SystemClock : public Clock {
public:
    int64_t NowTicks() const override;
    float FrameTime() const override { return mFrameTime; }
    void SetFrameTime(float seconds) { mFrameTime = seconds; }

private:
    float mFrameTime = 1.0f / 60.0f;
    mutable long long mOffsetSecond = -1; // the UTC second the cached local offset is for
    mutable int64_t mOffsetTicks = 0;
};

// A clock that moves only when told to: Advance(dt) moves the wall clock and the monotonic clock by dt and
// makes dt the frame time; SetTicks sets the wall clock alone (as a player changing the time would).
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startTicks = TicksOf(2026, 1, 1, 12, 0, 0));
    int64_t NowTicks() const override { return mTicks; }
    float FrameTime() const override { return mFrameTime; }
    int64_t MonotonicTicks() const override { return mMonotonic; }

    void SetTicks(int64_t ticks) { mTicks = ticks; }
    void SetFrameTime(float seconds) { mFrameTime = seconds; }
    // Wall clock += seconds (rounded to whole ticks); frame time = seconds.
    void Advance(double seconds);

private:
    int64_t mTicks;
    int64_t mMonotonic = 0;
    float mFrameTime = 1.0f / 60.0f;
};

// Installs a clock for a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* mPrevious;
};

} // namespace engine
