#include "BLACK_JACK/CBJCardInfo.h"

namespace BLACK_JACK {
namespace {
constexpr int32_t RANKS = 13;
constexpr int32_t ACE_OFFSET = 12;

bool InDeck(int32_t cardNumber) {
    return cardNumber >= 0 && cardNumber < CBJCardInfo::CARD_MAX;
}
int32_t RankOffset(int32_t cardNumber) {
    return cardNumber % RANKS;
}
// Unsigned so that a negative code falls outside every suit.
bool InSuit(int32_t cardNumber, int32_t suit) {
    return static_cast<uint32_t>(cardNumber) - static_cast<uint32_t>(suit * RANKS) <
           static_cast<uint32_t>(RANKS);
}
} // namespace

std::string CBJCardInfo::GetPrintText(int32_t cardNumber) {
    static constexpr const char* SUITS = "SDCH";
    static constexpr const char* RANK_NAMES[RANKS] = {"2", "3",  "4", "5", "6", "7", "8",
                                                      "9", "10", "J", "Q", "K", "A"};
    if (cardNumber == CARD_BACK)
        return "back";
    if (!InDeck(cardNumber))
        return "X";
    return SUITS[cardNumber / RANKS] + std::string(RANK_NAMES[RankOffset(cardNumber)]);
}

void CBJCardInfo::GetCardList(std::vector<int32_t>& targetList, bool foward) {
    targetList.reserve(targetList.size() + CARD_MAX);
    for (int32_t i = 0; i < CARD_MAX; ++i)
        targetList.push_back(foward ? i : CARD_MAX - 1 - i);
}

bool CBJCardInfo::IsSpade(int32_t cardNumber) {
    return InSuit(cardNumber, CARD_SPADE);
}
bool CBJCardInfo::IsDia(int32_t cardNumber) {
    return InSuit(cardNumber, CARD_DIA);
}
bool CBJCardInfo::IsClover(int32_t cardNumber) {
    return InSuit(cardNumber, CARD_CLOVER);
}
bool CBJCardInfo::IsHeart(int32_t cardNumber) {
    return InSuit(cardNumber, CARD_HEART);
}

int32_t CBJCardInfo::GetCardTypeCode(int32_t cardNumber) {
    return InDeck(cardNumber) ? cardNumber / RANKS : CARD_UNKNOWN;
}

bool CBJCardInfo::IsAlphabetCard(int32_t cardNumber) {
    if (!InDeck(cardNumber))
        return false;
    const int32_t offset = RankOffset(cardNumber);
    return offset >= 9 && offset <= 11;
}

bool CBJCardInfo::IsAce(int32_t cardNumber) {
    return InDeck(cardNumber) && RankOffset(cardNumber) == ACE_OFFSET;
}

int32_t CBJCardInfo::GetCardScore(int32_t cardNumber) {
    if (!InDeck(cardNumber))
        return 0;
    const int32_t offset = RankOffset(cardNumber);
    if (offset == ACE_OFFSET)
        return 11;
    return offset >= 9 ? 10 : offset + 2;
}

} // namespace BLACK_JACK
