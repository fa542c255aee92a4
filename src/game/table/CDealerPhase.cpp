#include "game/table/CDealerPhase.h"

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "game/table/CCardPools.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"
#include "game/table/presentation/CTableSound.h"

using Rules = BLACK_JACK::CBlackJackRules;
using S = CRoundState;

bool CDealerPhase::Expect(const char* step) const {
    return mTable.State().Expect(S::GS_DEALER_STEP, step);
}

void CDealerPhase::Start() {
    if (mTable.State().IsDone() || !mTable.State().Enter(S::GS_DEALER_STEP))
        return;
    CBlackJackUI& buttons = mTable.Buttons();
    buttons.ShowPlayerArrow(false, 0);
    buttons.ShowDealerArrow(true, mTable.Rules().GetDealerCardCount());
    mTable.Round().dealerPlayed = true;
    buttons.DisableTurnButtons();
    OpenDealerCard();
}

void CDealerPhase::OpenDealerCard() {
    if (!Expect("the hole card's turn"))
        return;
    mStep = Step::REVEALING;
    CRoundData& round = mTable.Round();
    mTable.Rules().GetScore(false, 0, round.dealerScore);
    const bool blackJack = Rules::IsBlackJack(round.dealerScore);
    CCardClip* hole = mTable.Cards().GetDealerCard(1);
    if (!hole) {
        if (blackJack)
            PlayDealerBlackJack();
        OnOpenDealerCardDone(nullptr);
        return;
    }
    hole->FlipToFront(mTable.Rules().GetDealerCard()[1],
                      engine::Bind(this, &CDealerPhase::OnOpenDealerCardDone));
    // The sting comes with the face, halfway through the turn, not after it.
    if (blackJack)
        mTable.StepsIn(S::GS_DEALER_STEP, "the dealer's blackjack")
            .Wait(this, CCardClip::FLIP_HALF_TIME, [this] { PlayDealerBlackJack(); });
}

void CDealerPhase::PlayDealerBlackJack() {
    mTable.PlayEffect(CTableSound::SOUND_BLACKJACK);
}

void CDealerPhase::OnOpenDealerCardDone(CCardClip*) {
    if (!Expect("the hole card"))
        return;
    mTable.UpdateDealerScore(false);
    bool allBust = true;
    for (int32_t i = 0; i < mTable.Round().handCount; ++i)
        allBust = allBust && mTable.Rules().IsBurst(true, i);
    // Nothing left to play against: every hand bust, or the hand surrendered.
    if (allBust || mTable.Round().surrendered)
        End();
    else
        StartDealerHit();
}

void CDealerPhase::StartDealerHit() {
    if (!Expect("the dealer's draw"))
        return;
    CRoundData& round = mTable.Round();
    mTable.Rules().GetScore(false, 0, round.dealerScore);
    bool unsplitBlackJack = false;
    if (round.handCount == 1) {
        mTable.Rules().GetScore(true, 0, round.playerScore);
        unsplitBlackJack = Rules::IsBlackJack(round.playerScore);
    }
    if (Rules::DealerDraws(round.dealerScore, unsplitBlackJack, mTable.TableRules())) {
        GetDealerCardMore();
        return;
    }
    mTable.UpdateDealerScore(true);
    End();
}

void CDealerPhase::GetDealerCardMore() {
    mStep = Step::DRAWING;
    mTable.Rules().GiveNextCard(false, 0);
    CCardClip* clip = mTable.DealDealerCard(mTable.Rules().GetDealerCardCount() - 1);
    if (!clip)
        return;
    clip->MoveToDealerDeck(engine::Bind(this, &CDealerPhase::OnGetDealerCardMoreDone));
}

void CDealerPhase::OnGetDealerCardMoreDone(CCardClip* cardClip) {
    if (!Expect("a dealer card's arrival"))
        return;
    mTable.Buttons().ShowDealerArrow(true, mTable.Rules().GetDealerCardCount());
    cardClip->FlipToFront(mTable.Rules().GetDealerLastCard(),
                          engine::Bind(this, &CDealerPhase::OnDealerStepFlipDone));
}

void CDealerPhase::OnDealerStepFlipDone(CCardClip* cardClip) {
    if (!Expect("a dealer card's flip"))
        return;
    const float start = CTableLayout::StartOffset(mTable.Rules().GetDealerCardCount());
    for (CCardClip* c : mTable.Cards().Dealer())
        if (c->IsVisible())
            c->PositioningDealer(start, c->GetCardIndex() == cardClip->GetCardIndex()
                                            ? CCardClip::OnActionCallback(
                                                  engine::Bind(this, &CDealerPhase::OnDealerStepPositionDone))
                                            : nullptr);
}

void CDealerPhase::OnDealerStepPositionDone(CCardClip*) {
    if (!Expect("a dealer card's place"))
        return;
    mTable.UpdateDealerScore(false);
    StartDealerHit();
}

void CDealerPhase::End() {
    mStep = Step::IDLE;
    mOnEnd();
}
