// Whole rounds on the real table, one per flow, by tapping the real buttons through the script runner:
// credit, state, badges and chip stacks at the moments that matter.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "integration/table/TableFixture.h"

namespace {
using table_test::TableTest;

// The expected amounts rest on a starting credit of 1000: a bet of 100 leaves 900 once the round
// starts. Tests that need another credit set it by script before they bet.
class Round : public TableTest {
protected:
    // Deals with a bet of 100 from the first-bet layout and waits for the player's turn.
    void DealHundred(const std::string& shoe) {
        // The script ends with the tap on deal, so the caller picks the state to wait for. The
        // shoe lists cards in deal order: player, dealer, player, dealer, then the draws. "SK D9
        // S9 D8" gives the player 19 and the dealer 17.
        Run("shoe " + shoe + "\nclick betting/bet1/bet3\nexpect bet 100\nclick gameButton/deal");
    }
    // From the dealer's turn on: the settlement, 1.0 s after the result step begins.
    void UntilSettled() {
        // A failed ASSERT in a helper returns from the helper, not from the test, so the caller's
        // own expectations still run after a timeout here.
        ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
        // The extra 0.05 s puts the clock just past the payment but before the stacks move on, so
        // a test can check the dealer's payout first and its arrival 0.6 s later.
        t.StepSeconds(1.05);
    }
    // Counts the clips that are shown, not the length of the list, so a check on the dealer's
    // cards measures what is seen on the table.
    int VisibleClips(const CBlackJack::CardList& list) {
        int n = 0;
        for (auto* c : list)
            n += c->IsVisible() ? 1 : 0;
        return n;
    }
};

// 19 beats 17. The stake leaves 900, and the settlement adds 200, the stake plus an equal win,
// which makes 1100.
TEST_F(Round, PlainWinPaysOneToOne) {
    DealHundred("SK D9 S9 D8");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_EQ(Credit(), 900) << "the stake is taken at the start";
    EXPECT_EQ(Text("ScoreRoot/PlayerScore/score/text"), "19");
    EXPECT_TRUE(Active("bettingChipRoot/pchip1")) << "the stack sits on the betting spot";
    // The button checks stand before the tap in the same script because they describe the
    // untouched two-card hand; after Stand the turn is over.
    Run("expect interactable gameButton/split false\nexpect interactable gameButton/doubledown false\n"
        "expect interactable gameButton/hit true\nclick gameButton/stand");
    UntilSettled();
    EXPECT_EQ(Credit(), 1100);
    // The total win includes the returned stake, so an even-money win on 100 reads 200, a push
    // reads 100 and a loss reads 0.
    EXPECT_EQ(table->GetTotalWin(), 200);
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/win"));
    EXPECT_TRUE(Active("ScoreRoot/DealerScore/lose"));
    EXPECT_TRUE(Active("bettingChipRoot/dchip1")) << "the dealer pays onto the betting spot";
    // Now about 1.65 s into the result step: the dealer's stack has joined the player's, which is
    // why one disappears and the other's label doubles.
    t.StepSeconds(0.6);
    EXPECT_FALSE(Active("bettingChipRoot/dchip1"));
    EXPECT_EQ(Text("bettingChipRoot/pchip1/Text"), "200") << "bet plus winnings";
    ASSERT_TRUE(UntilIdle());
    EXPECT_FALSE(Active("bettingChipRoot/pchip1"));
    Run("expect state GS_IDLE\nexpect active gameButton/rebet true\nexpect credit 1100");
}

// 17 loses to 19. The stake was already taken at the deal, so the settlement must leave the credit
// at 900 rather than subtract again.
TEST_F(Round, LossTakesTheStackToTheDealer) {
    DealHundred("SK D9 S7 DK");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/stand");
    UntilSettled();
    EXPECT_EQ(Credit(), 900);
    EXPECT_EQ(table->GetTotalWin(), 0);
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/lose"));
    EXPECT_TRUE(Active("ScoreRoot/DealerScore/win"));
    t.StepSeconds(0.6);
    EXPECT_FALSE(Active("bettingChipRoot/pchip1"));
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Credit(), 900);
}

