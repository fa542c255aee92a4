#include "engine/headless/HeadlessBackend.h"

#include "engine/core/Scene.h"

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
    mClock.Advance(1.0 / (targetFps > 0 ? targetFps : 60));
}

} // namespace engine
