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

    // The split row holds every hand but the one in play. After one split the other hand stands in the
    // middle, its badge at the left as the main row's. After re-splits (three or four hands) the row is
    // the re-split row: smaller cards a little higher, the hands left to right in hand order this far
    // apart around the middle, each badge under its hand; so the row stays clear of the dealer's cards, of
    // the main row and of the left column (deck seal, result line, coach note).
    static constexpr float RESPLIT_PITCH = 250, RESPLIT_Y = 44, RESPLIT_SCALE = 0.6f, RESPLIT_SLOT = 24.2f;
    static constexpr float RESPLIT_BADGE_Y = 125.5f;
    // A badge's marks stand this far from its node (the main row's badge sits left of the hand).
    static constexpr float BADGE_MARK_X = -300;
    static bool IsResplitRow(int32_t handCount) { return handCount > 2; }
    static float SplitRowX(int32_t hand, int32_t handInPlay, int32_t handCount) {
        const int32_t others = handCount - 1;
        const int32_t place = hand < handInPlay ? hand : hand - 1;
        return (static_cast<float>(place) - static_cast<float>(others - 1) * 0.5f) * RESPLIT_PITCH;
    }
    // Where that hand's badge node goes (x; its marks draw BADGE_MARK_X from it).
    static float SplitBadgeX(int32_t hand, int32_t handInPlay, int32_t handCount) {
        return IsResplitRow(handCount) ? SplitRowX(hand, handInPlay, handCount) - BADGE_MARK_X : 0;
    }
    static float ResplitStartOffset(int32_t cardCount) {
        return -0.5f * static_cast<float>(cardCount - 1) * RESPLIT_SLOT;
    }

    static float StartOffset(int32_t cardCount) { return CARD_GAP_HALF * static_cast<float>(cardCount - 1); }
    // The split row's start: -0.5 x the integer part of (n - 1) x 32.45.
    static float SplitStartOffset(int32_t cardCount) {
        return -0.5f *
               static_cast<float>(static_cast<int32_t>(static_cast<float>(cardCount - 1) * SPLIT_GAP));
    }
};
