#pragma once
// The table's rules as plain functions over totals, hands and amounts: which total a hand counts, how a
// settled hand is decided and paid, when the dealer draws, and when a double down, a split, insurance,
// a chip or a doubled bet is allowed. The controller asks these both to light a button and to accept
// the action behind it, so the two can never disagree. The functions that take a CTableRules play that
// table; those without play this game's own table (CTableRules::ThisTable()).
//
// Chips are whole: every fraction of a payout rounds down to a whole chip (3:2 and 6:5 of an odd bet,
// half the bet back on a surrender), so a credit stays an exact integer and the rounding is one rule.
#include <array>
#include <cstdint>
#include <vector>

#include "BLACK_JACK/CBJScoreInfo.h"
#include "BLACK_JACK/CTableRules.h"

namespace BLACK_JACK {

class CBlackJackRules {
public:
    using CardList = std::vector<int32_t>;
    enum class Outcome { WIN, BLACKJACK, PUSH, LOSS, SURRENDER };

    // A bet per hand never exceeds this.
    static constexpr int64_t TABLE_MAX_BET = 50'000'000;
    // A round has one hand, and up to four after re-splits (a table's splits decide how many).
    static constexpr int32_t MAX_HANDS = 4;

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
    // The same at a table: after a split (splitHand) a two-card 21 is a blackjack only by the table's
    // split-21 rule, and a bust hand pushes against a bust dealer only by its split-bust rule; an unsplit
    // bust hand always loses.
    static Outcome Decide(const CBJScoreInfo& hand, const CBJScoreInfo& dealer, const CTableRules& rules,
                          bool splitHand);
    // What the dealer adds to a hand's stake: the bet on a win, 3:2 (the half rounded down) on a
    // blackjack, nothing otherwise.
    static int64_t DealerPays(Outcome outcome, int64_t bet);
    // At a table: a blackjack wins 3:2 or 6:5 of the bet, rounded down to a whole chip.
    static int64_t DealerPays(Outcome outcome, int64_t bet, const CTableRules& rules);
    // What goes back to the player for one hand, its stake included.
    static int64_t HandReturn(Outcome outcome, int64_t bet);
    static int64_t HandReturn(Outcome outcome, int64_t bet, const CTableRules& rules);
    // A surrendered hand gets half its bet back, rounded down (an odd chip stays with the house).
    static int64_t SurrenderReturn(int64_t bet) { return bet / 2; }
    // Insurance costs half the bet and, against a dealer blackjack, returns the bet plus that half.
    static int64_t InsuranceCost(int64_t bet) { return bet / 2; }
    static int64_t InsuranceReturn(int64_t bet, bool bought, bool dealerBlackJack);

    struct Settlement {
        int32_t handCount = 0;
        std::array<Outcome, MAX_HANDS> outcome{Outcome::LOSS, Outcome::LOSS, Outcome::LOSS, Outcome::LOSS};
        std::array<int64_t, MAX_HANDS> dealerPays{}; // per hand, as DealerPays
        std::array<int64_t, MAX_HANDS> bets{};       // per hand, its stake (doubled by its double down)
        int64_t insuranceReturn = 0;
        int64_t totalReturn = 0; // everything paid back at once, stakes included
        int32_t wins = 0;        // hands won, blackjacks included
        int32_t losses = 0;
    };
    // The whole settlement of a round: bet is the bet per hand (doubled after a double down).
    static Settlement Settle(const CBJScoreInfo* hands, int32_t handCount, const CBJScoreInfo& dealer,
                             int64_t bet, bool insuranceBought);
    // At a table, with each hand's own stake (bets[h]); surrendered: the one unsplit hand was given up
    // (half its bet back, whatever the dealer holds). A surrender counts as neither a win nor a loss.
    struct Table {
        const CTableRules& rules;
        const int64_t* bets;
        bool insuranceBought = false;
        bool surrendered = false;
    };
    static Settlement Settle(const CBJScoreInfo* hands, int32_t handCount, const CBJScoreInfo& dealer,
                             const Table& table);

    // The dealer draws while both totals are at most 16 (so it stands on a soft 17), never on its own
    // blackjack and never against an unsplit player blackjack.
    static bool DealerDraws(const CBJScoreInfo& dealer, bool unsplitPlayerBlackJack);
    // At a table whose dealer hits a soft 17, it also draws to a soft 17.
    static bool DealerDraws(const CBJScoreInfo& dealer, bool unsplitPlayerBlackJack,
                            const CTableRules& rules);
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

    // What a hand of a round is, for the table's checks.
    struct HandState {
        int32_t handCount = 1;  // hands in the round
        bool doubled = false;   // this hand was doubled
        bool splitAces = false; // this hand is one of split aces
    };
    // Double down at a table: two cards whose counting total the table's double rule allows; after a
    // split only by its double-after-split rule and never on split aces.
    static bool CanDoubleDown(const CardList& hand, const HandState& state, const CTableRules& rules,
                              int64_t credit, int64_t bet);
    // Split at a table: a pair of equal card value while the round has fewer hands than the table
    // allows; split aces are never split again.
    static bool CanSplit(const CardList& hand, const HandState& state, const CTableRules& rules,
                         int64_t credit, int64_t bet);
    // Late surrender: a table that offers it, on the first two cards of an unsplit hand (after the peek).
    static bool CanSurrender(const CardList& hand, const HandState& state, const CTableRules& rules);
    // A chip joins the bet while the bet stays within the table maximum.
    static bool CanAddChip(int64_t bet, int64_t chip);
    // The bet doubled stays within the table maximum and the credit.
    static bool CanDoubleBet(int64_t bet, int64_t credit);
    // A bet can be dealt when there is one and the credit covers it.
    static bool CanDeal(int64_t bet, int64_t credit) { return bet > 0 && credit >= bet; }
};

} // namespace BLACK_JACK
