// Frame pacing: ticks on absolute deadlines of a high-resolution clock, and a quiet scene's sleep until
// input.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"

namespace engine {

void SdlBackend::WaitNextTick(int targetFps) {
    using Clock = std::chrono::steady_clock;
    const int fps = std::max(targetFps, 1);
    const auto now = Clock::now();
    // Deadlines are absolute (anchor + n periods, in whole nanoseconds from exact integer maths), so the
    // average is exactly fps however long each frame's work took.
    if (fps != mTickFps || mNextTick == Clock::time_point{} ||
        now - mNextTick > std::chrono::milliseconds(100)) {
        // First tick, a new rate, or a stall: start counting again from now instead of rushing to catch up.
        mTickFps = fps;
        mTickAnchor = now;
        mTickIndex = 0;
    }
    ++mTickIndex;
    mNextTick = mTickAnchor + std::chrono::nanoseconds(mTickIndex * 1'000'000'000LL / fps);
    std::this_thread::sleep_until(mNextTick);

    const auto woke = Clock::now();
    const double dt = std::chrono::duration<double>(woke - mLastTick).count();
    mLastTick = woke;
    if (mClock)
        mClock->SetFrameTime(static_cast<float>(std::clamp(dt, 0.0, 0.1)));
}

double SdlBackend::WaitForInput(int targetFps, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const double tick = 1.0 / std::max(targetFps, 1);
    double limit = std::min(maxSeconds, kQuietWakeSeconds);
    if (auto* sdl = dynamic_cast<SdlAudio*>(GetPlayingAudio()))
        limit = std::min(limit, sdl->SuspendWhenSilent());
    if (!mSoundStarted && mMixerLoad.joinable())
        limit = std::min(limit, 0.01); // the sound starts as soon as its library is open
    const auto start = Clock::now();
    // Null: the event stays queued for PumpEvents. No time at all: the caller sleeps on its own (the
    // browser's loop; SDL's wait would spin on the page's only thread there).
    if (maxSeconds > 0)
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(limit * 1000))));
    const auto woke = Clock::now();
    // The sleep is not game time: the next frame is one tick long, and ticking restarts from now.
    mNextTick = {};
    mLastTick = woke;
    if (mClock)
        mClock->SetFrameTime(static_cast<float>(tick));
    return std::max(0.0, std::chrono::duration<double>(woke - start).count() - tick);
}

} // namespace engine
