#pragma once
// The betting phase (GS_IDLE): chips, Clear, Rebet, Double Bet and Deal, the bet's stack to the spot, then
// the stake and the round's start. The next round's shoe is shuffled as betting opens, so that it can be
// committed to, and is dealt from the player's cut.
#include <cstdint>
#include <functional>

#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Object.h"

class CTableContext;

class CBettingPhase : public engine::Object {
public:
    enum class Step {
        CLOSED,     // a round is running
        CHIPS,      // chips build the bet
        REBET,      // the previous bet is placed again; chips are closed
        CHIPS_SENT, // the bet's stack flies to the spot; a chip still joins it
        REBET_SENT, // the rebet's stack flies to the spot
    };
    // The button layout: none before the first idle, the first bet's, then the re-game one.
    enum class Layout { NONE, FIRST, REGAME };

    // onFirstIdle: the first idle after set-up (a round a killed game left is resumed there); onStart: the
    // stake is taken and the round has entered GS_START, the deal follows.
    CBettingPhase(CTableContext& table, std::function<void()> onFirstIdle, std::function<void()> onStart)
        : mTable(table), mOnFirstIdle(std::move(onFirstIdle)), mOnStart(std::move(onStart)) {}

    // Set-up: the next idle is the first.
    void Reset() { mLayout = Layout::NONE; }
    void StartIdle();

    // The entry points (the controller's OnBet ... forward here).
    int64_t OnBet(int64_t credit);
    void ResetBet();
    void ResetBetReGame();
    void ReBet();
    void DoubleBet();
    void OnDeal();
    void OnDealReGame();
    void RebetDeal();
    void OnSpaceKey();
    bool SetCut(int32_t cut);
    // A resumed round's bet goes to the spot as a Deal of it would, at the journal's table.
    void DealResumed(int64_t bet);
    // Another table's rules while betting: the next round's shoe is shuffled (and committed) again.
    void ReshuffleForBetting() { ShuffleForBetting(); }

    // The checks behind the entry points and their buttons (read-only views of the sub-step).
    bool IsBetEnabled() const { return mStep == Step::CHIPS || mStep == Step::CHIPS_SENT; }
    bool IsDealSent() const { return mStep == Step::CHIPS_SENT || mStep == Step::REBET_SENT; }
    bool CanBet(int64_t chip) const;
    bool CanClear() const;
    bool CanRebet() const;
    bool CanDoubleBet() const;
    bool CanDeal() const;
    Step GetStep() const { return mStep; }
    int32_t GetCut() const { return mCut; }
    bool IsDealtFromCut() const { return mDealtFromCut; }

    // The idle buttons lit from the checks, in the current layout.
    void RefreshIdleButtons();
    // Chips bought while a bet waits make that bet dealable at once. Polled every frame.
    void OfferDealForNewCredit();
    // The credit last checked against: a frame is needed while it moves.
    bool CreditMoved() const;

private:
    void SetStep(Step step);
    void SendBetToSpot();
    // A Deal: the intro stops, the stack goes to the spot, the deal buttons go dark.
    void SendDeal();
    void OnDealResult();
    void StartGame();
    void ResetReGameButton();
    void PrepareStart();
    void ShuffleForBetting();
    void TakeShoeFromCut();

    CTableContext& mTable;
    std::function<void()> mOnFirstIdle;
    std::function<void()> mOnStart;
    Step mStep = Step::CLOSED;
    Layout mLayout = Layout::NONE;
    int64_t mSeenCredit = -1; // the credit the deal buttons were last checked against
    int32_t mCut = 0;         // 0: none chosen yet
    bool mDealtFromCut = false;
    BLACK_JACK::CBlackJackGame::CardList mCommittedShoe; // shuffled when betting opened
};
