// Whole rounds at other tables than this game's own, played through the real buttons to their exact
// credits: a late surrender, re-splits to four hands with a double after a split, the dealer hitting a
// soft 17, a 6:5 blackjack; and the default table, which shows no SURRENDER button at all.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "integration/table/TableFixture.h"

namespace {
using table_test::TableTest;

class TableRound : public TableTest {
protected:
    // A tap on a button once it takes one.
    void Tap(const std::string& button) {
        ASSERT_TRUE(UntilInteractable("gameButton/" + button, 15)) << button;
        Run("click gameButton/" + button);
    }
    // At that table, a bet of one chip of the first group dealt on the shoe (from either layout).
    void Deal(const std::string& table, const std::string& chip, const std::string& shoe) {
        Run("table " + table + "\nshoe " + shoe + "\nclick betting/bet1/" + chip);
        Run(Active("gameButton/dealregame") ? "click gameButton/dealregame" : "click gameButton/deal");
    }
    // Settled and back to betting; the credit is saved by then.
    void UntilRoundOver() {
        ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
        t.StepSeconds(1.05);
        resultLine = Text("ResultText");
        totalWin = table->GetTotalWin();
        ASSERT_TRUE(UntilIdle());
    }
    // Hand h of a split is in play with its second card in place.
    void UntilHandReady(int32_t h) {
        for (int i = 0;
             i < 600 && (table->GetPlayerGameIndex() != h || table->GetRules().GetPlayerCardCount(h) < 2);
             ++i)
            t.Step();
        ASSERT_EQ(table->GetPlayerGameIndex(), h);
        ASSERT_TRUE(UntilInteractable("gameButton/stand", 15));
    }
    std::string resultLine;
    int64_t totalWin = 0;
};

TEST_F(TableRound, TheDefaultTableShowsNoSurrender) {
    Run("shoe S10 D10 H6 C7\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilInteractable("gameButton/stand", 15));
    EXPECT_FALSE(Active("gameButton/surrender"));
    Run("key r"); // refused: no button to tap
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_PLAYER_STEP);
    EXPECT_FALSE(table->IsSurrendered());
}

TEST_F(TableRound, LateSurrenderGivesHalfTheBetBackRoundedDown) {
    // 16 against a ten: the dealer peeks (no blackjack), then the player gives the hand up. Odd bets lose
    // their odd chip to the house: 25 gets 12 back.
    struct Case {
        const char* chip;
        int64_t bet, back;
        bool byKey;
    } cases[] = {{"bet3", 100, 50, false}, {"bet2", 25, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bet);
        const int64_t before = Credit();
        Deal("decks=1 surrender=late", c.chip, "S10 D10 H6 C7 SK");
        ASSERT_TRUE(UntilInteractable("gameButton/surrender", 15));
        EXPECT_EQ(Credit(), before - c.bet);
        Run(c.byKey ? "key r" : "click gameButton/surrender");
        UntilRoundOver();
        EXPECT_TRUE(table->IsSurrendered());
        EXPECT_EQ(totalWin, c.back);
        EXPECT_EQ(Credit(), before - c.bet + c.back);
        EXPECT_NE(resultLine.find("SURRENDER"), std::string::npos) << resultLine;
        EXPECT_EQ(table->GetRules().GetDealerCardCount(), 2) << "the dealer draws nothing to a surrender";
        Run("click gameButton/clearregame");
    }
}

TEST_F(TableRound, SurrenderIsOfferedOnlyOnTheFirstTwoCards) {
    Deal("decks=1 surrender=late", "bet3", "S5 D10 H4 C7 S2");
    ASSERT_TRUE(UntilInteractable("gameButton/surrender", 15));
    Tap("hit");
    ASSERT_TRUE(UntilInteractable("gameButton/stand", 15));
    EXPECT_FALSE(UntilInteractable("gameButton/surrender", 0.5));
}

TEST_F(TableRound, FourHandsWithADoubleAfterASplit) {
    // 8, 8 against 16: split three times (the hand in play draws an 8 twice more), then hand 0 and hand 1
    // stand on 18, hand 2 doubles its 11 into 21 and hand 3 stands on 17; the dealer draws a 3 to 19.
    Deal("decks=1 splits=3 das=yes", "bet3", "S8 D9 H8 D7 D8 C8 S10 H10 D3 C10 S9 S3");
    Tap("split");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Tap("split"); // 8, D8: again
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Tap("split"); // 8, C8: the third and last
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    ASSERT_TRUE(UntilInteractable("gameButton/stand", 15));
    EXPECT_EQ(table->GetGameCount(), 4);
    EXPECT_EQ(Credit(), 600);
    EXPECT_FALSE(UntilInteractable("gameButton/split", 0.2)) << "8, 10 is no pair";
    for (const char* b : {"PlayerScore", "SplitScore", "SplitScore2", "SplitScore3"}) {
        auto* n = t.scene().Find(std::string("UICanvas/ScoreRoot/") + b);
        printf("DBG %s %f %f active=%d\n", b, n->GetLocalPosition().x, n->GetLocalPosition().y,
               n->IsActiveInHierarchy());
    }
    Tap("stand"); // hand 0: 18
    UntilHandReady(1);
    Tap("stand"); // hand 1: 18
    UntilHandReady(2);
    Tap("doubledown"); // hand 2: 8, 3 doubles after the split
    UntilHandReady(3);
    EXPECT_EQ(table->GetHandBet(2), 200);
    EXPECT_EQ(Credit(), 500);
    Tap("stand"); // hand 3: 17
    UntilRoundOver();
    for (int32_t h = 0; h < 4; ++h)
        EXPECT_EQ(table->GetRules().GetPlayerCardCount(h), h == 2 ? 3 : 2) << h;
    EXPECT_EQ(totalWin, 400) << "only the doubled 21 beats 19";
    EXPECT_EQ(Credit(), 900);
    EXPECT_NE(resultLine.find("HAND 4 LOSE"), std::string::npos) << resultLine;
    EXPECT_NE(resultLine.find("HAND 3 WIN"), std::string::npos) << resultLine;
}

TEST_F(TableRound, SplitAcesTakeOneCardEachAndAreNotSplitAgain) {
    // The common rule: A, A split; each ace gets one card and stands, an ace on an ace included; the
    // dealer stands on 18. Hand 0 (A, 9: 20) wins, hand 1 (A, A: 12) loses.
    Deal("decks=1 splits=3", "bet3", "SA D10 HA D8 S9 CA");
    Tap("split");
    UntilRoundOver();
    EXPECT_EQ(table->GetGameCount(), 2);
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 2);
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(1), 2);
    EXPECT_EQ(totalWin, 200);
    EXPECT_EQ(Credit(), 1000);
}

