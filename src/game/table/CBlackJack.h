#pragma once
// The table controller: runs a round of blackjack from the bet to the settlement. It owns the rules
// object, the action-button panel, the betting panel, the card clip pools and the win counter, and
// sequences the round through completion callbacks (card clips, chip stacks, tweens, sounds) and delayed
// actions. The rules themselves (totals, payouts, the dealer's draw, what may be doubled or split) are
// BLACK_JACK::CBlackJackRules; this class only decides what happens next.
//
// The round is one state machine, CRoundState. Its Enter is the only writer of the state and its
// sub-step; it accepts exactly the moves of TRANSITIONS in CRoundState.cpp (IsAllowedTransition) and logs
// and refuses any other.
//
// Every entry point (a button's action, a chip, an insurance answer) checks the same Can... predicate
// that lights its button, and refuses (logged) what the predicate refuses. Every completion step checks
// that the round is still where it expects, so a late or repeated callback does nothing.
//
// The phases are classes over one table context (CTableContext: rules, card pools, panels, credit,
// journal, sound): CBettingPhase, CDealPhase, CPlayerPhase, CSplitPhase, CInsurancePhase (the peek and
// the insurance offer), CDealerPhase and CSettlementPhase. Each keeps its own sub-step and reports its
// end through a callback; this controller starts the next phase and keeps the entry points; the round
// journal's replay is CRoundReplay.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BLACK_JACK/CBlackJackGame.h"
#include "BLACK_JACK/CBlackJackRules.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Bind.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Event.h"
#include "game/table/CBettingPhase.h"
#include "game/table/CCardPools.h"
#include "game/table/CDealPhase.h"
#include "game/table/CDealerPhase.h"
#include "game/table/CInsurancePhase.h"
#include "game/table/CPlayerPhase.h"
#include "game/table/CRoundJournal.h"
#include "game/table/CRoundReplay.h"
#include "game/table/CRoundState.h"
#include "game/table/CSettlementPhase.h"
#include "game/table/CSplitPhase.h"
#include "game/table/CTableContext.h"
#include "game/table/CTableMusic.h"
#include "game/table/CWinCounter.h"
#include "game/table/presentation/CTableSound.h"

namespace engine {
class Node;
class Text;
} // namespace engine
namespace SOUND_MANAGER {
class CSoundManager;
}
class CCardClip;
class CBlackJackUI;
class CBlackJackBet;
class CDelayedActionQueue;

class CBlackJack : public engine::Component {
public:
    using CardList = std::vector<CCardClip*>;
    using SpriteList = std::vector<engine::SpritePtr>;

    static constexpr int32_t SOUND_BLACKJACK_INTRO = CTableSound::SOUND_BLACKJACK_INTRO;
    static constexpr int32_t SOUND_BLACKJACK_BACKMUSIC = CTableSound::SOUND_BLACKJACK_BACKMUSIC;
    static constexpr int32_t SOUND_BLACKJACK = CTableSound::SOUND_BLACKJACK;
    static constexpr int32_t SOUND_BLACKJACK_WIN = CTableSound::SOUND_BLACKJACK_WIN;
    static constexpr int32_t SOUND_BLACKJACK_LOSE = CTableSound::SOUND_BLACKJACK_LOSE;
    static constexpr int32_t SOUND_BLACKJACK_CARDMOVE = CTableSound::SOUND_BLACKJACK_CARDMOVE;
    static constexpr int32_t SOUND_BLACKJACK_CARDFLIP = CTableSound::SOUND_BLACKJACK_CARDFLIP;
    static constexpr int32_t SOUND_BLACKJACK_CHIPMOVE = CTableSound::SOUND_BLACKJACK_CHIPMOVE;
    static constexpr int32_t SOUND_BLACKJACK_CHIPGET = CTableSound::SOUND_BLACKJACK_CHIPGET;
    static constexpr int32_t SOUND_BLACKJACK_OVER = CTableSound::SOUND_BLACKJACK_OVER;
    static constexpr int32_t SOUND_BLACKJACK_CLICK = CTableSound::SOUND_BLACKJACK_CLICK;
    static constexpr int32_t SOUND_BLACKJACK_BG2 = CTableSound::SOUND_BLACKJACK_BG2;
    static constexpr int32_t SOUND_BLACKJACK_GRUNT = CTableSound::SOUND_BLACKJACK_GRUNT;

