#include "game/table/CBlackJack.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "frame/CDelayedAction.h"
#include "frame/CUIUtil.h"
#include "game/CGameManager.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "game/table/presentation/CCardClip.h"
#include "services/CUserData.h"
#include "services/SOUND_MANAGER/CSoundManager.h"
#include "services/UIMANAGER/CUIManager.h"

using BLACK_JACK::CBJCardInfo;
using BLACK_JACK::CBJScoreInfo;

CBlackJack* CBlackJack::mInstance = nullptr;

namespace {
struct SoundEntry {
    int32_t id;
    const char* path;
};
constexpr std::array<SoundEntry, 13> SOUND_TABLE{{
    {CBlackJack::SOUND_BLACKJACK_INTRO, "Blackjack/sound/intro"},
    {CBlackJack::SOUND_BLACKJACK_BACKMUSIC, "Blackjack/sound/bg"},
    {CBlackJack::SOUND_BLACKJACK, "Blackjack/sound/bj"},
    {CBlackJack::SOUND_BLACKJACK_WIN, "Blackjack/sound/win"},
    {CBlackJack::SOUND_BLACKJACK_LOSE, "Blackjack/sound/lose"},
    {CBlackJack::SOUND_BLACKJACK_CARDMOVE, "Blackjack/sound/cmove"},
    {CBlackJack::SOUND_BLACKJACK_CARDFLIP, "Blackjack/sound/cflip"},
    {CBlackJack::SOUND_BLACKJACK_CHIPMOVE, "Blackjack/sound/chipmove"},
    {CBlackJack::SOUND_BLACKJACK_CHIPGET, "Blackjack/sound/chipget"},
    {CBlackJack::SOUND_BLACKJACK_OVER, "Blackjack/sound/mo"},
    {CBlackJack::SOUND_BLACKJACK_CLICK, "Blackjack/sound/click"},
    {CBlackJack::SOUND_BLACKJACK_BG2, "Blackjack/sound/bgb"},
    {CBlackJack::SOUND_BLACKJACK_GRUNT, "Blackjack/sound/Grunt"},
}};

constexpr std::array<const char*, 8> STATE_NAMES{"GS_IDLE",        "GS_START",     "GS_PLAYER_STEP",
                                                 "GS_DEALER_STEP", "GS_INSURANCE", "GS_DEALER_CHECK",
                                                 "GS_RESULT",      "GS_SPLIT"};

constexpr float MUSIC_FADE = 0.6f;
// The table music after the intro has played to its end: a soft start, too short to leave a gap.
constexpr float INTRO_HANDOVER_FADE = 0.15f;
constexpr float CARD_GAP_HALF = -34; // start offset per extra card of a hand: -34 * (n - 1)

// Which of both totals a settled hand counts.
int32_t BestTotal(const CBJScoreInfo& s) {
    return s.score2 >= 1 && s.score2 <= 21 && s.score2 > s.score1 ? s.score2 : s.score1;
}
// The total a final badge shows: the second total also replaces a bust first total.
int32_t FinalBadgeTotal(const CBJScoreInfo& s) {
    if (s.score2 >= 1 && s.score2 <= 21 && (s.score1 > 21 || s.score2 > s.score1))
        return s.score2;
    return s.score1;
}
bool Is21(const CBJScoreInfo& s) {
    return s.score1 == 21 || s.score2 == 21;
}
float StartOffset(int32_t cardCount) {
    return CARD_GAP_HALF * static_cast<float>(cardCount - 1);
}

enum class Outcome { WIN, BLACKJACK, PUSH, LOSS };

Outcome Decide(const CBJScoreInfo& hand, const CBJScoreInfo& dealer) {
    const int32_t p = BestTotal(hand);
    const int32_t d = BestTotal(dealer);
    if (d == 21 && dealer.isBlackJack)
        return hand.isBlackJack ? Outcome::PUSH : Outcome::LOSS;
    if (hand.isBlackJack)
        return Outcome::BLACKJACK;
    if (p > 21)
        return d > 21 ? Outcome::PUSH : Outcome::LOSS;
    if (d > 21)
        return Outcome::WIN;
    if (p == d)
        return Outcome::PUSH;
    return p > d ? Outcome::WIN : Outcome::LOSS;
}
} // namespace

CBlackJack::CBlackJack() = default;
CBlackJack::~CBlackJack() = default;

std::string CBlackJack::GetStateName(int32_t state) {
    return state >= 0 && state < static_cast<int32_t>(STATE_NAMES.size())
               ? STATE_NAMES[static_cast<size_t>(state)]
               : "";
}

int32_t CBlackJack::StateFromName(const std::string& name) {
    for (size_t i = 0; i < STATE_NAMES.size(); ++i)
        if (name == STATE_NAMES[i])
            return static_cast<int32_t>(i);
    return -1;
}

std::string CBlackJack::FormatWinCounter(int64_t value) {
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up, pools and teardown

void CBlackJack::Awake() {
    mInstance = this;
}

void CBlackJack::OnDestroy() {
    mOnGameDone = true;
    if (mInstance == this)
        mInstance = nullptr;
}

void CBlackJack::SetUIRoot(engine::Node* uiRoot) {
    mUIRoot = uiRoot;
}

SOUND_MANAGER::CSoundManager* CBlackJack::GetSoundManager() const {
    return mSoundManager ? mSoundManager : SOUND_MANAGER::CSoundManager::GetInstance();
}

void CBlackJack::Update() {
    if (!mInit) {
        InitGame();
        return;
    }
    UpdateScore();
    OfferDealForNewCredit();
}

bool CBlackJack::NeedsNextFrame() const {
    return !mInit || (mOnScore && !mOnGameDone) || Credit() != mSeenCredit;
}

void CBlackJack::InitGame() {
    engine::Node* root = mUIRoot.Get();
    if (!root) {
        engine::Log::Error("ui root not found.");
        return;
    }
    mBlackJack.InitRandom();
    mButtonUI = std::make_unique<CBlackJackUI>();
    mButtonUI->Init(this, root->Find("gameButton"), root->Find("ScoreRoot"));
    mBetUI = std::make_unique<CBlackJackBet>();
    mBetUI->Init(this, root->Find("betting"), root->Find("bettingChipRoot/pchip1"),
                 root->Find("bettingChipRoot/pchip2"), root->Find("bettingChipRoot/dchip1"),
                 root->Find("bettingChipRoot/dchip2"), root->Find("bettingChipRoot/ichip"));
    mBigText = CUIUtil::FindText(root, "BigText");
    if (!mBigText)
        engine::Log::Error("big text not found.");
    HideScore();
    mIsFirst = true;
    InitCardSprite();
    LoadSound();
    StartIdle();
    mInit = true;
}

void CBlackJack::InitCardSprite() {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    mCardPrefab = loader ? loader->LoadTemplate("Blackjack/cardclip") : nullptr;
    if (!mCardPrefab)
        engine::Log::Error("template not found: Blackjack/cardclip; no round can be dealt");
    mCardSpriteList.clear();
    const SpriteList all = loader ? loader->LoadAllSprites("Blackjack/gamesprite/card") : SpriteList{};
    for (int32_t code = 0; code <= CBJCardInfo::CARD_BACK; ++code) {
        const std::string name = CBJCardInfo::GetPrintText(code);
        engine::SpritePtr sprite = FindSpriteByName(name, all);
        if (!sprite)
            engine::Log::Error("card not found : " + name);
        // A missing face keeps its place (empty), so the list index stays the card code.
        mCardSpriteList.push_back(std::move(sprite));
    }
    mPlayerCardRoot = GetNode()->Find("playerCardRoot");
    mDealerCardRoot = GetNode()->Find("dealerCardRoot");
    if (!mPlayerCardRoot || !mDealerCardRoot)
        engine::Log::Error("card root not found.");
}

engine::SpritePtr CBlackJack::FindSpriteByName(const std::string& name, const SpriteList& list) {
    auto same = [&name](const std::string& other) {
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               });
    };
    for (const auto& s : list)
        if (s && same(s->name))
            return s;
    return nullptr;
}

