#pragma once
// The betting panel and the five chip stacks on the felt. Twelve chip values in three groups of four
// buttons ("betting/bet1".."bet3", each with buttons "bet1".."bet4"), switched with "betdown"/"betup";
// a chip button raises ChipBet with its value while betting is open, and whoever runs the round answers
// with the stack to show. The transfers glide a stack to a fixed place in 0.5 s (out-quint) with the
// chip-move sound and report through the stack's callback slot; a transfer whose stack is missing from
// the scene, or that a newer transfer of the same stack replaces, still reports (on the next pass of the
// delayed-action queue), so a round waiting on it goes on. While detached (before Init, after Clear)
// every operation does nothing, and a transfer in flight neither hides its stack nor calls back.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "game/table/presentation/CChipControl.h"

namespace engine {
class Node;
class Button;
} // namespace engine
namespace SOUND_MANAGER {
class CSoundManager;
}
class CDelayedActionQueue;

class CBlackJackBet : public engine::Object {
public:
    using OnActionResult = std::function<void()>;
    using OnActionResult2 = std::function<void(int64_t val)>;

    static constexpr int32_t CHIP_KINDS = 12;
    static constexpr int32_t BET_LEVELS = 3;
    static constexpr int32_t BUTTONS_PER_LEVEL = 4;
    static constexpr float TRANSFER_TIME = 0.5f;
    // Places of a stack node (local x, y).
    static constexpr float PLAYER_X = 0, PLAYER_Y = -182;
    static constexpr float SPOT1_X = 492, SPOT1_Y = -37;
    static constexpr float SPOT2_X = 616, SPOT2_Y = -37;
    // The dealer's chips stand beside the dealer's cards (right of a hand of up to six), so their label
    // never lies on a card.
    static constexpr float DEALER_X = 280, DEALER_Y = 343;
    // A won payout lands this far above its hand's stake, its label clear of the stake's chips.
    static constexpr float WIN_RISE = 120;
    // A split round's second stake comes back beside the first, so the two never land on each other.
    static constexpr float PLAYER2_X = 150;
    // Re-split hands 2 and 3 (a table with re-splits) stake under the first two stakes and their winnings
    // land left of those stakes, below the main row (the table's plaque stands under the shoe); they come
    // back beside the others.
    static constexpr float SPOT3_X = 492, SPOT4_X = 616, SPOT34_Y = -127;
    static constexpr float WIN3_X = 368, WIN4_X = 244, WIN34_Y = -127;
    static constexpr float PLAYER3_X = 300, PLAYER4_X = 450;

    CBlackJackBet();
    ~CBlackJackBet() override;

    // sound plays the chip moves; queue carries the completions of transfers that cannot run.
    void Init(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue, engine::Node* target,
              engine::Node* playerChip1, engine::Node* playerChip2, engine::Node* dealerChip1,
              engine::Node* dealerChip2, engine::Node* insuranceChip);
    // The stacks of re-split hands 2 and 3 (bet and winnings); without them those hands' transfers still
    // report, unseen.
    void AttachHandStacks(int32_t hand, engine::Node* betChip, engine::Node* winChip);
    void Clear();
    // A chip button was tapped while betting is open: its value.
    engine::Event<int64_t>& ChipBet() { return mChipBet; }
    // Chip buttons and bet-step arrows act only while betting is open.
    void SetBetEnabled(bool enabled) { mBetEnabled = enabled; }
    bool IsBetEnabled() const { return mBetEnabled; }

    void InitBetUpDown();
    void DisableBetUpDown();
    void ResetBettingChipAni();
    void InitBet();
    void ShowBet(bool visible, int32_t index);
    int64_t GetBetCredit(int32_t index) const;

    void OnClick1();
    void OnClick2();
    void OnClick3();
    void OnClick4();
    void OnClickBetDown();
    void OnClickBetUp();

    void HidePlayerChip();
    void HideDealerChip();
    bool IsPlayerChipVisible(bool isFirst) const;

    // The stacks of a hand (0 or 1, the second after a split), each shown with an amount at its place:
    // the bet at the player, at the hand's betting spot, the winnings at the dealer; or only relabelled.
    void ShowBetStack(int32_t hand, int64_t numCredit);
    void ShowSpotStack(int32_t hand, int64_t numCredit);
    void ShowWinStack(int32_t hand, int64_t numCredit);
    void SetStackCount(int32_t hand, int64_t numCredit);
    // The stack keeps its chips and shows no amount (one of several stakes merging into one pile).
    void ClearStackLabel(int32_t hand);
    void UpdateChipCount1(int64_t n) { SetStackCount(0, n); }
    void UpdateChipCount2(int64_t n) { SetStackCount(1, n); }
    void UpdatePlayerChip(int64_t n) { ShowSpotStack(0, n); }
    void UpdatePlayerChipForBet(int64_t n) { ShowBetStack(0, n); }
    void UpdatePlayerChip2(int64_t n) { ShowSpotStack(1, n); }
    void UpdatePlayerChipForBet2(int64_t n) { ShowBetStack(1, n); }
    void UpdateDealerChip(int64_t n) { ShowWinStack(0, n); }
    void UpdateDealerChip2(int64_t n) { ShowWinStack(1, n); }
    void UpdateInsuranceChip(int64_t numCredit);
    void UpdateInsuranceChipForReward(int64_t numCredit);

