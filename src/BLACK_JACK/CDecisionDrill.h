#pragma once
// The decision drill without a screen: deals one decision after another from a fresh shoe of the table's
// rules (the player's two cards, now and then a third, and the dealer's up card, after a peek that found
// no blackjack) and judges the player's choice against the strategy coach at once: the better choice and
// what the choice cost, in units of the bet. No chips, no round: a deal with a blackjack on either side
// has no decision and is dealt again.
#include <cstdint>
#include <string>
#include <vector>

#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableRules.h"

namespace BLACK_JACK {

class CDecisionDrill {
public:
    // The kind of hand a decision is counted under.
    enum class Kind : int32_t { HARD = 0, SOFT = 1, PAIR = 2 };
    static constexpr int32_t KIND_COUNT = 3;

    struct Decision {
        std::vector<int32_t> hand; // card codes, two or three
        int32_t dealerUp = -1;
        Kind kind = Kind::HARD;
        CStrategyCoach::Advice advice; // the coach's values: legal choices, their worth, the best
    };
    struct Verdict {
        int32_t choice = -1;
        int32_t best = -1;
        double cost = 0; // the best choice's worth less the chosen one's, per unit bet; 0 when right
        bool right = false;
        std::string words; // "Right: Stand." or "Stand was better by 0.21 of your bet"
    };

    explicit CDecisionDrill(const CTableRules& rules);

    const CTableRules& GetRules() const { return mCoach.GetRules(); }

    // A decision for these cards, valued by the coach; false with a reason for an impossible one.
    bool Make(const std::vector<int32_t>& hand, int32_t dealerUp, Decision& out, std::string& error);
    // The decision the shoe deals (player, up card, player, hole card, then the player's third card when
    // thirdCard and the two cards total 10 or less counting an ace as one, and the three do not make 21);
    // false when it deals a blackjack to either side, or the shoe is too short.
    bool DealFrom(const std::vector<int32_t>& shoe, bool thirdCard, Decision& out);
    // A decision from a freshly shuffled shoe (the game's random source), dealt again until one comes.
    Decision Deal();

    // Judges a choice among the decision's legal ones (one it does not allow, which no screen offers, is
    // wrong at a cost of one bet).
    static Verdict Judge(const Decision& decision, int32_t choice);
    static Kind KindOf(const std::vector<int32_t>& hand, const CTableRules& rules);
    // "Stand", "Hit", "Double Down", "Split", "Surrender".
    static const char* ActionWord(int32_t action);
    // "hard", "soft", "pairs".
    static const char* KindName(Kind kind);

    // The shoe's first cards in dealing order, shuffled from every card of the rules' decks.
    static std::vector<int32_t> ShuffledHead(const CTableRules& rules, size_t cards);

private:
    CStrategyCoach mCoach;
};

} // namespace BLACK_JACK
