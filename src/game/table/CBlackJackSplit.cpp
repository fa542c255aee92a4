// The one split of a round: the second stake, the second stack, the second card moved to its own hand,
// and the start of the second hand once the first has ended.
#include <algorithm>

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "game/table/CBlackJack.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"

using Rules = BLACK_JACK::CBlackJackRules;

namespace {
constexpr float SPLIT_PAUSE = 0.3f;
} // namespace

bool CBlackJack::CanSplit() const {
    return CanHit() && SavesWork() && Rules::CanSplit(CurrentHand(), mGameCount, Credit(), mTotalBet);
}

void CBlackJack::StartSplitStep() {
    // One split per round, from the player's turn only (a second tap finds the state changed).
    if (!Accept(CanSplit(), "Split") || !EnterState(GS_SPLIT))
        return;
    mGameCount += 1;
    mBlackJack.SplitGame(mPlayerGameIndex);
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableStand(false);
    TakeCredit(mTotalBet);
    OnRequestSplitResult(true);
}

void CBlackJack::OnRequestSplitResult(bool) {
    if (!Expect(GS_SPLIT, "the split stake"))
        return;
    mBetUI->UpdatePlayerChipForBet2(mTotalBet);
    mBetUI->ChipToBettingDeck2(engine::Bind(this, &CBlackJack::SplitChipBettingDelay));
}

void CBlackJack::SplitChipBettingDelay() {
    if (!Expect(GS_SPLIT, "the split stack"))
        return;
    After(SPLIT_PAUSE, &CBlackJack::StartSplitAni);
}

void CBlackJack::StartSplitAni() {
    if (!Expect(GS_SPLIT, "the split card"))
        return;
    CCardClip* clip = RemoveCardFromList1(1);
    if (!clip) {
        // The hand is split in the rules already; without the second card's clip the round still goes on.
        engine::Log::Error("table: the split card's clip is missing; the second hand plays without it");
        OnMoveToSplitDone(nullptr);
        return;
    }
    clip->SetCardIndex(0);
    // The moved clip would leave the first pool one short for ever, so every split round would make a
    // new clip: a free clip of the second pool, if there is one, takes its place.
    if (CCardClip* spare = GetPlayerHiddenCard(false)) {
        mPlayerCardList2.erase(std::find(mPlayerCardList2.begin(), mPlayerCardList2.end(), spare));
        mPlayerCardList1.push_back(spare);
    }
    AddPlayerCard(false, clip);
    clip->MoveToSplit(CTableLayout::SPLIT_CARD_X, engine::Bind(this, &CBlackJack::OnMoveToSplitDone));
}

void CBlackJack::OnMoveToSplitDone(CCardClip*) {
    if (!Expect(GS_SPLIT, "the split card's place"))
        return;
    UpdatePlayerScore(0, false);
    UpdatePlayerScore(1, false);
    After(SPLIT_PAUSE, &CBlackJack::StartPlayerStep, true);
}

void CBlackJack::OnScoreRepositionCompleted() {
    if (!Expect(GS_PLAYER_STEP, "the second hand") || !mWaitCardMove)
        return;
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mWaitCardMove = false;
    mDoubleDown = false;
    mButtonUI->EnableHit(CanHit());
    mButtonUI->EnableStand(CanStand());
    mButtonUI->ShowPlayerArrow(true, mBlackJack.GetPlayerCardCount(1));
    OnPlayerHit();
}
