#pragma once
// The rules object of the table: the shoe (one to eight 52-card decks in dealing order, one by default),
// the dealer's hand and up to four player hands, their scoring and the rule checks of a round. No
// presentation, no timing.
//
// Caller errors (a hand index outside 0..3, a card position outside its hand, dealing past the end of
// the shoe, splitting a hand of fewer than two cards) change nothing and answer "none": -1 for a card
// code, 0 for a count or score, false for a check, nullptr for a list.
#include "BLACK_JACK/CBJScoreInfo.h"

#include <cstdint>
#include <vector>

#ifdef TABLORA_TESTING
#include <deque>
#endif

namespace BLACK_JACK {

class CBlackJackGame {
public:
    using CardList = std::vector<int32_t>;
    static constexpr int32_t PLAYER_HAND_MAX = 4;

    void Clear();
    // Seeds the random source (once per process) and burns a clock-dependent number of draws;
    // returns the local time's millisecond.
    int32_t InitRandom();
    // The decks of the shoe the next InitCardList shuffles (1..8; others are refused, false).
    bool SetDecks(int32_t decks);
    int32_t GetDecks() const { return mDecks; }
    // A fresh, shuffled shoe; the deal position goes back to 0.
    void InitCardList();
    // The shoe of this round in dealing order (its committed order, as a round journal keeps it).
    const CardList& GetShoeOrder() const { return mCardList; }
    // Takes a committed shoe instead of shuffling (a resumed round): false, and nothing changed, unless it
    // holds each of the 52 codes exactly once per deck of this shoe.
    bool UseShoe(const CardList& shoe);
    // Whether shoe is a permutation of that many whole decks.
    static bool IsShoeOf(const CardList& shoe, int32_t decks);
    // Empties every hand and deals player, dealer, player, dealer.
    void StartGame();
    // Deals the next card to player hand gameIndex, or to the dealer (gameIndex ignored); returns it.
    int32_t GiveNextCard(bool toPlayer, int32_t gameIndex);
    // Hand gameIndex keeps its first card; its second becomes hand gameIndex + 1 (dropped past hand 3).
    void SplitGame(int32_t gameIndex);
    // The same into hand newIndex (a re-split's new hand is the round's last): nothing for an index outside
    // 0..3 or equal to gameIndex.
    void SplitGameInto(int32_t gameIndex, int32_t newIndex);
    // Dealing starts at shoe position cut (0..cards - 1) and wraps to the top: the player's cut of the
    // shoe shuffled before the bet. The deal position goes back to 0.
    void CutDeck(int32_t cut);
    // How many cards of the shoe have been dealt (the fairness record's reveal).
    int32_t GetDealtCount() const { return mCardIndex; }

    int32_t GetDealerCardCount() const { return static_cast<int32_t>(mDealerCard.size()); }
    const CardList& GetDealerCard() const { return mDealerCard; }
    int32_t GetDealerLastCard() const;
    int32_t GetPlayerCardCount(int32_t index) const;
    const CardList* GetPlayerCard(int32_t index) const;
    int32_t GetPlayerCardNumber(int32_t gameIndex, int32_t cardIndex) const;
    void SetPlayerCard(int32_t gameIndex, CardList cardList);

    // Scoring and rule checks.
    void GetScore(bool isPlayer, int32_t gameIndex, CBJScoreInfo& resultScore) const;
    bool IsBurst(bool isPlayer, int32_t gameIndex) const;
    bool CheckInsurance() const;                  // the face-up card is an ace
    bool CheckSplitable(int32_t gameIndex) const; // first two cards of equal card value
    int32_t GetDealerFirstCardScore() const;      // card value of the face-up card (ace 11)
    static bool IsAceAvailable(const CardList& cardList);
    static int32_t GetAceCount(const CardList& cardList);

#ifdef TABLORA_TESTING
    // Test-only: the next InitCardList (of any game object) takes the oldest queued shoe instead of
    // shuffling. A short or partial shoe is completed with the codes it lacks (each up to once a deck of
    // this shoe), in ascending order, so a round can never deal past its end.
    static void SetNextShoe(CardList shoe);
    static void ClearNextShoes();
    static bool HasNextShoe() {
        return !mNextShoes.empty();
    }
    int32_t GetCardIndex() const {
        return mCardIndex;
    }
    const CardList& GetShoe() const {
        return mCardList;
    }
#endif

private:
    CardList* PlayerHand(int32_t index);
    const CardList* PlayerHand(int32_t index) const;
    const CardList* Hand(bool isPlayer, int32_t gameIndex) const;

    CardList mCardList;
    CardList mDealerCard;
    CardList mPlayerCard1;
    CardList mPlayerCard2;
    CardList mPlayerCard3;
    CardList mPlayerCard4;
    int32_t mCardIndex = 0;
    int32_t mDecks = 1;

#ifdef TABLORA_TESTING
    static std::deque<CardList> mNextShoes;
    bool TakeNextShoe();
#endif
};

} // namespace BLACK_JACK
