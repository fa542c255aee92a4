#include "game/table/CBlackJack.h"

#include "services/SOUND_MANAGER/CSoundManager.h"

CBlackJack* CBlackJack::mInstance = nullptr;

void CBlackJack::Awake() {
    mInstance = this;
}

void CBlackJack::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

// Until the sounds are registered the panels still reach the one sound manager.
SOUND_MANAGER::CSoundManager* CBlackJack::GetSoundManager() const {
    return mSoundManager ? mSoundManager : SOUND_MANAGER::CSoundManager::GetInstance();
}

int64_t CBlackJack::OnBet(int64_t) {
    return -1;
}
void CBlackJack::ResetBet() {}
void CBlackJack::ResetBetReGame() {}
void CBlackJack::ReBet() {}
void CBlackJack::DoubleBet() {}
void CBlackJack::OnDeal() {}
void CBlackJack::OnDealReGame() {}
void CBlackJack::OnPlayerHit() {}
void CBlackJack::OnPlayerStand() {}
void CBlackJack::OnPlayerDoubleDown() {}
void CBlackJack::StartSplitStep() {}
