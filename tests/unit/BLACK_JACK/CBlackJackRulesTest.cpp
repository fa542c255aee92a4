// The table's rules alone, on hands scored by the rules object: every settlement outcome and payout on
// odd bets, the dealer's draw, and the checks behind double down, split, insurance, chips and Double Bet.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CBlackJackGame.h"
#include "BLACK_JACK/CBlackJackRules.h"

namespace {
using BLACK_JACK::CBJCardInfo;
using BLACK_JACK::CBJScoreInfo;
using Rules = BLACK_JACK::CBlackJackRules;
using Outcome = Rules::Outcome;
using Cards = std::vector<int32_t>;

// "SA HK" -> the codes of those print names.
Cards Hand(const std::string& names) {
    Cards out;
    std::istringstream in(names);
    for (std::string name; in >> name;) {
        int32_t code = -1;
        for (int32_t c = 0; c < CBJCardInfo::CARD_MAX; ++c)
            if (CBJCardInfo::GetPrintText(c) == name)
                code = c;
        EXPECT_GE(code, 0) << name;
        out.push_back(code);
    }
    return out;
}

CBJScoreInfo Score(const std::string& names) {
    BLACK_JACK::CBlackJackGame game;
    game.SetPlayerCard(0, Hand(names));
    CBJScoreInfo s;
    game.GetScore(true, 0, s);
    return s;
}

struct SettleCase {
    const char* name;
    std::vector<const char*> hands; // one, or two after a split
    const char* dealer;
    int64_t bet; // per hand, doubled already after a double down
    bool insurance;
    std::vector<Outcome> outcomes;
    int64_t totalReturn; // stakes included
};

TEST(CBlackJackRules, EverySettlementOutcomeAndPayout) {
    const SettleCase cases[] = {
        {"win pays 1:1", {"SK S9"}, "D9 D8", 25, false, {Outcome::WIN}, 50},
        {"blackjack on 25 pays 3:2 rounded down", {"SA SK"}, "D9 D7", 25, false, {Outcome::BLACKJACK}, 62},
        {"blackjack on 1 keeps the stake and pays 1", {"SA SK"}, "D9 D7", 1, false, {Outcome::BLACKJACK}, 2},
        {"blackjack against a dealer blackjack pushes", {"SA SK"}, "DA DQ", 25, false, {Outcome::PUSH}, 25},
        {"a dealer blackjack beats 21 of three cards", {"S7 S7 S7"}, "DA DQ", 25, false, {Outcome::LOSS}, 0},
        {"doubled win on 2 x 75", {"S5 S6 SK"}, "D10 D8", 150, false, {Outcome::WIN}, 300},
        {"doubled loss", {"S5 S6 S2"}, "D10 D8", 150, false, {Outcome::LOSS}, 0},
        {"push returns the stake", {"SK S8"}, "DQ D8", 75, false, {Outcome::PUSH}, 75},
        {"bust loses to a standing dealer", {"SK S8 S5"}, "DQ D8", 75, false, {Outcome::LOSS}, 0},
        {"soft 18 beats 17", {"SA S7"}, "DQ D7", 75, false, {Outcome::WIN}, 150},
        {"insurance bought, dealer blackjack: bet and insurance back",
         {"SK S9"},
         "DA DK",
         75,
         true,
         {Outcome::LOSS},
         75 + 37},
        {"insurance bought, no dealer blackjack: only the hand counts",
         {"SK S9"},
         "DA D7",
         75,
         true,
         {Outcome::WIN},
         150},
        {"split: one hand bust pushes against a dealer bust",
         {"S8 SK S5", "H8 H10"},
         "D10 D6 DK",
         25,
         false,
         {Outcome::PUSH, Outcome::WIN},
         25 + 50},
        {"split: one hand bust loses to a standing dealer",
         {"S8 SK S5", "H8 H10"},
         "D10 D7",
         25,
         false,
         {Outcome::LOSS, Outcome::WIN},
         50},
        {"split: a two-card 21 is a blackjack",
         {"SA SK", "HA H5 H2"},
         "D10 D7",
         25,
         false,
         {Outcome::BLACKJACK, Outcome::WIN},
         62 + 50},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBJScoreInfo> hands;
        for (const char* h : c.hands)
            hands.push_back(Score(h));
        const Rules::Settlement s = Rules::Settle(hands.data(), static_cast<int32_t>(hands.size()),
                                                  Score(c.dealer), c.bet, c.insurance);
        ASSERT_EQ(s.handCount, static_cast<int32_t>(c.outcomes.size()));
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            EXPECT_EQ(s.outcome[i], c.outcomes[i]) << "hand " << i;
            EXPECT_EQ(Rules::HandReturn(s.outcome[i], c.bet),
                      s.outcome[i] == Outcome::LOSS ? 0 : c.bet + s.dealerPays[i]);
        }
        EXPECT_EQ(s.totalReturn, c.totalReturn);
    }
}