// Both sides hold 19. The settlement hands back the 100 stake, taking the credit from 900 to 1000,
// and the score badge stays up without a win or lose mark.
TEST_F(Round, PushReturnsTheBetAndShowsNoMark) {
    DealHundred("SK D9 S9 HK");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/stand");
    UntilSettled();
    EXPECT_EQ(table->GetTotalWin(), 100);
    EXPECT_EQ(Credit(), 1000);
    EXPECT_FALSE(Active("ScoreRoot/PlayerScore/win"));
    EXPECT_FALSE(Active("ScoreRoot/PlayerScore/lose"));
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/score"));
    t.StepSeconds(0.6);
    // The text is checked just for being there, since its value in mid-count depends on timing;
    // the final 100 is checked after another 1.5 s.
    EXPECT_NE(Text("BigText"), "") << "the pushed stack reached the player at 0.5 s; the counter runs";
    t.StepSeconds(1.5);
    EXPECT_EQ(Text("BigText"), "100");
    ASSERT_TRUE(UntilIdle());
}

// Ace and king against 16. Three to two on 25 is 37.5, cut to 37, so 62 comes back with the stake
// and the credit goes 1000 - 25 + 62 = 1037. An odd bet is needed to show the rounding.
TEST_F(Round, PlayerBlackJackPaysThreeToTwoRoundedDown) {
    Run("shoe SA D9 SK D7\nclick betting/bet1/bet2\nexpect bet 25\nclick gameButton/deal");
    // A two-card 21 goes to the dealer at once; the dealer does not draw on 16 against it.
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_STEP));
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/blackjack"));
    UntilSettled();
    EXPECT_EQ(table->GetTotalWin(), 62) << "25 + 25 + 12";
    EXPECT_EQ(Credit(), 1037);
    EXPECT_EQ(VisibleClips(table->GetDealerCardList()), 2);
    ASSERT_TRUE(UntilIdle());
}

TEST_F(Round, DealerBlackJackUnderATenIsFoundByThePeek) {
    DealHundred("SK DK S9 DA");
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_CHECK));
    // The flag remembers a player's turn seen in any sampled frame. Looking at the state after the
    // loop would miss a turn that had come and gone before the result.
    bool playerActed = false;
    // 600 frames are ten seconds at 60 fps, a bound that keeps a stuck round from hanging the
    // test.
    for (int i = 0; i < 600 && table->GetGameStatus() != CBlackJack::GS_RESULT; ++i) {
        playerActed = playerActed || table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP;
        t.Step();
    }
    EXPECT_FALSE(playerActed) << "no player action against a dealer blackjack";
    UntilSettled();
    EXPECT_EQ(Credit(), 900);
    EXPECT_TRUE(Active("ScoreRoot/DealerScore/win"));
    ASSERT_TRUE(UntilIdle());
}

TEST_F(Round, TenUpWithoutBlackJackLetsThePlayerPlay) {
    DealHundred("SK DK S9 D7");
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_CHECK));
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP, 3));
    Run("click gameButton/stand");
    UntilSettled();
    EXPECT_EQ(Credit(), 1100) << "19 against 17";
}

// One path through the insurance offer. The amounts assume a start of 1000 and a bet of 100, so
// the insurance costs 50 and buying it leaves 850.
struct InsuranceCase {
    const char* name;
    const char* shoe;
    bool buy;
    int64_t creditWhileOffered; // after the stake (and the insurance, when bought)
    int64_t creditAtEnd;
    // False where the dealer's blackjack ends the round without a player's turn; waiting for that
    // turn would then fail the test.
    bool playerPlays;
};

// Joins the round helpers with the case parameter, so one test body runs for the whole table of
// cases.
class Insurance : public Round, public ::testing::WithParamInterface<InsuranceCase> {};

