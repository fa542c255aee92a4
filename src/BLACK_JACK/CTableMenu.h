#pragma once
// The tables the table screen offers: this game's own table first (the default), then a few common
// casino tables, and every table the player makes of them by the seven rules the screen sets (decks, the
// dealer's soft 17, doubling, double after a split, surrender, splits, what a blackjack pays), with the
// words a player reads for each. A table's split rules come with its seven rules: this game's own (split
// aces draw on, a two-card 21 after a split is a blackjack, a bust split hand pushes against a dealer bust)
// exactly when the seven are this table's, the common game's otherwise. So every offered table is one of
// 4 * 2 * 4 * 2 * 2 * 4 * 2 = 1024, each with its return in CTableReturns.
#include <cstdint>
#include <string>
#include <vector>

#include "BLACK_JACK/CTableRules.h"

namespace BLACK_JACK {

class CTableMenu {
public:
    struct Table {
        std::string name;
        CTableRules rules;
    };
    static constexpr int32_t RULE_COUNT = CTableRules::COMMON_KEY_COUNT;
    static constexpr int32_t TABLE_COUNT = 1024;
    static constexpr const char* OWN_TABLE = "Your own table";

    CTableMenu() = delete;
    // The named tables, this game's own first.
    static const std::vector<Table>& Tables();
    // rules with rule (0..RULE_COUNT-1) set to its next value, back to the first after the last; the
    // split rules then follow the seven as above.
    static CTableRules Next(const CTableRules& rules, int32_t rule);
    // The table's split rules as the seven say (see above).
    static CTableRules WithSplitRules(CTableRules rules);
    // A table the screen can offer: a deck count of the list, and the split rules of its seven.
    static bool IsOffered(const CTableRules& rules);
    // The offered table's number, 0..TABLE_COUNT-1 (the seven rules' value numbers, decks the most
    // significant); -1 for a table not offered.
    static int32_t Index(const CTableRules& rules);
    // Its name: the named table's, else OWN_TABLE.
    static std::string NameOf(const CTableRules& rules);
    // One rule in words ("Six decks", "Dealer hits soft 17"); "" for a rule number outside 0..6.
    static std::string RuleWords(const CTableRules& rules, int32_t rule);
    // What happens to split hands, in one sentence ("" without splits).
    static std::string SplitWords(const CTableRules& rules);
    // The return to the player as shown, two decimals: "Return to player 99.60 %".
    static std::string ReturnWords(double expectedReturn);
};

} // namespace BLACK_JACK
