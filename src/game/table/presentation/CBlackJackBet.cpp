#include "game/table/presentation/CBlackJackBet.h"

#include <array>
#include <cstdio>

#include "G_UTIL/CByteUtil.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "frame/CDelayedActionQueue.h"
#include "frame/CUIUtil.h"
#include "game/table/presentation/CChipMix.h"
#include "game/table/presentation/CTableSound.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

namespace {

struct Denomination {
    int64_t value;
    const char* sprite;
};

constexpr std::array<Denomination, CBlackJackBet::CHIP_KINDS> DENOMINATIONS{{
    {10, "Blackjack/uisprite/betting/chip10"},
    {25, "Blackjack/uisprite/betting/chip25"},
    {100, "Blackjack/uisprite/betting/chip100"},
    {500, "Blackjack/uisprite/betting/chip500"},
    {1000, "Blackjack/uisprite/betting/chip1k"},
    {5000, "Blackjack/uisprite/betting/chip5k"},
    {10000, "Blackjack/uisprite/betting/chip10k"},
    {100000, "Blackjack/uisprite/betting/chip100k"},
    {500000, "Blackjack/uisprite/betting/chip500k"},
    {1000000, "Blackjack/uisprite/betting/chip1m"},
    {5000000, "Blackjack/uisprite/betting/chip5m"},
    {10000000, "Blackjack/uisprite/betting/chip10m"},
}};

// "{0:0.##}": at most two decimals, rounded, without trailing zeros or a trailing point.
std::string TwoDecimals(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string text(buf);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace

CBlackJackBet::CBlackJackBet() = default;
CBlackJackBet::~CBlackJackBet() = default;

void CBlackJackBet::Init(SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue,
                         engine::Node* target, engine::Node* playerChip1, engine::Node* playerChip2,
                         engine::Node* dealerChip1, engine::Node* dealerChip2, engine::Node* insuranceChip) {
    mBetIndex = 0;
    mAttached = true;
    mSound = sound;
    mQueue = queue;

    auto sprites = std::make_shared<CChipControl::SpriteList>();
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    for (int32_t i = 0; i < CHIP_KINDS; ++i) {
        const std::string path = GetChipSpriteName(i);
        engine::SpritePtr sprite = loader ? loader->LoadSprite(path) : nullptr;
        if (!sprite)
            engine::Log::Error(path + " chip sprite not found.");
        sprites->push_back(std::move(sprite));
    }
    mSprites = sprites;
    const std::array<engine::Node*, STACKS> nodes{playerChip1, playerChip2, nullptr,
                                                  nullptr,     dealerChip1, dealerChip2,
                                                  nullptr,     nullptr,     insuranceChip};
    for (size_t i = 0; i < nodes.size(); ++i) {
        mStacks[i] = Stack{CChipControl::Create(nodes[i], sprites), nullptr, 0};
        mStacks[i].chips->Show(false);
    }

    mBetArray.clear();
    for (const auto& d : DENOMINATIONS)
        mBetArray.push_back(d.value);

    mBet1 = target ? target->Find("bet1") : nullptr;
    mBet2 = target ? target->Find("bet2") : nullptr;
    mBet3 = target ? target->Find("bet3") : nullptr;
    mBetDown = CUIUtil::FindButton(target, "betdown");
    mBetUp = CUIUtil::FindButton(target, "betup");

    const std::array<void (CBlackJackBet::*)(), BUTTONS_PER_LEVEL> clicks{
        &CBlackJackBet::OnClick1, &CBlackJackBet::OnClick2, &CBlackJackBet::OnClick3,
        &CBlackJackBet::OnClick4};
    for (engine::Node* group : {mBet1.Get(), mBet2.Get(), mBet3.Get()}) {
        if (!group) {
            engine::Log::Error("bet group not found");
            continue;
        }
        for (int32_t k = 0; k < BUTTONS_PER_LEVEL; ++k)
            CUIUtil::AddButtonListener(group, "bet" + std::to_string(k + 1),
                                       engine::Bind(this, clicks[static_cast<size_t>(k)]));
    }
    CUIUtil::AddButtonListener(mBetUp.Get(), engine::Bind(this, &CBlackJackBet::OnClickBetUp));
    CUIUtil::AddButtonListener(mBetDown.Get(), engine::Bind(this, &CBlackJackBet::OnClickBetDown));

    InitBetUpDown();
    InitBet();
}

void CBlackJackBet::AttachHandStacks(int32_t hand, engine::Node* betChip, engine::Node* winChip) {
    if (!IsAttached() || hand < 2 || !IsHand(hand))
        return;
    for (const auto& [stack, node] : {std::pair{Bet(hand), betChip}, std::pair{Win(hand), winChip}}) {
        mStacks[static_cast<size_t>(stack)] = Stack{CChipControl::Create(node, mSprites), nullptr, 0};
        mStacks[static_cast<size_t>(stack)].chips->Show(false);
    }
}

void CBlackJackBet::Clear() {
    mAttached = false;
    mBetEnabled = false;
    mBetIndex = 0;
    mBetArray.clear();
    mSprites.reset();
    for (Stack& stack : mStacks)
        stack = Stack{};
}

CChipControl* CBlackJackBet::StackOf(int32_t stack) const {
    return stack >= 0 && stack < STACKS ? mStacks[static_cast<size_t>(stack)].chips.get() : nullptr;
}

bool CBlackJackBet::IsAttached() const {
    return mAttached;
}

void CBlackJackBet::InitBetUpDown() {
    if (!IsAttached())
        return;
    if (engine::Button* down = mBetDown.Get())
        down->SetInteractable(mBetIndex != 0);
    if (engine::Button* up = mBetUp.Get())
        up->SetInteractable(mBetIndex != BET_LEVELS - 1);
}

void CBlackJackBet::DisableBetUpDown() {
    if (engine::Button* down = mBetDown.Get())
        down->SetInteractable(false);
    if (engine::Button* up = mBetUp.Get())
        up->SetInteractable(false);
}

void CBlackJackBet::ResetBettingChipAni() {}

void CBlackJackBet::InitBet() {
    if (!IsAttached())
        return;
    for (int32_t level = 0; level < BET_LEVELS; ++level)
        ShowBet(level == mBetIndex, level);
}

void CBlackJackBet::ShowBet(bool visible, int32_t index) {
    const engine::Handle<engine::Node>* groups[] = {&mBet1, &mBet2, &mBet3};
    if (index < 0 || index >= BET_LEVELS)
        return;
    CUIUtil::Show(groups[index]->Get(), visible);
}

int64_t CBlackJackBet::GetBetCredit(int32_t index) const {
    const int64_t at = int64_t(mBetIndex) * BUTTONS_PER_LEVEL + index;
    if (index < 0 || index >= BUTTONS_PER_LEVEL || at >= static_cast<int64_t>(mBetArray.size()))
        return 0;
    return mBetArray[static_cast<size_t>(at)];
}

void CBlackJackBet::OnClick1() {
    OnChipClick(0);
}
void CBlackJackBet::OnClick2() {
    OnChipClick(1);
}
void CBlackJackBet::OnClick3() {
    OnChipClick(2);
}
void CBlackJackBet::OnClick4() {
    OnChipClick(3);
}

void CBlackJackBet::OnChipClick(int32_t index) {
    if (!IsAttached() || !mBetEnabled)
        return;
    mChipBet.Invoke(GetBetCredit(index));
}

void CBlackJackBet::OnClickBetDown() {
    if (!IsAttached() || mBetIndex <= 0 || !mBetEnabled)
        return;
    --mBetIndex;
    InitBetUpDown();
    InitBet();
}

void CBlackJackBet::OnClickBetUp() {
    if (!IsAttached() || mBetIndex >= BET_LEVELS - 1 || !mBetEnabled)
        return;
    ++mBetIndex;
    InitBetUpDown();
    InitBet();
}

void CBlackJackBet::HidePlayerChip() {
    if (!IsAttached())
        return;
    for (int32_t hand = 0; hand < HANDS; ++hand)
        StackOf(Bet(hand))->Show(false);
}

void CBlackJackBet::HideDealerChip() {
    if (!IsAttached())
        return;
    for (int32_t hand = 0; hand < HANDS; ++hand)
        StackOf(Win(hand))->Show(false);
}

bool CBlackJackBet::IsPlayerChipVisible(bool isFirst) const {
    if (!IsAttached())
        return false;
    return GetPlayerChip(isFirst)->IsVisible();
}

void CBlackJackBet::ClearStackLabel(int32_t hand) {
    if (IsAttached() && IsHand(hand))
        StackOf(Bet(hand))->SetCredit("");
}

void CBlackJackBet::SetStackCount(int32_t hand, int64_t numCredit) {
    if (IsAttached() && IsHand(hand))
        StackOf(Bet(hand))->SetCredit(GetCreditText(numCredit));
}

void CBlackJackBet::ShowStack(CChipControl* stack, int64_t numCredit, float x, float y) {
    if (!IsAttached() || numCredit <= 0)
        return;
    CalcChipCount(numCredit);
    // The stack is made of the chips that add up to the amount, largest at the bottom.
    std::vector<int64_t> values;
    for (const Denomination& d : DENOMINATIONS)
        values.push_back(d.value);
    const std::vector<int32_t> mix = CChipMix::Of(numCredit, values, CChipControl::MAX_CHIPS);
    for (int32_t k = 0; k < CChipControl::MAX_CHIPS; ++k)
        stack->ShowChip(k, k < static_cast<int32_t>(mix.size()),
                        k < static_cast<int32_t>(mix.size()) ? mix[static_cast<size_t>(k)] : 0);
    stack->SetPos(x, y);
    stack->SetCredit(GetCreditText(numCredit));
    stack->Show(true);
}

namespace {
constexpr std::array<float, 4> SPOT_X{CBlackJackBet::SPOT1_X, CBlackJackBet::SPOT2_X, CBlackJackBet::SPOT3_X,
                                      CBlackJackBet::SPOT4_X};
constexpr std::array<float, 4> SPOT_Y{CBlackJackBet::SPOT1_Y, CBlackJackBet::SPOT2_Y, CBlackJackBet::SPOT34_Y,
                                      CBlackJackBet::SPOT34_Y};
constexpr std::array<float, 4> WIN_X{CBlackJackBet::SPOT1_X, CBlackJackBet::SPOT2_X, CBlackJackBet::WIN3_X,
                                     CBlackJackBet::WIN4_X};
constexpr std::array<float, 4> WIN_Y{CBlackJackBet::SPOT1_Y + CBlackJackBet::WIN_RISE,
                                     CBlackJackBet::SPOT2_Y + CBlackJackBet::WIN_RISE, CBlackJackBet::WIN34_Y,
                                     CBlackJackBet::WIN34_Y};
constexpr std::array<float, 4> HOME_X{CBlackJackBet::PLAYER_X, CBlackJackBet::PLAYER2_X,
                                      CBlackJackBet::PLAYER3_X, CBlackJackBet::PLAYER4_X};
} // namespace

void CBlackJackBet::ShowBetStack(int32_t hand, int64_t n) {
    if (IsHand(hand))
        ShowStack(StackOf(Bet(hand)), n, PLAYER_X, PLAYER_Y);
}
void CBlackJackBet::ShowSpotStack(int32_t hand, int64_t n) {
    if (IsHand(hand))
        ShowStack(StackOf(Bet(hand)), n, SPOT_X[static_cast<size_t>(hand)],
                  SPOT_Y[static_cast<size_t>(hand)]);
}
void CBlackJackBet::ShowWinStack(int32_t hand, int64_t n) {
    if (IsHand(hand))
        ShowStack(StackOf(Win(hand)), n, DEALER_X, DEALER_Y);
}
void CBlackJackBet::UpdateInsuranceChip(int64_t n) {
    ShowStack(StackOf(INSURANCE), n, PLAYER_X, PLAYER_Y);
}
void CBlackJackBet::UpdateInsuranceChipForReward(int64_t n) {
    ShowStack(StackOf(INSURANCE), n, DEALER_X, DEALER_Y);
}

std::string CBlackJackBet::GetCreditText(int64_t credit) {
    if (credit < 10000)
        return G_UTIL::CByteUtil::AddComma(credit);
    if (credit < 1000000)
        return TwoDecimals(static_cast<double>(credit) / 1000.0) + "K";
    if (credit < 1000000000)
        return TwoDecimals(static_cast<double>(credit) / 1000000.0) + "M";
    return TwoDecimals(static_cast<double>(credit) / 1000000000.0) + "B";
}

std::string CBlackJackBet::GetChipSpriteName(int32_t index) {
    if (index < 0 || index >= CHIP_KINDS)
        return {};
    return DENOMINATIONS[static_cast<size_t>(index)].sprite;
}

int64_t CBlackJackBet::GetChipValue(int32_t index) {
    if (index < 0 || index >= CHIP_KINDS)
        return 0;
    return DENOMINATIONS[static_cast<size_t>(index)].value;
}

void CBlackJackBet::CalcChipCount(int64_t numCredit) {
    int32_t index = 0;
    for (int32_t i = CHIP_KINDS - 1; i > 0; --i)
        if (numCredit >= DENOMINATIONS[static_cast<size_t>(i)].value) {
            index = i;
            break;
        }
    mLastChipIndex = index;
    mLastChipCount = GetChipCount(numCredit, DENOMINATIONS[static_cast<size_t>(index)].value);
}

int32_t CBlackJackBet::GetChipCount(int64_t numCredit, int64_t divider) {
    if (divider == 0)
        return 1;
    const int64_t count = numCredit / divider;
    if (count < 1)
        return 1;
    if (count > CChipControl::MAX_CHIPS)
        return CChipControl::MAX_CHIPS;
    return static_cast<int32_t>(count);
}

// ---- transfers

void CBlackJackBet::PlayChipMove() {
    if (SOUND_MANAGER::CSoundManager* sound = mSound.Get())
        sound->PlayEffect(CTableSound::SOUND_BLACKJACK_CHIPMOVE, false, true);
}

void CBlackJackBet::Transfer(int32_t index, float x, float y, bool hide, OnActionResult2 callback,
                             int64_t amount) {
    if (!IsAttached())
        return;
    Stack& stack = mStacks[static_cast<size_t>(index)];
    if (stack.chips->Transfer().IsActive() && stack.callback)
        OweLater(std::move(stack.callback), stack.amount);
    stack.callback = std::move(callback);
    stack.amount = amount;
    PlayChipMove();
    // The step is bound to this transfer (whether it hides), its caller read from the slot at the end.
    engine::Handle<CBlackJackBet> self(this);
    auto done = [self, index, hide] {
        if (CBlackJackBet* panel = self.Get())
            panel->OnTransferDone(index, hide);
    };
    engine::Node* node = stack.chips->GetTransform();
    if (!node || !node->GetScene()) {
        if (mQueue)
            mQueue->After(0, std::move(done));
        else
            done();
        return;
    }
    // A stack moves in one transfer at a time: a newer one takes over from where the stack stands.
    stack.chips->Transfer().Kill();
    stack.chips->Transfer() =
        engine::TweenManager::Of(*node->GetScene()).MoveLocal(node, {x, y}, TRANSFER_TIME);
    stack.chips->Transfer().SetEase(engine::Ease::OutQuint).OnComplete(std::move(done));
}

void CBlackJackBet::OnTransferDone(int32_t index, bool hide) {
    // The caller may start the next transfer or clear the panel: it is read into a local first, and
    // nothing of the panel is touched after it.
    if (!IsAttached())
        return;
    Stack& stack = mStacks[static_cast<size_t>(index)];
    if (hide)
        stack.chips->Show(false);
    if (OnActionResult2 cb = stack.callback)
        cb(stack.amount);
}

void CBlackJackBet::OweLater(OnActionResult callback) {
    // Owed only while the panel is attached: a detached panel calls nobody.
    engine::Handle<CBlackJackBet> self(this);
    auto owed = [self, callback = std::move(callback)] {
        if (CBlackJackBet* panel = self.Get(); panel && panel->IsAttached() && callback)
            callback();
    };
    if (mQueue)
        mQueue->After(0, std::move(owed));
    else
        owed();
}

void CBlackJackBet::OweLater(OnActionResult2 callback, int64_t amount) {
    OweLater(OnActionResult([callback = std::move(callback), amount] { callback(amount); }));
}

namespace {
// A caller that takes no amount, in the slot that reports one; empty stays empty.
CBlackJackBet::OnActionResult2 NoAmount(CBlackJackBet::OnActionResult callback) {
    if (!callback)
        return nullptr;
    return [callback = std::move(callback)](int64_t) { callback(); };
}
} // namespace

void CBlackJackBet::BetToSpot(int32_t hand, OnActionResult callback) {
    if (IsHand(hand))
        Transfer(Bet(hand), SPOT_X[static_cast<size_t>(hand)], SPOT_Y[static_cast<size_t>(hand)], false,
                 NoAmount(std::move(callback)), 0);
}

void CBlackJackBet::BetToDealer(int32_t hand, OnActionResult callback) {
    if (IsHand(hand))
        Transfer(Bet(hand), DEALER_X, DEALER_Y, true, NoAmount(std::move(callback)), 0);
}

void CBlackJackBet::BetToPlayer(int32_t hand, OnActionResult callback) {
    // A split round's second stake comes back beside the first.
    if (IsHand(hand))
        Transfer(Bet(hand), HOME_X[static_cast<size_t>(hand)], PLAYER_Y, true, NoAmount(std::move(callback)),
                 0);
}

void CBlackJackBet::WinToSpot(int32_t hand, int64_t winAmount, OnActionResult2 callback) {
    if (IsHand(hand))
        Transfer(Win(hand), WIN_X[static_cast<size_t>(hand)], WIN_Y[static_cast<size_t>(hand)], true,
                 std::move(callback), winAmount);
}

void CBlackJackBet::InsuranceChipToDealer(OnActionResult callback) {
    Transfer(INSURANCE, DEALER_X, DEALER_Y, true, NoAmount(std::move(callback)), 0);
}

void CBlackJackBet::InsuranceChipToPlayer(OnActionResult callback) {
    Transfer(INSURANCE, PLAYER_X, PLAYER_Y, true, NoAmount(std::move(callback)), 0);
}