void CBlackJack::LoadSound() {
    mSoundManager = SOUND_MANAGER::CSoundManager::GetInstance();
    if (!mSoundManager) {
        engine::Log::Error("sound manager not found.");
        return;
    }
    for (const auto& entry : SOUND_TABLE) {
        engine::AudioClipPtr clip = LoadClip(entry.path);
        if (!clip) {
            engine::Log::Error("sound not found: " + std::string(entry.path) +
                               "; the game plays on without it");
            continue;
        }
        mSoundManager->AddClip(entry.id, std::move(clip));
    }
    PrepareIntro();
}

engine::AudioClipPtr CBlackJack::LoadClip(const std::string& name) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    return loader ? loader->LoadAudioClip(name) : nullptr;
}

void CBlackJack::StartGameEnd() {
    if (mSoundManager) {
        mSoundManager->StopAllEffect();
        mSoundManager->StopAllMusic();
    }
    mOnGameDone = true;
    ClearWindow();
}

void CBlackJack::ClearWindow() {
    // The panels stay allocated, detached: a chip or badge tween still in flight then ends without effect.
    if (mBetUI)
        mBetUI->Clear();
    if (mButtonUI)
        mButtonUI->Clear();
    mBlackJack.Clear();
}

bool CBlackJack::IsLive() const {
    return mInit && !mOnGameDone;
}

CCardClip* CBlackJack::MakeCardClip(engine::Node* parent) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!mCardPrefab || !parent) {
        engine::Log::Error("card template not found.");
        return nullptr;
    }
    engine::Node* node = engine::SceneLoader::Instantiate(*mCardPrefab, *parent, loader);
    if (!node)
        return nullptr;
    auto* clip = node->AddComponent<CCardClip>();
    clip->SetCardSprite(mCardSpriteList);
    return clip;
}

CCardClip* CBlackJack::GetPlayerHiddenCard(bool isFirst) const {
    for (CCardClip* c : isFirst ? mPlayerCardList1 : mPlayerCardList2)
        if (!c->IsVisible())
            return c;
    return nullptr;
}

void CBlackJack::AddPlayerCard(bool isFirst, CCardClip* cardClip) {
    (isFirst ? mPlayerCardList1 : mPlayerCardList2).push_back(cardClip);
    if (engine::Node* root = mPlayerCardRoot.Get(); root && cardClip->GetNode()->GetParent() != root)
        cardClip->SetParent(root);
}

CCardClip* CBlackJack::RemoveCardFromList1(int32_t cardIndex) {
    CCardClip* removed = nullptr;
    CardList kept;
    for (CCardClip* c : mPlayerCardList1) {
        if (!removed && c->IsVisible() && c->GetCardIndex() == cardIndex)
            removed = c;
        else
            kept.push_back(c);
    }
    mPlayerCardList1 = std::move(kept);
    return removed;
}

void CBlackJack::HidePlayercardAll() {
    for (CCardClip* c : mPlayerCardList1)
        c->SetVisible(false);
    for (CCardClip* c : mPlayerCardList2)
        c->SetVisible(false);
}

void CBlackJack::HideDealerCardAll() {
    for (CCardClip* c : mDealerCardList)
        c->SetVisible(false);
}

CCardClip* CBlackJack::GetDealerHiddenCard() const {
    for (CCardClip* c : mDealerCardList)
        if (!c->IsVisible())
            return c;
    return nullptr;
}

void CBlackJack::AddDealerCard(CCardClip* cardClip) {
    mDealerCardList.push_back(cardClip);
    if (engine::Node* root = mDealerCardRoot.Get(); root && cardClip->GetNode()->GetParent() != root)
        cardClip->SetParent(root);
}

CCardClip* CBlackJack::GetDealerCard(int32_t index) const {
    for (CCardClip* c : mDealerCardList)
        if (c->IsVisible() && c->GetCardIndex() == index)
            return c;
    return nullptr;
}

int32_t CBlackJack::GetDealerLastIndex() const {
    int32_t last = -1;
    for (size_t i = 0; i < mDealerCardList.size(); ++i)
        if (mDealerCardList[i]->IsVisible())
            last = static_cast<int32_t>(i);
    return last;
}

int64_t CBlackJack::Credit() const {
    return CUserData::GetInstance().GetTotalCredit();
}

// The deal buttons follow the credit only when a bet changes; a pack bought from the top bar while a bet
// waits (a player at 0 after a lost round) would otherwise leave Deal dark until Clear and Rebet.
void CBlackJack::OfferDealForNewCredit() {
    const int64_t credit = Credit();
    if (credit == mSeenCredit)
        return;
    mSeenCredit = credit;
    if (!IsLive() || mGameStatus != GS_IDLE || mDealSent || mTotalBet <= 0 || !mButtonUI)
        return;
    if (mOnRebet) {
        mButtonUI->EnableReDeal(credit >= mTotalBet);
        mButtonUI->EnableDoubleBet(credit >= 2 * mTotalBet);
    } else if (mBetEnabled) {
        mButtonUI->EnableCurrentDeal(credit >= mTotalBet);
    }
}

void CBlackJack::TakeCredit(int64_t credit) {
    CUserData::GetInstance().SubCredit(credit);
    CUserData::GetInstance().Save();
}

void CBlackJack::After(float seconds, void (CBlackJack::*step)()) {
    CGameManager* gm = CGameManager::GetInstance();
    if (!gm) {
        engine::Log::Error("game manager not found.");
        return;
    }
    auto action = CDelayedAction::Create();
    action.Set(seconds, CDelayedAction::OnActionCall(engine::Bind(this, step)));
    gm->AddDelayedActon(action);
}

void CBlackJack::After(float seconds, void (CBlackJack::*step)(bool), bool param) {
    CGameManager* gm = CGameManager::GetInstance();
    if (!gm) {
        engine::Log::Error("game manager not found.");
        return;
    }
    auto action = CDelayedAction::Create();
    action.Set(seconds, CDelayedAction::OnActionCallBoolParam(engine::Bind(this, step)), param);
    gm->AddDelayedActon(action);
}

// ---------------------------------------------------------------------------------------------------------
// Betting phase and round start