    static constexpr int32_t GS_IDLE = CRoundState::GS_IDLE;
    static constexpr int32_t GS_START = CRoundState::GS_START;
    static constexpr int32_t GS_PLAYER_STEP = CRoundState::GS_PLAYER_STEP;
    static constexpr int32_t GS_DEALER_STEP = CRoundState::GS_DEALER_STEP;
    static constexpr int32_t GS_INSURANCE = CRoundState::GS_INSURANCE;
    static constexpr int32_t GS_DEALER_CHECK = CRoundState::GS_DEALER_CHECK;
    static constexpr int32_t GS_RESULT = CRoundState::GS_RESULT;
    static constexpr int32_t GS_SPLIT = CRoundState::GS_SPLIT;
    // Sub-steps of GS_START: the pair of cards being dealt.
    static constexpr int32_t START_FIRST_PAIR = CDealPhase::FIRST_PAIR;
    static constexpr int32_t START_SECOND_PAIR = CDealPhase::SECOND_PAIR;

    // A bet per hand never exceeds this.
    static constexpr int64_t TABLE_MAX_BET = BLACK_JACK::CBlackJackRules::TABLE_MAX_BET;

    CBlackJack();
    ~CBlackJack() override;

    static CBlackJack* GetInstance() { return mInstance; }
    // The state constant's name ("GS_IDLE" ...), or "" for a value that is none.
    static std::string GetStateName(int32_t state) { return CRoundState::GetStateName(state); }
    // -1 for an unknown name.
    static int32_t StateFromName(const std::string& name) { return CRoundState::StateFromName(name); }
    // Whether the state machine accepts a move (TRANSITIONS); (set-up) is from = -1.
    static bool IsAllowedTransition(int32_t from, int32_t to) {
        return CRoundState::IsAllowedTransition(from, to);
    }

    void SetUIRoot(engine::Node* uiRoot);
    // The queue that runs the round's pauses; the game manager hands over its own.
    void SetDelayedActions(CDelayedActionQueue* queue) {
        mDelayedActions = queue;
        mTable.SetQueue(queue);
    }
    SOUND_MANAGER::CSoundManager* GetSoundManager() const;

    // Betting phase and round start.
    bool IsBetEnabled() const { return mBetting.IsBetEnabled(); }
    int64_t OnBet(int64_t credit) { return mBetting.OnBet(credit); }
    void ResetBet() { mBetting.ResetBet(); }
    void ResetBetReGame() { mBetting.ResetBetReGame(); }
    void ReBet() { mBetting.ReBet(); }
    void DoubleBet() { mBetting.DoubleBet(); }
    void OnDeal() { mBetting.OnDeal(); }
    void OnDealReGame() { mBetting.OnDealReGame(); }
    void RebetDeal() { mBetting.RebetDeal(); }
    void OnSpaceKey() { mBetting.OnSpaceKey(); }
    // Shuts the table down: sound off, every late callback ignored, panels detached.
    void StartGameEnd();

    // Player turn, split and the insurance answer.
    void OnPlayerHit();
    void OnPlayerStand();
    void OnPlayerDoubleDown();
    void OnPlayerSurrender();
    void StartSplitStep();
    void OnInsuranceResult(bool isYes);

    // The rule checks behind every entry point; each button is lit from the same check.
    bool CanBet(int64_t chip) const { return mBetting.CanBet(chip); }
    bool CanClear() const { return mBetting.CanClear(); }
    bool CanRebet() const { return mBetting.CanRebet(); }
    bool CanDoubleBet() const { return mBetting.CanDoubleBet(); }
    bool CanDeal() const { return mBetting.CanDeal(); }
    bool CanHit() const { return mPlayer.CanHit(); }
    bool CanStand() const { return CanHit(); }
    bool CanDoubleDown() const { return mPlayer.CanDoubleDown(); }
    bool CanSplit() const { return mPlayer.CanSplit(); }
    bool CanSurrender() const { return mPlayer.CanSurrender(); }

    // The table's rules the round plays by (this game's own table, CTableRules::ThisTable(), unless set).
    // Set between rounds only: false (and nothing changes) while a round is under way or a resumed one
    // waits, or for rules outside the tables' lists (3 decks, say); the betting shoe is shuffled again for
    // the new table's decks.
    bool SetTableRules(const BLACK_JACK::CTableRules& rules);
    const BLACK_JACK::CTableRules& GetTableRules() const { return mTable.TableRules(); }
    bool CanAnswerInsurance() const { return mInsurance.CanAnswer(); }

