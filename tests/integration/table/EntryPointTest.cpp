// Every entry point of the round refuses what its button would not allow, called directly (not through
// the buttons), and the buttons are lit from the same checks. The shoes fix every card that decides an
// outcome, so a rule fault cannot hide behind the shuffle.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "integration/table/TableFixture.h"
#include "support/FullDisk.h"

namespace {
using table_test::TableTest;

class EntryPoints : public TableTest {
protected:
    // Deals a bet of 100 from this shoe and waits for the player's turn (or the given state).
    void Deal(const std::string& shoe, int32_t until = CBlackJack::GS_PLAYER_STEP) {
        Run("shoe " + shoe + "\nclick betting/bet1/bet3\nexpect bet 100\nclick gameButton/deal");
        ASSERT_TRUE(UntilState(until)) << CBlackJack::GetStateName(table->GetGameStatus());
        t.Step();
    }
    // The player may act again after a card.
    void UntilPlayerCanAct() {
        for (int i = 0; i < 600 && !table->CanHit(); ++i)
            t.Step();
    }
    bool Lit(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* sel = n ? n->GetComponent<engine::Selectable>() : nullptr;
        return sel && n->IsActiveInHierarchy() && sel->IsInteractable();
    }
    int Cards(int hand) { return table->GetRules().GetPlayerCardCount(hand); }
    int64_t Settled() {
        EXPECT_TRUE(UntilIdle());
        return Credit();
    }
};

TEST_F(EntryPoints, PlayerActionsOutsideTheirRuleAreRefused) {
    // Double down after a hit: 2 + 3, hit a 4: nine on three cards.
    Deal("S2 D9 S3 D8 S4 C10 C2 C3");
    table->OnPlayerHit();
    UntilPlayerCanAct();
    ASSERT_EQ(Cards(0), 3);
    EXPECT_FALSE(Lit("gameButton/doubledown"));
    table->OnPlayerDoubleDown();
    EXPECT_EQ(Credit(), 900) << "no second stake";
    EXPECT_EQ(table->GetTotalBet(), 100);
    EXPECT_FALSE(table->IsDoubleDown());
    // A split of a hand that is no pair, a deal and an insurance answer nobody was asked for.
    table->StartSplitStep();
    table->OnDeal();
    table->OnInsuranceResult(true);
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_PLAYER_STEP);
    EXPECT_EQ(table->GetGameCount(), 1);
    EXPECT_EQ(Credit(), 900);
    EXPECT_FALSE(table->IsInsuranceEnabled());
    // Hit after stand: the dealer's turn takes no player card, and Hit is dark throughout it.
    table->OnPlayerStand();
    ASSERT_EQ(table->GetGameStatus(), CBlackJack::GS_DEALER_STEP);
    bool hitLit = false;
    for (int i = 0; i < 600 && table->GetGameStatus() == CBlackJack::GS_DEALER_STEP; ++i) {
        hitLit = hitLit || Lit("gameButton/hit") || Lit("gameButton/stand");
        table->OnPlayerHit();
        t.Step();
    }
    EXPECT_FALSE(hitLit);
    EXPECT_EQ(Cards(0), 3);
    EXPECT_EQ(Settled(), 900) << "9 against 17";
}

TEST_F(EntryPoints, SplitOfNineAndKingIsRefused) {
    Deal("S9 D9 SK D8 C2 C3");
    EXPECT_FALSE(Lit("gameButton/split"));
    table->StartSplitStep();
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_PLAYER_STEP);
    EXPECT_EQ(table->GetGameCount(), 1);
    EXPECT_EQ(Credit(), 900);
}

TEST_F(EntryPoints, DoubleDownOnHard12IsDarkAndRefused) {
    Deal("S6 D9 H6 D8 C9 C2");
    EXPECT_FALSE(Lit("gameButton/doubledown"));
    table->OnPlayerDoubleDown();
    EXPECT_EQ(Credit(), 900);
    EXPECT_EQ(Cards(0), 2);
}

TEST_F(EntryPoints, DoubleDownOnHard11TakesTheSecondStakeAndOneCard) {
    Deal("S6 D9 H5 D8 C9 C2");
    EXPECT_TRUE(Lit("gameButton/doubledown"));
    table->OnPlayerDoubleDown();
    EXPECT_EQ(table->GetTotalBet(), 200);
    EXPECT_EQ(Settled(), 900 - 100 + 400) << "20 against 17";
}

TEST_F(EntryPoints, SplitIsDarkAndRefusedWhenTheCreditCannotCoverTheSecondStake) {
    Run("set credit 150");
    Deal("S8 D9 H8 D8 C2 C3");
    ASSERT_EQ(Credit(), 50);
    EXPECT_FALSE(Lit("gameButton/split"));
    table->StartSplitStep();
    EXPECT_EQ(table->GetGameCount(), 1);
    EXPECT_EQ(Credit(), 50);
}

