#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/TestScene.h"

namespace {

const engine::DrawItem* ItemOf(const engine::DrawList& list, const engine::Sprite* normal,
                               const engine::Sprite* pressed, const engine::Sprite* disabled) {
    for (const auto& item : list)
        if (item.sprite == normal || item.sprite == pressed || item.sprite == disabled)
            return &item;
    return nullptr;
}

TEST(SpriteSwap, AButtonShowsItsFaceForEachStateUntintedAndFallsBackToTheTint) {
    testing_support::TestScene t;
    const auto scene = nlohmann::json::parse(R"({"nodes": [{"name": "deal", "size": [168, 64], "components": [
        {"type": "Image", "sprite": "Blackjack/uisprite/gamebutton/deal"},
        {"type": "Button", "pressedSprite": "Blackjack/uisprite/gamebutton/deal_pressed",
         "disabledSprite": "Blackjack/uisprite/gamebutton/deal_disabled"}]},
        {"name": "plain", "size": [168, 64], "components": [
        {"type": "Image", "sprite": "Blackjack/uisprite/gamebutton/hit"}, {"type": "Button"}]}]})");
    ASSERT_TRUE(engine::SceneLoader::LoadScene(scene, t.scene(), t.resources()));
    auto* button = t.scene().Find("deal")->GetComponent<engine::Button>();
    const engine::Sprite* normal = t.resources().LoadSprite("Blackjack/uisprite/gamebutton/deal").get();
    const engine::Sprite* pressed =
        t.resources().LoadSprite("Blackjack/uisprite/gamebutton/deal_pressed").get();
    const engine::Sprite* disabled =
        t.resources().LoadSprite("Blackjack/uisprite/gamebutton/deal_disabled").get();
    ASSERT_TRUE(normal && pressed && disabled);

    auto drawn = [&] {
        engine::DrawList list;
        t.scene().CollectDrawList(list);
        const engine::DrawItem* item = ItemOf(list, normal, pressed, disabled);
        EXPECT_NE(item, nullptr);
        return item ? *item : engine::DrawItem{};
    };
    EXPECT_EQ(drawn().sprite, normal);
    button->OnPointerDown();
    EXPECT_EQ(drawn().sprite, pressed);
    EXPECT_EQ(drawn().color, (engine::Color{1, 1, 1, 1}));
    button->OnPointerUp();
    EXPECT_EQ(drawn().sprite, normal);
    const auto before = t.scene().GetVisualVersion();
    button->SetInteractable(false);
    EXPECT_GT(t.scene().GetVisualVersion(), before); // the new face gets drawn
    EXPECT_EQ(drawn().sprite, disabled);
    EXPECT_EQ(drawn().color, (engine::Color{1, 1, 1, 1}));
    button->OnPointerDown(); // a disabled button does not press
    EXPECT_EQ(drawn().sprite, disabled);

    // Without faces the tint still marks the state.
    auto* plain = t.scene().Find("plain")->GetComponent<engine::Button>();
    plain->SetInteractable(false);
    EXPECT_LT(plain->GetTint().r, 1.0f);
    EXPECT_EQ(plain->GetStateSprite(), nullptr);
}

} // namespace
