// The dealer's turn: the hole card turns, and the dealer draws by the table's rule unless every player
// hand is bust or an unsplit player blackjack stands against it.
#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "game/table/CBlackJack.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

using Rules = BLACK_JACK::CBlackJackRules;

void CBlackJack::StartDealerStep() {
    if (mOnGameDone || !EnterState(GS_DEALER_STEP))
        return;
    mButtonUI->ShowPlayerArrow(false, 0);
    mButtonUI->ShowDealerArrow(true, mBlackJack.GetDealerCardCount());
    mDealerStepDone = true;
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableStand(false);
    // Comes last because, without a hole clip, this call runs on through the score and into the
    // draw or the result before it returns; the buttons must be off by then.
    OpenDealerCard();
}

void CBlackJack::OpenDealerCard() {
    if (!Expect(GS_DEALER_STEP, "the hole card's turn"))
        return;
    // The first argument of GetScore picks the side, false for the dealer. The score is taken
    // before the flip so that the blackjack sound can be timed against it.
    mBlackJack.GetScore(false, 0, mDealerScore);
    const bool blackJack = Rules::IsBlackJack(mDealerScore);
    CCardClip* hole = GetDealerCard(1);
    if (!hole) {
        if (blackJack)
            PlayDealerBlackJack();
        // With no clip there is no flip to wait for, so the callback is called directly. It
        // ignores its argument, which makes nullptr fine here.
        OnOpenDealerCardDone(nullptr);
        return;
    }
    hole->FlipToFront(mBlackJack.GetDealerCard()[1], engine::Bind(this, &CBlackJack::OnOpenDealerCardDone));
    // The sting comes with the face, halfway through the turn, not after it.
    if (blackJack)
        After(CCardClip::FLIP_HALF_TIME, &CBlackJack::PlayDealerBlackJack);
}

void CBlackJack::PlayDealerBlackJack() {
    // This can arrive by timer as well as by direct call, so the state is checked again when it
    // fires.
    if (!Expect(GS_DEALER_STEP, "the dealer's blackjack"))
        return;
    if (auto* sound = GetSoundManager())
        sound->PlayEffect(SOUND_BLACKJACK, false, true);
}

void CBlackJack::OnOpenDealerCardDone(CCardClip*) {
    if (!Expect(GS_DEALER_STEP, "the hole card"))
        return;
    UpdateDealerScore(false);
    // One hand still standing is enough to make the dealer play: with split hands of 24 and 19 the
    // second turns this false, and StartDealerHit follows.
    bool allBust = true;
    for (int32_t i = 0; i < mGameCount; ++i)
        allBust = allBust && mBlackJack.IsBurst(true, i);
    if (allBust)
        StartResultStep();
    else
        StartDealerHit();
}

// One pass of a loop made of callbacks: draw, arrival, flip, placing, then back here. Each pass
// scores the hand afresh, and the loop ends when DealerDraws says no.
void CBlackJack::StartDealerHit() {
    if (!Expect(GS_DEALER_STEP, "the dealer's draw"))
        return;
    mBlackJack.GetScore(false, 0, mDealerScore);
    bool unsplitBlackJack = false;
    // Only a lone hand can count as an unsplit blackjack. With two hands the flag stays false and
    // mPlayerScore is left alone; otherwise it is overwritten with hand 0.
    if (mGameCount == 1) {
        mBlackJack.GetScore(true, 0, mPlayerScore);
        unsplitBlackJack = Rules::IsBlackJack(mPlayerScore);
    }
    if (Rules::DealerDraws(mDealerScore, unsplitBlackJack)) {
        GetDealerCardMore();
        return;
    }
    UpdateDealerScore(true);
    StartResultStep();
}

void CBlackJack::GetDealerCardMore() {
    // The card must join the hand before the clip is prepared, as the index comes from the new
    // count: a two-card hand grows to three and the clip gets index 2.
    mBlackJack.GiveNextCard(false, 0);
    CCardClip* clip = TakeDealerClip();
    if (!clip)
        return;
    PrepareClip(clip, mBlackJack.GetDealerCardCount() - 1);
    clip->MoveToDealerDeck(engine::Bind(this, &CBlackJack::OnGetDealerCardMoreDone));
}

void CBlackJack::OnGetDealerCardMoreDone(CCardClip* cardClip) {
    if (!Expect(GS_DEALER_STEP, "a dealer card's arrival"))
        return;
    mButtonUI->ShowDealerArrow(true, mBlackJack.GetDealerCardCount());
    cardClip->FlipToFront(mBlackJack.GetDealerLastCard(),
                          engine::Bind(this, &CBlackJack::OnDealerStepFlipDone));
}

void CBlackJack::OnDealerStepFlipDone(CCardClip* cardClip) {
    if (!Expect(GS_DEALER_STEP, "a dealer card's flip"))
        return;
    const float start = CTableLayout::StartOffset(mBlackJack.GetDealerCardCount());
    // The start offset depends on the card count, so the whole row shifts with each new card. Only
    // the new card's clip carries the callback; if three clips all had it, StartDealerHit would
    // run three times and could draw for each.
    for (CCardClip* c : mDealerCardList)
        if (c->IsVisible())
            c->PositioningDealer(start, c->GetCardIndex() == cardClip->GetCardIndex()
                                            ? CCardClip::OnActionCallback(
                                                  engine::Bind(this, &CBlackJack::OnDealerStepPositionDone))
                                            : nullptr);
}

void CBlackJack::OnDealerStepPositionDone(CCardClip*) {
    if (!Expect(GS_DEALER_STEP, "a dealer card's place"))
        return;
    UpdateDealerScore(false);
    StartDealerHit();
}

void CBlackJack::UpdateDealerScore(bool isFinal) {
    if (mOnGameDone)
        return;
    mBlackJack.GetScore(false, 0, mDealerScore);
    const Rules::Badge badge = Rules::BadgeFor(mDealerScore, isFinal);
    switch (badge.kind) {
    case Rules::Badge::Kind::BUST:
        mButtonUI->SetDealerBust();
        break;
    case Rules::Badge::Kind::BLACKJACK:
        mButtonUI->SetDealerBlackJack();
        break;
    case Rules::Badge::Kind::TWO_TOTALS:
        mButtonUI->SetDealerScore2(badge.total, badge.high);
        break;
    case Rules::Badge::Kind::TOTAL:
        mButtonUI->SetDealerScore(badge.total);
        break;
    }
}
