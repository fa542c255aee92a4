// The real table scene, headless, through window size changes: the table is re-fitted on every change,
// the felt and the top bar fill the whole window at every aspect, and the bar's outer buttons sit on the
// window's edges.
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/CanvasScaler.h"
#include "game/CGameManager.h"
#include "game/GameComponents.h"
#include "services/CUserData.h"
#include "support/TestScene.h"

namespace {

struct Rect {
    float left, top, right, bottom; // screen pixels, y down
};

// Where a node's rectangle lands on screen.
Rect OnScreen(engine::Scene& scene, const engine::Node& node) {
    const engine::Mat4 m = node.GetWorldMatrix();
    const engine::Vec2 half{node.GetSize().x * 0.5f, node.GetSize().y * 0.5f};
    const engine::Vec2 a = scene.WorldToScreen(m.TransformPoint({-half.x, half.y, 0}));
    const engine::Vec2 b = scene.WorldToScreen(m.TransformPoint({half.x, -half.y, 0}));
    return {a.x, a.y, b.x, b.y};
}

TEST(Resize, EveryNewWindowSizeRefitsTheTableAndKeepsTheTopBarOnTheTopEdge) {
    RegisterGameComponents();
    testing_support::TestScene t;
    engine::LogCapture quiet; // no key resource or settings store here
    ASSERT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t.scene(), t.resources()));
    t.Step();
    engine::Node* felt = t.scene().Find("/GameManager/table/felt");
    engine::Node* top = t.scene().Find("/UICanvas/top");
    engine::Node* coin = t.scene().Find("/UICanvas/top/coin");
    engine::Node* home = t.scene().Find("/UICanvas/top/home_btn");
    engine::Node* menu = t.scene().Find("/UICanvas/top/menu_btn");
    engine::Node* table = t.scene().Find("/GameManager/table");
    ASSERT_TRUE(felt && top && coin && home && menu && table);

    // 4:3, 13:6, 4:3 again, 21:9 and back to the reference: the order a player might drag the window.
    for (const engine::Vec2 size : {engine::Vec2{800, 600}, engine::Vec2{1560, 720}, engine::Vec2{1024, 768},
                                    engine::Vec2{2560, 1080}, engine::Vec2{1366, 768}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        t.scene().SetScreenSize(size);
        t.Step();
        // The whole 1366 x 768 layout is on screen and fills the window's width or its height.
        const Rect layout = OnScreen(t.scene(), *table);
        EXPECT_GE(layout.left, -0.5f);
        EXPECT_GE(layout.top, -0.5f);
        EXPECT_LE(layout.right, size.x + 0.5f);
        EXPECT_LE(layout.bottom, size.y + 0.5f);
        const bool fillsWidth = std::abs(layout.right - layout.left - size.x) < 1;
        const bool fillsHeight = std::abs(layout.bottom - layout.top - size.y) < 1;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        // The felt covers the whole window: no band of another colour beside or above it.
        const Rect cloth = OnScreen(t.scene(), *felt);
        EXPECT_LE(cloth.left, 0.5f);
        EXPECT_LE(cloth.top, 0.5f);
        EXPECT_GE(cloth.right, size.x - 0.5f);
        EXPECT_GE(cloth.bottom, size.y - 0.5f);
        // The bar hugs the top edge across the whole width, its outer buttons on the window's edges.
        const Rect bar = OnScreen(t.scene(), *top);
        EXPECT_NEAR(bar.top, 0, 0.5f);
        EXPECT_NEAR(bar.left, 0, 0.5f);
        EXPECT_NEAR(bar.right, size.x, 0.5f);
        const float unit = (layout.right - layout.left) / 1366; // pixels per layout unit
        EXPECT_NEAR(OnScreen(t.scene(), *home).left, 11 * unit, 0.5f);
        EXPECT_NEAR(OnScreen(t.scene(), *menu).right, size.x - 11 * unit, 0.5f);
        const Rect box = OnScreen(t.scene(), *coin);
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, size.x);
    }
}

TEST(Anchor, PinsToEachEdgeOfTheVisibleCanvasAndFollowsItsScale) {
    testing_support::TestScene t;
    // World units are pixels, as the game manager sets the camera up.
    t.scene().SetScreenSize({800, 600}); // 4:3: bands above and below the reference layout
    t.scene().MainCamera().orthographicSize = 300;
    auto* canvas = t.root()->CreateChild("canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetAuto(true);
    struct Case {
        unsigned edges;
        engine::Vec3 reference, placed;
    };
    const float band = (600 / (800.0f / 1366) - 768) * 0.5f; // canvas units above and below the layout
    const Case cases[] = {
        {engine::Anchor::TOP, {0, 348, 0}, {0, 348 + band, 0}},
        {engine::Anchor::BOTTOM, {10, -330, 0}, {10, -330 - band, 0}},
        {engine::Anchor::TOP | engine::Anchor::BOTTOM, {0, 5, 0}, {0, 5, 0}},
        {engine::Anchor::LEFT, {-600, 0, 0}, {-600, 0, 0}}, // no band beside the layout at 4:3
    };
    std::vector<engine::Anchor*> anchors;
    for (const Case& c : cases) {
        auto* node = canvas->CreateChild("pinned");
        node->SetLocalPosition(c.reference);
        anchors.push_back(node->AddComponent<engine::Anchor>());
        anchors.back()->SetEdges(c.edges);
    }
    t.Step();
    for (size_t i = 0; i < anchors.size(); ++i) {
        const engine::Vec3 p = anchors[i]->GetNode()->GetLocalPosition();
        EXPECT_NEAR(p.x, cases[i].placed.x, 0.01f) << i;
        EXPECT_NEAR(p.y, cases[i].placed.y, 0.01f) << i;
    }
    // 21:9: no band above, a band beside; the reference place is kept, not the last placement.
    t.scene().SetScreenSize({2560, 1080});
    t.scene().MainCamera().orthographicSize = 540;
    t.Step();
    EXPECT_NEAR(anchors[0]->GetNode()->GetLocalPosition().y, 348, 0.01f);
    const float side = (2560 / (1080.0f / 768) - 1366) * 0.5f;
    EXPECT_NEAR(anchors[3]->GetNode()->GetLocalPosition().x, -600 - side, 0.01f);
}

} // namespace
