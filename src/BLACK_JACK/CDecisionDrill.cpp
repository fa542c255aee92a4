#include "BLACK_JACK/CDecisionDrill.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "BLACK_JACK/CBJCardInfo.h"
#include "frame/CRandomUtil.h"

namespace BLACK_JACK {

namespace {
// A choice within this of the best is as good as the best (the coach's values tie exactly or not at all,
// but sums of doubles may differ in their last bits).
constexpr double TIE = 1e-9;
constexpr size_t DEAL_CARDS = 5; // player, up, player, hole, the player's third

bool TenValued(int32_t code) {
    return CBJCardInfo::GetCardScore(code) == 10;
}

// The hand's total counting every ace as one, and whether it holds an ace.
int32_t HardTotal(const std::vector<int32_t>& hand, bool* ace) {
    int32_t hard = 0;
    for (int32_t c : hand) {
        const bool isAce = CBJCardInfo::IsAce(c);
        hard += isAce ? 1 : CBJCardInfo::GetCardScore(c);
        if (isAce && ace)
            *ace = true;
    }
    return hard;
}
} // namespace

CDecisionDrill::CDecisionDrill(const CTableRules& rules) : mCoach(rules) {}

const char* CDecisionDrill::ActionWord(int32_t action) {
    switch (action) {
    case CStrategyCoach::ACTION_STAND:
        return "Stand";
    case CStrategyCoach::ACTION_HIT:
        return "Hit";
    case CStrategyCoach::ACTION_DOUBLE:
        return "Double Down";
    case CStrategyCoach::ACTION_SPLIT:
        return "Split";
    case CStrategyCoach::ACTION_SURRENDER:
        return "Surrender";
    default:
        return "";
    }
}

const char* CDecisionDrill::KindName(Kind kind) {
    switch (kind) {
    case Kind::SOFT:
        return "soft";
    case Kind::PAIR:
        return "pairs";
    default:
        return "hard";
    }
}

CDecisionDrill::Kind CDecisionDrill::KindOf(const std::vector<int32_t>& hand, const CTableRules& rules) {
    if (hand.size() == 2 && rules.maxSplits > 0 &&
        CBJCardInfo::GetCardScore(hand[0]) == CBJCardInfo::GetCardScore(hand[1]))
        return Kind::PAIR;
    bool ace = false;
    const int32_t hard = HardTotal(hand, &ace);
    return ace && hard + 10 <= 21 ? Kind::SOFT : Kind::HARD;
}

bool CDecisionDrill::Make(const std::vector<int32_t>& hand, int32_t dealerUp, Decision& out,
                          std::string& error) {
    CStrategyCoach::Situation s;
    s.hand = hand;
    s.dealerUp = dealerUp;
    s.handCount = 1;
    Decision d;
    if (!mCoach.Advise(s, d.advice, error))
        return false;
    if (d.advice.best < 0) {
        error = "no choice to make";
        return false;
    }
    d.hand = hand;
    d.dealerUp = dealerUp;
    d.kind = KindOf(hand, GetRules());
    out = std::move(d);
    return true;
}

bool CDecisionDrill::DealFrom(const std::vector<int32_t>& shoe, bool thirdCard, Decision& out) {
    if (shoe.size() < DEAL_CARDS - 1)
        return false;
    std::vector<int32_t> hand = {shoe[0], shoe[2]};
    const int32_t up = shoe[1], hole = shoe[3];
    const bool playerBlackJack = (CBJCardInfo::IsAce(hand[0]) && TenValued(hand[1])) ||
                                 (CBJCardInfo::IsAce(hand[1]) && TenValued(hand[0]));
    const bool dealerBlackJack =
        (CBJCardInfo::IsAce(up) && TenValued(hole)) || (TenValued(up) && CBJCardInfo::IsAce(hole));
    if (playerBlackJack || dealerBlackJack)
        return false;
    if (thirdCard && shoe.size() >= DEAL_CARDS && HardTotal(hand, nullptr) <= 10) {
        std::vector<int32_t> three = hand;
        three.push_back(shoe[4]);
        bool ace = false;
        const int32_t hard = HardTotal(three, &ace);
        if (hard != 21 && !(ace && hard + 10 == 21))
            hand = std::move(three);
    }
    std::string error;
    return Make(hand, up, out, error);
}

std::vector<int32_t> CDecisionDrill::ShuffledHead(const CTableRules& rules, size_t cards) {
    std::vector<int32_t> shoe;
    shoe.reserve(static_cast<size_t>(rules.CardCount()));
    for (int32_t d = 0; d < rules.decks; ++d)
        for (int32_t c = 0; c < CBJCardInfo::CARD_MAX; ++c)
            shoe.push_back(c);
    // The first cards of a Fisher-Yates shuffle: each position drawn from the cards not yet dealt.
    const size_t n = std::min(cards, shoe.size());
    for (size_t i = 0; i < n; ++i) {
        const auto left = static_cast<int32_t>(shoe.size() - i);
        std::swap(shoe[i], shoe[i + static_cast<size_t>(CRandomUtil::Get(left))]);
    }
    shoe.resize(n);
    return shoe;
}

CDecisionDrill::Decision CDecisionDrill::Deal() {
    Decision d;
    // One deal in three gives a hand of ten or less its third card (the hit-or-stand decisions of 12 to 16
    // in three cards); a deal without a decision (a blackjack, about one in nine) is dealt again.
    while (!DealFrom(ShuffledHead(GetRules(), DEAL_CARDS), CRandomUtil::Get(3) == 0, d)) {
    }
    return d;
}

CDecisionDrill::Verdict CDecisionDrill::Judge(const Decision& decision, int32_t choice) {
    Verdict v;
    v.choice = choice;
    const auto& a = decision.advice;
    v.best = a.best;
    if (a.best < 0)
        return v;
    const double best = a.ev[static_cast<size_t>(a.best)];
    const bool legal =
        choice >= 0 && choice < CStrategyCoach::ACTION_COUNT && a.legal[static_cast<size_t>(choice)];
    const double chosen = legal ? a.ev[static_cast<size_t>(choice)] : best - 1.0;
    v.right = legal && chosen >= best - TIE;
    char text[96];
    if (v.right) {
        v.best = choice; // of two tied choices, the one taken is the best
        std::snprintf(text, sizeof text, "Right: %s.", ActionWord(choice));
    } else {
        v.cost = best - chosen;
        if (v.cost < 0.005)
            std::snprintf(text, sizeof text, "%s was better by less than 0.01 of your bet",
                          ActionWord(a.best));
        else
            std::snprintf(text, sizeof text, "%s was better by %.2f of your bet", ActionWord(a.best), v.cost);
    }
    v.words = text;
    return v;
}

} // namespace BLACK_JACK
