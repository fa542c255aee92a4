/*
 * Runs the blackjack table as one component: the first updates build the panels, sprites and
 * sounds and open betting, and later ones drive the win counter, the deal offer and the replay.
 * Button and chip events come in here, pass a rule check and go to the phase object that acts on
 * them. A phase reports its end through a callback, and the handlers here choose the next phase,
 * so a round goes from betting through deal, insurance or peek, player and dealer to settlement
 * and back. The phases share one table context, which must receive the panels and the sound
 * manager before betting opens.
 */
#include "game/table/CBlackJack.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "BLACK_JACK/CBJCardInfo.h"
#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "frame/CDelayedActionQueue.h"
#include "game/table/presentation/CBlackJackBet.h"
#include "game/table/presentation/CBlackJackUI.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

using BLACK_JACK::CBJCardInfo;

// Null until Awake and again after the registered table is destroyed, so callers of GetInstance
// have to allow for null.
CBlackJack* CBlackJack::mInstance = nullptr;

namespace {
// Pairs a clip's id in the sound manager with its resource path.
struct SoundEntry {
    int32_t id;
    const char* path;
};
// The size is spelled out: an entry added without raising it does not compile, while raising it
// alone leaves a null path, which LoadClip's std::string parameter cannot take.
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

} // namespace

// Defaulted here and not in the header, because the unique_ptr members need the complete panel
// types, which the header only forward-declares.
CBlackJack::CBlackJack() = default;
CBlackJack::~CBlackJack() = default;

// ---------------------------------------------------------------------------------------------------------
// Set-up, pools and teardown

void CBlackJack::Awake() {
    mInstance = this;
}

void CBlackJack::OnDestroy() {
    mReplay.StopCatchingUp();
    mState.SetDone(true);
    // Another table may have registered itself in Awake by now; its pointer must survive this
    // one's end.
    if (mInstance == this)
        mInstance = nullptr;
}

void CBlackJack::SetUIRoot(engine::Node* uiRoot) {
    mUIRoot = uiRoot;
}

SOUND_MANAGER::CSoundManager* CBlackJack::GetSoundManager() const {
    // The cached pointer is set by LoadSound, so a call before set-up falls back to the singleton.
    return mSoundManager ? mSoundManager : SOUND_MANAGER::CSoundManager::GetInstance();
}

void CBlackJack::Update() {
    // Set-up is tried again on each update until it succeeds, and the frame that completes it does
    // nothing else.
    if (!mState.IsInit()) {
        InitGame();
        return;
    }
    mCounter.UpdateScore(GetScene());
    mBetting.OfferDealForNewCredit();
    mReplay.DriveReplay();
}

bool CBlackJack::CanChangeTable() const {
    // The state alone is not enough: while the bet's stack flies to the spot the state can still
    // be GS_IDLE, and an active journal means a resumed round is waiting. Before set-up the table
    // counts as idle.
    const bool idle = !mState.IsInit() || mState.Get() == GS_IDLE;
    return idle && !mState.IsDone() && !mBetting.IsDealSent() && !mJournal.IsActive();
}

bool CBlackJack::SetTableRules(const BLACK_JACK::CTableRules& rules) {
    if (!CanChangeTable()) {
        engine::Log::Info("table: the rules change between rounds only");
        return false;
    }
    mTable.SetTableRules(rules);
    return true;
}

bool CBlackJack::NeedsNextFrame() const {
    // Matches what Update polls. Without the set-up term a table whose UI root is not there yet
    // would get no frame to try again; a running counter stops asking for frames once the table is
    // done.
    return !mState.IsInit() || (mCounter.IsCounting() && !mState.IsDone()) || mBetting.CreditMoved() ||
           mJournal.IsReplaying() || mReplay.IsCatchingUp();
}

engine::Node* CBlackJack::FindTableNode(engine::Node* root, const char* path) const {
    engine::Node* n = root->Find(path);
    if (!n)
        engine::Log::Error(std::string("table node not found: ") + path);
    return n;
}

