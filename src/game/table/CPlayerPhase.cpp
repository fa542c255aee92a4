#include "game/table/CPlayerPhase.h"

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "game/table/CCardPools.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"

using Rules = BLACK_JACK::CBlackJackRules;
using Layout = CTableLayout;
using S = CRoundState;

bool CPlayerPhase::CanHit() const {
    return mTable.State().IsLive() && mTable.State().Is(S::GS_PLAYER_STEP) && mStep == Step::WAITING;
}

bool CPlayerPhase::CanDoubleDown() const {
    const CRoundData& round = mTable.Round();
    return CanHit() && mTable.SavesWork() &&
           Rules::CanDoubleDown(mTable.CurrentHand(), round.HandState(), mTable.TableRules(), mTable.Credit(),
                                round.HandBet());
}

bool CPlayerPhase::CanSplit() const {
    const CRoundData& round = mTable.Round();
    return CanHit() && mTable.SavesWork() &&
           Rules::CanSplit(mTable.CurrentHand(), round.HandState(), mTable.TableRules(), mTable.Credit(),
                           round.HandBet());
}

bool CPlayerPhase::CanSurrender() const {
    return CanHit() && mTable.SavesWork() &&
           Rules::CanSurrender(mTable.CurrentHand(), mTable.Round().HandState(), mTable.TableRules());
}

void CPlayerPhase::Start(bool autoHit) {
    if (mTable.State().IsDone() || !mTable.State().Enter(S::GS_PLAYER_STEP))
        return;
    CRoundData& round = mTable.Round();
    CBlackJackUI& buttons = mTable.Buttons();
    mStep = Step::WAITING;
    mTable.Rules().GetScore(true, round.handIndex, round.playerScore);
    buttons.EnableSplit(CanSplit());
    buttons.EnableDoubleDown(CanDoubleDown());
    buttons.EnableSurrender(CanSurrender());
    buttons.EnableHit(CanHit());
    buttons.EnableStand(CanHit());
    buttons.ShowPlayerArrow(true, mTable.Rules().GetPlayerCardCount(round.handIndex));
    buttons.ShowDealerArrow(false, 0);
    if (autoHit)
        OnPlayerHit();
}

void CPlayerPhase::OnPlayerHit() {
    if (!mTable.State().Accept(CanHit(), "Hit"))
        return;
    CRoundData& round = mTable.Round();
    CBlackJackUI& buttons = mTable.Buttons();
    buttons.DisableTurnButtons();
    mTable.Rules().GiveNextCard(true, round.handIndex);
    CCardClip* clip =
        mTable.DealPlayerCard(round.handIndex, mTable.Rules().GetPlayerCardCount(round.handIndex) - 1);
    if (!clip)
        return;
    clip->MoveToPlayerDeck(engine::Bind(this, &CPlayerPhase::OnGiveCardToPlayerDone2));
    mStep = Step::CARD_MOVING;
}

void CPlayerPhase::OnGiveCardToPlayerDone2(CCardClip* cardClip) {
    if (!mTable.State().Expect(S::GS_PLAYER_STEP, "a hit card's arrival"))
        return;
    const int32_t hand = mTable.Round().handIndex;
    mTable.Buttons().ShowPlayerArrow(true, mTable.Rules().GetPlayerCardCount(hand));
    cardClip->FlipToFront(mTable.Rules().GetPlayerCardNumber(hand, cardClip->GetCardIndex()),
                          engine::Bind(this, &CPlayerPhase::OnPlayerCardFlip2));
}

void CPlayerPhase::OnPlayerCardFlip2(CCardClip* card) {
    if (!mTable.State().Expect(S::GS_PLAYER_STEP, "a hit card's flip"))
        return;
    const int32_t hand = mTable.Round().handIndex;
    const float start = Layout::StartOffset(mTable.Rules().GetPlayerCardCount(hand));
    for (CCardClip* c : mTable.Cards().Player(hand))
        if (c->IsVisible())
            c->Positioning(start, c->GetCardIndex() == card->GetCardIndex()
                                      ? CCardClip::OnActionCallback(
                                            engine::Bind(this, &CPlayerPhase::PlayerStepGiveCardDone))
                                      : nullptr);
}

