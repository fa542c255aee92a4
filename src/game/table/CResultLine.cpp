#include "game/table/CResultLine.h"

#include "G_UTIL/CByteUtil.h"

using Rules = BLACK_JACK::CBlackJackRules;

namespace {
constexpr const char* DOT = " \xC2\xB7 ";

const char* OutcomeWord(Rules::Outcome outcome) {
    switch (outcome) {
    case Rules::Outcome::WIN:
        return "WIN";
    case Rules::Outcome::BLACKJACK:
        return "BLACKJACK";
    case Rules::Outcome::PUSH:
        return "PUSH";
    case Rules::Outcome::SURRENDER:
        return "SURRENDER";
    case Rules::Outcome::LOSS:
        break;
    }
    return "LOSE";
}
} // namespace

std::string CResultLine::Describe(const Rules::Settlement& settled, const BLACK_JACK::CBJScoreInfo& dealer,
                                  int64_t staked) {
    std::string line = "DEALER ";
    line += dealer.isBlackJack              ? std::string("BLACKJACK")
            : Rules::BestTotal(dealer) > 21 ? std::string("BUST")
                                            : std::to_string(Rules::BestTotal(dealer));
    if (settled.insuranceReturn > 0)
        line += "\nINSURANCE PAYS " + G_UTIL::CByteUtil::AddComma(settled.insuranceReturn);
    for (int32_t h = 0; h < settled.handCount; ++h) {
        line += "\n";
        if (settled.handCount > 1)
            line += "HAND " + std::to_string(h + 1) + " ";
        line += OutcomeWord(settled.outcome[static_cast<size_t>(h)]);
    }
    return line + DOT + FormatNet(settled.totalReturn - staked);
}

std::string CResultLine::BetOverCredit(int64_t bet) {
    return "Not enough chips\nfor a bet of " + G_UTIL::CByteUtil::AddComma(bet) + ".";
}

std::string CResultLine::FormatNet(int64_t net) {
    return (net > 0 ? "+" : "") + G_UTIL::CByteUtil::AddComma(net);
}
