/*
 * Builds small scenes around a CGameManager and checks what it does to them: fitting camera and
 * canvas to the screen, handling the terms canvas, and keeping its instance pointer. The manager
 * is wired up between BeginLoading and EndLoading, and frames are then run with Step. GameHooks is
 * shared by the whole process, so each scene starts by resetting it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/CGameManager.h"
#include "frame/GameHooks.h"
#include "support/TestScene.h"

namespace {

struct Screen {
    int w, h;
    float scale, match, halfHeight;
};

class GameManagerScale : public ::testing::TestWithParam<Screen> {};

TEST_P(GameManagerScale, FitsTheReferenceLayout) {
    const Screen s = GetParam();
    testing_support::TestScene t;
    GameHooks::Get().Reset();
    // Set before loading, because the manager's results are checked right after it without a
    // single step.
    t.scene().SetScreenSize({static_cast<float>(s.w), static_cast<float>(s.h)});
    auto* canvas = t.root()->CreateChild("UICanvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    engine::LogCapture log;
    t.scene().BeginLoading();
    auto* gm = t.root()->CreateChild("GameManager")->AddComponent<CGameManager>();
    gm->SetUICanvas(canvas);
    t.scene().EndLoading();
    EXPECT_EQ(log.Count("screen width = " + std::to_string(s.w) + ", height = " + std::to_string(s.h)), 1);
    EXPECT_FLOAT_EQ(t.scene().MainCamera().orthographicSize, s.halfHeight);
    EXPECT_FLOAT_EQ(gm->GetNode()->GetLocalScale().x, s.scale);
    EXPECT_FLOAT_EQ(gm->GetNode()->GetLocalScale().z, 1);
    EXPECT_FLOAT_EQ(scaler->GetScaleFactor(), s.scale);
    EXPECT_FLOAT_EQ(scaler->GetMatchWidthOrHeight(), s.match);
    EXPECT_FLOAT_EQ(canvas->GetLocalScale().y, s.scale);
    EXPECT_EQ(CGameManager::GetInstance(), gm);
}

// The smaller of w/1366 and h/768 is the scale; match is 1 when the height decides and 0 when the
// width does. For 2560x1080 the ratios are 1.874 and 1.406, so the height wins. 1367x769 gives
// 1.0007 and 1.0013, so the width wins by a hair. halfHeight is h / 2.
INSTANTIATE_TEST_SUITE_P(Screens, GameManagerScale,
                         ::testing::Values(Screen{2560, 1080, 1080.0f / 768.0f, 1, 540},
                                           Screen{1024, 768, 1024.0f / 1366.0f, 0, 384},
                                           Screen{1366, 768, 1, 1,
                                                  384}, // exactly the reference: fit the height
                                           Screen{800, 600, 800.0f / 1366.0f, 0, 300},
                                           Screen{1367, 769, 1367.0f / 1366.0f, 0, 384}));

TEST(GameManager, TermsCanvasGoesWhenAcceptedAndWaitsForThePopupOtherwise) {
    // 1 stands for accepted terms; 2 must keep the canvas and lead to the popup.
    for (int stored : {1, 2}) {
        testing_support::TestScene t;
        GameHooks::Get().Reset();
        int opens = 0;
        bool registered = false;
        GameHooks::Get().termAndCondition = [stored] { return stored; };
        // A false answer means the popup is not there yet, and the manager has to ask again on
        // later steps.
        GameHooks::Get().openTerms = [&] {
            if (!registered)
                return false;
            ++opens;
            return true;
        };
        auto* term = t.root()->CreateChild("TermCanvas");
        auto* iap = t.root()->CreateChild("IAP");
        iap->SetActive(false);
        t.scene().BeginLoading();
        auto* gm = t.root()->CreateChild("GameManager")->AddComponent<CGameManager>();
        gm->SetCanvasTerm(term);
        gm->SetIAP(iap);
        t.scene().EndLoading();
        t.Step();
        EXPECT_TRUE(iap->IsActiveSelf());
        EXPECT_EQ(t.scene().Find("/TermCanvas") == nullptr, stored == 1);
        t.Step(3);
        EXPECT_EQ(opens, 0);
        registered = true;
        t.Step(3);
        // Three steps but one opening: after a true answer the manager stops asking.
        EXPECT_EQ(opens, stored == 1 ? 0 : 1);
        // The hooks refer to this round's locals, so they are dropped before those go out of
        // scope.
        GameHooks::Get().Reset();
    }
}

TEST(GameManager, InstanceClearedWhenDestroyed) {
    testing_support::TestScene t;
    GameHooks::Get().Reset();
    auto* node = t.root()->CreateChild("GameManager");
    node->AddComponent<CGameManager>();
    EXPECT_NE(CGameManager::GetInstance(), nullptr);
    node->Destroy();
    // The pointer is checked only after the flush, when the destroyed node is really gone.
    t.scene().FlushDestroyed();
    EXPECT_EQ(CGameManager::GetInstance(), nullptr);
}

} // namespace
