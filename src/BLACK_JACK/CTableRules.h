#pragma once
// The rules of one table as a value: the shoe, the dealer's soft 17, doubling, splitting, surrender and
// what a blackjack pays. The member defaults are the common casino game (six decks, dealer stands on soft
// 17, double on any two cards and after a split, no surrender, up to four hands, blackjack 3:2, split aces
// one card each and never split again, a bust hand loses, a two-card 21 after a split is a plain 21, the
// dealer peeks under an ace and a ten); ThisTable() is this game's own table.
//
// Text form: "key=value" words separated by spaces, e.g. "decks=6 dealer=h17 surrender=late"; a key left
// out keeps its default, a key given twice, an unknown key or a value outside its list is refused.
//   decks      1 | 2 | 6 | 8
//   dealer     s17 | h17           (stands or hits on a soft 17)
//   double     any | 9-11 | 10-11 | table   (the first two cards' total; "table": 11 or less, no ace)
//   das        yes | no            (double after a split, by the same totals; never on split aces)
//   surrender  none | late         (half the bet back, first two cards of an unsplit hand, after the peek)
//   splits     0 | 1 | 2 | 3       (splits a round allows: 3 makes up to four hands)
//   blackjack  3:2 | 6:5
// and the split rules of this game's own table, which the common game has the other way:
//   split-aces one | draw          (split aces take one card each, or draw on)
//   split-21   21 | blackjack      (a two-card 21 after a split is a plain 21, or a blackjack)
//   split-bust loses | push        (a bust split hand always loses, or pushes against a dealer bust)
#include <cstdint>
#include <string>
#include <string_view>

namespace BLACK_JACK {

struct CTableRules {
    enum class Double { ANY, NINE_TO_ELEVEN, TEN_OR_ELEVEN, TABLE };
    enum class Payout { THREE_TO_TWO, SIX_TO_FIVE };

    int32_t decks = 6;
    bool dealerHitsSoft17 = false;
    Double doubleOn = Double::ANY;
    bool doubleAfterSplit = true;
    bool lateSurrender = false;
    int32_t maxSplits = 3;
    Payout blackjack = Payout::THREE_TO_TWO;
    bool splitAcesDrawOn = false;
    bool splitBlackJack = false;
    bool splitBustPushes = false;

    // This game's table: one deck, dealer stands on soft 17, double on 11 or less without an ace, no
    // double after a split, one split, no surrender, 3:2, and its own split rules (split aces draw on, a
    // two-card 21 after a split is a blackjack, a bust split hand pushes against a dealer bust).
    static CTableRules ThisTable();

    // The text form above; false with a message naming the key and its allowed values (out unchanged).
    static bool Parse(std::string_view text, CTableRules& out, std::string& error);
    // Every key of the common game in the order above, then the split rules that differ from it.
    std::string ToText() const;

    // The keys by number, in the order above (0 decks .. 6 blackjack, then the split rules), and their
    // values by number in the order of the text form's lists: what a screen that sets each rule steps
    // through. A deck count outside the list reads as -1.
    static constexpr int32_t KEY_COUNT = 10;
    static constexpr int32_t COMMON_KEY_COUNT = 7;
    static int32_t ValueCount(int32_t key);
    int32_t GetValue(int32_t key) const;
    // Sets key to its value number (a number outside 0..ValueCount-1 changes nothing).
    void SetValue(int32_t key, int32_t value);

    static constexpr int32_t MAX_DECKS = 8;
    int32_t CardCount() const { return decks * 52; }
    int32_t MaxHands() const { return maxSplits + 1; }
    // What a blackjack wins per unit bet.
    double BlackJackPays() const { return blackjack == Payout::SIX_TO_FIVE ? 1.2 : 1.5; }
    // Whether two cards of this counting total (a soft hand counts its high total, 12 or more) may double.
    bool MayDouble(int32_t total) const;

    bool operator==(const CTableRules&) const = default;
};

} // namespace BLACK_JACK