    // Round events for the table's watchers (coach, statistics, fairness proof), which never change the
    // round: betting opened on a freshly shuffled shoe, the shoe cut and about to be dealt, a button's
    // action just before it acts, the settlement once decided.
    static constexpr int32_t ROUND_BETTING_OPEN = CTableContext::ROUND_BETTING_OPEN;
    static constexpr int32_t ROUND_DEALT = CTableContext::ROUND_DEALT;
    // For the screen reader's sentences: the opening deal is in place, a player card is in place, the
    // dealer's turn is over (the settlement follows), a chip was refused while betting.
    static constexpr int32_t ROUND_OPENING_SHOWN = CTableContext::ROUND_OPENING_SHOWN;
    static constexpr int32_t ROUND_PLAYER_CARD = CTableContext::ROUND_PLAYER_CARD;
    static constexpr int32_t ROUND_DEALER_DONE = CTableContext::ROUND_DEALER_DONE;
    static constexpr int32_t ROUND_CHIP_REFUSED = CTableContext::ROUND_CHIP_REFUSED;
    engine::Event<int32_t>& RoundEvent() { return mTable.RoundEvent(); }
    engine::Event<int32_t>& ActionChosen() { return mActionChosen; }
    // The insurance answer (true: insured), once taken and just before it acts.
    engine::Event<bool>& InsuranceAnswered() { return mInsuranceAnswered; }
    engine::Event<const BLACK_JACK::CBlackJackRules::Settlement&>& Settled() { return mTable.Settled(); }
    // The player's cut of the next deal's shoe (1..51), while betting; without one the Deal tap's moment
    // picks it. False when refused.
    bool SetCut(int32_t cut) { return mBetting.SetCut(cut); }
    int32_t GetCut() const { return mBetting.GetCut(); }
    // The round was dealt from the shoe shuffled when betting opened, read from the cut (not when a test
    // forced the cards).
    bool IsDealtFromCut() const { return mBetting.IsDealtFromCut(); }
    // The round's journal (its deck seal is set and read by the table watch).
    CRoundJournal& GetJournal() { return mJournal; }
    const CRoundJournal& GetJournal() const { return mJournal; }

    // Read-only state for the game's scripts, tests and tools.
    int32_t GetGameStatus() const { return mState.Get(); }
    int32_t GetSubStep() const { return mState.GetSubStep(); }
    int64_t GetTotalBet() const { return mTable.Round().totalBet; }
    bool IsDealSent() const { return mBetting.IsDealSent(); }
    int64_t GetLastTotalBet() const { return mTable.Round().lastTotalBet; }
    int64_t GetTotalWin() const { return mTable.Round().totalWin; }
    int32_t GetGameCount() const { return mTable.Round().handCount; }
    int32_t GetPlayerGameIndex() const { return mTable.Round().handIndex; }
    bool IsInit() const { return mState.IsInit(); }
    bool IsGameDone() const { return mState.IsDone(); }
    bool IsInsuranceEnabled() const { return mTable.Round().insured; }
    bool IsDoubleDown() const { return mTable.Round().doubleDown; }
    bool IsSurrendered() const { return mTable.Round().surrendered; }
    // Each hand's stake (doubled by its double down).
    int64_t GetHandBet(int32_t hand) const {
        return hand >= 0 && hand < BLACK_JACK::CBlackJackGame::PLAYER_HAND_MAX
                   ? mTable.Round().handBets[static_cast<size_t>(hand)]
                   : 0;
    }
    const BLACK_JACK::CBlackJackGame& GetRules() const { return mBlackJack; }
    // Between rounds: from the end of a settlement to the next deal (no resumed round waiting).
    bool CanChangeTable() const;
    const CardList& GetPlayerCardList(bool isFirst) const { return mCards.Player(isFirst ? 0 : 1); }
    const CardList& GetHandCardList(int32_t hand) const { return mCards.Player(hand); }
    const CardList& GetDealerCardList() const { return mCards.Dealer(); }
    CBlackJackUI* GetButtonUI() const { return mButtonUI.get(); }
    CBlackJackBet* GetBetUI() const { return mBetUI.get(); }
    const SpriteList& GetCardSprites() const { return mCardSpriteList; }
    // The faces new clips take (the deck's look is a setting: CDeckStyle).
    void SetCardSprites(SpriteList sprites) { mCardSpriteList = std::move(sprites); }

#ifdef TABLORA_TESTING
    // Test-only: a step of the insurance peek as its late callback would arrive (0: the first turn's end,
    // 1: the hold's end, 2: the turn back's end).
    void TestingPeekStep(int step);
#endif
    void Awake() override;
    void Update() override;
    // Until the table is set up, while the win counter runs, and when the credit changed under a bet.
    bool NeedsNextFrame() const override;
    void OnDestroy() override;

