#include "BLACK_JACK/CBJCardInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {
using BLACK_JACK::CBJCardInfo;

static_assert(CBJCardInfo::SPADE2 == 0 && CBJCardInfo::SPADE10 == 8 && CBJCardInfo::SPADE_ACE == 12);
static_assert(CBJCardInfo::DIA2 == 13 && CBJCardInfo::DIA_ACE == 25);
static_assert(CBJCardInfo::CLOVER2 == 26 && CBJCardInfo::CLOVER_JACK == 35 && CBJCardInfo::CLOVER_ACE == 38);
static_assert(CBJCardInfo::HEART2 == 39 && CBJCardInfo::HEART_KING == 50 && CBJCardInfo::HEART_ACE == 51);
static_assert(CBJCardInfo::CARD_BACK == 52 && CBJCardInfo::CARD_MAX == 52);

// The code table written out: suit letter by suit 0..3, rank name and card value by rank offset.
const char SUIT_LETTERS[] = {'S', 'D', 'C', 'H'};
const char* const RANK_NAMES[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const int VALUES[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 11};

TEST(CBJCardInfoTest, EveryCodeOfTheDeckMatchesTheTable) {
    for (int32_t code = 0; code < 52; ++code) {
        SCOPED_TRACE(code);
        const int suit = code / 13;
        const int offset = code % 13;
        EXPECT_EQ(CBJCardInfo::GetPrintText(code), SUIT_LETTERS[suit] + std::string(RANK_NAMES[offset]));
        EXPECT_EQ(CBJCardInfo::GetCardScore(code), VALUES[offset]);
        EXPECT_EQ(CBJCardInfo::GetCardTypeCode(code), suit);
        EXPECT_EQ(CBJCardInfo::IsSpade(code), suit == CBJCardInfo::CARD_SPADE);
        EXPECT_EQ(CBJCardInfo::IsDia(code), suit == CBJCardInfo::CARD_DIA);
        EXPECT_EQ(CBJCardInfo::IsClover(code), suit == CBJCardInfo::CARD_CLOVER);
        EXPECT_EQ(CBJCardInfo::IsHeart(code), suit == CBJCardInfo::CARD_HEART);
        EXPECT_EQ(CBJCardInfo::IsAce(code), offset == 12);
        EXPECT_EQ(CBJCardInfo::IsAlphabetCard(code), offset >= 9 && offset <= 11);
    }
    EXPECT_EQ(CBJCardInfo::GetPrintText(8), "S10");
    EXPECT_EQ(CBJCardInfo::GetPrintText(34), "C10");
    EXPECT_EQ(CBJCardInfo::GetCardScore(CBJCardInfo::CLOVER_JACK), 10);
    EXPECT_TRUE(CBJCardInfo::IsAlphabetCard(CBJCardInfo::HEART_KING));
}

TEST(CBJCardInfoTest, CodesOffTheDeckGiveTheNoAnswer) {
    for (const int32_t code : {52, 53, -1, -3, -13, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CBJCardInfo::GetPrintText(code), code == 52 ? "back" : "X");
        EXPECT_EQ(CBJCardInfo::GetCardScore(code), 0);
        EXPECT_EQ(CBJCardInfo::GetCardTypeCode(code), CBJCardInfo::CARD_UNKNOWN);
        EXPECT_FALSE(CBJCardInfo::IsSpade(code));
        EXPECT_FALSE(CBJCardInfo::IsDia(code));
        EXPECT_FALSE(CBJCardInfo::IsClover(code));
        EXPECT_FALSE(CBJCardInfo::IsHeart(code));
        EXPECT_FALSE(CBJCardInfo::IsAce(code));
        EXPECT_FALSE(CBJCardInfo::IsAlphabetCard(code));
    }
}

TEST(CBJCardInfoTest, CardListAppendsInEitherOrder) {
    std::vector<int32_t> forward;
    CBJCardInfo::GetCardList(forward, true);
    ASSERT_EQ(forward.size(), 52u);
    for (int32_t i = 0; i < 52; ++i)
        EXPECT_EQ(forward[static_cast<size_t>(i)], i);

    std::vector<int32_t> list = {7, 7, 99};
    CBJCardInfo::GetCardList(list, false);
    ASSERT_EQ(list.size(), 55u);
    EXPECT_EQ((std::vector<int32_t>(list.begin(), list.begin() + 3)), (std::vector<int32_t>{7, 7, 99}));
    for (int32_t i = 0; i < 52; ++i)
        EXPECT_EQ(list[static_cast<size_t>(3 + i)], 51 - i);
    EXPECT_EQ(list.back(), 0);
}

} // namespace