TEST(CBlackJackRules, TheDealerStandsOnSoft17AndNeverDrawsAgainstBlackJacks) {
    const struct {
        const char* dealer;
        bool unsplitPlayerBlackJack;
        bool draws;
    } cases[] = {
        {"D10 D6", false, true},       {"D10 D7", false, false},   {"DA D6", false, false}, // soft 17 stands
        {"DA D5", false, true},        {"DA D5 DA", false, false}, // soft 17 of three
        {"D2 D3 DA D10", false, true}, {"DA DK", false, false},    // 16 hard; blackjack
        {"D10 D6", true, false},                                   // against a natural
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::DealerDraws(Score(c.dealer), c.unsplitPlayerBlackJack), c.draws) << c.dealer;
}

TEST(CBlackJackRules, DoubleDownOnlyOnTwoCardsOfElevenOrLessWithoutAnAce) {
    const struct {
        const char* hand;
        int32_t handCount;
        bool doubled;
        int64_t credit;
        bool allowed;
    } cases[] = {
        {"S6 S5", 1, false, 100, true},     // hard 11
        {"S2 S3", 1, false, 100, true},     // hard 5
        {"S6 S6", 1, false, 100, false},    // hard 12
        {"SA S5", 1, false, 100, false},    // soft 16
        {"SA SA", 1, false, 100, false},    // two aces
        {"S2 S3 S4", 1, false, 100, false}, // after a hit
        {"S6 S5", 2, false, 100, false},    // a split hand
        {"S6 S5", 1, true, 100, false},     // doubled already
        {"S6 S5", 1, false, 99, false},     // the second stake not covered
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::CanDoubleDown(Hand(c.hand), c.handCount, c.doubled, c.credit, 100), c.allowed)
            << c.hand;
}

