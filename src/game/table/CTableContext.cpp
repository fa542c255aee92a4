#include "game/table/CTableContext.h"

#include "game/table/CCardPools.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundState.h"
#include "game/table/presentation/CBlackJackUI.h"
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
    mButtons->ShowBadge(mButtons->GetPlayerScore(hand == 0), Rules::BadgeFor(mRound.playerScore, isFinal));
}

void CTableContext::UpdateDealerScore(bool isFinal) {
    if (mState.IsDone())
        return;
    mRules.GetScore(false, 0, mRound.dealerScore);
    mButtons->ShowBadge(mButtons->GetDealerScore(), Rules::BadgeFor(mRound.dealerScore, isFinal));
}