void CBlackJack::StartIdle() {
    if (mDoubleDown && mTotalBet > 0)
        mTotalBet /= 2; // Rebet offers the bet as it was placed
    mOnGameDone = false;
    mGameStatus = GS_IDLE;
    mDoubleDown = false;
    mWaitStart = false;
    mDealSent = false;
    mWatingDoubleDown = false;
    mInsuranceEnabled = false;
    mWatingInsurance = false;
    mOnRebet = false;

    HidePlayercardAll();
    HideDealerCardAll();
    mButtonUI->HideDealerScore();
    mButtonUI->HidePlayerScore1();
    mButtonUI->HidePlayerScore2();
    mButtonUI->ShowPlayerArrow(false, 0);
    mButtonUI->ShowDealerArrow(false, 0);
    mButtonUI->ResetScorePos1();
    mButtonUI->ResetScorePos2();
    mBetUI->HidePlayerChip();
    mBetUI->HideDealerChip();
    mBetUI->InitBetUpDown();

    mTotalWin = 0;
    if (mIsFirst) {
        mIsFirst = false;
        mLastTotalBet = 0;
        mTotalBet = 0;
        mButtonUI->SetFirst(false);
    } else {
        mReGame = true;
        mLastTotalBet = mTotalBet;
        mTotalBet = 0;
        mButtonUI->SetReGame();
    }
    mBetEnabled = true;
}

int64_t CBlackJack::OnBet(int64_t credit) {
    if (mOnGameDone)
        return -1;
    StopIntro();
    if (mGameStatus != GS_IDLE || !mBetEnabled || credit + mTotalBet > TABLE_MAX_BET)
        return -1;
    if (auto* sound = GetSoundManager())
        sound->PlayEffect(SOUND_BLACKJACK_CHIPMOVE, false, true);
    mIntroDisabled = true;
    mTotalBet += credit;
    if (mButtonUI) // a controller that was never set up (presentation tests) still counts the bet
        mButtonUI->EnableCurrentDeal(Credit() >= mTotalBet);
    return mTotalBet;
}

void CBlackJack::ResetBet() {
    if (!IsLive() || mGameStatus != GS_IDLE)
        return;
    mOnRebet = false;
    mBetEnabled = true;
    mLastTotalBet = 0;
    mTotalBet = 0;
    mBetUI->HidePlayerChip();
    mButtonUI->EnableDealButton(false);
}

void CBlackJack::ResetBetReGame() {
    if (!IsLive() || mGameStatus != GS_IDLE || mLastTotalBet <= 0)
        return;
    mBetEnabled = true;
    mOnRebet = false;
    mTotalBet = 0;
    mBetUI->HidePlayerChip();
    mButtonUI->EnableRebet(true);
    mButtonUI->EnableDoubleBet(false);
    mButtonUI->EnableReDeal(false);
    ReplayBackMusic();
}

void CBlackJack::ReBet() {
    if (!IsLive() || mGameStatus != GS_IDLE || mLastTotalBet <= 0)
        return;
    mOnRebet = true;
    mBetEnabled = false;
    mTotalBet = mLastTotalBet;
    mBetUI->UpdatePlayerChipForBet(mTotalBet);
    const int64_t credit = Credit();
    mButtonUI->EnableReDeal(credit >= mTotalBet);
    mButtonUI->EnableDoubleBet(credit >= 2 * mTotalBet);
    mButtonUI->EnableRebet(false);
    ReplayBackMusic();
}

void CBlackJack::DoubleBet() {
    if (!IsLive() || mGameStatus != GS_IDLE || mTotalBet <= 0)
        return;
    if (Credit() < 2 * mTotalBet || 2 * mTotalBet > TABLE_MAX_BET)
        return;
    mTotalBet *= 2;
    mBetUI->UpdatePlayerChipForBet(mTotalBet);
    ReplayBackMusic();
}

void CBlackJack::SendBetToSpot() {
    mDealSent = true;
    mBetUI->UpdatePlayerChipForBet(mTotalBet);
    mBetUI->ChipToBettingDeck(engine::Bind(this, &CBlackJack::OnDealResult));
}

void CBlackJack::OnDeal() {
    // A late click (the round already running) does nothing.
    if (!IsLive() || mGameStatus != GS_IDLE || Credit() < mTotalBet)
        return;
    mIntroDisabled = true;
    StopIntro();
    SendBetToSpot();
    mButtonUI->EnableClear(false);
    mButtonUI->EnableDealButton(false);
    ReplayBackMusic();
}

void CBlackJack::OnDealReGame() {
    if (!IsLive() || mGameStatus != GS_IDLE || Credit() < mTotalBet)
        return;
    SendBetToSpot();
    mButtonUI->EnableClearReGame(false);
    mButtonUI->EnableRebet(false);
    mButtonUI->EnableDoubleBet(false);
    mButtonUI->EnableReDeal(false);
    ReplayBackMusic();
}

void CBlackJack::RebetDeal() {
    if (!IsLive() || mGameStatus != GS_IDLE || mLastTotalBet <= 0 || Credit() < mLastTotalBet)
        return;
    mTotalBet = mLastTotalBet;
    OnDealReGame();
}

void CBlackJack::OnSpaceKey() {
    if (!IsLive() || mGameStatus != GS_IDLE)
        return;
    if (mBetEnabled && mTotalBet > 0) {
        if (mReGame)
            OnDealReGame();
        else
            OnDeal();
        return;
    }
    if (mBetEnabled && !mReGame)
        return;
    if (mOnRebet) {
        OnDealReGame();
        return;
    }
    if (mLastTotalBet > 0)
        ReBet();
}

void CBlackJack::OnDealResult() {
    After(0.3f, &CBlackJack::StartGame);
}

void CBlackJack::StartGame() {
    // Also once per round: a second arrival (a Deal tapped twice) must not take the stake again.
    if (mOnGameDone || mWaitStart || mGameStatus != GS_IDLE)
        return;
    if (!mCardPrefab || !mPlayerCardRoot || !mDealerCardRoot) {
        // Without its card template or card places the round could never end: take no stake at all.
        engine::Log::Error(
            "cannot deal: the card template or the card places are missing from the game files");
        ResetReGameButton();
        UIMANAGER::CUIManager::GetInstance().OpenMsgBox(
            "Tablora", "Some game files are missing, so cards cannot be dealt.\nPlease reinstall Tablora.");
        return;
    }
    if (mTotalBet > 0 && Credit() >= mTotalBet) {
        mTotalWin = 0;
        mWaitStart = true;
        TakeCredit(mTotalBet);
        mWaitStart = false;
        PrepareStart();
        return;
    }
    ResetReGameButton();
    UIMANAGER::CUIManager::GetInstance().OpenShop();
}

void CBlackJack::ResetReGameButton() {
    mDealSent = false; // the stake was refused: the bet waits again
    switch (mButtonUI->GetUIMode()) {
    case 0:
        mButtonUI->EnableClear(true);
        mButtonUI->EnableDealButton(true);
        break;
    case 2:
        mButtonUI->EnableClearReGame(true);
        mButtonUI->EnableRebet(true);
        mButtonUI->EnableDoubleBet(false);
        mButtonUI->EnableReDeal(false);
        break;
    default:
        break;
    }
}

void CBlackJack::PrepareStart() {
    mBetUI->DisableBetUpDown();
    mWaitStart = false;
    mButtonUI->SetGame();
    mBetUI->ResetBettingChipAni();
    mBetEnabled = false;
    mGameStatus = GS_START;
    mSubStep = 0;
    mPlayerGameIndex = 0;
    mGameCount = 1;
    mDealerStepDone = false;
    mBlackJack.InitCardList();
    mBlackJack.StartGame();
    GiveCardToPlayer();
}

