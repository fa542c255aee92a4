#pragma once
// Card codes: suit * 13 + rank offset for the 52 cards of the single deck (suits spade, diamond,
// clover, heart; offsets 0..8 are ranks 2..10, then jack, queen, king, ace), 52 for the card back.
// Every query answers "no" (false, 0, "X", CARD_UNKNOWN) for a code outside its range.
#include <cstdint>
#include <string>
#include <vector>

namespace BLACK_JACK {

class CBJCardInfo {
public:
    CBJCardInfo() = delete;

    // clang-format off
    static constexpr int32_t SPADE2 = 0, SPADE3 = 1, SPADE4 = 2, SPADE5 = 3, SPADE6 = 4, SPADE7 = 5,
        SPADE8 = 6, SPADE9 = 7, SPADE10 = 8, SPADE_JACK = 9, SPADE_QUEEN = 10, SPADE_KING = 11,
        SPADE_ACE = 12;
    static constexpr int32_t DIA2 = 13, DIA3 = 14, DIA4 = 15, DIA5 = 16, DIA6 = 17, DIA7 = 18, DIA8 = 19,
        DIA9 = 20, DIA10 = 21, DIA_JACK = 22, DIA_QUEEN = 23, DIA_KING = 24, DIA_ACE = 25;
    static constexpr int32_t CLOVER2 = 26, CLOVER3 = 27, CLOVER4 = 28, CLOVER5 = 29, CLOVER6 = 30,
        CLOVER7 = 31, CLOVER8 = 32, CLOVER9 = 33, CLOVER10 = 34, CLOVER_JACK = 35, CLOVER_QUEEN = 36,
        CLOVER_KING = 37, CLOVER_ACE = 38;
    static constexpr int32_t HEART2 = 39, HEART3 = 40, HEART4 = 41, HEART5 = 42, HEART6 = 43, HEART7 = 44,
        HEART8 = 45, HEART9 = 46, HEART10 = 47, HEART_JACK = 48, HEART_QUEEN = 49, HEART_KING = 50,
        HEART_ACE = 51;
    // clang-format on

    static constexpr int32_t CARD_BACK = 52;
    static constexpr int32_t CARD_MAX = 52;

    static constexpr int32_t CARD_SPADE = 0;
    static constexpr int32_t CARD_DIA = 1;
    static constexpr int32_t CARD_CLOVER = 2;
    static constexpr int32_t CARD_HEART = 3;
    static constexpr int32_t CARD_UNKNOWN = 4;

    static constexpr int32_t DEALER_HIT_LIMIT = 16;   // the dealer draws while its totals are at most this
    static constexpr int32_t DEALER_STAND_LIMIT = 17; // and stands from this total on

    // Print name, also the card's sprite name: "S2".."SA", "D..", "C..", "H..", "back" for 52, else "X".
    static std::string GetPrintText(int32_t cardNumber);
    // Appends all 52 codes: 0..51 when foward, 51..0 otherwise.
    static void GetCardList(std::vector<int32_t>& targetList, bool foward);

    static bool IsSpade(int32_t cardNumber);
    static bool IsDia(int32_t cardNumber);
    static bool IsClover(int32_t cardNumber);
    static bool IsHeart(int32_t cardNumber);
    static int32_t GetCardTypeCode(int32_t cardNumber);
    static bool IsAlphabetCard(int32_t cardNumber); // jack, queen, king
    static bool IsAce(int32_t cardNumber);
    // Card value: 2..10 for number cards, 10 for jack, queen and king, 11 for the ace, 0 off the deck.
    static int32_t GetCardScore(int32_t cardNumber);
};

} // namespace BLACK_JACK
