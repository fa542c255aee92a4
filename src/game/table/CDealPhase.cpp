#include "game/table/CDealPhase.h"

#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CCardClip.h"
#include "game/table/presentation/CTableSound.h"

using Rules = BLACK_JACK::CBlackJackRules;
using Layout = CTableLayout;

bool CDealPhase::Expect(const char* step) const {
    return mTable.State().Expect(CRoundState::GS_START, step);
}

void CDealPhase::Start() {
    CRoundData& round = mTable.Round();
    round.handIndex = 0;
    round.handCount = 1;
    round.dealerPlayed = false;
    round.splitAces = false;
    round.surrendered = false;
    round.handBets = {round.totalBet, 0, 0, 0};
    round.handDoubled = {};
    mTable.RoundEvent().Invoke(CTableContext::ROUND_DEALT);
    mTable.Rules().StartGame(); // on the shoe the stake committed
    GiveCardToPlayer();
}

void CDealPhase::GiveCardToPlayer() {
    if (!Expect("a player card of the deal"))
        return;
    CCardClip* clip = mTable.DealPlayerCard(0, mTable.State().GetSubStep());
    if (!clip)
        return;
    clip->MoveToPlayerDeck(engine::Bind(this, &CDealPhase::OnGiveCardToPlayerDone));
}

void CDealPhase::OnGiveCardToPlayerDone(CCardClip* cardClip) {
    if (!Expect("a player card's arrival"))
        return;
    cardClip->FlipToFront(mTable.Rules().GetPlayerCardNumber(0, cardClip->GetCardIndex()),
                          engine::Bind(this, &CDealPhase::OnPlayerCardFlip));
}

void CDealPhase::OnPlayerCardFlip(CCardClip* cardClip) {
    if (!Expect("a player card's flip"))
        return;
    cardClip->Positioning(Layout::StartOffset(mTable.Rules().GetPlayerCardCount(0)), nullptr);
    GiveCardToDealer();
}

void CDealPhase::GiveCardToDealer() {
    if (!Expect("a dealer card of the deal"))
        return;
    CCardClip* clip = mTable.DealDealerCard(mTable.State().GetSubStep());
    if (!clip)
        return;
    clip->MoveToDealerDeck(engine::Bind(this, &CDealPhase::OnGiveCardToDealerDone));
}

void CDealPhase::OnGiveCardToDealerDone(CCardClip* cardClip) {
    if (!Expect("a dealer card's arrival"))
        return;
    if (mTable.State().GetSubStep() == FIRST_PAIR) {
        const auto& dealer = mTable.Rules().GetDealerCard();
        cardClip->FlipToFront(dealer[static_cast<size_t>(cardClip->GetCardIndex())],
                              engine::Bind(this, &CDealPhase::OnDealerCardFlip1));
        mTable.State().Enter(CRoundState::GS_START, SECOND_PAIR);
    } else {
        PositionDealerCard2(cardClip);
    }
}

void CDealPhase::OnDealerCardFlip1(CCardClip* cardClip) {
    if (!Expect("the up card's flip"))
        return;
    cardClip->PositioningDealer(Layout::StartOffset(mTable.Rules().GetDealerCardCount()), nullptr);
    GiveCardToPlayer();
}

void CDealPhase::PositionDealerCard2(CCardClip* cardClip) {
    if (!Expect("the hole card"))
        return;
    cardClip->PositioningDealer(Layout::StartOffset(mTable.Rules().GetDealerCardCount()),
                                engine::Bind(this, &CDealPhase::OnPositionDealerCard2));
}

void CDealPhase::OnPositionDealerCard2(CCardClip*) {
    if (!Expect("the hole card's place"))
        return;
    OnStartGameDone();
}

void CDealPhase::OnStartGameDone() {
    if (!Expect("the end of the deal"))
        return;
    CRoundData& round = mTable.Round();
    mTable.UpdatePlayerScore(0, false);
    mTable.RoundEvent().Invoke(CTableContext::ROUND_OPENING_SHOWN);
    mTable.Rules().GetScore(true, round.handIndex, round.playerScore);
    if (Rules::Is21(round.playerScore)) {
        mTable.PlayEffect(CTableSound::SOUND_BLACKJACK);
        mTable.UpdatePlayerScore(0, true);
        mOnEnd(End::PLAYER_21);
    } else if (Rules::DealerPeeks(mTable.Rules().GetDealerFirstCardScore())) {
        mOnEnd(End::DEALER_PEEK);
    } else if (mTable.SavesWork() &&
               Rules::OffersInsurance(mTable.Rules().CheckInsurance(), mTable.Credit(), round.totalBet)) {
        mOnEnd(End::INSURANCE);
    } else {
        mOnEnd(End::PLAYER_TURN);
    }
}
