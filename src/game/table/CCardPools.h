#pragma once
// The card clips of the table: one pool per player hand (hand 0, and up to three more after splits) and
// one for the dealer. A pool holds every clip ever made for it; a clip is in use while visible and free while
// hidden, and is never destroyed. Within the visible clips of a pool the slot index is unique and equals the
// card's position in the matching hand.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/ResourceLoader.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}
namespace SOUND_MANAGER {
class CSoundManager;
}
class CCardClip;
class CDelayedActionQueue;

class CCardPools {
public:
    using CardList = std::vector<CCardClip*>;
    using SpriteList = std::vector<engine::SpritePtr>;
    static constexpr int32_t HANDS = 4;

    // The card template, the card faces (by card code, the back at 52) and the two card roots.
    void Init(engine::NodeTemplatePtr prefab, const SpriteList* sprites, engine::Node* playerRoot,
              engine::Node* dealerRoot);
    // A round can be dealt: the template and both card roots are there.
    bool CanMakeCards() const;

    const CardList& Player(int32_t hand) const { return mPlayer[Index(hand)]; }
    const CardList& Dealer() const { return mDealer; }

    CCardClip* GetPlayerHiddenCard(int32_t hand) const { return Hidden(Player(hand)); }
    void AddPlayerCard(int32_t hand, CCardClip* cardClip);
    // The visible clip with that slot taken out of the hand's pool (others keep their order); null if none.
    CCardClip* RemovePlayerCard(int32_t hand, int32_t slot);
    // A free clip of the second pool goes to the first (after the first lent one to the split).
    void RefillFirstPool() { RefillPool(0, 1); }
    // The same from pool from to pool hand (hand lent a clip to from's new hand).
    void RefillPool(int32_t hand, int32_t from);
    CCardClip* GetDealerHiddenCard() const { return Hidden(mDealer); }
    void AddDealerCard(CCardClip* cardClip);
    // The first visible dealer clip with that slot, or null.
    CCardClip* GetDealerCard(int32_t slot) const;
    // The list position of the last visible dealer clip; -1 when none is visible.
    int32_t GetDealerLastIndex() const;
    void HidePlayerCards();
    void HideDealerCards();

    // A free clip of a pool, or a new one added to it; shown face down at the shoe with the slot (its
    // sounds and completions through sound and queue). Null when none can be made.
    CCardClip* DealPlayerClip(int32_t hand, int32_t slot, SOUND_MANAGER::CSoundManager* sound,
                              CDelayedActionQueue* queue);
    CCardClip* DealDealerClip(int32_t slot, SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue);

private:
    static size_t Index(int32_t hand) {
        return static_cast<size_t>(hand < 0 ? 0 : hand >= HANDS ? HANDS - 1 : hand);
    }
    static CCardClip* Hidden(const CardList& pool);
    static void Add(CardList& pool, engine::Node* root, CCardClip* cardClip);
    CCardClip* Deal(CardList& pool, engine::Node* root, int32_t slot, SOUND_MANAGER::CSoundManager* sound,
                    CDelayedActionQueue* queue);
    // A new clip from the card template under parent; null when it cannot be made.
    CCardClip* MakeCardClip(engine::Node* parent) const;

    engine::NodeTemplatePtr mCardPrefab;
    const SpriteList* mCardSprites = nullptr;
    engine::Handle<engine::Node> mPlayerRoot;
    engine::Handle<engine::Node> mDealerRoot;
    std::array<CardList, HANDS> mPlayer;
    CardList mDealer;
};