TEST_F(TableRound, TheDealerOnASoftSeventeenByTheTable) {
    // 18 against 6 with an ace in the hole: standing, the dealer's soft 17 loses to it; hitting, the
    // dealer draws a 4 to 21.
    struct Case {
        const char* table;
        int64_t credit;
        int32_t dealerCards;
    } cases[] = {{"this", 1100, 2}, {"decks=1 dealer=h17", 900, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Run("set credit 1000");
        Deal(c.table, "bet3", "S10 D6 H8 CA D4");
        Tap("stand");
        UntilRoundOver();
        EXPECT_EQ(Credit(), c.credit);
        EXPECT_EQ(table->GetRules().GetDealerCardCount(), c.dealerCards);
        Run("click gameButton/clearregame");
    }
}

TEST_F(TableRound, SixToFiveBlackjackOnASixDeckShoe) {
    // 25 wins 30 at 6:5 (37 at 3:2, the half rounded down); the shoe is six decks.
    Deal("decks=6 blackjack=6:5", "bet2", "SA D9 HK C7");
    UntilRoundOver();
    EXPECT_EQ(table->GetRules().GetShoeOrder().size(), 312u);
    EXPECT_EQ(totalWin, 55);
    EXPECT_EQ(Credit(), 1030);
}

TEST_F(TableRound, TheRulesChangeOnlyBetweenRounds) {
    BLACK_JACK::CTableRules six;
    Run("shoe S10 D10 H6 C7\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_FALSE(table->SetTableRules(six));
    EXPECT_EQ(table->GetTableRules(), BLACK_JACK::CTableRules::ThisTable());
    Tap("stand");
    ASSERT_TRUE(UntilIdle());
    BLACK_JACK::CTableRules three = six;
    three.decks = 3; // no such table
    EXPECT_FALSE(table->SetTableRules(three));
    EXPECT_EQ(table->GetTableRules(), BLACK_JACK::CTableRules::ThisTable());
    EXPECT_TRUE(table->SetTableRules(six));
    EXPECT_EQ(table->GetTableRules(), six);
    EXPECT_EQ(table->GetRules().GetShoeOrder().size(), 312u) << "betting opens on a six-deck shoe";
}

} // namespace