TEST_F(EntryPoints, NoNewStakeWhileSavesFail) {
    // A pair of fives: both a split and a double down would be allowed.
    Deal("S5 D9 H5 D8 C2 C3");
    ASSERT_TRUE(table->CanSplit() && table->CanDoubleDown());
    {
        testing_support::FullDisk full;
        EXPECT_FALSE(CUserData::GetInstance().Save());
        EXPECT_FALSE(table->CanSplit());
        EXPECT_FALSE(table->CanDoubleDown());
        table->StartSplitStep();
        table->OnPlayerDoubleDown();
        EXPECT_EQ(table->GetGameCount(), 1);
        EXPECT_EQ(table->GetTotalBet(), 100);
        EXPECT_EQ(Credit(), 900);
    }
    EXPECT_TRUE(CUserData::GetInstance().Save()) << "space again";
    EXPECT_TRUE(table->CanDoubleDown());
}

TEST_F(EntryPoints, InsuranceIsAnsweredOnceAndOnlyWhenAsked) {
    Deal("SK DA S9 D7 C2 C3", CBlackJack::GS_INSURANCE);
    table->OnInsuranceResult(true); // during the peek, before the question
    EXPECT_EQ(Credit(), 900);
    for (int i = 0; i < 600 && !popupLog.pendingAnswer; ++i)
        t.Step();
    ASSERT_TRUE(popupLog.pendingAnswer);
    table->OnInsuranceResult(true);
    EXPECT_EQ(Credit(), 850);
    table->OnInsuranceResult(true); // a second answer
    table->OnInsuranceResult(false);
    EXPECT_EQ(Credit(), 850);
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/stand");
    EXPECT_EQ(Settled(), 1050) << "19 against soft 18; the insurance is lost";
}

TEST_F(EntryPoints, BettingEntriesOutsideTheirRuleAreRefused) {
    // Deal without a bet, Double Bet to exactly the table maximum and no further.
    table->OnDeal();
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_IDLE);
    Run("set credit 100000000");
    EXPECT_EQ(table->OnBet(10'000'000), 10'000'000);
    EXPECT_EQ(table->OnBet(10'000'000), 20'000'000);
    EXPECT_EQ(table->OnBet(5'000'000), 25'000'000);
    table->DoubleBet();
    EXPECT_EQ(table->GetTotalBet(), 50'000'000);
    EXPECT_EQ(table->OnBet(10), -1) << "the maximum is reached";
    table->DoubleBet();
    EXPECT_EQ(table->GetTotalBet(), 50'000'000);
    table->ResetBet();
    EXPECT_EQ(table->OnBet(10), 10);
    EXPECT_EQ(table->OnBet(25'000'000), 25'000'010);
    table->DoubleBet();
    EXPECT_EQ(table->GetTotalBet(), 25'000'010) << "50,000,020 is over the maximum";
    // During a round: no chip, no Clear, no second Deal, no Double Bet.
    table->ResetBet();
    Deal("SK D9 S9 D8 C2 C3");
    EXPECT_EQ(table->OnBet(10), -1);
    table->ResetBet();
    table->DoubleBet();
    table->OnDeal();
    table->ReBet();
    EXPECT_EQ(table->GetTotalBet(), 100);
    EXPECT_EQ(Credit(), 99'999'900);
}

TEST_F(EntryPoints, BlackJackAgainstADealerBlackJackPushes) {
    Deal("SA DA SK DK C2 C3", CBlackJack::GS_DEALER_STEP); // a player 21 goes to the dealer at once
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    t.StepSeconds(1.05);
    EXPECT_EQ(table->GetTotalWin(), 100) << "the stake back, no 3:2";
    EXPECT_EQ(Settled(), 1000);
}

TEST_F(EntryPoints, TheDealerStandsOnSoft17) {
    // Six up, ace in the hole; the four after it would give the dealer 21.
    Deal("SK D6 S9 DA C4 C5 C6");
    Run("click gameButton/stand");
    EXPECT_EQ(Settled(), 1100);
    EXPECT_EQ(table->GetRules().GetDealerCardCount(), 2);
}

TEST(StateMachine, OnlyTheMovesOfTheRoundAreAllowed) {
    const int32_t S = -1, I = CBlackJack::GS_IDLE, ST = CBlackJack::GS_START, P = CBlackJack::GS_PLAYER_STEP,
                  D = CBlackJack::GS_DEALER_STEP, IN = CBlackJack::GS_INSURANCE,
                  C = CBlackJack::GS_DEALER_CHECK, R = CBlackJack::GS_RESULT, SP = CBlackJack::GS_SPLIT;
    const std::pair<int32_t, int32_t> allowed[] = {{S, I},  {I, ST}, {ST, ST}, {ST, P}, {ST, IN}, {ST, C},
                                                   {ST, D}, {IN, P}, {IN, D},  {C, P},  {C, D},   {P, SP},
                                                   {P, D},  {SP, P}, {D, R},   {R, I}};
    int count = 0;
    for (int32_t from = -1; from <= SP; ++from)
        for (int32_t to = I; to <= SP; ++to) {
            const bool want = std::find(std::begin(allowed), std::end(allowed), std::make_pair(from, to)) !=
                              std::end(allowed);
            EXPECT_EQ(CBlackJack::IsAllowedTransition(from, to), want) << from << " -> " << to;
            count += want;
        }
    EXPECT_EQ(count, 16);
}

} // namespace
