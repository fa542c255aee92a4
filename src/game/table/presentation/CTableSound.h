#pragma once
// The table's sound ids, as registered with the sound manager; the controller and the presentation both
// play them.
#include <cstdint>

struct CTableSound {
    static constexpr int32_t SOUND_BLACKJACK_INTRO = 0;
    static constexpr int32_t SOUND_BLACKJACK_BACKMUSIC = 1;
    static constexpr int32_t SOUND_BLACKJACK = 2;
    static constexpr int32_t SOUND_BLACKJACK_WIN = 3;
    static constexpr int32_t SOUND_BLACKJACK_LOSE = 4;
    static constexpr int32_t SOUND_BLACKJACK_CARDMOVE = 5;
    static constexpr int32_t SOUND_BLACKJACK_CARDFLIP = 6;
    static constexpr int32_t SOUND_BLACKJACK_CHIPMOVE = 7;
    static constexpr int32_t SOUND_BLACKJACK_CHIPGET = 8;
    static constexpr int32_t SOUND_BLACKJACK_OVER = 9;
    static constexpr int32_t SOUND_BLACKJACK_CLICK = 10;
    static constexpr int32_t SOUND_BLACKJACK_BG2 = 11;
    static constexpr int32_t SOUND_BLACKJACK_GRUNT = 12;
};