void CPlayerPhase::PlayerStepGiveCardDone(CCardClip*) {
    if (!mTable.State().Expect(S::GS_PLAYER_STEP, "a hit card's place") || !IsMoving())
        return;
    CRoundData& round = mTable.Round();
    mStep = Step::WAITING;
    mTable.UpdatePlayerScore(round.handIndex, false);
    mTable.RoundEvent().Invoke(CTableContext::ROUND_PLAYER_CARD);
    if (!mTable.Rules().IsBurst(true, round.handIndex) && !Rules::Is21(round.playerScore)) {
        if (round.splitAces && !mTable.TableRules().splitAcesDrawOn) {
            // Split aces take one card each: the hand stands on it.
            mTable.Buttons().ShowPlayerArrow(false, 0);
            mTable.UpdatePlayerScore(round.handIndex, true);
            EndHand();
            return;
        }
        if (round.doubleDown) {
            OnPlayerStand(); // a doubled hand takes exactly one card
        } else {
            // A split hand's second card: the table may let it double or split again.
            mTable.Buttons().EnableSplit(CanSplit());
            mTable.Buttons().EnableDoubleDown(CanDoubleDown());
            mTable.Buttons().EnableHit(CanHit());
            mTable.Buttons().EnableStand(CanHit());
        }
        return;
    }
    EndHand();
}

void CPlayerPhase::OnPlayerStand() {
    if (!mTable.State().Accept(CanHit(), "Stand"))
        return;
    mTable.Buttons().ShowPlayerArrow(false, 0);
    mTable.UpdatePlayerScore(mTable.Round().handIndex, true);
    EndHand();
}

void CPlayerPhase::EndHand() {
    const CRoundData& round = mTable.Round();
    if (round.handIndex + 1 == round.handCount)
        mOnEnd();
    else
        NextGame();
}

void CPlayerPhase::OnPlayerDoubleDown() {
    if (!mTable.State().Accept(CanDoubleDown(), "Double Down"))
        return;
    mTable.Buttons().DisableTurnButtons();
    mStep = Step::STAKING;
    mTable.TakeCredit(mTable.Round().HandBet());
    mStep = Step::WAITING;
    ProcessDoubleDown();
}

void CPlayerPhase::ProcessDoubleDown() {
    CRoundData& round = mTable.Round();
    const auto h = static_cast<size_t>(round.handIndex);
    round.handBets[h] *= 2;
    round.handDoubled[h] = true;
    if (round.handCount == 1)
        round.totalBet = round.handBets[0];
    mTable.Bets().ShowSpotStack(round.handIndex, round.handBets[h]);
    round.doubleDown = true;
    OnPlayerHit();
}

void CPlayerPhase::OnPlayerSurrender() {
    if (!mTable.State().Accept(CanSurrender(), "Surrender"))
        return;
    CBlackJackUI& buttons = mTable.Buttons();
    buttons.DisableTurnButtons();
    buttons.ShowPlayerArrow(false, 0);
    mTable.Round().surrendered = true;
    mTable.UpdatePlayerScore(0, true);
    mOnEnd();
}

void CPlayerPhase::NextGame() {
    if (!mTable.State().Expect(S::GS_PLAYER_STEP, "the next hand"))
        return;
    CRoundData& round = mTable.Round();
    mStep = Step::NEXT_HAND;
    round.handIndex += 1;
    // The hand in play comes to the main row; every other hand stands on the split row.
    mTable.ArrangeSplitRow(round.handIndex, -1);
    const int32_t next = round.handIndex;
    const int32_t q = mTable.Rules().GetPlayerCardCount(next);
    const float mainStart = q >= 2 ? Layout::StartOffset(q) : Layout::CARD_GAP_HALF;
    for (CCardClip* c : mTable.Cards().Player(next))
        if (c->IsVisible())
            c->Positioning(mainStart, nullptr);
    mTable.Buttons().MoveBadgeTo(next, 0, CBlackJackUI::SCORE_FRONT_Y,
                                 engine::Bind(this, &CPlayerPhase::OnScoreRepositionCompleted));
}

void CPlayerPhase::OnScoreRepositionCompleted() {
    if (!mTable.State().Expect(S::GS_PLAYER_STEP, "the second hand") || !IsMoving())
        return;
    CBlackJackUI& buttons = mTable.Buttons();
    buttons.EnableSplit(false);
    buttons.EnableDoubleDown(false);
    mStep = Step::WAITING;
    mTable.Round().doubleDown = false;
    buttons.EnableHit(CanHit());
    buttons.EnableStand(CanHit());
    buttons.ShowPlayerArrow(true, mTable.Rules().GetPlayerCardCount(mTable.Round().handIndex));
    OnPlayerHit();
}