    // Set-up and pools (the pools are CCardPools; isFirst picks hand 0 or hand 1).
    static engine::SpritePtr FindSpriteByName(const std::string& name, const SpriteList& list);
    CCardClip* GetPlayerHiddenCard(bool isFirst) const {
        return mCards.GetPlayerHiddenCard(isFirst ? 0 : 1);
    }
    void AddPlayerCard(bool isFirst, CCardClip* cardClip) {
        mCards.AddPlayerCard(isFirst ? 0 : 1, cardClip);
    }
    CCardClip* RemoveCardFromList1(int32_t cardIndex) {
        return mCards.RemovePlayerCard(0, cardIndex);
    }
    void HidePlayercardAll() {
        mCards.HidePlayerCards();
    }
    void HideDealerCardAll() {
        mCards.HideDealerCards();
    }
    CCardClip* GetDealerHiddenCard() const {
        return mCards.GetDealerHiddenCard();
    }
    void AddDealerCard(CCardClip* cardClip) {
        mCards.AddDealerCard(cardClip);
    }
    CCardClip* GetDealerCard(int32_t index) const {
        return mCards.GetDealerCard(index);
    }
    int32_t GetDealerLastIndex() const {
        return mCards.GetDealerLastIndex();
    }

    // The win counter's text: digits grouped in thousands by commas, at least two digits ("05").
    static std::string FormatWinCounter(int64_t value) {
        return CWinCounter::FormatWinCounter(value);
    }

private:
    void InitGame();
    void InitCardSprite();
    void LoadSound();
    engine::AudioClipPtr LoadClip(const std::string& name);
    void ClearWindow();
    // A table node under the UI root; a missing one is logged once, by its path.
    engine::Node* FindTableNode(engine::Node* root, const char* path) const;
    // Set up and not shut down: the entry points of a round act only then.
    bool IsLive() const {
        return mState.IsLive();
    }
    int64_t Credit() const {
        return mTable.Credit();
    }
    // Presentation events.
    void OnButtonPressed(int32_t action);
    void OnChipBet(int64_t chip);

    // A player's button, journaled before it acts; refused while a resumed round replays.
    bool JournalAction(const char* action, bool allowed) {
        return mReplay.JournalAction(action, allowed);
    }

    // Where the round goes at the end of each phase.
    void OnDealEnd(CDealPhase::End end);
    void OnPeekEnd(CInsurancePhase::End end);
    void StartDealerStep();
    void StartResultStep();
    // A new round's betting; no insurance step is left under way.
    void StartIdle() {
        mInsurance.Reset();
        mBetting.StartIdle();
    }
    // A tap on the win counter: it shows its end at once.
    void SkipScore() {
        mCounter.SkipScore();
    }
    // The line under the counter: a round's outcome in words ("DEALER 17 · PUSH · 0"), or why a chip was
    // refused; "" hides it.
    void SetResultLine(const std::string& text) {
        mCounter.SetResultLine(text);
    }

    static CBlackJack* mInstance;

    engine::Handle<engine::Node> mUIRoot;
    CRoundJournal mJournal;
    CRoundState mState{mJournal};
    BLACK_JACK::CBlackJackGame mBlackJack;
    SpriteList mCardSpriteList;
    CCardPools mCards;
    CTableMusic mMusic{mState};
    CWinCounter mCounter{mState};
    CTableContext mTable{mBlackJack, mState, mJournal, mCards, mMusic, mCounter, mCardSpriteList};
    CBettingPhase mBetting{mTable, [this] { mReplay.ResumeRound(GetScene()); }, [this] { mDeal.Start(); }};
    CDealPhase mDeal{mTable, [this](CDealPhase::End end) { OnDealEnd(end); }};
    CPlayerPhase mPlayer{mTable, [this] { StartDealerStep(); }};
    CSplitPhase mSplit{mTable, [this] { mPlayer.Start(true); }};
    CInsurancePhase mInsurance{mTable, engine::Bind(this, &CBlackJack::OnInsuranceResult),
                               [this](CInsurancePhase::End end) { OnPeekEnd(end); }};
    CDealerPhase mDealer{mTable, [this] { StartResultStep(); }};
    CSettlementPhase mSettlement{mTable, [this] { StartIdle(); }};
    // The journal's replay presses the buttons and answers the insurance offer as the player would.
    CRoundReplay mReplay{mTable,
                         mBetting,
                         mPlayer,
                         mInsurance,
                         engine::Bind(this, &CBlackJack::OnButtonPressed),
                         engine::Bind(this, &CBlackJack::OnInsuranceResult)};
    std::unique_ptr<CBlackJackUI> mButtonUI;
    std::unique_ptr<CBlackJackBet> mBetUI;
    SOUND_MANAGER::CSoundManager* mSoundManager = nullptr;
    CDelayedActionQueue* mDelayedActions = nullptr;
    engine::NodeTemplatePtr mCardPrefab;
    engine::Event<int32_t> mActionChosen;
    engine::Event<bool> mInsuranceAnswered;
};