TEST_P(Insurance, AceUpOffersHalfTheBet) {
    const InsuranceCase& c = GetParam();
    DealHundred(c.shoe);
    ASSERT_TRUE(UntilState(CBlackJack::GS_INSURANCE));
    // The insurance state begins before the popup is offered, so the test steps up to two seconds
    // for it and stops at the first offer.
    for (int i = 0; i < 120 && popupLog.insuranceOffers == 0; ++i)
        t.Step();
    ASSERT_EQ(popupLog.insuranceOffers, 1) << "after the peek";
    EXPECT_EQ(popupLog.insuranceCost, 50);
    EXPECT_EQ(popupLog.insuranceCards, (std::vector<int32_t>{11, 7})) << "SK and S9";
    table->OnPlayerHit(); // refused while the offer is open (the button is off too)
    table->OnPlayerStand();
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_INSURANCE);
    // Still two cards: the direct call to hit, which bypasses the disabled button, dealt nothing.
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 2);
    popupLog.pendingAnswer(c.buy);
    t.Step();
    EXPECT_EQ(Credit(), c.creditWhileOffered);
    if (c.buy) {
        EXPECT_TRUE(table->IsInsuranceEnabled());
        // A second purchase would show as another 50 gone, 800 instead of 850.
        popupLog.pendingAnswer(true); // a second answer to the same offer changes nothing
        EXPECT_EQ(Credit(), c.creditWhileOffered);
    }
    if (c.playerPlays) {
        ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP, 3));
        Run("click gameButton/stand");
    }
    UntilSettled();
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Credit(), c.creditAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Flows, Insurance,
                         ::testing::Values(
                             // 900 - 50, then bet + insurance stake back: the round costs nothing.
                             InsuranceCase{"BoughtDealerHasBlackJack", "SK DA S9 DK", true, 850, 1000, false},
                             // The 50 is lost; 19 beats a soft 17.
                             InsuranceCase{"BoughtNoBlackJack", "SK DA S9 D6", true, 850, 1050, true},
                             InsuranceCase{"DeclinedDealerHasBlackJack", "SK DA S9 DK", false, 900, 900,
                                           false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the stake 49 is left, one short of the 50 that insurance costs, so play goes straight to
// the player. 19 then beats the dealer's soft 17, and 49 + 200 makes 249.
TEST_F(Round, CreditBelowHalfTheBetGetsNoOffer) {
    Run("set credit 149");
    DealHundred("SK DA S9 D6");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_EQ(popupLog.insuranceOffers, 0);
    EXPECT_EQ(Credit(), 49);
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Credit(), 249);
}

// The other side of that limit: 150 - 100 leaves exactly 50, which is enough. The test ends with
// the round still open, as reaching the insurance state is the whole point.
TEST_F(Round, CreditOfExactlyHalfTheBetGetsTheOffer) {
    Run("set credit 150");
    DealHundred("SK DA S9 D6");
    ASSERT_TRUE(UntilState(CBlackJack::GS_INSURANCE));
}

// 6 and 5 make 11, and the 8 brings 19. Doubling takes a second 100 at the tap, 900 to 800; the
// win on 200 returns 400, for 1200.
TEST_F(Round, DoubleDownWonPaysOnTheDoubledBet) {
    DealHundred("S6 D9 S5 D7 S8 DK");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("expect interactable gameButton/doubledown true\nclick gameButton/doubledown");
    EXPECT_EQ(Credit(), 800);
    EXPECT_EQ(table->GetTotalBet(), 200);
    EXPECT_EQ(Text("bettingChipRoot/pchip1/Text"), "200");
    // One card, then the hand stands by itself (19) and the dealer draws to 26.
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_STEP));
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 3);
    UntilSettled();
    EXPECT_EQ(table->GetTotalWin(), 400);
    EXPECT_EQ(Credit(), 1200);
    ASSERT_TRUE(UntilIdle());
    // The next idle phase offers the bet as it was placed.
    Run("expect bet 0\nclick gameButton/rebet\nexpect bet 100\nexpect interactable gameButton/dealregame "
        "true");
}

// 11 plus the king is 21 in three cards, so the plain score badge is expected rather than the
// blackjack one. The hand passes to the dealer without a tap on Stand.
TEST_F(Round, DoubleDownDrawingTo21EndsTheHandAtOnce) {
    DealHundred("S6 D9 S5 D8 SK");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/doubledown");
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_STEP, 3));
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/score"));
    EXPECT_EQ(Text("ScoreRoot/PlayerScore/score/text"), "21");
    UntilSettled();
    EXPECT_EQ(Credit(), 1200);
}

// An ace and a 5 count as 6 or 16, and the badge shows both values while the ace can still be
// either.
TEST_F(Round, SoftHandCannotBeDoubled) {
    DealHundred("SA D9 S5 D8");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_EQ(Text("ScoreRoot/PlayerScore/score/text"), "6/16");
    Run("expect interactable gameButton/doubledown false");
}

// 10 + 6 + 9 is 25. The bust alone moves the round to the dealer, who holds 16 and would otherwise
// have to draw.
TEST_F(Round, BustLosesAndTheDealerDrawsNothing) {
    DealHundred("SK D9 S6 D7 S9");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/hit");
    ASSERT_TRUE(UntilState(CBlackJack::GS_DEALER_STEP, 3));
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/bust"));
    UntilSettled();
    EXPECT_EQ(VisibleClips(table->GetDealerCardList()), 2) << "every hand bust: no dealer draw";
    EXPECT_TRUE(Active("ScoreRoot/PlayerScore/lose"));
    EXPECT_EQ(Credit(), 900);
    ASSERT_TRUE(UntilIdle());
}

