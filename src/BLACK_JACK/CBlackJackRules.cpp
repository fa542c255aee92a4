#include "BLACK_JACK/CBlackJackRules.h"

#include <algorithm>

#include "BLACK_JACK/CBJCardInfo.h"

namespace BLACK_JACK {

int32_t CBlackJackRules::BestTotal(const CBJScoreInfo& s) {
    return s.score2 >= 1 && s.score2 <= 21 && s.score2 > s.score1 ? s.score2 : s.score1;
}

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
    if (IsBlackJack(dealer))
        return hand.isBlackJack ? Outcome::PUSH : Outcome::LOSS;
    if (hand.isBlackJack)
        return Outcome::BLACKJACK;
    if (p > 21)
        return d > 21 ? Outcome::PUSH : Outcome::LOSS;
    if (d > 21)
        return Outcome::WIN;
    if (p == d)
        return Outcome::PUSH;
    return p > d ? Outcome::WIN : Outcome::LOSS;
}

int64_t CBlackJackRules::DealerPays(Outcome outcome, int64_t bet) {
    switch (outcome) {
    case Outcome::WIN:
        return bet;
    case Outcome::BLACKJACK:
        return bet + (bet >> 1);
    default:
        return 0;
    }
}

int64_t CBlackJackRules::HandReturn(Outcome outcome, int64_t bet) {
    return outcome == Outcome::LOSS ? 0 : bet + DealerPays(outcome, bet);
}

int64_t CBlackJackRules::InsuranceReturn(int64_t bet, bool bought, bool dealerBlackJack) {
    return bought && dealerBlackJack ? bet + InsuranceCost(bet) : 0;
}

CBlackJackRules::Settlement CBlackJackRules::Settle(const CBJScoreInfo* hands, int32_t handCount,
                                                    const CBJScoreInfo& dealer, int64_t bet,
                                                    bool insuranceBought) {
    Settlement s;
    s.handCount = std::clamp(handCount, 0, MAX_HANDS);
    s.insuranceReturn = InsuranceReturn(bet, insuranceBought, IsBlackJack(dealer));
    s.totalReturn = s.insuranceReturn;
    for (int32_t h = 0; h < s.handCount; ++h) {
        const auto i = static_cast<size_t>(h);
        s.outcome[i] = Decide(hands[h], dealer);
        s.dealerPays[i] = DealerPays(s.outcome[i], bet);
        s.totalReturn += HandReturn(s.outcome[i], bet);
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
    return dealer.score1 <= CBJCardInfo::DEALER_HIT_LIMIT && dealer.score2 <= CBJCardInfo::DEALER_HIT_LIMIT;
}

bool CBlackJackRules::OffersInsurance(bool upCardIsAce, int64_t credit, int64_t bet) {
    return upCardIsAce && credit >= InsuranceCost(bet);
}

bool CBlackJackRules::CanDoubleDown(const CardList& hand, int32_t handCount, bool doubled, int64_t credit,
                                    int64_t bet) {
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

bool CBlackJackRules::CanAddChip(int64_t bet, int64_t chip) {
    return chip > 0 && bet >= 0 && chip <= TABLE_MAX_BET - bet;
}

bool CBlackJackRules::CanDoubleBet(int64_t bet, int64_t credit) {
    return bet > 0 && bet <= TABLE_MAX_BET / 2 && credit / 2 >= bet;
}

} // namespace BLACK_JACK