void CBlackJack::InitGame() {
    engine::Node* root = mUIRoot.Get();
    if (!root) {
        engine::Log::Error("ui root not found.");
        // Returning before SetInit leaves the table uninitialised, so the next Update tries again.
        return;
    }
    if (!mDelayedActions)
        engine::Log::Error("table: no delayed-action queue; its pauses run at once");
    // Comes before StartIdle, since opening the betting already shuffles the next round's shoe.
    mBlackJack.InitRandom();
    SOUND_MANAGER::CSoundManager* sound = SOUND_MANAGER::CSoundManager::GetInstance();
    mButtonUI = std::make_unique<CBlackJackUI>();
    mButtonUI->Init(sound, mDelayedActions, root->Find("gameButton"), root->Find("ScoreRoot"));
    mButtonUI->ButtonPressed().Add(engine::Bind(this, &CBlackJack::OnButtonPressed));
    mBetUI = std::make_unique<CBlackJackBet>();
    mBetUI->Init(sound, mDelayedActions, FindTableNode(root, "betting"),
                 FindTableNode(root, "bettingChipRoot/pchip1"), FindTableNode(root, "bettingChipRoot/pchip2"),
                 FindTableNode(root, "bettingChipRoot/dchip1"), FindTableNode(root, "bettingChipRoot/dchip2"),
                 FindTableNode(root, "bettingChipRoot/ichip"));
    mBetUI->ChipBet().Add(engine::Bind(this, &CBlackJack::OnChipBet));
    mCounter.Init(root, mDelayedActions);
    SetResultLine("");
    mCounter.HideScore();
    // Makes the coming idle count as the first one, which is what lets a round left in the journal
    // be resumed.
    mBetting.Reset();
    InitCardSprite();
    LoadSound();
    // Follows LoadSound, which fills mSoundManager, and precedes StartIdle, whose phases reach the
    // panels through the context.
    mTable.Attach(mButtonUI.get(), mBetUI.get(), mSoundManager);
    StartIdle();
    // Last, so the table is not live, and Update does not poll it, until everything above is in
    // place.
    mState.SetInit();
}

void CBlackJack::InitCardSprite() {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    mCardPrefab = loader ? loader->LoadTemplate("Blackjack/cardclip") : nullptr;
    if (!mCardPrefab)
        engine::Log::Error("template not found: Blackjack/cardclip; no round can be dealt");
    mCardSpriteList.clear();
    const SpriteList all = loader ? loader->LoadAllSprites("Blackjack/gamesprite/card") : SpriteList{};
    // The bound is inclusive because the back is a list entry too, after the faces. Without a
    // loader the list still gets its full length, with every entry empty.
    for (int32_t code = 0; code <= CBJCardInfo::CARD_BACK; ++code) {
        const std::string name = CBJCardInfo::GetPrintText(code);
        engine::SpritePtr sprite = FindSpriteByName(name, all);
        if (!sprite)
            engine::Log::Error("card not found : " + name);
        // A missing face keeps its place (empty), so the list index stays the card code.
        mCardSpriteList.push_back(std::move(sprite));
    }
    engine::Node* playerRoot = GetNode()->Find("playerCardRoot");
    engine::Node* dealerRoot = GetNode()->Find("dealerCardRoot");
    if (!playerRoot || !dealerRoot)
        engine::Log::Error("card root not found.");
    // The pools get the list's address, so SetCardSprites can replace the faces without another
    // Init.
    mCards.Init(mCardPrefab, &mCardSpriteList, playerRoot, dealerRoot);
}

