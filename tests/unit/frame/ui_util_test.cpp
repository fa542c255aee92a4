/*
 * Runs CUIUtil's static helpers against small node trees in a headless TestScene, then reads the
 * result back from the nodes, the components or a LogCapture. A failed lookup through a finder is
 * silent, while a listener call that misses its control logs the miss and returns 0. The fade test
 * also steps the scene, because a fade advances with frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frame/CUIUtil.h"
#include "support/TestScene.h"

namespace {

TEST(UIUtil, FindersResolveChildPathsAndAnswerNoneQuietly) {
    testing_support::TestScene t;
    engine::Node* top = t.root()->CreateChild("top");
    auto* text = top->CreateChild("coin")->CreateChild("Text")->AddComponent<engine::Text>();
    top->CreateChild("shop")->AddComponent<engine::Button>();
    // The capture starts once the tree is built, so the final check covers the five lookups alone,
    // the null root included.
    engine::LogCapture log;
    EXPECT_EQ(CUIUtil::FindText(top, "coin/Text"), text);
    EXPECT_EQ(CUIUtil::FindText(top, "nothing/Text"), nullptr);
    EXPECT_EQ(CUIUtil::FindButton(top, "coin"), nullptr); // a node without the control
    EXPECT_NE(CUIUtil::FindButton(top, "shop"), nullptr);
    EXPECT_EQ(CUIUtil::FindToggle(nullptr, "shop"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(UIUtil, ButtonListenersLogWhenTheButtonIsMissing) {
    testing_support::TestScene t;
    engine::Node* panel = t.root()->CreateChild("panel");
    auto* ok = panel->CreateChild("ok")->AddComponent<engine::Button>();
    int clicks = 0;
    // A fresh capture per pass keeps each count at one message. The listener count of ok shows
    // that a miss, even one on a path running through ok, attaches nothing to it.
    for (const char* path : {"nope", "", "ok/deeper"}) {
        engine::LogCapture log;
        EXPECT_EQ(CUIUtil::AddButtonListener(panel, path, [&] { ++clicks; }), 0);
        EXPECT_EQ(log.Count("button not found"), 1) << path;
        EXPECT_EQ(ok->GetListenerCount(), 0u);
    }
    engine::LogCapture log;
    EXPECT_EQ(CUIUtil::AddToggleListener(nullptr, [](bool) {}), 0);
    EXPECT_EQ(log.Count("toggle not found"), 1);

    const auto id = CUIUtil::AddButtonListener(panel, "ok", [&] { ++clicks; });
    CUIUtil::AddButtonListener(ok, [&] { ++clicks; }); // added twice: called twice
    ok->Click();
    EXPECT_EQ(clicks, 2);
    // The id names one registration, so the other survives: two calls from the first click plus
    // one from the second give 3.
    CUIUtil::RemoveButtonListener(ok, id);
    ok->Click();
    EXPECT_EQ(clicks, 3);
}

TEST(UIUtil, PlacementKeepsZAndShowOnlyChangesADifferentState) {
    testing_support::TestScene t;
    engine::Node* n = t.root()->CreateChild("n");
    n->SetLocalPosition({1, 2, 5});
    n->SetLocalScale({1, 1, 4});
    CUIUtil::SetPosWithScale(n, 10, 20, 2, 3);
    EXPECT_EQ(n->GetLocalPosition(), (engine::Vec3{10, 20, 5}));
    EXPECT_EQ(n->GetLocalScale(), (engine::Vec3{2, 3, 4}));
    CUIUtil::SetPosX(n, -1);
    CUIUtil::SetScale(n, 0.5f);
    EXPECT_EQ(n->GetLocalPosition(), (engine::Vec3{-1, 20, 5}));
    EXPECT_EQ(n->GetLocalScale(), (engine::Vec3{0.5f, 0.5f, 4}));
    // Only the width is written; 100 is the height the node already had, since nothing here sets a
    // size.
    CUIUtil::SetUIWidth(n, 300);
    EXPECT_EQ(n->GetSize(), (engine::Vec2{300, 100}));

    // Read after the placement calls, so that a redundant Show is the only thing that could move
    // it.
    const auto before = t.scene().GetVisualVersion();
    CUIUtil::Show(n, true); // already active: nothing happens
    EXPECT_EQ(t.scene().GetVisualVersion(), before);
    CUIUtil::Show(n, false);
    EXPECT_FALSE(n->IsActiveSelf());
}

TEST(UIUtil, FadeTextReachesTheTargetAndCallsBackWhenGiven) {
    // At 0.05 s a frame, the 0.2 s fade needs four frames and the 0.1 s fade two; each gets one
    // extra step. The alphas are compared exactly, so a fade must land on its target and not
    // merely near it.
    testing_support::TestScene t(0.05f);
    auto* text = t.root()->CreateChild("n")->AddComponent<engine::Text>();
    CUIUtil::FadeText(text, 0, 0.2f, nullptr);
    t.Step(5);
    EXPECT_EQ(text->GetColor().a, 0);
    auto* image = t.root()->CreateChild("i")->AddComponent<engine::Image>();
    image->SetAlpha(0);
    int done = 0;
    CUIUtil::FadeImage(image, 1, 0.1f, [&] { ++done; });
    t.Step(3);
    EXPECT_EQ(image->GetColor().a, 1);
    EXPECT_EQ(done, 1);
}

} // namespace