TEST_F(Round, SplitOneBustAndDealerBust) {
    // Hand 0: 8, 5, K (bust); hand 1: 8, 10 (18); dealer 9, 7, 10 (bust).
    DealHundred("S8 D9 H8 D7 S5 SK C10 D10");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("expect interactable gameButton/split true\nclick gameButton/split");
    EXPECT_EQ(Credit(), 800);
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    EXPECT_EQ(table->GetGameCount(), 2);
    // The player's state alone does not tell that the dealt card has landed, so the test waits for
    // the button to accept a tap before it counts cards.
    ASSERT_TRUE(UntilInteractable("gameButton/hit")); // hand 0's automatic card is in place
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 2);
    Run("expect text bettingChipRoot/pchip2/Text 100\nexpect interactable gameButton/doubledown false\n"
        "expect interactable gameButton/split false\nclick gameButton/hit");
    // Hand 0 busts; play passes to hand 1, which gets its automatic card.
    ASSERT_TRUE(UntilInteractable("gameButton/stand"));
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(1), 2);
    Run("click gameButton/stand");
    UntilSettled();
    // The bust hand gets its 100 back and the 18 earns 200. Two stakes left 800, so the credit
    // ends at 1100.
    EXPECT_EQ(table->GetTotalWin(), 300) << "hand 0 bust against a bust dealer is a push";
    EXPECT_EQ(Credit(), 1100);
    EXPECT_TRUE(Active("ScoreRoot/SplitScore/win"));
    // One hand pushes and the other wins, so the dealer carries neither mark.
    EXPECT_FALSE(Active("ScoreRoot/DealerScore/win"));
    EXPECT_FALSE(Active("ScoreRoot/DealerScore/lose"));
    ASSERT_TRUE(UntilIdle());
}

TEST_F(Round, SplitBothWonEndsTheRoundOnce) {
    DealHundred("S8 D9 H8 D7 SK C10 D10");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    Run("click gameButton/split");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    ASSERT_TRUE(UntilInteractable("gameButton/stand"));
    Run("click gameButton/stand"); // hand 0 on 18; Stand stays shown while the badges swap
    // Waiting for Stand alone could succeed at once on hand 0's button, and the next tap would
    // come too early. Hand 1's second card shows that play has really moved on.
    for (int i = 0; i < 120 && table->GetRules().GetPlayerCardCount(1) < 2; ++i)
        t.Step();
    ASSERT_TRUE(UntilInteractable("gameButton/stand")); // hand 1's automatic card placed
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(1), 2);
    Run("click gameButton/stand"); // hand 1 on 18
    UntilSettled();
    EXPECT_EQ(table->GetTotalWin(), 400);
    EXPECT_EQ(Credit(), 1200);
    EXPECT_TRUE(Active("bettingChipRoot/dchip1"));
    EXPECT_TRUE(Active("bettingChipRoot/dchip2"));
    // Taken after the settlement so that flips heard during the deal and the draws are left out of
    // the count.
    const size_t before = t.audio().GetPlayLog().size();
    ASSERT_TRUE(UntilIdle());
    int flips = 0;
    const auto& log = t.audio().GetPlayLog();
    for (size_t i = before; i < log.size(); ++i)
        flips += log[i].starts_with("Blackjack/sound/cflip") ? 1 : 0; // any take of the flip
    // Two hands of two cards and a dealer's three make seven; a second run of the round's end
    // would add more flips.
    EXPECT_EQ(flips, 7) << "each of the seven cards turns face down once: the end of round ran once";
    Run("expect bet 0\nclick gameButton/rebet\nexpect bet 100");
}

