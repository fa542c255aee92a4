#pragma once
// The table's rules as plain functions over totals, hands and amounts: which total a hand counts, how a
// settled hand is decided and paid, when the dealer draws, and when a double down, a split, insurance,
// a chip or a doubled bet is allowed. The controller asks these both to light a button and to accept
// the action behind it, so the two can never disagree.
#include <array>
#include <cstdint>
#include <vector>

#include "BLACK_JACK/CBJScoreInfo.h"

namespace BLACK_JACK {

class CBlackJackRules {
public:
    using CardList = std::vector<int32_t>;
    enum class Outcome { WIN, BLACKJACK, PUSH, LOSS };

    // A bet per hand never exceeds this.
    static constexpr int64_t TABLE_MAX_BET = 50'000'000;
    // A round has one hand, or two after its one split.
    static constexpr int32_t MAX_HANDS = 2;

    // The total a settled hand counts: the second total when it is live and higher.
    static int32_t BestTotal(const CBJScoreInfo& s);
    // The total a final badge shows: the second total also replaces a bust first total.
    static int32_t BadgeTotal(const CBJScoreInfo& s);
    static bool Is21(const CBJScoreInfo& s);
    // What a hand's badge shows: while the hand is played both live totals ("7/17"), once it is final
    // the one it counts; a bust or a blackjack as such.
    struct Badge {
        enum class Kind { TOTAL, TWO_TOTALS, BUST, BLACKJACK };
        Kind kind = Kind::TOTAL;
        int32_t total = 0; // the total, or the lower of two
        int32_t high = 0;  // the higher of two totals
    };
    static Badge BadgeFor(const CBJScoreInfo& s, bool isFinal);
    static bool IsBust(const CBJScoreInfo& s) { return s.score1 > 21; }
    // A natural: two cards totalling 21.
    static bool IsBlackJack(const CBJScoreInfo& s) { return s.isBlackJack && BestTotal(s) == 21; }

    // One hand against the dealer's final hand. A dealer blackjack beats everything but a player
    // blackjack, which pushes; a bust hand pushes against a bust dealer.
    static Outcome Decide(const CBJScoreInfo& hand, const CBJScoreInfo& dealer);
    // What the dealer adds to a hand's stake: the bet on a win, 3:2 (the half rounded down) on a
    // blackjack, nothing otherwise.
    static int64_t DealerPays(Outcome outcome, int64_t bet);
    // What goes back to the player for one hand, its stake included.
    static int64_t HandReturn(Outcome outcome, int64_t bet);
    // Insurance costs half the bet and, against a dealer blackjack, returns the bet plus that half.
    static int64_t InsuranceCost(int64_t bet) { return bet / 2; }
    static int64_t InsuranceReturn(int64_t bet, bool bought, bool dealerBlackJack);

    struct Settlement {
        int32_t handCount = 0;
        std::array<Outcome, MAX_HANDS> outcome{Outcome::LOSS, Outcome::LOSS};
        std::array<int64_t, MAX_HANDS> dealerPays{}; // per hand, as DealerPays
        int64_t insuranceReturn = 0;
        int64_t totalReturn = 0; // everything paid back at once, stakes included
        int32_t wins = 0;        // hands won, blackjacks included
        int32_t losses = 0;
    };
    // The whole settlement of a round: bet is the bet per hand (doubled after a double down).
    static Settlement Settle(const CBJScoreInfo* hands, int32_t handCount, const CBJScoreInfo& dealer,
                             int64_t bet, bool insuranceBought);

    // The dealer draws while both totals are at most 16 (so it stands on a soft 17), never on its own
    // blackjack and never against an unsplit player blackjack.
    static bool DealerDraws(const CBJScoreInfo& dealer, bool unsplitPlayerBlackJack);
    // The dealer peeks under a ten-valued up card.
    static bool DealerPeeks(int32_t upCardScore) { return upCardScore == 10; }
    // Insurance is offered under an ace when the credit covers half the bet.
    static bool OffersInsurance(bool upCardIsAce, int64_t credit, int64_t bet);

    // Double down: the first two cards of an unsplit hand, totalling 11 or less with no ace, not
    // doubled yet, and a credit that covers the second stake.
    static bool CanDoubleDown(const CardList& hand, int32_t handCount, bool doubled, int64_t credit,
                              int64_t bet);
    // Split: a pair of equal card value (ten and king, two aces), once a round, the credit covering the
    // second stake.
    static bool CanSplit(const CardList& hand, int32_t handCount, int64_t credit, int64_t bet);
    // A chip joins the bet while the bet stays within the table maximum.
    static bool CanAddChip(int64_t bet, int64_t chip);
    // The bet doubled stays within the table maximum and the credit.
    static bool CanDoubleBet(int64_t bet, int64_t credit);
    // A bet can be dealt when there is one and the credit covers it.
    static bool CanDeal(int64_t bet, int64_t credit) { return bet > 0 && credit >= bet; }
};

} // namespace BLACK_JACK
