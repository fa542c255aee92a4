#pragma once
// The player's turn (GS_PLAYER_STEP): Hit, Stand, Double Down and Surrender on the hand in play, and the
// move from one hand of a split to the next. Its sub-step says what the turn waits for; Hit and Stand act
// only while it waits for the player. The table's rules decide what may be doubled, split or surrendered
// and whether split aces take one card each.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

class CCardClip;
class CTableContext;

class CPlayerPhase : public engine::Object {
public:
    enum class Step {
        WAITING,     // for the player's button
        CARD_MOVING, // a hit card is on its way into the hand
        STAKING,     // a double down's stake is being taken
        NEXT_HAND,   // the rows swap for the next hand of a split
    };

    // onEnd: the last hand ended, the dealer plays.
    CPlayerPhase(CTableContext& table, std::function<void()> onEnd)
        : mTable(table), mOnEnd(std::move(onEnd)) {}

    // Enters the turn for the hand in play; hits at once when autoHit (a split hand's second card).
    void Start(bool autoHit);
    void OnPlayerHit();
    void OnPlayerStand();
    void OnPlayerDoubleDown();
    // Late surrender: half the bet back; the dealer turns the hole card and the round settles.
    void OnPlayerSurrender();
    Step GetStep() const { return mStep; }

    // The checks the entry points and their buttons share (read-only views of the sub-step).
    bool CanHit() const;
    bool CanDoubleDown() const;
    // The split offer is part of the turn: a pair of the hand in play while the table allows more hands.
    bool CanSplit() const;
    bool CanSurrender() const;

private:
    void ProcessDoubleDown();
    void OnGiveCardToPlayerDone2(CCardClip* cardClip);
    void OnPlayerCardFlip2(CCardClip* card);
    void PlayerStepGiveCardDone(CCardClip* card);
    void EndHand();
    void NextGame();
    void OnScoreRepositionCompleted();
    // A card or a change of hand is animating.
    bool IsMoving() const { return mStep == Step::CARD_MOVING || mStep == Step::NEXT_HAND; }

    CTableContext& mTable;
    std::function<void()> mOnEnd;
    Step mStep = Step::WAITING;
};
