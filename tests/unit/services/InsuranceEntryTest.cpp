// The registry's insurance entry: it forwards the offer to a registered popup, and says when none is there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "services/UIMANAGER/CUIManager.h"

namespace {
using UIMANAGER::CUIManager;

// Keeps the offer and the callback so that the test can inspect them and answer later. It has no
// popup interface as a base, so it must offer the members the registry uses, even those that do
// nothing here.
struct FakeInsurancePop : engine::Component {
    int64_t credit = 0;
    std::vector<int32_t> cards;
    size_t spriteCount = 0;
    std::function<void(bool)> answer;
    void OpenPopup(int64_t c, int32_t card1, int32_t card2, const UIMANAGER::CardSprites& list,
                   std::function<void(bool)> cb) {
        credit = c;
        cards = {card1, card2};
        spriteCount = list.size();
        answer = std::move(cb);
    }
    void Close() {}
    void Show(bool) {}
};

TEST(InsuranceEntry, ForwardsTheOfferOrSaysNoneIsRegistered) {
    auto& ui = CUIManager::GetInstance();
    // The registry is a singleton, so an entry left by another test is removed first.
    ui.SetInsurance(nullptr);
    bool answered = false;
    EXPECT_FALSE(ui.OpenInsurance(50, 1, 2, {}, [&](bool) { answered = true; }));

    engine::Node node("insurance");
    auto* pop = node.AddComponent<FakeInsurancePop>();
    ui.SetInsurance(pop);
    const UIMANAGER::CardSprites sprites(53);
    bool yes = false;
    EXPECT_TRUE(ui.OpenInsurance(12, 51, 8, sprites, [&](bool isYes) { yes = isYes; }));
    EXPECT_EQ(pop->credit, 12);
    EXPECT_EQ(pop->cards, (std::vector<int32_t>{51, 8}));
    EXPECT_EQ(pop->spriteCount, 53u);
    // The answer goes back through the stored callback to the second caller; the refused first
    // offer must stay unanswered.
    pop->answer(true);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(answered);
    // The node lives on this stack frame, and the registry would otherwise keep a pointer to a
    // destroyed popup.
    ui.SetInsurance(nullptr);
}

} // namespace
