// The table shut down in the middle of a round, and a round whose insurance offer nobody can answer.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "integration/table/TableFixture.h"

namespace {
using table_test::TableTest;

class Shutdown : public TableTest {};

TEST_F(Shutdown, LateCallbacksChangeNothingAfterStartGameEnd) {
    Run("shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick gameButton/deal\nwait 6\nexpect state "
        "GS_PLAYER_STEP\n"
        "click gameButton/stand\nwait 0.3");
    ASSERT_EQ(table->GetGameStatus(), CBlackJack::GS_DEALER_STEP) << "the hole card is turning";
    table->StartGameEnd();
    const int64_t credit = Credit();
    t.StepSeconds(10); // the flip, a settlement's delays: all arrive and must do nothing
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_DEALER_STEP);
    EXPECT_EQ(Credit(), credit) << "no settlement after shut-down";
    EXPECT_EQ(table->OnBet(10), -1);
    table->OnDeal();
    table->OnPlayerHit();
    t.StepSeconds(2);
    EXPECT_EQ(Credit(), credit);
}

TEST_F(Shutdown, ShutDownDuringTheSettlementKeepsThePaidCredit) {
    Run("shoe SK D9 S9 D8\nclick betting/bet1/bet3\nclick gameButton/deal\nwait 6\nclick gameButton/stand\n"
        "wait 2.0\nexpect credit 1100");
    table->StartGameEnd(); // the stacks and cards are still moving
    t.StepSeconds(6);
    EXPECT_EQ(Credit(), 1100);
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_RESULT) << "the idle phase never comes back";
}

TEST_F(Shutdown, NoInsurancePopupMeansTheOfferCountsAsDeclined) {
    UIMANAGER::CUIManager::GetInstance().SetInsurance(nullptr);
    engine::LogCapture log;
    Run("shoe SK DA S9 D6\nclick betting/bet1/bet3\nclick gameButton/deal\nwait 8\nexpect state "
        "GS_PLAYER_STEP\n"
        "expect credit 900\nclick gameButton/stand\nwait 6\nexpect state GS_IDLE\nexpect credit 1100");
    EXPECT_EQ(log.Count("insurance popup not found."), 1);
}

} // namespace
