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

    static float StartOffset(int32_t cardCount) { return CARD_GAP_HALF * static_cast<float>(cardCount - 1); }
    // The split row's start: -0.5 x the integer part of (n - 1) x 32.45.
    static float SplitStartOffset(int32_t cardCount) {
        return -0.5f *
               static_cast<float>(static_cast<int32_t>(static_cast<float>(cardCount - 1) * SPLIT_GAP));
    }
};
