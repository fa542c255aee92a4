#pragma once
// What the round's phases act on, one level below them: the rules object, the state machine, the card
// pools, the two panels, the journal, the credit, the sound, the music, the win counter and the round's
// own figures. The phases call down into it and never up into the controller or into one another; each
// reports its end through the callback the controller gave it, and the controller starts the next.
#include <cstdint>
#include <vector>

#include "BLACK_JACK/CBJScoreInfo.h"
#include "BLACK_JACK/CBlackJackGame.h"
#include "BLACK_JACK/CBlackJackRules.h"
#include "BLACK_JACK/CTableRules.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Event.h"
#include "game/table/CTableSteps.h"

namespace SOUND_MANAGER {
class CSoundManager;
}
class CBlackJackBet;
class CBlackJackUI;
class CCardClip;
class CCardPools;
class CDelayedActionQueue;
class CRoundJournal;
class CRoundState;
class CTableMusic;
class CWinCounter;

// The figures of the round in play.
struct CRoundData {
    int64_t lastTotalBet = 0;  // the bet of the previous round, offered again by Rebet; 0 when none
    int64_t totalBet = 0;      // the current bet per hand (doubled by a double down)
    int64_t totalWin = 0;      // what settlement paid back, stakes included
    int32_t handIndex = 0;     // the player hand in play: 0, or 1 after a split
    int32_t handCount = 1;     // 1, or 2 after the split
    bool doubleDown = false;   // the hand in play was doubled
    bool insured = false;      // insurance was bought this round
    bool dealerPlayed = false; // the dealer's turn has begun
    BLACK_JACK::CBJScoreInfo playerScore; // scratch records, overwritten by every scoring
    BLACK_JACK::CBJScoreInfo dealerScore;
};

class CTableContext {
public:
    using SpriteList = std::vector<engine::SpritePtr>;
    using Settlement = BLACK_JACK::CBlackJackRules::Settlement;
    // Round events (RoundEvent): betting opened on a freshly shuffled shoe; the shoe cut and dealt.
    static constexpr int32_t ROUND_BETTING_OPEN = 0;
    static constexpr int32_t ROUND_DEALT = 1;
    // The opening deal in place, a player card in place, the dealer's turn over, a chip refused.
    static constexpr int32_t ROUND_OPENING_SHOWN = 2;
    static constexpr int32_t ROUND_PLAYER_CARD = 3;
    static constexpr int32_t ROUND_DEALER_DONE = 4;
    static constexpr int32_t ROUND_CHIP_REFUSED = 5;

    CTableContext(BLACK_JACK::CBlackJackGame& rules, CRoundState& state, CRoundJournal& journal,
                  CCardPools& cards, CTableMusic& music, CWinCounter& counter, const SpriteList& cardSprites)
        : mRules(rules), mState(state), mJournal(journal), mCards(cards), mMusic(music), mCounter(counter),
          mCardSprites(cardSprites) {}

    // The panels and services, once the table is set up (null until then, and the panels detached after).
    void Attach(CBlackJackUI* buttons, CBlackJackBet* bets, SOUND_MANAGER::CSoundManager* sound);
    void SetQueue(CDelayedActionQueue* queue) { mQueue = queue; }

    BLACK_JACK::CBlackJackGame& Rules() const { return mRules; }
    // The table's rules, which every phase plays by (this game's own table unless another is set).
    const BLACK_JACK::CTableRules& TableRules() const { return mTableRules; }
    void SetTableRules(const BLACK_JACK::CTableRules& rules);
    CRoundState& State() const { return mState; }
    CRoundJournal& Journal() const { return mJournal; }
    CCardPools& Cards() const { return mCards; }
    CTableMusic& Music() const { return mMusic; }
    CWinCounter& Counter() const { return mCounter; }
    CBlackJackUI& Buttons() const { return *mButtons; }
    CBlackJackBet& Bets() const { return *mBets; }
    bool HasPanels() const { return mButtons && mBets; }
    const SpriteList& CardSprites() const { return mCardSprites; }
    CDelayedActionQueue* Queue() const { return mQueue; }
    CRoundData& Round() { return mRound; }
    const CRoundData& Round() const { return mRound; }

    // The sound manager stored at set-up, or the singleton before.
    SOUND_MANAGER::CSoundManager* Sound() const;
    void PlayEffect(int32_t soundId) const;
    // Steps of a phase that go on only while the round stays in state (CRoundState::Expect).
    CTableSteps StepsIn(int32_t state, const char* step) const;

    int64_t Credit() const;
    // The last save reached storage (or none failed yet): while saves fail, no new stake is taken.
    bool SavesWork() const;
    // A stake of the running round, taken and journaled in one write.
    void TakeCredit(int64_t credit);

    // The hand in play and its cards.
    const BLACK_JACK::CBlackJackGame::CardList& CurrentHand() const;
    // A clip for the next card of a player hand or the dealer, shown face down at the shoe with its slot.
    CCardClip* DealPlayerCard(int32_t hand, int32_t slot);
    CCardClip* DealDealerCard(int32_t slot);
    // The score badges: running (both totals while both count) or final.
    void UpdatePlayerScore(int32_t hand, bool isFinal);
    void UpdateDealerScore(bool isFinal);

    // Round events for the table's watchers (CBlackJack::RoundEvent, Settled).
    engine::Event<int32_t>& RoundEvent() { return mRoundEvent; }
    engine::Event<const Settlement&>& Settled() { return mSettled; }

private:
    BLACK_JACK::CBlackJackGame& mRules;
    CRoundState& mState;
    CRoundJournal& mJournal;
    CCardPools& mCards;
    CTableMusic& mMusic;
    CWinCounter& mCounter;
    const SpriteList& mCardSprites;
    CBlackJackUI* mButtons = nullptr;
    CBlackJackBet* mBets = nullptr;
    SOUND_MANAGER::CSoundManager* mSound = nullptr;
    CDelayedActionQueue* mQueue = nullptr;
    CRoundData mRound;
    BLACK_JACK::CTableRules mTableRules = BLACK_JACK::CTableRules::ThisTable();
    engine::Event<int32_t> mRoundEvent;
    engine::Event<const Settlement&> mSettled;
};
