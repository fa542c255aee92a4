// The back key and the home button over the real popups: the key closes the popup on top and nothing
// under it, and asks to quit only at the bare table; closing a popup never answers another one.
#include <gtest/gtest.h>

#include <vector>

#include "game/CGameManager.h"
#include "game/popups/CInsurancePop.h"
#include "game/table/CBlackJack.h"
#include "unit/popups/PopupFixture.h"

namespace {

class BackKeyTest : public popups_test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable();
        t->StepSeconds(1.2); // the store's product list, so the shop opens
    }
    void Back() {
        t->scene().QueueBackKey();
        t->Step();
    }
    void OfferInsurance() {
        UIMANAGER::CardSprites cards(53);
        ASSERT_TRUE(UIMANAGER::CUIManager::GetInstance().OpenInsurance(
            50, 0, 13, cards, [this](bool yes) { answers.push_back(yes); }));
        t->Step();
    }
    std::vector<bool> answers;
};

TEST_F(BackKeyTest, EachPopupIsClosedByTheKeyWithoutAQuestion) {
    struct Case {
        const char* open; // the button that opens it
        const char* popup;
    };
    for (const Case& c : {Case{"top/menu_btn", "popups/setting"}, Case{"top/buy_btn", "popups/shop"}}) {
        SCOPED_TRACE(c.popup);
        ASSERT_TRUE(Tap(c.open));
        ASSERT_TRUE(Shown(c.popup));
        Back();
        EXPECT_FALSE(Shown(c.popup));
        EXPECT_FALSE(MsgBox()->IsShown()) << "no quit question over a popup";
    }
    // The support form, opened from the settings.
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/supportbtn"));
    ASSERT_TRUE(Shown("popups/support"));
    Back();
    EXPECT_FALSE(Shown("popups/support"));
    EXPECT_FALSE(MsgBox()->IsShown());
    // The rules inside the settings close first, then the settings.
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/rulesbtn"));
    ASSERT_TRUE(Shown("popups/setting/rules"));
    Back();
    EXPECT_FALSE(Shown("popups/setting/rules"));
    EXPECT_TRUE(Shown("popups/setting"));
    Back();
    EXPECT_FALSE(Shown("popups/setting"));
    // A notice over the support form closes alone.
    ASSERT_TRUE(Tap("top/menu_btn"));
    ASSERT_TRUE(Tap("popups/setting/supportbtn"));
    ASSERT_TRUE(Tap("popups/support/send_btn")); // nothing typed: a notice
    ASSERT_TRUE(MsgBox()->IsShown());
    Back();
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_TRUE(Shown("popups/support"));
    Back();
    EXPECT_FALSE(Shown("popups/support"));
    // Now the bare table: the question.
    Back();
    EXPECT_TRUE(MsgBoxShows("Tablora", CGameManager::QUIT_TEXT));
    EXPECT_FALSE(t->scene().IsQuitRequested());
}

TEST_F(BackKeyTest, TheQuitQuestionIsClosedByTheKeyAndAnswersNothing) {
    Back();
    ASSERT_TRUE(MsgBoxShows("Tablora", CGameManager::QUIT_TEXT));
    Back();
    EXPECT_FALSE(MsgBox()->IsShown());
    EXPECT_FALSE(t->scene().IsQuitRequested());
    Back();
    ASSERT_TRUE(Tap("popups/msgbox/yesbtn"));
    EXPECT_TRUE(t->scene().IsQuitRequested());
}

TEST_F(BackKeyTest, ClosingTheShopOverAnInsuranceOfferLeavesTheOfferWaiting) {
    OfferInsurance();
    ASSERT_TRUE(Shown("popups/insurance"));
    // Home over the shop closes the shop only.
    ASSERT_TRUE(Tap("top/buy_btn"));
    ASSERT_TRUE(Shown("popups/shop"));
    ASSERT_TRUE(Tap("top/home_btn"));
    EXPECT_FALSE(Shown("popups/shop"));
    EXPECT_TRUE(Shown("popups/insurance"));
    EXPECT_TRUE(answers.empty()) << "closing the shop answered the insurance";
    // So does the back key, over the settings.
    ASSERT_TRUE(Tap("top/menu_btn"));
    Back();
    EXPECT_FALSE(Shown("popups/setting"));
    EXPECT_TRUE(Shown("popups/insurance"));
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(Tap("popups/insurance/yes_btn"));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(BackKeyTest, QuittingDuringARoundSaysTheRoundResumes) {
    ASSERT_TRUE(Tap("betting/bet1/bet3"));
    ASSERT_TRUE(Tap("gameButton/deal"));
    t->StepSeconds(1.5);
    ASSERT_NE(CBlackJack::GetInstance()->GetGameStatus(), CBlackJack::GS_IDLE);
    Back();
    EXPECT_TRUE(MsgBoxShows("Tablora", CGameManager::QUIT_IN_ROUND_TEXT));
}

} // namespace
