#include "game/table/CTableContext.h"

#include "game/table/CCardPools.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundState.h"
#include "game/table/CTableLayout.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

using Rules = BLACK_JACK::CBlackJackRules;

void CTableContext::Attach(CBlackJackUI* buttons, CBlackJackBet* bets, SOUND_MANAGER::CSoundManager* sound) {
    mButtons = buttons;
    mBets = bets;
    mSound = sound;
}

void CTableContext::SetTableRules(const BLACK_JACK::CTableRules& rules) {
    mTableRules = rules;
    mRules.SetDecks(rules.decks);
    if (mButtons)
        mButtons->OfferSurrender(rules.lateSurrender);
}

SOUND_MANAGER::CSoundManager* CTableContext::Sound() const {
    return mSound ? mSound : SOUND_MANAGER::CSoundManager::GetInstance();
}

void CTableContext::PlayEffect(int32_t soundId) const {
    if (auto* sound = Sound())
        sound->PlayEffect(soundId, false, true);
}

CTableSteps CTableContext::StepsIn(int32_t state, const char* step) const {
    const CRoundState* machine = &mState;
    return CTableSteps(mQueue, [machine, state, step] { return machine->Expect(state, step); });
}

int64_t CTableContext::Credit() const {
    return CUserData::GetInstance().GetTotalCredit();
}

bool CTableContext::SavesWork() const {
    // A double, a split or insurance kept only in memory would vanish at a restart.
    return !CUserData::GetInstance().GetSaveFailure().has_value();
}

void CTableContext::TakeCredit(int64_t credit) {
    mJournal.Stake(credit);
}

const BLACK_JACK::CBlackJackGame::CardList& CTableContext::CurrentHand() const {
    static const BLACK_JACK::CBlackJackGame::CardList none;
    const auto* hand = mRules.GetPlayerCard(mRound.handIndex);
    return hand ? *hand : none;
}

CCardClip* CTableContext::DealPlayerCard(int32_t hand, int32_t slot) {
    return mCards.DealPlayerClip(hand, slot, Sound(), mQueue);
}

CCardClip* CTableContext::DealDealerCard(int32_t slot) {
    return mCards.DealDealerClip(slot, Sound(), mQueue);
}

void CTableContext::UpdatePlayerScore(int32_t hand, bool isFinal) {
    mRules.GetScore(true, hand, mRound.playerScore);
    mButtons->ShowBadge(mButtons->GetHandScore(hand), Rules::BadgeFor(mRound.playerScore, isFinal));
}

CCardClip::Row CTableContext::ResplitRow() {
    return {CTableLayout::RESPLIT_Y, CTableLayout::RESPLIT_SCALE, CTableLayout::RESPLIT_SLOT};
}

void CTableContext::ArrangeSplitRow(int32_t handInPlay, int32_t skip) {
    for (int32_t h = 0; h < mRound.handCount; ++h) {
        if (h == handInPlay || h == skip)
            continue;
        const int32_t n = mRules.GetPlayerCardCount(h);
        const bool resplit = CTableLayout::IsResplitRow(mRound.handCount);
        const float x = resplit ? CTableLayout::SplitRowX(h, handInPlay, mRound.handCount) : 0;
        for (CCardClip* c : mCards.Player(h)) {
            if (!c->IsVisible())
                continue;
            if (resplit)
                c->PositioningRow(CTableLayout::ResplitStartOffset(n) + x, ResplitRow(), nullptr);
            else
                c->PositioningSplit(CTableLayout::SplitStartOffset(n), nullptr);
        }
        mButtons->MoveBadgeTo(h, CTableLayout::SplitBadgeX(h, handInPlay, mRound.handCount),
                              resplit ? CTableLayout::RESPLIT_BADGE_Y : CBlackJackUI::SCORE_BACK_Y, nullptr);
    }
}

void CTableContext::UpdateDealerScore(bool isFinal) {
    if (mState.IsDone())
        return;
    mRules.GetScore(false, 0, mRound.dealerScore);
    mButtons->ShowBadge(mButtons->GetDealerScore(), Rules::BadgeFor(mRound.dealerScore, isFinal));
}
