#include "engine/headless/HeadlessBackend.h"

#include <thread>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace engine {

bool HeadlessBackend::Init(const BackendOptions& options) {
    mScreen = {static_cast<float>(options.width), static_cast<float>(options.height)};
    return true;
}

bool HeadlessBackend::PumpEvents(Scene& scene) {
    scene.SetScreenSize(mScreen);
    return true;
}

void HeadlessBackend::Present(Scene& scene, bool force) {
    if (!force && scene.GetVisualVersion() == mLastVersion)
        return;
    mLastVersion = scene.GetVisualVersion();
    // Build the list as a real backend would, so headless runs exercise the same path.
    scene.CollectDrawList(mDrawList);
    ++mPresents;
}

void HeadlessBackend::WaitNextTick(int targetFps) {
    const double dt = 1.0 / (targetFps > 0 ? targetFps : 60);
    // Game time runs ahead of real time only while nothing waits on the world outside: with a request
    // under way the frames follow the real clock, so a scripted wait covers real network time.
    const Platform* platform = Platform::Current();
    if (platform && platform->IsRequestPending()) {
        std::this_thread::sleep_until(mLastTick +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(dt)));
        ++mRealTimeTicks;
    }
    mLastTick = std::chrono::steady_clock::now();
    mClock.Advance(dt);
}

} // namespace engine
