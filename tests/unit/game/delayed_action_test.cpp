/*
 * Checks how CGameManager queues CDelayedAction objects and runs them once per frame, and how a
 * single action counts down. Most tests tick once first, then add actions and step the scene in
 * 0.25 s frames, a value that sums exactly in binary, so the expected firing frame is not blurred
 * by rounding. Callbacks record into locals captured by reference, which have to outlive the
 * ticks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/CGameManager.h"
#include "support/TestScene.h"

namespace {

// The scene owns the manager component through its node, so gm is valid only as long as t.
struct Manager {
    testing_support::TestScene t;
    CGameManager* gm;
    explicit Manager(float frameTime) : t(frameTime) {
        gm = t.root()->CreateChild("GameManager")->AddComponent<CGameManager>();
    }
    void Tick(int frames = 1) { t.Step(frames); }
};

TEST(DelayedAction, QuarterSecondFramesFireOnTheSummedFrameTime) {
    Manager m(0.25f);
    m.Tick(); // Start, and a pass over an empty queue
    std::vector<std::string> fired;
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(0.5f, [&] { fired.push_back("half"); }));
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(0.6f, [&] { fired.push_back("six"); }));
    // One frame gives 0.25, short of both delays; the second gives 0.5, which meets the first
    // delay exactly because reaching it is enough.
    m.Tick();
    EXPECT_TRUE(fired.empty());
    m.Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"half"}));
    m.Tick(); // 0.75 >= 0.6
    EXPECT_EQ(fired, (std::vector<std::string>{"half", "six"}));
    EXPECT_EQ(m.gm->GetDelayedActionCount(), 0u); // emptied once nothing waits
}

TEST(DelayedAction, ActionAddedDuringAPassIsVisitedInTheSamePass) {
    Manager m(0.25f);
    m.Tick();
    std::vector<std::string> fired;
    // The callback grows the queue while it is being walked, so the walk has to tolerate an append
    // and still reach the new entry behind "long".
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(0.1f, [&] {
        fired.push_back("short");
        m.gm->AddDelayedActon(CDelayedAction::Create().Set(0.0f, [&] { fired.push_back("zero"); }));
    }));
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(1.0f, [&] { fired.push_back("long"); }));
    m.Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"short", "zero"}));
    EXPECT_EQ(m.gm->GetDelayedActionCount(), 3u); // fired ones stay while the long one waits
    // "long" already has 0.25 from the first pass; three more frames bring it to 1.0.
    m.Tick(3);
    EXPECT_EQ(fired.back(), "long");
    EXPECT_EQ(m.gm->GetDelayedActionCount(), 0u);
}

TEST(DelayedAction, ThrowingCallbackDoesNotStopThePass) {
    Manager m(0.25f);
    m.Tick();
    int later = 0;
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(0.0f, [] { throw std::runtime_error("boom"); }));
    m.gm->AddDelayedActon(CDelayedAction::Create().Set(
        0.0f, [&](int v) { later = v; }, 7));
    // The exception must end at the action that threw it: the next one still receives its 7, and
    // neither stays armed.
    m.Tick();
    EXPECT_EQ(later, 7);
    EXPECT_FALSE(m.gm->CheckEnabledAction());
}

TEST(DelayedAction, SetArmsAndSelectsTheSlot) {
    float gotF = 0;
    bool gotB = false;
    auto a = CDelayedAction::Create();
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_EQ(a.mType, CDelayedAction::ACTION_TYPE_NO_PARAM);
    a.Set(
        0.5f, [&](float f) { gotF = f; }, 2.5f);
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_EQ(a.mType, CDelayedAction::ACTION_TYPE_ONE_FLOAT_PARAM);
    // Check returns true while the action still waits. The second call reaches 0.5, runs the
    // callback, disarms the action and returns false.
    EXPECT_TRUE(a.Check(0.25f));
    EXPECT_FALSE(a.Check(0.25f));
    EXPECT_EQ(gotF, 2.5f);
    EXPECT_FALSE(a.IsEnabled());
    // Re-setting keeps the other slots; a bool action fires on a zero delay at once.
    a.Set(
        0.0f, [&](bool b) { gotB = b; }, true);
    EXPECT_TRUE(static_cast<bool>(a.mAction3));
    EXPECT_FALSE(a.Check(0));
    EXPECT_TRUE(gotB);
}

TEST(DelayedAction, CheckEnabledActionOnMissingQueue) {
    Manager m(0.25f);
    // No frame has run and nothing was added, so both queries must cope with a queue that was
    // never filled.
    EXPECT_FALSE(m.gm->CheckEnabledAction());
    EXPECT_EQ(m.gm->GetDelayedActionCount(), 0u);
}

} // namespace