// ---------------------------------------------------------------------------------------------------------
// Opening deal

void CBlackJack::GiveCardToPlayer() {
    if (mOnGameDone)
        return;
    CCardClip* clip = GetPlayerHiddenCard(true);
    if (!clip) {
        clip = MakeCardClip(mPlayerCardRoot.Get());
        if (!clip)
            return;
        AddPlayerCard(true, clip);
    }
    clip->SetCardIndex(mSubStep);
    clip->PrepareCard(this);
    clip->MoveToPlayerDeck(engine::Bind(this, &CBlackJack::OnGiveCardToPlayerDone));
}

void CBlackJack::OnGiveCardToPlayerDone(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    cardClip->FlipToFront(mBlackJack.GetPlayerCardNumber(0, cardClip->GetCardIndex()),
                          engine::Bind(this, &CBlackJack::OnPlayerCardFlip));
}

void CBlackJack::OnPlayerCardFlip(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    cardClip->Positioning(StartOffset(mBlackJack.GetPlayerCardCount(0)), nullptr);
    GiveCardToDealer();
}

void CBlackJack::GiveCardToDealer() {
    if (mOnGameDone)
        return;
    CCardClip* clip = GetDealerHiddenCard();
    if (!clip) {
        clip = MakeCardClip(mDealerCardRoot.Get());
        if (!clip)
            return;
        AddDealerCard(clip);
    }
    clip->SetCardIndex(mSubStep);
    clip->PrepareCard(this);
    clip->MoveToDealerDeck(engine::Bind(this, &CBlackJack::OnGiveCardToDealerDone));
}

void CBlackJack::OnGiveCardToDealerDone(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    if (mSubStep == 0) {
        const auto& dealer = mBlackJack.GetDealerCard();
        cardClip->FlipToFront(dealer[static_cast<size_t>(cardClip->GetCardIndex())],
                              engine::Bind(this, &CBlackJack::OnDealerCardFlip1));
        mSubStep = 1;
    } else {
        PositionDealerCard2(cardClip);
    }
}

void CBlackJack::OnDealerCardFlip1(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    cardClip->PositioningDealer(StartOffset(mBlackJack.GetDealerCardCount()), nullptr);
    GiveCardToPlayer();
}

void CBlackJack::PositionDealerCard2(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    cardClip->PositioningDealer(StartOffset(mBlackJack.GetDealerCardCount()),
                                engine::Bind(this, &CBlackJack::OnPositionDealerCard2));
}

void CBlackJack::OnPositionDealerCard2(CCardClip*) {
    if (mOnGameDone)
        return;
    OnStartGameDone();
}