    // Amount label: "9,999", "10K", "1.5M", "2B" (at most two decimals, trailing zeros dropped).
    static std::string GetCreditText(int64_t credit);
    // Sprite path of denomination index 0..11; "" for any other index.
    static std::string GetChipSpriteName(int32_t index);
    // Sets mLastChipIndex (largest denomination not above the amount, 0 below 25) and mLastChipCount.
    void CalcChipCount(int64_t numCredit);
    // numCredit / divider clamped to 1..10; 1 when divider is 0.
    static int32_t GetChipCount(int64_t numCredit, int64_t divider);
    static int64_t GetChipValue(int32_t index);

    // Chip transfers: a stack glides to its place; the callback (may be empty) runs once at the end. A
    // hand's bet goes to its betting spot (and stays), to the dealer or back to the player (and is hidden
    // there); a hand's winnings go from the dealer to its spot and report their amount.
    void BetToSpot(int32_t hand, OnActionResult callback);
    void BetToDealer(int32_t hand, OnActionResult callback);
    void BetToPlayer(int32_t hand, OnActionResult callback);
    void WinToSpot(int32_t hand, int64_t winAmount, OnActionResult2 callback);
    void ChipToBettingDeck(OnActionResult cb) { BetToSpot(0, std::move(cb)); }
    void ChipToBettingDeck2(OnActionResult cb) { BetToSpot(1, std::move(cb)); }
    void ChipToDealer1(OnActionResult cb) { BetToDealer(0, std::move(cb)); }
    void ChipToDealer2(OnActionResult cb) { BetToDealer(1, std::move(cb)); }
    void ChipToPlayer1(OnActionResult cb) { BetToPlayer(0, std::move(cb)); }
    void ChipToPlayer2(OnActionResult cb) { BetToPlayer(1, std::move(cb)); }
    void InsuranceChipToDealer(OnActionResult callback);
    void InsuranceChipToPlayer(OnActionResult callback);
    void DealerChipToPlayer(int64_t amount, OnActionResult2 cb) { WinToSpot(0, amount, std::move(cb)); }
    void DealerChipToPlayer2(int64_t amount, OnActionResult2 cb) { WinToSpot(1, amount, std::move(cb)); }

    // For the controller's tests and tools.
    bool IsAttached() const;
    int32_t GetBetIndex() const { return mBetIndex; }
    int32_t GetLastChipIndex() const { return mLastChipIndex; }
    int32_t GetLastChipCount() const { return mLastChipCount; }
    CChipControl* GetPlayerChip(bool isFirst) const { return StackOf(Bet(isFirst ? 0 : 1)); }
    CChipControl* GetDealerChip(bool isFirst) const { return StackOf(Win(isFirst ? 0 : 1)); }
    CChipControl* GetInsuranceChip() const { return StackOf(INSURANCE); }

private:
    // The nine stacks: each hand's bet and winnings, and the insurance.
    static constexpr int32_t HANDS = 4;
    static constexpr int32_t INSURANCE = 2 * HANDS;
    static constexpr int32_t STACKS = INSURANCE + 1;
    static constexpr int32_t Bet(int32_t hand) { return hand; }
    static constexpr int32_t Win(int32_t hand) { return HANDS + hand; }
    static bool IsHand(int32_t hand) { return hand >= 0 && hand < HANDS; }
    // A stack and the caller its transfer reports to (with the amount, for winnings).
    struct Stack {
        std::unique_ptr<CChipControl> chips;
        OnActionResult2 callback;
        int64_t amount = 0;
    };
    CChipControl* StackOf(int32_t stack) const;

    void OnChipClick(int32_t index);
    void ShowStack(CChipControl* stack, int64_t numCredit, float x, float y);
    // Every transfer: the stack glides to (x, y), then is hidden when hide is set, then its caller runs. A
    // caller whose transfer a newer one of the same stack replaced still gets its step, on the queue's
    // next pass; so does one whose stack is missing from the scene. Nothing while detached.
    void Transfer(int32_t stack, float x, float y, bool hide, OnActionResult2 callback, int64_t amount);
    void OnTransferDone(int32_t stack, bool hide);
    void OweLater(OnActionResult callback);
    void OweLater(OnActionResult2 callback, int64_t amount);
    void PlayChipMove();

    bool mAttached = false;
    bool mBetEnabled = false;
    engine::Handle<SOUND_MANAGER::CSoundManager> mSound;
    CDelayedActionQueue* mQueue = nullptr;
    engine::Event<int64_t> mChipBet;
    int32_t mBetIndex = 0;
    std::vector<int64_t> mBetArray;
    std::array<Stack, STACKS> mStacks;
    std::shared_ptr<CChipControl::SpriteList> mSprites;
    engine::Handle<engine::Node> mBet1;
    engine::Handle<engine::Node> mBet2;
    engine::Handle<engine::Node> mBet3;
    engine::Handle<engine::Button> mBetDown;
    engine::Handle<engine::Button> mBetUp;
    int32_t mLastChipIndex = 0;
    int32_t mLastChipCount = 1;
};