TEST(CBlackJackRules, SplitOnlyAPairOfEqualValueOnce) {
    const struct {
        const char* hand;
        int32_t handCount;
        int64_t credit;
        bool allowed;
    } cases[] = {
        {"S8 H8", 1, 100, true},  {"SK H10", 1, 100, true}, {"SA HA", 1, 100, true},
        {"S9 HK", 1, 100, false}, {"S8 H8", 2, 100, false}, {"S8 H8 D2", 1, 100, false},
        {"S8 H8", 1, 99, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::CanSplit(Hand(c.hand), c.handCount, c.credit, 100), c.allowed) << c.hand;
}

TEST(CBlackJackRules, InsuranceChipsAndDoubleBetAtTheirLimits) {
    EXPECT_TRUE(Rules::OffersInsurance(true, 50, 100));
    EXPECT_FALSE(Rules::OffersInsurance(true, 49, 100));
    EXPECT_FALSE(Rules::OffersInsurance(false, 1000, 100));
    EXPECT_EQ(Rules::InsuranceCost(75), 37);

    EXPECT_TRUE(Rules::CanAddChip(49'999'990, 10));
    EXPECT_FALSE(Rules::CanAddChip(49'999'990, 25));
    EXPECT_FALSE(Rules::CanAddChip(0, 0));
    EXPECT_FALSE(Rules::CanAddChip(INT64_MAX - 5, 10)) << "no overflow past the maximum";

    EXPECT_TRUE(Rules::CanDoubleBet(25'000'000, 50'000'000)) << "doubles to exactly the table maximum";
    EXPECT_FALSE(Rules::CanDoubleBet(25'000'001, 100'000'000));
    EXPECT_FALSE(Rules::CanDoubleBet(100, 199));
    EXPECT_TRUE(Rules::CanDoubleBet(100, 200));
    EXPECT_FALSE(Rules::CanDoubleBet(0, 1000));

    EXPECT_TRUE(Rules::CanDeal(100, 100));
    EXPECT_FALSE(Rules::CanDeal(100, 99));
    EXPECT_FALSE(Rules::CanDeal(0, 100));
}

TEST(CBlackJackRules, BadgesShowLiveTotalsWhilePlayedAndTheCountedOneAtTheEnd) {
    using Kind = Rules::Badge::Kind;
    const struct {
        const char* hand;
        bool isFinal;
        Kind kind;
        int32_t total, high;
    } cases[] = {
        {"SA S6", false, Kind::TWO_TOTALS, 7, 17}, {"SA S6", true, Kind::TOTAL, 17, 0},
        {"SA SK", false, Kind::BLACKJACK, 21, 0},  {"SK SQ S5", false, Kind::BUST, 25, 0},
        {"SA S6 SK", false, Kind::TOTAL, 17, 0},   {"SA", false, Kind::TWO_TOTALS, 1, 11},
    };
    for (const auto& c : cases) {
        const Rules::Badge b = Rules::BadgeFor(Score(c.hand), c.isFinal);
        EXPECT_EQ(b.kind, c.kind) << c.hand;
        EXPECT_EQ(b.total, c.total) << c.hand;
        EXPECT_EQ(b.high, c.high) << c.hand;
    }
}

// A table given as its text form (a key left out keeps the common game's value).
BLACK_JACK::CTableRules Table(const char* text) {
    BLACK_JACK::CTableRules rules;
    std::string error;
    EXPECT_TRUE(BLACK_JACK::CTableRules::Parse(text, rules, error)) << error;
    return rules;
}

TEST(CBlackJackRules, SettlementAtATableWithEachHandsOwnStake) {
    const BLACK_JACK::CTableRules common = Table("");
    const BLACK_JACK::CTableRules sixFive = Table("blackjack=6:5");
    const BLACK_JACK::CTableRules mine = BLACK_JACK::CTableRules::ThisTable();
    const struct {
        const char* name;
        const BLACK_JACK::CTableRules& rules;
        std::vector<const char*> hands;
        std::vector<int64_t> bets;
        const char* dealer;
        bool surrendered;
        std::vector<Outcome> outcomes;
        int64_t totalReturn;
    } cases[] = {
        {"6:5 on 25 wins 30", sixFive, {"SA SK"}, {25}, "D9 D7", false, {Outcome::BLACKJACK}, 55},
        {"6:5 on 7 wins 8, the fifth rounded down",
         sixFive,
         {"SA SK"},
         {7},
         "D9 D7",
         false,
         {Outcome::BLACKJACK},
         15},
        {"3:2 on 7 wins 10", common, {"SA SK"}, {7}, "D9 D7", false, {Outcome::BLACKJACK}, 17},
        {"surrender: half of 25 back, rounded down",
         common,
         {"S10 S6"},
         {25},
         "D10 D7",
         true,
         {Outcome::SURRENDER},
         12},
        {"surrender stands against a dealer who would bust",
         common,
         {"S10 S6"},
         {100},
         "D10 D6 DK",
         true,
         {Outcome::SURRENDER},
         50},
        {"a split 21 is a plain 21 at the common table",
         common,
         {"SA SK", "HA H5 H2"},
         {25, 25},
         "D10 D7",
         false,
         {Outcome::WIN, Outcome::WIN},
         100},
        {"a split 21 is a blackjack at this table",
         mine,
         {"SA SK", "HA H5 H2"},
         {25, 25},
         "D10 D7",
         false,
         {Outcome::BLACKJACK, Outcome::WIN},
         62 + 50},
        {"a bust split hand loses to a bust dealer at the common table",
         common,
         {"S8 SK S5", "H8 H10"},
         {25, 25},
         "D10 D6 DK",
         false,
         {Outcome::LOSS, Outcome::WIN},
         50},
        {"four hands, one doubled",
         common,
         {"S8 SK", "H8 H10", "D8 D3 C10", "C8 S9"},
         {100, 100, 200, 100},
         "D9 D7 S3",
         false,
         {Outcome::LOSS, Outcome::LOSS, Outcome::WIN, Outcome::LOSS},
         400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBJScoreInfo> hands;
        for (const char* h : c.hands)
            hands.push_back(Score(h));
        const Rules::Settlement s =
            Rules::Settle(hands.data(), static_cast<int32_t>(hands.size()), Score(c.dealer),
                          Rules::Table{c.rules, c.bets.data(), false, c.surrendered});
        ASSERT_EQ(s.handCount, static_cast<int32_t>(c.outcomes.size()));
        for (size_t i = 0; i < c.outcomes.size(); ++i) {
            EXPECT_EQ(s.outcome[i], c.outcomes[i]) << "hand " << i;
            EXPECT_EQ(s.bets[i], c.bets[i]);
        }
        EXPECT_EQ(s.totalReturn, c.totalReturn);
        EXPECT_EQ(s.wins + s.losses, static_cast<int32_t>(c.outcomes.size()) - (c.surrendered ? 1 : 0));
    }
}

TEST(CBlackJackRules, ADealerWhoHitsSoft17DrawsToItOnly) {
    const BLACK_JACK::CTableRules h17 = Table("dealer=h17");
    const struct {
        const char* dealer;
        bool draws;
    } cases[] = {
        {"DA D6", true},   {"DA D2 D4", true},  {"DA DA D5", true}, // soft 17 of two, three and four cards
        {"D10 D7", false}, {"DA D6 DK", false},                     // hard 17
        {"DA D7", false},  {"D10 D6", true},                        // soft 18; 16
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::DealerDraws(Score(c.dealer), false, h17), c.draws) << c.dealer;
        EXPECT_FALSE(Rules::DealerDraws(Score(c.dealer), true, h17)) << c.dealer << " against a natural";
    }
    EXPECT_FALSE(Rules::DealerDraws(Score("DA D6"), false, Table("dealer=s17")));
}

TEST(CBlackJackRules, DoubleSplitAndSurrenderByTheTable) {
    using HS = Rules::HandState;
    const struct {
        const char* table;
        const char* hand;
        HS state;
        bool mayDouble, maySplit, maySurrender;
    } cases[] = {
        {"", "S6 S6", HS{1, false, false}, true, true, false},                 // any two cards; a pair
        {"", "SA S7", HS{1, false, false}, true, false, false},                // soft 18 at "any"
        {"double=9-11", "SA S7", HS{1, false, false}, false, false, false},    // soft 18 is not 9-11
        {"double=9-11", "S4 S5", HS{1, false, false}, true, false, false},     // 9
        {"double=10-11", "S4 S5", HS{1, false, false}, false, false, false},   // 9 is not 10-11
        {"double=table", "S5 S6", HS{2, false, false}, true, false, false},    // 11 after a split (DAS)
        {"das=no", "S5 S6", HS{2, false, false}, false, false, false},         // ... not without it
        {"", "SA S9", HS{2, false, true}, false, false, false},                // split aces never double
        {"", "SA HA", HS{2, false, true}, false, false, false},                // ... nor split again
        {"splits=3", "S8 H8", HS{3, false, false}, true, true, false},         // a third split
        {"splits=3", "S8 H8", HS{4, false, false}, true, false, false},        // not a fourth
        {"splits=1", "S8 H8", HS{2, false, false}, true, false, false},        // one split only
        {"splits=0", "S8 H8", HS{1, false, false}, true, false, false},        // no split at all
        {"surrender=late", "S10 S6", HS{1, false, false}, true, false, true},  // first two cards
        {"surrender=late", "S10 S6", HS{2, false, false}, true, false, false}, // not after a split
        {"surrender=late", "S2 S3 S4", HS{1, false, false}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.hand);
        const BLACK_JACK::CTableRules rules = Table(c.table);
        EXPECT_EQ(Rules::CanDoubleDown(Hand(c.hand), c.state, rules, 100, 100), c.mayDouble);
        EXPECT_EQ(Rules::CanSplit(Hand(c.hand), c.state, rules, 100, 100), c.maySplit);
        EXPECT_EQ(Rules::CanSurrender(Hand(c.hand), c.state, rules), c.maySurrender);
        // Neither stake goes beyond the credit.
        EXPECT_FALSE(Rules::CanDoubleDown(Hand(c.hand), c.state, rules, 99, 100));
        EXPECT_FALSE(Rules::CanSplit(Hand(c.hand), c.state, rules, 99, 100));
    }
}

} // namespace