void CBlackJack::OnStartGameDone() {
    if (mOnGameDone)
        return;
    UpdatePlayerScore(0, false);
    mBlackJack.GetScore(true, mPlayerGameIndex, mPlayerScore);
    if (Is21(mPlayerScore)) {
        if (auto* sound = GetSoundManager())
            sound->PlayEffect(SOUND_BLACKJACK, false, true);
        UpdatePlayerScore(0, true);
        StartDealerStep();
    } else if (mBlackJack.GetDealerFirstCardScore() == 10) {
        StartDealerCheck();
    } else if (mBlackJack.CheckInsurance() && Credit() >= mTotalBet / 2) {
        if (!mOnGameDone && !mWatingInsurance) {
            mWatingInsurance = true;
            mGameStatus = GS_INSURANCE;
            mSubStep = 0;
            InsLookDealerCard();
        }
    } else {
        StartPlayerStep(false);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Player turn

void CBlackJack::StartPlayerStep(bool autoHit) {
    if (mOnGameDone)
        return;
    mWatingDoubleDown = false;
    mWaitCardMove = false;
    mGameStatus = GS_PLAYER_STEP;
    mSubStep = 0;
    mBlackJack.GetScore(true, mPlayerGameIndex, mPlayerScore);
    const int64_t credit = Credit();
    mButtonUI->EnableSplit(credit >= mTotalBet && mGameCount == 1 &&
                           mBlackJack.CheckSplitable(mPlayerGameIndex));
    mButtonUI->EnableDoubleDown(credit >= mTotalBet && mPlayerGameIndex == 0 && mPlayerScore.score1 <= 11 &&
                                mPlayerScore.score2 < 12);
    mButtonUI->EnableHit(true);
    mButtonUI->EnableStand(true);
    mButtonUI->ShowPlayerArrow(true, mBlackJack.GetPlayerCardCount(mPlayerGameIndex));
    mButtonUI->ShowDealerArrow(false, 0);
    if (autoHit)
        OnPlayerHit();
}

void CBlackJack::OnPlayerHit() {
    if (mOnGameDone || mWatingDoubleDown || mWatingInsurance || mWaitCardMove ||
        mGameStatus != GS_PLAYER_STEP)
        return;
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableStand(false);
    mBlackJack.GiveNextCard(true, mPlayerGameIndex);
    const bool isFirst = mPlayerGameIndex == 0;
    CCardClip* clip = GetPlayerHiddenCard(isFirst);
    if (!clip) {
        clip = MakeCardClip(mPlayerCardRoot.Get());
        if (!clip)
            return;
        AddPlayerCard(isFirst, clip);
    }
    clip->SetCardIndex(mBlackJack.GetPlayerCardCount(mPlayerGameIndex) - 1);
    clip->PrepareCard(this);
    clip->MoveToPlayerDeck(engine::Bind(this, &CBlackJack::OnGiveCardToPlayerDone2));
    mWaitCardMove = true;
}

void CBlackJack::OnGiveCardToPlayerDone2(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    mButtonUI->ShowPlayerArrow(true, mBlackJack.GetPlayerCardCount(mPlayerGameIndex));
    cardClip->FlipToFront(mBlackJack.GetPlayerCardNumber(mPlayerGameIndex, cardClip->GetCardIndex()),
                          engine::Bind(this, &CBlackJack::OnPlayerCardFlip2));
}

void CBlackJack::OnPlayerCardFlip2(CCardClip* card) {
    if (mOnGameDone)
        return;
    const float start = StartOffset(mBlackJack.GetPlayerCardCount(mPlayerGameIndex));
    for (CCardClip* c : GetPlayerCardList(mPlayerGameIndex == 0))
        if (c->IsVisible())
            c->Positioning(start, c->GetCardIndex() == card->GetCardIndex()
                                      ? CCardClip::OnActionCallback(
                                            engine::Bind(this, &CBlackJack::PlayerStepGiveCardDone))
                                      : nullptr);
}

void CBlackJack::PlayerStepGiveCardDone(CCardClip*) {
    if (mOnGameDone)
        return;
    mWaitCardMove = false;
    UpdatePlayerScore(mPlayerGameIndex, false);
    if (!mBlackJack.IsBurst(true, mPlayerGameIndex) && !Is21(mPlayerScore)) {
        if (mDoubleDown) {
            OnPlayerStand();
        } else {
            mButtonUI->EnableHit(true);
            mButtonUI->EnableStand(true);
        }
        return;
    }
    if (mPlayerGameIndex + 1 == mGameCount)
        StartDealerStep();
    else
        NextGame();
}

void CBlackJack::OnPlayerStand() {
    if (mOnGameDone || mWatingDoubleDown || mWatingInsurance || mWaitCardMove ||
        mGameStatus != GS_PLAYER_STEP)
        return;
    mButtonUI->ShowPlayerArrow(false, 0);
    UpdatePlayerScore(mPlayerGameIndex, true);
    if (mPlayerGameIndex + 1 == mGameCount)
        StartDealerStep();
    else
        NextGame();
}

void CBlackJack::OnPlayerDoubleDown() {
    if (mOnGameDone || mWatingDoubleDown || mWatingInsurance || mGameStatus != GS_PLAYER_STEP || mDoubleDown)
        return;
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableStand(false);
    if (Credit() < mTotalBet) {
        mButtonUI->EnableHit(true);
        mButtonUI->EnableStand(true);
        return;
    }
    mWatingDoubleDown = true;
    TakeCredit(mTotalBet);
    mWatingDoubleDown = false;
    ProcessDoubleDown();
}

void CBlackJack::ProcessDoubleDown() {
    mTotalBet *= 2;
    mBetUI->UpdatePlayerChip(mTotalBet);
    mDoubleDown = true;
    OnPlayerHit();
}

void CBlackJack::NextGame() {
    if (mOnGameDone)
        return;
    mWaitCardMove = true;
    mPlayerGameIndex += 1;
    const int32_t p = mBlackJack.GetPlayerCardCount(0);
    const int32_t q = mBlackJack.GetPlayerCardCount(1);
    const float splitStart =
        -0.5f * static_cast<float>(static_cast<int32_t>(static_cast<float>(p - 1) * 32.45f));
    for (CCardClip* c : mPlayerCardList1)
        if (c->IsVisible())
            c->PositioningSplit(splitStart, nullptr);
    const float mainStart = q >= 2 ? StartOffset(q) : CARD_GAP_HALF;
    for (CCardClip* c : mPlayerCardList2)
        if (c->IsVisible())
            c->Positioning(mainStart, nullptr);
    mButtonUI->RePositionScore1();
    mButtonUI->RePositionScore2(engine::Bind(this, &CBlackJack::OnScoreRepositionCompleted));
}

void CBlackJack::UpdatePlayerScore(int32_t gameIndex, bool isFinal) {
    mBlackJack.GetScore(true, gameIndex, mPlayerScore);
    const bool isFirst = gameIndex == 0;
    auto show = [&](int32_t v) {
        if (v >= 22)
            mButtonUI->SetPlayerBust(isFirst);
        else if (v == 21 && mPlayerScore.isBlackJack)
            mButtonUI->SetPlayerBlackJack(isFirst);
        else
            mButtonUI->SetPlayerScore(isFirst, v);
    };
    if (isFinal) {
        show(FinalBadgeTotal(mPlayerScore));
        return;
    }
    if (mPlayerScore.score2 == 0) {
        show(mPlayerScore.score1);
        return;
    }
    const int32_t lo = std::min(mPlayerScore.score1, mPlayerScore.score2);
    const int32_t hi = std::max(mPlayerScore.score1, mPlayerScore.score2);
    if (hi <= 21)
        mButtonUI->SetPlayerScore2(isFirst, lo, hi);
    else
        show(lo);
}

// ---------------------------------------------------------------------------------------------------------
// Insurance and dealer peek

void CBlackJack::InsLookDealerCard() {
    if (mOnGameDone)
        return;
    if (CCardClip* hole = GetDealerCard(1))
        hole->SetRotateY(-45, 0.5f, engine::Bind(this, &CBlackJack::OnInsLookDealerCardStep1));
    else
        InsLookDealerCardDone();
}

void CBlackJack::OnInsLookDealerCardStep1() {
    if (mOnGameDone)
        return;
    After(0.3f, &CBlackJack::OnInsLookDealerCardStep2);
}

void CBlackJack::OnInsLookDealerCardStep2() {
    if (mOnGameDone)
        return;
    if (CCardClip* hole = GetDealerCard(1))
        hole->SetRotateY(0, 0.5f, engine::Bind(this, &CBlackJack::InsLookDealerCardDone));
    else
        InsLookDealerCardDone();
}

void CBlackJack::InsLookDealerCardDone() {
    if (mOnGameDone)
        return;
    const bool opened = UIMANAGER::CUIManager::GetInstance().OpenInsurance(
        mTotalBet / 2, mBlackJack.GetPlayerCardNumber(0, 0), mBlackJack.GetPlayerCardNumber(0, 1),
        mCardSpriteList, engine::Bind(this, &CBlackJack::OnInsuranceResult));
    if (!opened) {
        // Without a popup nobody could answer and the round would wait for ever: play on as declined.
        engine::Log::Error("insurance popup not found.");
        OnInsuranceResult(false);
    }
}

void CBlackJack::OnInsuranceResult(bool isYes) {
    // One answer per offer: a second one (a close reported after the answer) finds the offer taken.
    if (mOnGameDone || !mWatingInsurance || mInsuranceEnabled || mGameStatus != GS_INSURANCE)
        return;
    if (!isYes) {
        mInsuranceEnabled = false;
        InsuranceFinal();
        return;
    }
    if (auto* sound = GetSoundManager()) {
        sound->FadeOutMusic(MUSIC_FADE);
        sound->PlayMusic(SOUND_BLACKJACK_BG2, true, MUSIC_FADE, nullptr);
    }
    TakeCredit(mTotalBet / 2);
    ProcessInsuranceStep();
}

void CBlackJack::ProcessInsuranceStep() {
    mInsuranceEnabled = true;
    mBetUI->UpdateInsuranceChip(mTotalBet / 2);
    mBetUI->InsuranceChipToDealer(engine::Bind(this, &CBlackJack::InsuranceFinal));
}

void CBlackJack::InsuranceFinal() {
    mWatingInsurance = false;
    if (mOnGameDone)
        return;
    mBlackJack.GetScore(false, 0, mDealerScore);
    if (Is21(mDealerScore) && mDealerScore.isBlackJack)
        StartDealerStep();
    else
        StartPlayerStep(false);
}

void CBlackJack::StartDealerCheck() {
    if (mOnGameDone)
        return;
    mButtonUI->ShowDealerArrow(true, mBlackJack.GetDealerCardCount());
    mButtonUI->ShowPlayerArrow(false, 0);
    mGameStatus = GS_DEALER_CHECK;
    mSubStep = 0;
    DealerCheckLookCard();
}

void CBlackJack::DealerCheckLookCard() {
    if (mOnGameDone)
        return;
    if (CCardClip* hole = GetDealerCard(1))
        hole->SetRotateY(-45, 0.5f, engine::Bind(this, &CBlackJack::DealerCheckLookCard1));
    else
        DealerCheckLookCardDone();
}

void CBlackJack::DealerCheckLookCard1() {
    if (mOnGameDone)
        return;
    After(0.3f, &CBlackJack::DealerCheckLookCard2);
}

void CBlackJack::DealerCheckLookCard2() {
    if (mOnGameDone)
        return;
    if (CCardClip* hole = GetDealerCard(1))
        hole->SetRotateY(0, 0.5f, engine::Bind(this, &CBlackJack::DealerCheckLookCardDone));
    else
        DealerCheckLookCardDone();
}

void CBlackJack::DealerCheckLookCardDone() {
    if (mOnGameDone)
        return;
    mButtonUI->ShowDealerArrow(false, mBlackJack.GetDealerCardCount());
    mBlackJack.GetScore(true, mPlayerGameIndex, mPlayerScore);
    mBlackJack.GetScore(false, 0, mDealerScore);
    if (Is21(mDealerScore))
        StartDealerStep();
    else
        StartPlayerStep(false);
}

// ---------------------------------------------------------------------------------------------------------
// Split

void CBlackJack::StartSplitStep() {
    // One split per round, from the player's turn only (a second tap finds the state changed).
    if (mOnGameDone || mGameStatus != GS_PLAYER_STEP || mGameCount != 1 || mWaitCardMove)
        return;
    if (Credit() < mTotalBet)
        return;
    mGameStatus = GS_SPLIT;
    mSubStep = 0;
    mGameCount += 1;
    mBlackJack.SplitGame(mPlayerGameIndex);
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableStand(false);
    TakeCredit(mTotalBet);
    OnRequestSplitResult(true);
}

void CBlackJack::OnRequestSplitResult(bool) {
    if (mOnGameDone)
        return;
    mBetUI->UpdatePlayerChipForBet2(mTotalBet);
    mBetUI->ChipToBettingDeck2(engine::Bind(this, &CBlackJack::SplitChipBettingDelay));
}

void CBlackJack::SplitChipBettingDelay() {
    After(0.3f, &CBlackJack::StartSplitAni);
}

void CBlackJack::StartSplitAni() {
    if (mOnGameDone)
        return;
    CCardClip* clip = RemoveCardFromList1(1);
    if (!clip)
        return;
    clip->SetCardIndex(0);
    // The moved clip would leave the first pool one short for ever, so every split round would make a
    // new clip: a free clip of the second pool, if there is one, takes its place.
    if (CCardClip* spare = GetPlayerHiddenCard(false)) {
        mPlayerCardList2.erase(std::find(mPlayerCardList2.begin(), mPlayerCardList2.end(), spare));
        mPlayerCardList1.push_back(spare);
    }
    AddPlayerCard(false, clip);
    clip->MoveToSplit(-16.225f, engine::Bind(this, &CBlackJack::OnMoveToSplitDone));
}

void CBlackJack::OnMoveToSplitDone(CCardClip*) {
    if (mOnGameDone)
        return;
    UpdatePlayerScore(0, false);
    UpdatePlayerScore(1, false);
    After(0.3f, &CBlackJack::StartPlayerStep, true);
}

void CBlackJack::OnScoreRepositionCompleted() {
    if (mOnGameDone)
        return;
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(true);
    mButtonUI->EnableStand(true);
    mWaitCardMove = false;
    mDoubleDown = false;
    mButtonUI->ShowPlayerArrow(true, mBlackJack.GetPlayerCardCount(1));
    OnPlayerHit();
}

// ---------------------------------------------------------------------------------------------------------
// Dealer turn

void CBlackJack::StartDealerStep() {
    if (mOnGameDone)
        return;
    mButtonUI->ShowPlayerArrow(false, 0);
    mButtonUI->ShowDealerArrow(true, mBlackJack.GetDealerCardCount());
    mDealerStepDone = true;
    mGameStatus = GS_DEALER_STEP;
    mSubStep = 0;
    mButtonUI->EnableSplit(false);
    mButtonUI->EnableDoubleDown(false);
    mButtonUI->EnableHit(false);
    mButtonUI->EnableStand(false);
    OpenDealerCard();
}

void CBlackJack::OpenDealerCard() {
    if (mOnGameDone)
        return;
    CCardClip* hole = GetDealerCard(1);
    if (!hole) {
        OnOpenDealerCardDone(nullptr);
        return;
    }
    hole->FlipToFront(mBlackJack.GetDealerCard()[1], engine::Bind(this, &CBlackJack::OnOpenDealerCardDone));
}

void CBlackJack::OnOpenDealerCardDone(CCardClip*) {
    if (mOnGameDone)
        return;
    UpdateDealerScore(false);
    if (Is21(mDealerScore) && mDealerScore.isBlackJack)
        if (auto* sound = GetSoundManager())
            sound->PlayEffect(SOUND_BLACKJACK, false, true);
    bool allBust = true;
    for (int32_t i = 0; i < mGameCount; ++i)
        allBust = allBust && mBlackJack.IsBurst(true, i);
    if (allBust)
        StartResultStep();
    else
        StartDealerHit();
}

void CBlackJack::StartDealerHit() {
    if (mOnGameDone)
        return;
    mBlackJack.GetScore(false, 0, mDealerScore);
    bool draw = false;
    if (!(Is21(mDealerScore) && mDealerScore.isBlackJack)) {
        draw = mDealerScore.score1 <= CBJCardInfo::DEALER_HIT_LIMIT &&
               mDealerScore.score2 <= CBJCardInfo::DEALER_HIT_LIMIT;
        if (draw && mGameCount == 1) {
            mBlackJack.GetScore(true, 0, mPlayerScore);
            if (mPlayerScore.score1 == 21 && mPlayerScore.isBlackJack)
                draw = false;
        }
    }
    if (draw) {
        GetDealerCardMore();
        return;
    }
    UpdateDealerScore(true);
    StartResultStep();
}

void CBlackJack::GetDealerCardMore() {
    mBlackJack.GiveNextCard(false, 0);
    CCardClip* clip = GetDealerHiddenCard();
    if (!clip) {
        clip = MakeCardClip(mDealerCardRoot.Get());
        if (!clip)
            return;
        AddDealerCard(clip);
    }
    clip->SetCardIndex(mBlackJack.GetDealerCardCount() - 1);
    clip->PrepareCard(this);
    clip->MoveToDealerDeck(engine::Bind(this, &CBlackJack::OnGetDealerCardMoreDone));
}

void CBlackJack::OnGetDealerCardMoreDone(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    mButtonUI->ShowDealerArrow(true, mBlackJack.GetDealerCardCount());
    cardClip->FlipToFront(mBlackJack.GetDealerLastCard(),
                          engine::Bind(this, &CBlackJack::OnDealerStepFlipDone));
}

void CBlackJack::OnDealerStepFlipDone(CCardClip* cardClip) {
    if (mOnGameDone)
        return;
    const float start = StartOffset(mBlackJack.GetDealerCardCount());
    for (CCardClip* c : mDealerCardList)
        if (c->IsVisible())
            c->PositioningDealer(start, c->GetCardIndex() == cardClip->GetCardIndex()
                                            ? CCardClip::OnActionCallback(
                                                  engine::Bind(this, &CBlackJack::OnDealerStepPositionDone))
                                            : nullptr);
}

void CBlackJack::OnDealerStepPositionDone(CCardClip*) {
    if (mOnGameDone)
        return;
    UpdateDealerScore(false);
    StartDealerHit();
}

void CBlackJack::UpdateDealerScore(bool isFinal) {
    if (mOnGameDone)
        return;
    mBlackJack.GetScore(false, 0, mDealerScore);
    auto show = [&](int32_t v) {
        if (v >= 22)
            mButtonUI->SetDealerBust();
        else if (v == 21 && mDealerScore.isBlackJack)
            mButtonUI->SetDealerBlackJack();
        else
            mButtonUI->SetDealerScore(v);
    };
    if (isFinal) {
        show(FinalBadgeTotal(mDealerScore));
        return;
    }
    if (mDealerScore.score2 == 0) {
        show(mDealerScore.score1);
        return;
    }
    const int32_t lo = std::min(mDealerScore.score1, mDealerScore.score2);
    const int32_t hi = std::max(mDealerScore.score1, mDealerScore.score2);
    if (hi <= 21)
        mButtonUI->SetDealerScore2(lo, hi);
    else
        show(lo);
}

// ---------------------------------------------------------------------------------------------------------
// Settlement

void CBlackJack::StartResultStep() {
    mWaitingSave = false;
    mFinalDone = false;
    mOnMoneyShow = false;
    if (mOnGameDone)
        return;
    if (!mDealerStepDone) {
        StartDealerStep();
        return;
    }
    UpdateDealerScore(true);
    mButtonUI->ShowDealerArrow(false, 0);
    mButtonUI->ShowPlayerArrow(false, 0);
    mButtonUI->Hide();
    mGameStatus = GS_RESULT;
    mSubStep = 0;
    After(1.0f, &CBlackJack::OnResultStepDealyDone);
}

void CBlackJack::OnResultStepDealyDone() {
    if (mOnGameDone)
        return;
    UpdatePlayerScore(0, true);
    if (mGameCount > 1)
        UpdatePlayerScore(1, true);
    UpdateDealerScore(true);

    std::array<CBJScoreInfo, 2> hands{};
    mBlackJack.GetScore(true, 0, hands[0]);
    if (mGameCount > 1)
        mBlackJack.GetScore(true, 1, hands[1]);
    mBlackJack.GetScore(false, 0, mDealerScore);
    const bool dealerBlackJack = BestTotal(mDealerScore) == 21 && mDealerScore.isBlackJack;

    mNeedStepFinal = false;
    mTotalWin = 0;
    const int64_t bet = mTotalBet;
    if (mInsuranceEnabled && dealerBlackJack) {
        mTotalWin = bet + bet / 2;
        mBetUI->UpdateInsuranceChipForReward(mTotalWin);
        mBetUI->InsuranceChipToPlayer(nullptr);
    }
    int wins = 0;
    int losses = 0;
    const int32_t handCount = std::min<int32_t>(mGameCount, 2);
    for (int32_t h = 0; h < handCount; ++h) {
        const bool isFirst = h == 0;
        const Outcome outcome = Decide(hands[static_cast<size_t>(h)], mDealerScore);
        switch (outcome) {
        case Outcome::WIN:
        case Outcome::BLACKJACK: {
            const int64_t pay = outcome == Outcome::BLACKJACK ? bet + (bet >> 1) : bet;
            mTotalWin += bet + pay;
            if (isFirst) {
                mBetUI->UpdateDealerChip(pay);
                mBetUI->DealerChipToPlayer(pay, engine::Bind(this, &CBlackJack::OnDealerChipMoveDone));
            } else {
                mBetUI->UpdateDealerChip2(pay);
                mBetUI->DealerChipToPlayer2(pay, engine::Bind(this, &CBlackJack::OnDealerChipMoveDone2));
            }
            mButtonUI->SetPlayerWin(isFirst);
            if (mGameCount == 1)
                mButtonUI->SetDealerLose();
            mNeedStepFinal = true;
            ++wins;
            break;
        }
        case Outcome::PUSH:
            mTotalWin += bet;
            if (isFirst)
                mBetUI->ChipToPlayer1(engine::Bind(this, &CBlackJack::OnDrawChip1));
            else
                mBetUI->ChipToPlayer2(engine::Bind(this, &CBlackJack::OnDrawChip2));
            break;
        case Outcome::LOSS:
            if (isFirst)
                mBetUI->ChipToDealer1(nullptr);
            else
                mBetUI->ChipToDealer2(nullptr);
            mButtonUI->SetPlayerLose(isFirst);
            if (mGameCount == 1)
                mButtonUI->SetDealerWin();
            ++losses;
            break;
        }
    }

    if (auto* sound = GetSoundManager(); sound && (wins > 0 || losses > 0)) {
        // The result tune sounds over the table music, which is ducked under it and comes back after.
        if (wins > 0) {
            sound->PlayTuneOver(SOUND_BLACKJACK_WIN, engine::Bind(this, &CBlackJack::OnWinSoundDone));
        } else {
            sound->PlayTuneOver(SOUND_BLACKJACK_LOSE, engine::Bind(this, &CBlackJack::OnLoseSoundDone));
            sound->PlayEffect(SOUND_BLACKJACK_GRUNT, false, true);
        }
    }

    mWaitingSave = true;
    if (mTotalWin > 0) {
        CUserData::GetInstance().AddCredit(mTotalWin);
        CUserData::GetInstance().Save();
    }
    After(0.1f, &CBlackJack::OnSaveResult, true);
    if (wins == 0)
        After(1.0f, &CBlackJack::OnResultStepFinal);
}

void CBlackJack::OnDealerChipMoveDone(int64_t winAmount) {
    if (mOnGameDone)
        return;
    mBetUI->UpdateChipCount1(winAmount + mTotalBet);
    After(0.3f, &CBlackJack::Chip1ToPlayer);
}

void CBlackJack::OnDealerChipMoveDone2(int64_t winAmount) {
    if (mOnGameDone)
        return;
    mBetUI->UpdateChipCount2(winAmount + mTotalBet);
    After(0.3f, &CBlackJack::Chip2ToPlayer);
}

void CBlackJack::Chip1ToPlayer() {
    if (mOnGameDone)
        return;
    mBetUI->ChipToPlayer1(engine::Bind(this, &CBlackJack::OnChip1ToPlayerDone));
}

void CBlackJack::Chip2ToPlayer() {
    if (mOnGameDone)
        return;
    mBetUI->ChipToPlayer2(engine::Bind(this, &CBlackJack::OnChip2ToPlayerDone));
}

void CBlackJack::OnChip1ToPlayerDone() {
    if (mOnGameDone)
        return;
    if (mNeedStepFinal) {
        mNeedStepFinal = false;
        OnResultStepFinal();
    }
    ShowMoney(true);
}

void CBlackJack::OnChip2ToPlayerDone() {
    if (mOnGameDone)
        return;
    if (mNeedStepFinal) {
        mNeedStepFinal = false;
        OnResultStepFinal();
    }
    ShowMoney(false);
}

void CBlackJack::OnDrawChip1() {
    if (mOnGameDone)
        return;
    ShowMoney(true);
}

void CBlackJack::OnDrawChip2() {
    if (mOnGameDone)
        return;
    ShowMoney(true);
}

void CBlackJack::ShowMoney(bool withEffect) {
    if (withEffect)
        if (auto* sound = GetSoundManager())
            sound->PlayEffect(SOUND_BLACKJACK_CHIPGET, false, true);
    // The counter shows what the round paid back, once: a second stack arriving (a split round) does not
    // start it again from 0.
    if (mOnMoneyShow)
        return;
    mOnMoneyShow = true;
    ShowScore(mTotalWin, 1.5f);
}

void CBlackJack::OnWinSoundDone(int32_t) {
    if (mOnGameDone)
        return;
    ReplayBackMusic();
}

void CBlackJack::OnLoseSoundDone(int32_t) {
    if (mOnGameDone)
        return;
    ReplayBackMusic();
}

void CBlackJack::OnSaveResult(bool) {
    if (mOnGameDone)
        return;
    mWaitingSave = false;
    if (mFinalDone)
        StartIdle();
}

void CBlackJack::OnResultStepFinal() {
    if (mOnGameDone)
        return;
    mButtonUI->HideDealerScore();
    mButtonUI->HidePlayerScore1();
    mButtonUI->HidePlayerScore2();
    for (CCardClip* c : mPlayerCardList1)
        if (c->IsVisible())
            c->FlipToBack(nullptr);
    for (CCardClip* c : mPlayerCardList2)
        if (c->IsVisible())
            c->FlipToBack(nullptr);
    const int32_t last = GetDealerLastIndex();
    if (last < 0) {
        OnResultStepFinalDone(nullptr);
        return;
    }
    for (size_t i = 0; i < mDealerCardList.size(); ++i)
        if (mDealerCardList[i]->IsVisible())
            mDealerCardList[i]->FlipToBack(
                static_cast<int32_t>(i) == last
                    ? CCardClip::OnActionCallback(engine::Bind(this, &CBlackJack::MoveToFinalCenter))
                    : nullptr);
}

void CBlackJack::MoveToFinalCenter(CCardClip*) {
    if (mOnGameDone)
        return;
    for (CCardClip* c : mPlayerCardList1)
        if (c->IsVisible())
            c->MoveTo(0, nullptr);
    for (CCardClip* c : mPlayerCardList2)
        if (c->IsVisible())
            c->MoveTo(0, nullptr);
    const int32_t last = GetDealerLastIndex();
    for (size_t i = 0; i < mDealerCardList.size(); ++i)
        if (mDealerCardList[i]->IsVisible())
            mDealerCardList[i]->MoveTo(
                0, static_cast<int32_t>(i) == last
                       ? CCardClip::OnActionCallback(engine::Bind(this, &CBlackJack::MoveToFinalDeck))
                       : nullptr);
}

void CBlackJack::MoveToFinalDeck(CCardClip*) {
    if (mOnGameDone)
        return;
    for (CCardClip* c : mPlayerCardList1)
        if (c->IsVisible())
            c->MoveToFinalDeck(nullptr);
    for (CCardClip* c : mPlayerCardList2)
        if (c->IsVisible())
            c->MoveToFinalDeck(nullptr);
    const int32_t last = GetDealerLastIndex();
    for (size_t i = 0; i < mDealerCardList.size(); ++i)
        if (mDealerCardList[i]->IsVisible())
            mDealerCardList[i]->MoveToFinalDeck(
                static_cast<int32_t>(i) == last
                    ? CCardClip::OnActionCallback(engine::Bind(this, &CBlackJack::OnResultStepFinalDone))
                    : nullptr);
}

void CBlackJack::OnResultStepFinalDone(CCardClip*) {
    if (mOnGameDone)
        return;
    HidePlayercardAll();
    HideDealerCardAll();
    if (!mWaitingSave) {
        mFinalDone = false;
        StartIdle();
    } else {
        mFinalDone = true;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Intro, music and win counter

void CBlackJack::PrepareIntro() {
    if (mIntroDisabled || mOnGameDone || !mSoundManager)
        return;
    if (mSoundManager->IsSoundReady(SOUND_BLACKJACK_INTRO)) {
        mIntroPlaying = true;
        mSoundManager->FadeOutMusic(MUSIC_FADE);
        mSoundManager->PlayMusic(SOUND_BLACKJACK_INTRO, false,
                                 engine::Bind(this, &CBlackJack::OnIntroCompleted));
        return;
    }
    After(0.3f, &CBlackJack::PrepareIntro);
}

void CBlackJack::OnIntroCompleted(int32_t) {
    PrepareBackMusic();
}

void CBlackJack::PrepareBackMusic() {
    if (mOnGameDone || mBackMusic || !mSoundManager)
        return;
    if (!mSoundManager->IsSoundReady(SOUND_BLACKJACK_BACKMUSIC)) {
        After(0.3f, &CBlackJack::PrepareBackMusic);
        return;
    }
    if (mSoundManager->IsMusicPlaying(SOUND_BLACKJACK_BACKMUSIC) ||
        mSoundManager->IsMusicPlaying(SOUND_BLACKJACK_BG2))
        return;
    // Faded in: quickly when it follows the intro's own end (no gap between them, no cold start), over
    // the intro's fade when it takes over from an intro cut short (StopIntro has cleared mIntroPlaying).
    mSoundManager->PlayMusic(SOUND_BLACKJACK_BACKMUSIC, true, mIntroPlaying ? INTRO_HANDOVER_FADE : MUSIC_FADE,
                             nullptr);
    mBackMusic = true;
}

void CBlackJack::StopIntro() {
    if (mIntroPlaying && mSoundManager) {
        if (mSoundManager->IsMusicPlaying(SOUND_BLACKJACK_INTRO))
            mSoundManager->FadeOutMusic(SOUND_BLACKJACK_INTRO, MUSIC_FADE);
        mIntroPlaying = false;
    }
    PrepareBackMusic();
}

void CBlackJack::ReplayBackMusic() {
    if (!mSoundManager)
        return;
    // Playing already, the table music goes on where it is and only other tunes fade out.
    mSoundManager->PlayMusic(SOUND_BLACKJACK_BACKMUSIC, true, MUSIC_FADE, nullptr);
}

void CBlackJack::ShowScore(int64_t score, float time) {
    if (!mScoreTime)
        mScoreTime.emplace();
    mScoreTime->Catch();
    mTargetScore = score;
    mTargetScoreTime = 1.0f / time;
    if (engine::Text* text = mBigText.Get()) {
        text->SetText("0");
        text->SetAlpha(1);
    }
    mOnScore = true;
}

void CBlackJack::HideScore() {
    if (engine::Text* text = mBigText.Get())
        text->SetText("");
}

void CBlackJack::UpdateScore() {
    if (!mOnScore || mOnGameDone)
        return;
    float progress = mScoreTime->GetSecond() * mTargetScoreTime;
    if (progress >= 1) {
        mOnScore = false;
        After(0.6f, &CBlackJack::FadeOutScore);
        progress = 1;
    }
    // Single precision on purpose: the counter's last step is the float product, as the table shows it.
    const auto shown = static_cast<int64_t>(progress * static_cast<float>(mTargetScore));
    if (engine::Text* text = mBigText.Get())
        text->SetText(FormatWinCounter(shown));
}

void CBlackJack::FadeOutScore() {
    if (engine::Text* text = mBigText.Get())
        CUIUtil::FadeText(text, 0, 0.2f, engine::Bind(this, &CBlackJack::OnFadeBigTextDone));
}

void CBlackJack::OnFadeBigTextDone() {
    if (engine::Text* text = mBigText.Get())
        text->SetText("");
}
