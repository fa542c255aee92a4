#pragma once
// Where the controller lines up a hand's cards: each hand stays centred on its row.
#include <cstdint>

struct CTableLayout {
    // Start offset per extra card of a hand on the main or dealer row: -34 * (n - 1).
    static constexpr float CARD_GAP_HALF = -34;
    // A split hand's slot width on the split row.
    static constexpr float SPLIT_GAP = 32.45f;
    // Where the moved card of a split lands on the split row.
    static constexpr float SPLIT_CARD_X = -16.225f;

    // The split row holds every hand but the one in play, left to right in hand order, each centred on its
    // own place this far apart (one other hand stands in the middle, as after one split).
    static constexpr float SPLIT_ROW_PITCH = 300;
    static float SplitRowX(int32_t hand, int32_t handInPlay, int32_t handCount) {
        const int32_t others = handCount - 1;
        const int32_t place = hand < handInPlay ? hand : hand - 1;
        return (static_cast<float>(place) - static_cast<float>(others - 1) * 0.5f) * SPLIT_ROW_PITCH;
    }

    static float StartOffset(int32_t cardCount) { return CARD_GAP_HALF * static_cast<float>(cardCount - 1); }
    // The split row's start: -0.5 x the integer part of (n - 1) x 32.45.
    static float SplitStartOffset(int32_t cardCount) {
        return -0.5f *
               static_cast<float>(static_cast<int32_t>(static_cast<float>(cardCount - 1) * SPLIT_GAP));
    }
};
