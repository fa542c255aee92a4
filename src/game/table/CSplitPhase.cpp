#include "game/table/CSplitPhase.h"

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "game/table/CCardPools.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"

using S = CRoundState;

void CSplitPhase::Start() {
    if (!mTable.State().Enter(S::GS_SPLIT))
        return;
    CRoundData& round = mTable.Round();
    const BLACK_JACK::CBlackJackGame::CardList pair = mTable.CurrentHand();
    mNewHand = round.handCount;
    round.handCount += 1;
    round.splitAces = round.splitAces || (!pair.empty() && BLACK_JACK::CBJCardInfo::IsAce(pair[0]));
    const int64_t stake = round.HandBet();
    round.handBets[static_cast<size_t>(mNewHand)] = stake;
    round.handDoubled[static_cast<size_t>(mNewHand)] = false;
    mTable.Rules().SplitGameInto(round.handIndex, mNewHand);
    mTable.Buttons().DisableTurnButtons();
    mTable.TakeCredit(stake);
    OnRequestSplitResult(true);
}

void CSplitPhase::OnRequestSplitResult(bool) {
    if (!mTable.State().Expect(S::GS_SPLIT, "the split stake"))
        return;
    mStep = Step::STACK_FLYING;
    mTable.Bets().ShowBetStack(mNewHand, mTable.Round().handBets[static_cast<size_t>(mNewHand)]);
    mTable.Bets().BetToSpot(mNewHand, engine::Bind(this, &CSplitPhase::SplitChipBettingDelay));
}

void CSplitPhase::SplitChipBettingDelay() {
    if (!mTable.State().Expect(S::GS_SPLIT, "the split stack"))
        return;
    mStep = Step::PAUSE;
    mTable.StepsIn(S::GS_SPLIT, "the split card").Wait(this, SPLIT_PAUSE, [this] { StartSplitAni(); });
}

void CSplitPhase::StartSplitAni() {
    CCardPools& cards = mTable.Cards();
    const CRoundData& round = mTable.Round();
    CCardClip* clip = cards.RemovePlayerCard(round.handIndex, 1);
    if (!clip) {
        // The hand is split in the rules already; without the second card's clip the round still goes on.
        engine::Log::Error("table: the split card's clip is missing; the second hand plays without it");
        OnMoveToSplitDone(nullptr);
        return;
    }
    clip->SetCardIndex(0);
    cards.RefillPool(round.handIndex, mNewHand);
    cards.AddPlayerCard(mNewHand, clip);
    mStep = Step::CARD_MOVING;
    // A re-split moves the hands already on the split row aside for the new one.
    mTable.ArrangeSplitRow(round.handIndex, mNewHand);
    const bool resplit = CTableLayout::IsResplitRow(round.handCount);
    mTable.Buttons().ResetBadgePos(mNewHand,
                                   resplit ? CTableLayout::RESPLIT_BADGE_Y : CBlackJackUI::SCORE_BACK_Y,
                                   CTableLayout::SplitBadgeX(mNewHand, round.handIndex, round.handCount));
    auto done = engine::Bind(this, &CSplitPhase::OnMoveToSplitDone);
    if (resplit)
        clip->MoveToRow(CTableLayout::SplitRowX(mNewHand, round.handIndex, round.handCount),
                        CTableContext::ResplitRow(), std::move(done));
    else
        clip->MoveToSplit(CTableLayout::SPLIT_CARD_X, std::move(done));
}

void CSplitPhase::OnMoveToSplitDone(CCardClip*) {
    if (!mTable.State().Expect(S::GS_SPLIT, "the split card's place"))
        return;
    mTable.UpdatePlayerScore(mTable.Round().handIndex, false);
    mTable.UpdatePlayerScore(mNewHand, false);
    mStep = Step::PAUSE;
    mTable.StepsIn(S::GS_SPLIT, "the split's end").Wait(this, SPLIT_PAUSE, [this] {
        mStep = Step::IDLE;
        mOnEnd();
    });
}