// Ignores case, skips empty entries and returns the first match, or null when there is none.
engine::SpritePtr CBlackJack::FindSpriteByName(const std::string& name, const SpriteList& list) {
    auto same = [&name](const std::string& other) {
        // The sizes are compared first because this form of std::equal would read past the end of
        // a shorter name.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](unsigned char a, unsigned char b) {
                   // Taken as unsigned char, since std::tolower is undefined for negative char
                   // values.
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
    // Handed over even when null, ahead of the check below, so the music never keeps an older
    // pointer.
    mMusic.SetSoundManager(mSoundManager);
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
    mMusic.PrepareIntro();
}

engine::AudioClipPtr CBlackJack::LoadClip(const std::string& name) {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    return loader ? loader->LoadAudioClip(name) : nullptr;
}

// Marking the table done makes it no longer live, so later entry points are refused; the panels
// are detached after that.
void CBlackJack::StartGameEnd() {
    if (mSoundManager) {
        mSoundManager->StopAllEffect();
        mSoundManager->StopAllMusic();
    }
    mState.SetDone(true);
    ClearWindow();
}

// Also works before set-up, when neither panel exists.
void CBlackJack::ClearWindow() {
    // The panels stay allocated, detached: a chip or badge tween still in flight then ends without effect.
    if (mBetUI)
        mBetUI->Clear();
    if (mButtonUI)
        mButtonUI->Clear();
    mBlackJack.Clear();
}

// ---------------------------------------------------------------------------------------------------------
// Helpers of every phase

// ---------------------------------------------------------------------------------------------------------
// Entry points of the round and where it goes after each phase

void CBlackJack::OnPlayerHit() {
    mPlayer.OnPlayerHit();
}

void CBlackJack::OnPlayerStand() {
    mPlayer.OnPlayerStand();
}

void CBlackJack::OnPlayerDoubleDown() {
    mPlayer.OnPlayerDoubleDown();
}

void CBlackJack::StartSplitStep() {
    // One split per round, from the player's turn only (a second tap finds the state changed).
    if (mState.Accept(CanSplit(), "Split"))
        mSplit.Start();
}

void CBlackJack::OnInsuranceResult(bool isYes) {
    // One answer per offer: a second one (a close reported after the answer) finds the offer taken.
    if (!mState.Accept(CanAnswerInsurance(), "insurance answer") ||
        !JournalAction(isYes ? "insurance yes" : "insurance no", true))
        return;
    // Watchers hear the answer after it is journaled and before it acts, so they still see the
    // round as it was when the offer stood.
    mInsuranceAnswered.Invoke(isYes);
    mInsurance.Answer(isYes);
}

#ifdef TABLORA_TESTING
void CBlackJack::TestingPeekStep(int step) {
    mInsurance.TestingPeekStep(step);
}
#endif

// Maps each way the deal can finish to the next phase. An End value without a case here would
// leave the round standing still.
void CBlackJack::OnDealEnd(CDealPhase::End end) {
    switch (end) {
    case CDealPhase::End::PLAYER_21:
        StartDealerStep();
        break;
    case CDealPhase::End::DEALER_PEEK:
        mInsurance.StartDealerCheck();
        break;
    case CDealPhase::End::INSURANCE:
        mInsurance.StartInsurance();
        break;
    case CDealPhase::End::PLAYER_TURN:
        mPlayer.Start(false);
        break;
    }
}

// A dealer blackjack skips the player's turn; any other end of the peek opens it. Start gets false
// here and true only when coming back from a split.
void CBlackJack::OnPeekEnd(CInsurancePhase::End end) {
    if (end == CInsurancePhase::End::DEALER_BLACKJACK)
        StartDealerStep();
    else
        mPlayer.Start(false);
}

void CBlackJack::StartDealerStep() {
    mDealer.Start();
}

// Called when the dealer phase ends. A live round whose dealer has not played goes back to the
// dealer; once the table is done it goes straight to settlement, so a shutdown cannot start
// another dealer turn.
void CBlackJack::StartResultStep() {
    if (!mState.IsDone() && !mTable.Round().dealerPlayed)
        StartDealerStep();
    else
        mSettlement.Start();
}

void CBlackJack::OnButtonPressed(int32_t action) {
    // Fires for every press, before any check, so a watcher also hears actions that are then
    // refused.
    mActionChosen.Invoke(action);
    switch (action) {
    case CBlackJackUI::ACTION_CLEAR:
        ResetBet();
        break;
    case CBlackJackUI::ACTION_DEAL:
        OnDeal();
        break;
    case CBlackJackUI::ACTION_SPLIT:
        // The four actions of the player's turn go through the journal with their own predicate,
        // and act only if it accepts them. The betting actions skip this step and rely on the
        // checks in CBettingPhase.
        if (JournalAction("split", CanSplit()))
            StartSplitStep();
        break;
    case CBlackJackUI::ACTION_DOUBLE_DOWN:
        if (JournalAction("double", CanDoubleDown()))
            OnPlayerDoubleDown();
        break;
    case CBlackJackUI::ACTION_HIT:
        if (JournalAction("hit", CanHit()))
            OnPlayerHit();
        break;
    case CBlackJackUI::ACTION_STAND:
        if (JournalAction("stand", CanStand()))
            OnPlayerStand();
        break;
    case CBlackJackUI::ACTION_CLEAR_REGAME:
        ResetBetReGame();
        break;
    case CBlackJackUI::ACTION_REBET:
        ReBet();
        break;
    case CBlackJackUI::ACTION_DOUBLE_BET:
        DoubleBet();
        break;
    case CBlackJackUI::ACTION_DEAL_REGAME:
        OnDealReGame();
        break;
    default:
        engine::Log::Error("table: unknown button action " + std::to_string(action));
        break;
    }
}

void CBlackJack::OnChipBet(int64_t chip) {
    // A negative total means the chip was refused. Only a refusal by the table maximum gets a
    // message; for other reasons the line stays as it was, and an accepted chip clears it. The bet
    // panel gets the total either way, negative included.
    const int64_t total = OnBet(chip);
    // A refused chip says why, when the reason is the player's to know.
    if (total < 0 && IsLive() && mState.Is(GS_IDLE) && IsBetEnabled() &&
        !BLACK_JACK::CBlackJackRules::CanAddChip(mTable.Round().totalBet, chip)) {
        // The amount is literal text, so it has to be kept in step with TABLE_MAX_BET by hand.
        SetResultLine("The table maximum is\n50,000,000 a hand."); // in lines that fit beside the table
        mTable.RoundEvent().Invoke(ROUND_CHIP_REFUSED);
    } else if (total >= 0)
        SetResultLine("");
    // The bet may have shut the table down.
    if (mBetUI && mBetUI->IsAttached())
        mBetUI->UpdatePlayerChipForBet(total);
}
