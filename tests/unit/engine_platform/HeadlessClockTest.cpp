// Headless runs: game time runs ahead of real time only while no platform request is under way.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"

namespace {

// An HTTP client whose requests stay under way until the test says.
struct StuckHttp : engine::HttpClient {
    int pending = 0;
    RequestId PostForm(const engine::HttpFormRequest&, Completion) override { return ++pending; }
    void Cancel(RequestId) override { --pending; }
    void Poll() override {}
    int GetPendingCount() const override { return pending; }
};

// Real seconds that `ticks` headless ticks at 60 fps take, and the game time they advance.
std::pair<double, double> RunTicks(engine::HeadlessBackend& backend, engine::ManualClock& clock, int ticks) {
    const int64_t t0 = clock.NowTicks();
    const auto r0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i)
        backend.WaitNextTick(60);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - r0;
    return {real.count(), double(clock.NowTicks() - t0) / engine::Clock::TICKS_PER_SECOND};
}

TEST(HeadlessClock, FollowsTheRealClockOnlyWhileARequestIsPending) {
    engine::ManualClock clock;
    engine::HeadlessBackend backend(clock);
    engine::Platform platform;
    auto http = std::make_unique<StuckHttp>();
    StuckHttp* stuck = http.get();
    platform.SetHttpClient(std::move(http));
    engine::Platform::SetCurrent(&platform);

    const auto [freeReal, freeGame] = RunTicks(backend, clock, 120);
    EXPECT_NEAR(freeGame, 2.0, 1e-3);
    EXPECT_LT(freeReal, 1.0) << "idle headless frames waited on the real clock";
    EXPECT_EQ(backend.GetRealTimeTicks(), 0);

    stuck->PostForm({}, nullptr);
    ASSERT_TRUE(platform.IsRequestPending());
    const auto [paced, pacedGame] = RunTicks(backend, clock, 30); // half a second of game time
    EXPECT_NEAR(pacedGame, 0.5, 1e-3);
    EXPECT_GE(paced, 0.48) << "game time ran ahead of real time while a request was pending";
    EXPECT_EQ(backend.GetRealTimeTicks(), 30);

    stuck->Cancel(1);
    const auto [after, afterGame] = RunTicks(backend, clock, 60);
    EXPECT_LT(after, 0.5);
    EXPECT_NEAR(afterGame, 1.0, 1e-3);
    engine::Platform::SetCurrent(nullptr);
}

} // namespace
