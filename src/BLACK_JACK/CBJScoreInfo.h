#pragma once
// A hand's totals, overwritten in full by CBlackJackGame::GetScore.
#include <cstdint>

namespace BLACK_JACK {

struct CBJScoreInfo {
    bool isBlackJack = false; // exactly two cards totalling 21
    int32_t score1 = 0;       // main total (hard, or 21 when either total is 21); may exceed 21
    int32_t score2 = 0;       // soft total while both totals are live and below 21, else 0
};

} // namespace BLACK_JACK