TEST_F(Round, TableMaximumAcceptsFiftyMillionAndNoMore) {
    // The credit is twice the table maximum, so a refused chip can be blamed on the limit and not
    // on a lack of money.
    Run("set credit 100000000");
    std::string s;
    // Appends taps to the shared script, so the order of these calls is the order of the taps. The
    // running totals beside them hold only if the panel switches stay where they are.
    auto clicks = [&s](const char* button, int n) {
        for (int i = 0; i < n; ++i)
            s += std::string("click ") + button + "\n";
    };
    s += "click betting/betup\nclick betting/betup\n";
    clicks("betting/bet3/bet4", 4); // 40,000,000
    clicks("betting/bet3/bet3", 1); // 45,000,000
    clicks("betting/bet3/bet2", 4); // 49,000,000
    s += "click betting/betdown\n";
    clicks("betting/bet2/bet4", 9); // 49,900,000
    clicks("betting/bet2/bet3", 9); // 49,990,000
    s += "click betting/betdown\n";
    clicks("betting/bet1/bet4", 19); // 49,999,500
    clicks("betting/bet1/bet3", 4);  // 49,999,900
    clicks("betting/bet1/bet1", 9);  // 49,999,990
    // The last 10 lands exactly on 50,000,000 and must be accepted; the same chip once more must
    // leave the bet unchanged.
    s += "expect bet 49999990\nclick betting/bet1/bet1\nexpect bet 50000000\nexpect text "
         "bettingChipRoot/pchip1/Text "
         "50M\nclick betting/bet1/bet1\nexpect bet 50000000\n";
    Run(s);
}

TEST_F(Round, ADealTheCreditCannotCoverOpensTheShop) {
    // The credit covers the bet of 100 when Deal is tapped, but not the 110 it has become when the
    // stack arrives. The round does not start, and the credit stays untouched.
    Run("set credit 100\nclick betting/bet1/bet3\nclick gameButton/deal\n"
        // a chip during the stack's flight still counts, and now the credit falls short
        "click betting/bet1/bet1\nexpect bet 110\nwait 1.5");
    EXPECT_EQ(popupLog.shopOpened, 1);
    // Deal stays dark while the credit cannot cover the bet: lit, it would only be refused again.
    Run("expect state GS_IDLE\nexpect credit 100\nexpect interactable gameButton/deal false\n"
        "expect interactable gameButton/clear true\nexpect bet 110");
}

// A player whose bet the credit cannot cover buys chips (here set directly, as a purchase grants them):
// the waiting bet becomes dealable at once, in both layouts, without Clear and Rebet.
TEST_F(Round, ChipsBoughtWhileABetWaitsLightUpDeal) {
    Run("set credit 50\nclick betting/bet1/bet3\nexpect bet 100\ntick 2\n"
        "expect interactable gameButton/deal false\nset credit 1000\ntick 2\n"
        "expect interactable gameButton/deal true");
    // The same check in the layout after a round. A credit of 150 covers the rebet of 100, so it
    // can be dealt, but not the 200 that doubling it would need.
    Run("set credit 100\nshoe SK D9 S9 D8\nclick gameButton/deal\nwait 6\nclick gameButton/stand\nwait "
        "8\nexpect state "
        "GS_IDLE\n"
        "set credit 0\nclick gameButton/rebet\nexpect bet 100\nexpect interactable gameButton/dealregame "
        "false\n"
        "set credit 150\ntick 2\nexpect interactable gameButton/dealregame true\n"
        "expect interactable gameButton/doublebet false");
}

TEST_F(Round, ADoubleTapOnHitDealsOneCard) {
    DealHundred("S2 D9 S3 D7 S4 S5 S6");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    engine::Node* hit = t.scene().Find("UICanvas/gameButton/hit");
    ASSERT_NE(hit, nullptr);
    const engine::Vec2 at = t.scene().WorldToScreen(hit->GetWorldPosition());
    // Both taps are queued before a single step, so they reach the button in the same frame,
    // before the first hit can change the screen.
    for (int i = 0; i < 2; ++i) {
        t.scene().QueuePointerDown(at);
        t.scene().QueuePointerUp(at);
    }
    t.Step();
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 3);
    // Two more seconds give a delayed second card time to appear. The low shoe matters: another
    // hit would make 14, not a bust, so the extra card would show in the count.
    t.StepSeconds(2);
    EXPECT_EQ(table->GetRules().GetPlayerCardCount(0), 3);
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_PLAYER_STEP);
}

TEST_F(Round, AChipIsRefusedOnceTheRoundRuns) {
    DealHundred("SK D9 S9 D8");
    ASSERT_TRUE(UntilState(CBlackJack::GS_PLAYER_STEP));
    // Calls the table directly, past the buttons, so the refusal comes from the table itself: -1
    // is returned and the bet stays at 100.
    EXPECT_EQ(table->OnBet(10), -1);
    EXPECT_EQ(table->GetTotalBet(), 100);
}

} // namespace
