// The coach's caches over a long session: bounded, and only ever a memo (a coach whose caches filled and
// were dropped advises exactly as a fresh one).
#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {
using BLACK_JACK::CStrategyCoach;
using BLACK_JACK::CTableRules;

// A decision from a shuffled deck: two cards, the up card, and `seen` more cards out of the shoe (a split
// hand's, or a shoe dealt on), so that each decision comes from a shoe of its own.
CStrategyCoach::Situation Deal(std::mt19937& rng, size_t seen) {
    std::vector<int32_t> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    CStrategyCoach::Situation s;
    s.hand = {deck[0], deck[1]};
    s.dealerUp = deck[2];
    s.seen.assign(deck.begin() + 3, deck.begin() + 3 + static_cast<long>(seen));
    return s;
}

void ExpectSameAdvice(const CStrategyCoach::Advice& a, const CStrategyCoach::Advice& b) {
    EXPECT_EQ(a.best, b.best);
    for (int32_t i = 0; i < CStrategyCoach::ACTION_COUNT; ++i) {
        EXPECT_EQ(a.legal[static_cast<size_t>(i)], b.legal[static_cast<size_t>(i)]) << i;
        if (a.legal[static_cast<size_t>(i)]) {
            EXPECT_EQ(a.ev[static_cast<size_t>(i)], b.ev[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST(StrategyCoachCacheTest, ALongSessionStaysWithinTheBoundAndAdvisesAsAFreshCoach) {
    std::mt19937 rng(2027);
    CStrategyCoach coach;
    size_t dealerDrops = 0, playDrops = 0, lastDealer = 0, lastPlay = 0;
    std::string error;
    for (int i = 0; i < 20000 && (dealerDrops < 2 || playDrops < 2); ++i) {
        const auto s = Deal(rng, static_cast<size_t>(4 + i % 12));
        CStrategyCoach::Advice a;
        ASSERT_TRUE(coach.Advise(s, a, error)) << error;
        ASSERT_LE(coach.DealerCacheSize(), CStrategyCoach::CACHE_LIMIT);
        ASSERT_LE(coach.PlayCacheSize(), CStrategyCoach::CACHE_LIMIT);
        dealerDrops += coach.DealerCacheSize() < lastDealer ? 1 : 0;
        playDrops += coach.PlayCacheSize() < lastPlay ? 1 : 0;
        lastDealer = coach.DealerCacheSize();
        lastPlay = coach.PlayCacheSize();
        if (i % 97 == 0) { // now and then, against a coach that never dropped anything
            CStrategyCoach fresh;
            CStrategyCoach::Advice b;
            ASSERT_TRUE(fresh.Advise(s, b, error)) << error;
            ExpectSameAdvice(a, b);
        }
    }
    EXPECT_GE(dealerDrops, 2u) << "the session did not fill the dealer cache";
    EXPECT_GE(playDrops, 2u) << "the session did not fill the play cache";
}

// The largest working set, the whole-shoe return, fits in one fill of each cache: it never drops values it
// is about to use again.
TEST(StrategyCoachCacheTest, TheWholeShoeReturnFitsInTheCaches) {
    CTableRules eight = CTableRules::ThisTable();
    std::string error;
    ASSERT_TRUE(CTableRules::Parse("decks=8 dealer=h17 surrender=late", eight, error)) << error;
    for (const CTableRules& rules : {CTableRules::ThisTable(), eight}) {
        CStrategyCoach coach(rules);
        coach.ExpectedReturn();
        EXPECT_LT(coach.DealerCacheSize(), CStrategyCoach::CACHE_LIMIT) << rules.ToText();
        EXPECT_LT(coach.PlayCacheSize(), CStrategyCoach::CACHE_LIMIT) << rules.ToText();
    }
}

} // namespace
