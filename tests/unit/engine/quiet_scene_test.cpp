// The quiet question (may the loop sleep until the next input?): each disturbance keeps the scene awake
// exactly until the frames it needs have run, and then the scene is quiet again.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "support/TestScene.h"

namespace {

// Counts frames down in Update and needs frames while any are left.
struct Countdown : engine::Component {
    int left = 0;
    void Update() override {
        if (left > 0)
            --left;
    }
    bool NeedsNextFrame() const override { return left > 0; }
};

struct QuietCase {
    const char* name;
    // Disturbs a scene that was quiet; returns the frames it may take to settle.
    std::function<int(testing_support::TestScene&)> disturb;
};

const QuietCase kCases[] = {
    {"pointer input queued",
     [](auto& t) {
         t.scene().QueuePointerDown({10, 10});
         return 1;
     }},
    {"text queued",
     [](auto& t) {
         t.scene().QueueText("a");
         return 1;
     }},
    {"tween running",
     [](auto& t) {
         engine::TweenManager::Of(t.scene()).MoveLocalX(t.root()->CreateChild("moving"), 50, 0.11f);
         return 7; // the seventh frame at 60 fps passes 0.11 s
     }},
    {"component that needs frames",
     [](auto& t) {
         t.root()->CreateChild("c")->template AddComponent<Countdown>()->left = 4;
         return 4;
     }},
    {"component awake but not started",
     [](auto& t) {
         t.root()->CreateChild("fresh")->template AddComponent<Countdown>();
         return 1;
     }},
    {"node waiting to be destroyed",
     [](auto& t) {
         t.root()->CreateChild("doomed")->Destroy();
         return 2; // gone at the end of the first frame; whatever referred to it notices in the second
     }},
    {"component waiting to be woken after loading",
     [](auto& t) {
         t.scene().BeginLoading();
         t.root()->CreateChild("loaded")->template AddComponent<Countdown>();
         EXPECT_FALSE(t.scene().IsQuiet());
         t.scene().EndLoading();
         return 1;
     }},
    {"poller with work under way",
     [](auto& t) {
         auto left = std::make_shared<int>(3);
         t.scene().AddPoller([left] { return --*left > 0; });
         return 3;
     }},
};

TEST(QuietScene, EachDisturbanceKeepsTheSceneAwakeUntilItSettles) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::TestScene t;
        EXPECT_FALSE(t.scene().IsQuiet()) << "quiet before the first frame";
        t.Step();
        ASSERT_TRUE(t.scene().IsQuiet());
        const int frames = c.disturb(t);
        EXPECT_FALSE(t.scene().IsQuiet()) << "quiet right after the disturbance";
        for (int i = 1; i < frames; ++i) {
            t.Step();
            EXPECT_FALSE(t.scene().IsQuiet()) << "quiet after " << i << " of " << frames << " frames";
        }
        t.Step();
        EXPECT_TRUE(t.scene().IsQuiet()) << "still awake after " << frames << " frames";
    }
}

TEST(QuietScene, ComponentsThatDoNotRunDoNotKeepItAwake) {
    testing_support::TestScene t;
    engine::Node* off = t.root()->CreateChild("off");
    off->AddComponent<Countdown>()->left = 100;
    off->SetActive(false);
    auto* disabled = t.root()->CreateChild("disabled")->AddComponent<Countdown>();
    t.Step();
    disabled->left = 100;
    disabled->SetEnabled(false);
    EXPECT_TRUE(t.scene().IsQuiet()) << "an Update that never runs would keep the game awake for good";
    off->SetActive(true);
    EXPECT_FALSE(t.scene().IsQuiet());
}

TEST(QuietScene, APollerThatThrowsKeepsItAwake) {
    testing_support::TestScene t;
    bool fail = true;
    t.scene().AddPoller([&]() -> bool {
        if (fail)
            throw std::runtime_error("poll failed");
        return false;
    });
    t.Step(2);
    EXPECT_FALSE(t.scene().IsQuiet());
    fail = false;
    t.Step();
    EXPECT_TRUE(t.scene().IsQuiet());
}

// Idle work runs only when the platform asks, never in a frame, and never wakes a quiet scene; a piece
// that throws is logged and the other works still run; a removed work runs no more.
TEST(QuietScene, IdleWorkRunsPieceByPieceOutsideTheFrames) {
    testing_support::TestScene t;
    int pieces = 0, others = 0;
    const int counted = t.scene().AddIdleWork([&] { return ++pieces < 3; });
    t.scene().AddIdleWork([&]() -> bool {
        if (++others == 1)
            throw std::runtime_error("piece failed");
        return false;
    });
    t.Step(3);
    EXPECT_EQ(pieces, 0);
    EXPECT_TRUE(t.scene().IsQuiet());
    EXPECT_TRUE(t.scene().RunIdleWork());
    EXPECT_TRUE(t.scene().RunIdleWork());
    EXPECT_FALSE(t.scene().RunIdleWork()) << "the third piece was the last";
    EXPECT_EQ(others, 3) << "the work that threw still runs";
    t.scene().RemoveIdleWork(counted);
    t.scene().RunIdleWork();
    EXPECT_EQ(pieces, 3);
    EXPECT_TRUE(t.scene().IsQuiet());
}

} // namespace
