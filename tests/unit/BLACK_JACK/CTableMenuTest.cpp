#include "BLACK_JACK/CTableMenu.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableReturns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
using BLACK_JACK::CStrategyCoach;
using BLACK_JACK::CTableMenu;
using BLACK_JACK::CTableReturns;
using BLACK_JACK::CTableRules;

CTableRules Rules(const char* text) {
    CTableRules r;
    std::string error;
    EXPECT_TRUE(CTableRules::Parse(text, r, error)) << error;
    return r;
}

// Every combination of the seven rules' values, as the screen's buttons reach them, decks varying slowest.
std::vector<CTableRules> EveryTable() {
    std::vector<CTableRules> all{CTableRules{}};
    for (int32_t k = 0; k < CTableMenu::RULE_COUNT; ++k) {
        std::vector<CTableRules> next;
        for (const CTableRules& r : all)
            for (int32_t v = 0; v < CTableRules::ValueCount(k); ++v) {
                CTableRules s = r;
                s.SetValue(k, v);
                next.push_back(CTableMenu::WithSplitRules(s));
            }
        all = std::move(next);
    }
    return all;
}

TEST(TableMenuTest, OffersThisTableFirstAndEveryCombinationOnce) {
    ASSERT_FALSE(CTableMenu::Tables().empty());
    EXPECT_EQ(CTableMenu::Tables()[0].rules, CTableRules::ThisTable());
    const std::vector<CTableRules> all = EveryTable();
    ASSERT_EQ(all.size(), static_cast<size_t>(CTableMenu::TABLE_COUNT));
    for (size_t i = 0; i < all.size(); ++i) {
        const CTableRules& r = all[i];
        EXPECT_TRUE(CTableMenu::IsOffered(r)) << r.ToText();
        EXPECT_EQ(CTableMenu::Index(r), static_cast<int32_t>(i)) << r.ToText();
        // This game's own split rules come with its seven rules and with no other table.
        EXPECT_EQ(r.splitAcesDrawOn, r == CTableRules::ThisTable()) << r.ToText();
    }
    for (const auto& t : CTableMenu::Tables())
        EXPECT_TRUE(CTableMenu::IsOffered(t.rules)) << t.name;
}

TEST(TableMenuTest, TablesNotOfferedHaveNoNumberAndNoReturn) {
    CTableRules fourDecks;
    fourDecks.decks = 4;
    CTableRules commonWithDrawnAces;
    commonWithDrawnAces.splitAcesDrawOn = true;
    CTableRules ownWithoutItsSplitRules = CTableRules::ThisTable();
    ownWithoutItsSplitRules.splitBustPushes = false;
    for (const CTableRules& r : {fourDecks, commonWithDrawnAces, ownWithoutItsSplitRules}) {
        EXPECT_FALSE(CTableMenu::IsOffered(r)) << r.ToText();
        EXPECT_EQ(CTableMenu::Index(r), -1);
        EXPECT_FALSE(CTableReturns::Of(r).has_value());
    }
}

// Stepping a rule goes round its values; leaving this table's seven rules takes the common split rules,
// and coming back brings this table's own back.
TEST(TableMenuTest, SteppingARuleGoesRoundItsValuesAndTheSplitRulesFollow) {
    const CTableRules own = CTableRules::ThisTable();
    CTableRules r = own;
    const std::vector<std::string> decks = {"One deck", "Two decks", "Six decks", "Eight decks", "One deck"};
    for (size_t i = 0; i < decks.size(); ++i) {
        EXPECT_EQ(CTableMenu::RuleWords(r, 0), decks[i]);
        EXPECT_EQ(r.splitAcesDrawOn, i % 4 == 0);
        r = CTableMenu::Next(r, 0);
    }
    r = own;
    for (int i = 0; i < 4; ++i)
        r = CTableMenu::Next(r, 5);
    EXPECT_EQ(r, own);
    EXPECT_EQ(CTableMenu::NameOf(CTableMenu::Next(own, 6)), CTableMenu::OWN_TABLE);
    EXPECT_EQ(CTableMenu::RuleWords(CTableMenu::Next(own, 6), 6), "Blackjack pays 6:5");
    EXPECT_EQ(CTableMenu::Next(own, 7), own) << "the split rules are not stepped by themselves";
    EXPECT_EQ(CTableMenu::RuleWords(own, 7), "");
}

TEST(TableMenuTest, SaysEachTableInWords) {
    const CTableRules six =
        Rules("decks=6 dealer=h17 double=9-11 das=no surrender=late splits=3 blackjack=6:5");
    std::string words;
    for (int32_t k = 0; k < CTableMenu::RULE_COUNT; ++k)
        words += CTableMenu::RuleWords(six, k) + "|";
    EXPECT_EQ(words, "Six decks|Dealer hits soft 17|Double on 9, 10 or 11|No double after a split|Late "
                     "surrender|Three splits, four hands|Blackjack pays 6:5|");
    EXPECT_EQ(CTableMenu::SplitWords(six),
              "Split aces take one card each; 21 after a split is no blackjack.");
    EXPECT_EQ(CTableMenu::SplitWords(CTableRules::ThisTable()),
              "Split aces draw on; a two-card 21 after a split is a blackjack; a bust split hand pushes when "
              "the dealer busts.");
    EXPECT_EQ(CTableMenu::SplitWords(Rules("splits=0")), "");
    EXPECT_EQ(CTableMenu::NameOf(CTableRules::ThisTable()), "This table");
    EXPECT_EQ(CTableMenu::ReturnWords(-0.004035), "Return to player 99.60 %");
    EXPECT_EQ(CTableMenu::ReturnWords(0.003737), "Return to player 100.37 %");
    EXPECT_EQ(CTableMenu::ReturnWords(-0.0139), "Return to player 98.61 %");
}

// The kept returns are the coach's: every named table and a spread of the others (every 61st), each worked
// out again here.
TEST(TableMenuTest, TheKeptReturnsAreTheCoachs) {
    std::vector<CTableRules> sample;
    for (const auto& t : CTableMenu::Tables())
        sample.push_back(t.rules);
    const std::vector<CTableRules> all = EveryTable();
    for (size_t i = 0; i < all.size(); i += 61)
        sample.push_back(all[i]);
    for (const CTableRules& r : sample) {
        const auto kept = CTableReturns::Of(r);
        ASSERT_TRUE(kept.has_value()) << r.ToText();
        EXPECT_NEAR(*kept, CStrategyCoach(r).ExpectedReturn(), 5e-7) << r.ToText();
    }
    EXPECT_NEAR(*CTableReturns::Of(Rules("decks=6 das=yes")), -0.00403, 0.00001) << "as docs/table-rules.md";
}

} // namespace
