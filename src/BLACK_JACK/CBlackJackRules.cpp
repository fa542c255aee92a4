/*
 * Turns finished hand scores into outcomes and payouts, and answers which moves a player or the
 * dealer may make. Settle drives the money side: for each hand Decide picks an outcome, DealerPays
 * gives the winnings and HandReturn adds the stake back. The overloads that take table rules
 * mostly wrap a simpler one and adjust its answer, so a change to the simple form reaches both.
 * Nothing is stored between calls; scores are expected in the form CBlackJackGame::GetScore leaves
 * them, with score2 at 0 when there is no soft total.
 */
#include "BLACK_JACK/CBlackJackRules.h"

#include <algorithm>

#include "BLACK_JACK/CBJCardInfo.h"

namespace BLACK_JACK {

// An ace and a six arrive as 7 and 17 and give 17. A score2 of 0 falls through to score1, which
// may be above 21, so callers can still see a bust.
int32_t CBlackJackRules::BestTotal(const CBJScoreInfo& s) {
    return s.score2 >= 1 && s.score2 <= 21 && s.score2 > s.score1 ? s.score2 : s.score1;
}

// Unlike BestTotal, a live score2 also wins over a score1 above 21: 22 with 12 gives 12 here and
// 22 there.
int32_t CBlackJackRules::BadgeTotal(const CBJScoreInfo& s) {
    if (s.score2 >= 1 && s.score2 <= 21 && (s.score1 > 21 || s.score2 > s.score1))
        return s.score2;
    return s.score1;
}

bool CBlackJackRules::Is21(const CBJScoreInfo& s) {
    return s.score1 == 21 || s.score2 == 21;
}

CBlackJackRules::Badge CBlackJackRules::BadgeFor(const CBJScoreInfo& s, bool isFinal) {
    auto one = [&s](int32_t v) {
        Badge b;
        b.total = v;
        b.kind = v >= 22                    ? Badge::Kind::BUST
                 : v == 21 && s.isBlackJack ? Badge::Kind::BLACKJACK
                                            : Badge::Kind::TOTAL;
        return b;
    };
    // A finished hand shows one number; a hand still in play may show both, such as 7 and 17.
    if (isFinal)
        return one(BadgeTotal(s));
    if (s.score2 == 0)
        return one(s.score1);
    const int32_t lo = std::min(s.score1, s.score2);
    const int32_t hi = std::max(s.score1, s.score2);
    if (hi > 21)
        return one(lo);
    Badge b;
    b.kind = Badge::Kind::TWO_TOTALS;
    b.total = lo;
    b.high = hi;
    return b;
}

CBlackJackRules::Outcome CBlackJackRules::Decide(const CBJScoreInfo& hand, const CBJScoreInfo& dealer) {
    const int32_t p = BestTotal(hand);
    const int32_t d = BestTotal(dealer);
    // Blackjacks are settled before totals are compared, because a 21 made with three cards has
    // the same total but loses to a dealer's blackjack.
    if (IsBlackJack(dealer))
        return hand.isBlackJack ? Outcome::PUSH : Outcome::LOSS;
    if (hand.isBlackJack)
        return Outcome::BLACKJACK;
    // Two busts come out as a push here; the overload with table rules turns that into a loss
    // unless split busts push.
    if (p > 21)
        return d > 21 ? Outcome::PUSH : Outcome::LOSS;
    if (d > 21)
        return Outcome::WIN;
    if (p == d)
        return Outcome::PUSH;
    return p > d ? Outcome::WIN : Outcome::LOSS;
}

CBlackJackRules::Outcome CBlackJackRules::Decide(const CBJScoreInfo& hand, const CBJScoreInfo& dealer,
                                                 const CTableRules& rules, bool splitHand) {
    CBJScoreInfo counted = hand;
    // An ace and a king on a split hand then push against a dealer's three-card 21, and lose to a
    // dealer's blackjack instead of pushing.
    if (splitHand && !rules.splitBlackJack)
        counted.isBlackJack = false; // a plain 21
    const Outcome outcome = Decide(counted, dealer);
    const bool bustPushes = splitHand && rules.splitBustPushes;
    // A push with a bust hand can only mean that the dealer bust too, so ordinary equal totals
    // keep their push.
    if (outcome == Outcome::PUSH && IsBust(counted) && !bustPushes)
        return Outcome::LOSS;
    return outcome;
}

int64_t CBlackJackRules::DealerPays(Outcome outcome, int64_t bet) {
    return DealerPays(outcome, bet, CTableRules::ThisTable());
}

// Winnings only, without the stake, so a push, a loss and a surrender all give 0. A blackjack on
// 15 pays 15 + 7 = 22 at three to two, and 15 + 3 = 18 at six to five.
int64_t CBlackJackRules::DealerPays(Outcome outcome, int64_t bet, const CTableRules& rules) {
    switch (outcome) {
    case Outcome::WIN:
        return bet;
    case Outcome::BLACKJACK:
        // bet * 6 / 5 could overflow no bet the table takes (at most TABLE_MAX_BET); rounded down.
        return rules.blackjack == CTableRules::Payout::SIX_TO_FIVE ? bet + bet / 5 : bet + (bet >> 1);
    default:
        return 0;
    }
}

int64_t CBlackJackRules::HandReturn(Outcome outcome, int64_t bet) {
    return HandReturn(outcome, bet, CTableRules::ThisTable());
}

// What goes back to the player, stake included: on a bet of 10, a push returns 10 and a win 20.
int64_t CBlackJackRules::HandReturn(Outcome outcome, int64_t bet, const CTableRules& rules) {
    switch (outcome) {
    case Outcome::LOSS:
        return 0;
    case Outcome::SURRENDER:
        return SurrenderReturn(bet);
    default:
        return bet + DealerPays(outcome, bet, rules);
    }
}

int64_t CBlackJackRules::InsuranceReturn(int64_t bet, bool bought, bool dealerBlackJack) {
    return bought && dealerBlackJack ? bet + InsuranceCost(bet) : 0;
}

CBlackJackRules::Settlement CBlackJackRules::Settle(const CBJScoreInfo* hands, int32_t handCount,
                                                    const CBJScoreInfo& dealer, int64_t bet,
                                                    bool insuranceBought) {
    // Every hand carries the same stake here. The array is local, so the pointer to it is good
    // only for the duration of this call.
    const std::array<int64_t, MAX_HANDS> bets{bet, bet, bet, bet};
    return Settle(hands, handCount, dealer, Table{CTableRules::ThisTable(), bets.data(), insuranceBought});
}

CBlackJackRules::Settlement CBlackJackRules::Settle(const CBJScoreInfo* hands, int32_t handCount,
                                                    const CBJScoreInfo& dealer, const Table& table) {
    Settlement s;
    // The clamp keeps the loop inside the per-hand result arrays; with no hands, neither hands nor
    // bets is read.
    s.handCount = std::clamp(handCount, 0, MAX_HANDS);
    // Insurance is half the opening bet, which is hand 0's stake unless it was doubled: then half of it.
    const int64_t opening = s.handCount > 0 ? table.bets[0] : 0;
    s.insuranceReturn = InsuranceReturn(opening, table.insuranceBought, IsBlackJack(dealer));
    // Insurance enters the total once per round, before the hands are added.
    s.totalReturn = s.insuranceReturn;
    const bool split = s.handCount > 1;
    for (int32_t h = 0; h < s.handCount; ++h) {
        const auto i = static_cast<size_t>(h);
        s.bets[i] = table.bets[h];
        // Surrender takes precedence over the dealer's cards, even a blackjack, and is ignored
        // once the hand was split. Like a push, it counts as neither a win nor a loss.
        s.outcome[i] =
            table.surrendered && !split ? Outcome::SURRENDER : Decide(hands[h], dealer, table.rules, split);
        s.dealerPays[i] = DealerPays(s.outcome[i], s.bets[i], table.rules);
        s.totalReturn += HandReturn(s.outcome[i], s.bets[i], table.rules);
        if (s.outcome[i] == Outcome::WIN || s.outcome[i] == Outcome::BLACKJACK)
            ++s.wins;
        else if (s.outcome[i] == Outcome::LOSS)
            ++s.losses;
    }
    return s;
}

bool CBlackJackRules::DealerDraws(const CBJScoreInfo& dealer, bool unsplitPlayerBlackJack) {
    if (IsBlackJack(dealer) || unsplitPlayerBlackJack)
        return false;
    // Both totals must be 16 or less, so a soft 17 (7 and 17) stands.
    return dealer.score1 <= CBJCardInfo::DEALER_HIT_LIMIT && dealer.score2 <= CBJCardInfo::DEALER_HIT_LIMIT;
}

bool CBlackJackRules::DealerDraws(const CBJScoreInfo& dealer, bool unsplitPlayerBlackJack,
                                  const CTableRules& rules) {
    if (DealerDraws(dealer, unsplitPlayerBlackJack))
        return true;
    // A soft 17: the hard total 7 with an ace counted as eleven.
    const bool soft17 = dealer.score2 == 17 && dealer.score1 == 7;
    return rules.dealerHitsSoft17 && soft17 && !IsBlackJack(dealer) && !unsplitPlayerBlackJack;
}

bool CBlackJackRules::OffersInsurance(bool upCardIsAce, int64_t credit, int64_t bet) {
    return upCardIsAce && credit >= InsuranceCost(bet);
}

bool CBlackJackRules::CanDoubleDown(const CardList& hand, int32_t handCount, bool doubled, int64_t credit,
                                    int64_t bet) {
    // The credit must cover a second stake equal to the first.
    if (doubled || handCount != 1 || hand.size() != 2 || credit < bet)
        return false;
    int32_t total = 0;
    for (int32_t card : hand) {
        if (CBJCardInfo::IsAce(card))
            return false;
        total += CBJCardInfo::GetCardScore(card);
    }
    return total <= 11;
}

bool CBlackJackRules::CanSplit(const CardList& hand, int32_t handCount, int64_t credit, int64_t bet) {
    return handCount == 1 && hand.size() == 2 && credit >= bet &&
           CBJCardInfo::GetCardScore(hand[0]) == CBJCardInfo::GetCardScore(hand[1]);
}

bool CBlackJackRules::CanDoubleDown(const CardList& hand, const HandState& state, const CTableRules& rules,
                                    int64_t credit, int64_t bet) {
    if (state.doubled || hand.size() != 2 || credit < bet)
        return false;
    if (state.handCount > 1 && (!rules.doubleAfterSplit || state.splitAces))
        return false;
    // The split and doubled checks are already done, so a lone undoubled hand is passed on; the
    // real hand count would refuse every split hand.
    if (rules.doubleOn == CTableRules::Double::TABLE)
        return CanDoubleDown(hand, 1, false, credit, bet); // 11 or less, no ace
    // Aces count as 1 here, then one is raised to 11 if that fits: ace and six give 7, tested as
    // 17.
    int32_t hard = 0;
    for (int32_t card : hand)
        hard += CBJCardInfo::GetCardScore(card) - (CBJCardInfo::IsAce(card) ? 10 : 0);
    const bool soft = std::any_of(hand.begin(), hand.end(), CBJCardInfo::IsAce) && hard + 10 <= 21;
    return rules.MayDouble(soft ? hard + 10 : hard);
}

bool CBlackJackRules::CanSplit(const CardList& hand, const HandState& state, const CTableRules& rules,
                               int64_t credit, int64_t bet) {
    // Passing 1 skips the single-hand limit of the simpler check, leaving its tests for a pair of
    // equal value and enough credit. Ten and king qualify, both being worth 10.
    return !state.splitAces && state.handCount < std::min(rules.MaxHands(), MAX_HANDS) &&
           CanSplit(hand, 1, credit, bet);
}

bool CBlackJackRules::CanSurrender(const CardList& hand, const HandState& state, const CTableRules& rules) {
    return rules.lateSurrender && state.handCount == 1 && !state.doubled && hand.size() == 2;
}

bool CBlackJackRules::CanAddChip(int64_t bet, int64_t chip) {
    // Subtracting from the limit avoids the overflow that bet + chip could have; a bet already at
    // or over the limit leaves no room for a positive chip.
    return chip > 0 && bet >= 0 && chip <= TABLE_MAX_BET - bet;
}

bool CBlackJackRules::CanDoubleBet(int64_t bet, int64_t credit) {
    // Halving the limit and the credit avoids overflow in 2 * bet. The credit must cover the whole
    // doubled bet: 199 refuses a bet of 100, 200 allows it.
    return bet > 0 && bet <= TABLE_MAX_BET / 2 && credit / 2 >= bet;
}

} // namespace BLACK_JACK
