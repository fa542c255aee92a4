// The decision drill on fixed decisions: what it deals from a given shoe, how it judges a choice (the
// better play and its cost from the coach's own values, in the coach note's words), and its tally by kind
// of hand with the costliest mistakes kept in order. The best plays are checked against the published
// basic strategy of the common six-deck game with late surrender (dealer stands on soft 17, double after
// a split), an oracle that is not the coach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CDecisionDrill.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "frame/CRandomUtil.h"
#include "services/CDrillTally.h"

namespace {
using BLACK_JACK::CCardNames;
using BLACK_JACK::CDecisionDrill;
using BLACK_JACK::CStrategyCoach;
using BLACK_JACK::CTableRules;
using Kind = CDecisionDrill::Kind;

std::vector<int32_t> Cards(const std::string& names) {
    std::vector<int32_t> out;
    std::string error;
    EXPECT_TRUE(CCardNames::Parse(names, out, error)) << error;
    return out;
}

CTableRules SixDecksLateSurrender() {
    CTableRules rules;
    std::string error;
    EXPECT_TRUE(CTableRules::Parse("decks=6 surrender=late", rules, error)) << error;
    return rules;
}

constexpr int32_t STAND = CStrategyCoach::ACTION_STAND, HIT = CStrategyCoach::ACTION_HIT,
                  DOUBLE = CStrategyCoach::ACTION_DOUBLE, SPLIT = CStrategyCoach::ACTION_SPLIT,
                  SURRENDER = CStrategyCoach::ACTION_SURRENDER;

// The fixed sequence: hard, soft and pair hands, answered right and wrong.
struct Step {
    const char* hand;
    const char* up;
    int32_t choice;
    Kind kind;
    int32_t chartBest; // the published basic strategy's play
};
const Step SEQUENCE[] = {
    {"S10 H6", "DK", HIT, Kind::HARD, SURRENDER}, // 16 against a ten: surrender
    {"S10 H6", "DK", SURRENDER, Kind::HARD, SURRENDER},
    {"C5 H6", "D6", DOUBLE, Kind::HARD, DOUBLE}, // 11 against a 6: double
    {"C5 H6", "D6", STAND, Kind::HARD, DOUBLE},  // the costliest mistake of the sequence
    {"S2 H3 C4", "D6", HIT, Kind::HARD, HIT},    // three cards: no double
    {"SA H7", "D9", STAND, Kind::SOFT, HIT},     // soft 18 against a 9: hit
    {"SA H6", "D3", DOUBLE, Kind::SOFT, DOUBLE}, // soft 17 against a 3: double
    {"S8 H8", "DK", SPLIT, Kind::PAIR, SPLIT},   // eights: split
    {"S8 H8", "D10", STAND, Kind::PAIR, SPLIT},
    {"SA HA", "D6", SPLIT, Kind::PAIR, SPLIT},  // aces: split
    {"S10 HK", "D6", SPLIT, Kind::PAIR, STAND}, // tens: stand
};

TEST(DecisionDrill, JudgesAFixedSequenceAndKeepsItsTally) {
    CDecisionDrill drill(SixDecksLateSurrender());
    CStrategyCoach coach(SixDecksLateSurrender()); // the oracle of the costs: the coach asked apart
    CDrillTally tally;
    std::vector<double> costs;
    for (const Step& step : SEQUENCE) {
        SCOPED_TRACE(std::string(step.hand) + " against " + step.up);
        CDecisionDrill::Decision d;
        std::string error;
        ASSERT_TRUE(drill.Make(Cards(step.hand), Cards(step.up)[0], d, error)) << error;
        EXPECT_EQ(d.kind, step.kind);
        EXPECT_EQ(d.advice.best, step.chartBest);
        CStrategyCoach::Situation s;
        s.hand = Cards(step.hand);
        s.dealerUp = Cards(step.up)[0];
        s.handCount = 1;
        CStrategyCoach::Advice a;
        ASSERT_TRUE(coach.Advise(s, a, error)) << error;
        ASSERT_TRUE(a.legal[static_cast<size_t>(step.choice)]);
        const CDecisionDrill::Verdict v = CDecisionDrill::Judge(d, step.choice);
        const double cost = a.ev[static_cast<size_t>(a.best)] - a.ev[static_cast<size_t>(step.choice)];
        EXPECT_EQ(v.right, step.choice == step.chartBest);
        EXPECT_DOUBLE_EQ(v.cost, v.right ? 0.0 : cost);
        char words[96];
        if (v.right)
            std::snprintf(words, sizeof words, "Right: %s.", CDecisionDrill::ActionWord(step.choice));
        else
            std::snprintf(words, sizeof words, "%s was better by %.2f of your bet",
                          CDecisionDrill::ActionWord(step.chartBest), cost);
        EXPECT_EQ(v.words, words);
        tally.Add(static_cast<int32_t>(d.kind), v.right, {d.hand, d.dealerUp, v.choice, v.best, v.cost});
        if (!v.right)
            costs.push_back(cost);
    }
    // hard: 5 decisions, 3 right; soft: 2, 1; pairs: 4, 2.
    EXPECT_EQ(tally.decisions, (std::array<int64_t, 3>{5, 2, 4}));
    EXPECT_EQ(tally.right, (std::array<int64_t, 3>{3, 1, 2}));
    EXPECT_DOUBLE_EQ(tally.Accuracy(static_cast<int32_t>(Kind::HARD)), 0.6);
    EXPECT_DOUBLE_EQ(tally.Accuracy(static_cast<int32_t>(Kind::SOFT)), 0.5);
    EXPECT_DOUBLE_EQ(tally.Accuracy(static_cast<int32_t>(Kind::PAIR)), 0.5);
    EXPECT_DOUBLE_EQ(tally.Accuracy(), 6.0 / 11.0);
    // The five mistakes, most costly first: standing on 11 against a 6 heads them.
    std::sort(costs.begin(), costs.end(), std::greater<>());
    ASSERT_EQ(tally.costliest.size(), 5u);
    for (size_t i = 0; i < costs.size(); ++i)
        EXPECT_DOUBLE_EQ(tally.costliest[i].cost, costs[i]) << i;
    EXPECT_EQ(CCardNames::Join(tally.costliest[0].hand), "C5 H6");
    EXPECT_EQ(tally.costliest[0].choice, STAND);
    EXPECT_EQ(tally.costliest[0].best, DOUBLE);
}

// What a shoe deals: the player's first and third cards, the dealer's up card second; a blackjack on
// either side (the dealer's seen by the peek) is no decision; a third card only for ten or less, never
// one that makes 21.
TEST(DecisionDrill, DealsTheShoesDecision) {
    CDecisionDrill drill(CTableRules::ThisTable());
    struct Case {
        const char* shoe;
        bool third;
        const char* hand; // "" for no decision
        const char* up;
    };
    const Case cases[] = {
        {"S10 D7 H6 C9 S2", false, "S10 H6", "D7"},
        {"S10 D7 H6 C9 S2", true, "S10 H6", "D7"}, // 16: no third card
        {"S2 D7 H3 C9 S10", true, "S2 H3 S10", "D7"},
        {"S5 D7 H6 C9 SK", true, "S5 H6", "D7"}, // the third would make 21
        {"SA D7 H4 C9 S6", true, "SA H4", "D7"}, // ace, 4, 6: soft 21
        {"SA D7 H4 C9 S2", true, "SA H4 S2", "D7"},
        {"SA D7 HK C9 S6", false, "", ""},        // the player's blackjack
        {"S9 DA H7 CK S6", false, "", ""},        // the dealer's, under an ace
        {"S9 DK H7 CA S6", false, "", ""},        // and under a ten
        {"S9 DA H7 C9 S6", false, "S9 H7", "DA"}, // the peek found none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shoe);
        CDecisionDrill::Decision d;
        const bool dealt = drill.DealFrom(Cards(c.shoe), c.third, d);
        ASSERT_EQ(dealt, std::string(c.hand) != "");
        if (!dealt)
            continue;
        EXPECT_EQ(CCardNames::Join(d.hand), c.hand);
        EXPECT_EQ(CCardNames::Join({d.dealerUp}), c.up);
        EXPECT_GE(d.advice.best, 0);
        // Only two cards may double, split or surrender.
        if (d.hand.size() > 2) {
            for (int32_t a : {DOUBLE, SPLIT, SURRENDER})
                EXPECT_FALSE(d.advice.legal[static_cast<size_t>(a)]) << a;
        }
    }
}

// Fresh deals by the table's rules: a single deck never deals a card twice, no deal is a blackjack, and
// this table's rules offer no surrender.
TEST(DecisionDrill, FreshDealsFollowTheRules) {
    CRandomUtil::Owner random;
    CRandomUtil::InitRandom();
    CDecisionDrill drill(CTableRules::ThisTable());
    for (int i = 0; i < 200; ++i) {
        const CDecisionDrill::Decision d = drill.Deal();
        std::vector<int32_t> all = d.hand;
        all.push_back(d.dealerUp);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << CCardNames::Join(all);
        ASSERT_TRUE(d.hand.size() == 2 || d.hand.size() == 3);
        EXPECT_EQ(d.kind, CDecisionDrill::KindOf(d.hand, drill.GetRules()));
        EXPECT_FALSE(d.advice.legal[SURRENDER]);
    }
    // Six decks may deal a card more than once.
    EXPECT_EQ(CDecisionDrill::ShuffledHead(SixDecksLateSurrender(), 400).size(), 312u);
}

// The verdict's words at the edges: a tie is right, a difference under a hundredth says so, a choice the
// decision does not allow costs one bet.
TEST(DecisionDrill, VerdictWordsAtTheEdges) {
    CDecisionDrill::Decision d;
    d.advice.legal[STAND] = d.advice.legal[HIT] = true;
    d.advice.ev[STAND] = -0.5;
    d.advice.ev[HIT] = -0.503;
    d.advice.best = STAND;
    EXPECT_EQ(CDecisionDrill::Judge(d, HIT).words, "Stand was better by less than 0.01 of your bet");
    d.advice.ev[HIT] = -0.5;
    const auto tie = CDecisionDrill::Judge(d, HIT);
    EXPECT_TRUE(tie.right);
    EXPECT_EQ(tie.words, "Right: Hit.");
    const auto illegal = CDecisionDrill::Judge(d, SPLIT);
    EXPECT_FALSE(illegal.right);
    EXPECT_DOUBLE_EQ(illegal.cost, 1.0);
}

} // namespace
