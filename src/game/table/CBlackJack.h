#pragma once
// The table controller's entry points that the presentation calls. The controller itself (round state
// machine, pools, set-up) is built on its own branch, which owns this file and replaces it.
#include <cstdint>

#include "engine/core/Component.h"

namespace SOUND_MANAGER {
class CSoundManager;
}

class CBlackJack : public engine::Component {
public:
    static constexpr int32_t SOUND_BLACKJACK_CARDMOVE = 5;
    static constexpr int32_t SOUND_BLACKJACK_CARDFLIP = 6;
    static constexpr int32_t SOUND_BLACKJACK_CHIPMOVE = 7;
    static constexpr int32_t SOUND_BLACKJACK_CLICK = 10;

    static CBlackJack* GetInstance() { return mInstance; }

    SOUND_MANAGER::CSoundManager* GetSoundManager() const;

    bool IsBetEnabled() const { return mBetEnabled; }
    int64_t OnBet(int64_t credit);
    void ResetBet();
    void ResetBetReGame();
    void ReBet();
    void DoubleBet();
    void OnDeal();
    void OnDealReGame();

    void OnPlayerHit();
    void OnPlayerStand();
    void OnPlayerDoubleDown();
    void StartSplitStep();

#ifdef TABLORA_TESTING
    // Test builds: open or close betting without running a round (presentation tests).
    void SetBetEnabledForTest(bool enabled) {
        mBetEnabled = enabled;
    }
#endif

    void Awake() override;
    void OnDestroy() override;

private:
    static CBlackJack* mInstance;
    SOUND_MANAGER::CSoundManager* mSoundManager = nullptr;
    bool mBetEnabled = false;
};
