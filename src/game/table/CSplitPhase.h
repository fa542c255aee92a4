#pragma once
// A split of the hand in play (GS_SPLIT): the new hand's stake, its stack to its spot, a pause, the second
// card to the new hand (the round's last) on the split row, a pause; then the split hand is played on with
// an automatic hit. A round splits once at this game's table and up to three times where the table allows.
#include <functional>

#include "engine/core/Object.h"

class CCardClip;
class CTableContext;

class CSplitPhase : public engine::Object {
public:
    enum class Step { IDLE, STACK_FLYING, CARD_MOVING, PAUSE };
    static constexpr float SPLIT_PAUSE = 0.3f;

    // onEnd: the two hands stand apart; the player's turn starts on hand 0 with an automatic hit.
    CSplitPhase(CTableContext& table, std::function<void()> onEnd)
        : mTable(table), mOnEnd(std::move(onEnd)) {}

    // From the player's turn, once its split check holds.
    void Start();
    Step GetStep() const { return mStep; }

private:
    void OnRequestSplitResult(bool isSucceeded);
    void SplitChipBettingDelay();
    void StartSplitAni();
    void OnMoveToSplitDone(CCardClip* card);

    CTableContext& mTable;
    std::function<void()> mOnEnd;
    Step mStep = Step::IDLE;
    int32_t mNewHand = 1; // the hand the split makes
};
