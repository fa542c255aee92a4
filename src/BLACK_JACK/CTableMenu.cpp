#include "BLACK_JACK/CTableMenu.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace BLACK_JACK {

namespace {
// The words of each of the seven rules' values, in the text form's order.
const std::array<std::vector<const char*>, CTableMenu::RULE_COUNT> WORDS = {{
    {"One deck", "Two decks", "Six decks", "Eight decks"},
    {"Dealer stands on soft 17", "Dealer hits soft 17"},
    {"Double on any two cards", "Double on 9, 10 or 11", "Double on 10 or 11",
     "Double on 11 or less, no ace"},
    {"Double after a split", "No double after a split"},
    {"No surrender", "Late surrender"},
    {"No splits", "One split, two hands", "Two splits, three hands", "Three splits, four hands"},
    {"Blackjack pays 3:2", "Blackjack pays 6:5"},
}};

CTableRules Parsed(const char* text) {
    CTableRules r;
    std::string error;
    CTableRules::Parse(text, r, error); // the texts below are this file's own
    return r;
}

bool SameSeven(const CTableRules& a, const CTableRules& b) {
    for (int32_t k = 0; k < CTableMenu::RULE_COUNT; ++k)
        if (a.GetValue(k) != b.GetValue(k))
            return false;
    return true;
}
} // namespace

const std::vector<CTableMenu::Table>& CTableMenu::Tables() {
    static const std::vector<Table> tables = {
        {"This table", CTableRules::ThisTable()},
        {"Six-deck shoe", Parsed("decks=6 dealer=s17 double=any das=yes surrender=late splits=3")},
        {"Six decks, H17", Parsed("decks=6 dealer=h17 double=any das=yes surrender=late splits=3")},
        {"Eight-deck shoe", Parsed("decks=8 dealer=s17 double=any das=yes surrender=late splits=3")},
        {"Double deck", Parsed("decks=2 dealer=s17 double=any das=yes surrender=none splits=3")},
        {"Single deck 6:5",
         Parsed("decks=1 dealer=h17 double=any das=no surrender=none splits=1 blackjack=6:5")},
    };
    return tables;
}

CTableRules CTableMenu::WithSplitRules(CTableRules rules) {
    const CTableRules own = CTableRules::ThisTable(), common;
    const CTableRules& split = SameSeven(rules, own) ? own : common;
    for (int32_t k = RULE_COUNT; k < CTableRules::KEY_COUNT; ++k)
        rules.SetValue(k, split.GetValue(k));
    return rules;
}

CTableRules CTableMenu::Next(const CTableRules& rules, int32_t rule) {
    if (rule < 0 || rule >= RULE_COUNT)
        return rules;
    CTableRules r = rules;
    r.SetValue(rule, (r.GetValue(rule) + 1) % CTableRules::ValueCount(rule));
    return WithSplitRules(r);
}

bool CTableMenu::IsOffered(const CTableRules& rules) {
    return rules.GetValue(0) >= 0 && WithSplitRules(rules) == rules;
}

int32_t CTableMenu::Index(const CTableRules& rules) {
    if (!IsOffered(rules))
        return -1;
    int32_t index = 0;
    for (int32_t k = 0; k < RULE_COUNT; ++k)
        index = index * CTableRules::ValueCount(k) + rules.GetValue(k);
    return index;
}

std::string CTableMenu::NameOf(const CTableRules& rules) {
    for (const Table& t : Tables())
        if (t.rules == rules)
            return t.name;
    return OWN_TABLE;
}

std::string CTableMenu::RuleWords(const CTableRules& rules, int32_t rule) {
    if (rule < 0 || rule >= RULE_COUNT)
        return "";
    const int32_t v = rules.GetValue(rule);
    const auto& words = WORDS[static_cast<size_t>(rule)];
    return v >= 0 && static_cast<size_t>(v) < words.size() ? words[static_cast<size_t>(v)] : "";
}

std::string CTableMenu::SplitWords(const CTableRules& rules) {
    if (rules.maxSplits == 0)
        return "";
    std::string s = rules.splitAcesDrawOn ? "Split aces draw on" : "Split aces take one card each";
    s += rules.splitBlackJack ? "; a two-card 21 after a split is a blackjack"
                              : "; 21 after a split is no blackjack";
    s += rules.splitBustPushes ? "; a bust split hand pushes when the dealer busts." : ".";
    return s;
}

std::string CTableMenu::ReturnWords(double expectedReturn) {
    char text[48];
    std::snprintf(text, sizeof text, "Return to player %.2f %%", 100.0 + 100.0 * expectedReturn);
    return text;
}

} // namespace BLACK_JACK
