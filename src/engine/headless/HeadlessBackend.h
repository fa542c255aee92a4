#pragma once
// The backend for tests and --headless runs: no window, no sound card. Each tick advances the manual
// clock by one frame, so a run is deterministic and as fast as the machine allows, except while the
// current Platform has a request under way (IsRequestPending): then each tick also waits for its frame
// time on the real clock.
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/DrawList.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/platform/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(ManualClock& clock) : mClock(clock) {}
    bool Init(const BackendOptions& options) override;
    AudioDevice* GetAudio() override { return &mAudio; }
    HeadlessAudio& Audio() { return mAudio; }
    Vec2 GetScreenSize() const override { return mScreen; }
    bool PumpEvents(Scene& scene) override;
    void Present(Scene& scene, bool force = false) override;
    void WaitNextTick(int targetFps) override;
    // Ticks as WaitNextTick does: the manual clock keeps headless runs deterministic.
    double WaitForInput(int targetFps, double) override {
        WaitNextTick(targetFps);
        return 0;
    }
    bool Screenshot(Scene&, const std::string&) override { return false; }
    long GetPresentCount() const override { return mPresents; }
    // Ticks that waited on the real clock.
    long GetRealTimeTicks() const { return mRealTimeTicks; }

private:
    ManualClock& mClock;
    HeadlessAudio mAudio;
    Vec2 mScreen{1366, 768};
    uint64_t mLastVersion = 0;
    long mPresents = 0;
    DrawList mDrawList;
    std::chrono::steady_clock::time_point mLastTick = std::chrono::steady_clock::now();
    long mRealTimeTicks = 0;
};

} // namespace engine
