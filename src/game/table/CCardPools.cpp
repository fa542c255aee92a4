#include "game/table/CCardPools.h"

#include <algorithm>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/table/presentation/CCardClip.h"

void CCardPools::Init(engine::NodeTemplatePtr prefab, const SpriteList* sprites, engine::Node* playerRoot,
                      engine::Node* dealerRoot) {
    mCardPrefab = std::move(prefab);
    mCardSprites = sprites;
    mPlayerRoot = playerRoot;
    mDealerRoot = dealerRoot;
}

bool CCardPools::CanMakeCards() const {
    return mCardPrefab && mPlayerRoot && mDealerRoot;
}

CCardClip* CCardPools::MakeCardClip(engine::Node* parent) const {
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!mCardPrefab || !parent) {
        engine::Log::Error("card template not found.");
        return nullptr;
    }
    engine::Node* node = engine::SceneLoader::Instantiate(*mCardPrefab, *parent, loader);
    if (!node)
        return nullptr;
    auto* clip = node->AddComponent<CCardClip>();
    if (mCardSprites)
        clip->SetCardSprite(*mCardSprites);
    return clip;
}

CCardClip* CCardPools::Hidden(const CardList& pool) {
    for (CCardClip* c : pool)
        if (!c->IsVisible())
            return c;
    return nullptr;
}

void CCardPools::Add(CardList& pool, engine::Node* root, CCardClip* cardClip) {
    pool.push_back(cardClip);
    if (root && cardClip->GetNode()->GetParent() != root)
        cardClip->SetParent(root);
}

CCardClip* CCardPools::Deal(CardList& pool, engine::Node* root, int32_t slot,
                            SOUND_MANAGER::CSoundManager* sound, CDelayedActionQueue* queue) {
    CCardClip* clip = Hidden(pool);
    if (!clip) {
        clip = MakeCardClip(root);
        if (!clip)
            return nullptr;
        Add(pool, root, clip);
    }
    clip->SetCardIndex(slot);
    clip->PrepareCard(sound, queue);
    return clip;
}

CCardClip* CCardPools::RemovePlayerCard(int32_t hand, int32_t slot) {
    CCardClip* removed = nullptr;
    CardList kept;
    for (CCardClip* c : Player(hand)) {
        if (!removed && c->IsVisible() && c->GetCardIndex() == slot)
            removed = c;
        else
            kept.push_back(c);
    }
    mPlayer[Index(hand)] = std::move(kept);
    return removed;
}

void CCardPools::RefillPool(int32_t hand, int32_t from) {
    // The moved clip would leave the lending pool one short for ever, so every split round would make a
    // new clip: a free clip of the other pool, if there is one, takes its place.
    if (Index(hand) == Index(from))
        return;
    if (CCardClip* spare = GetPlayerHiddenCard(from)) {
        CardList& other = mPlayer[Index(from)];
        other.erase(std::find(other.begin(), other.end(), spare));
        mPlayer[Index(hand)].push_back(spare);
    }
}

CCardClip* CCardPools::GetDealerCard(int32_t slot) const {
    for (CCardClip* c : mDealer)
        if (c->IsVisible() && c->GetCardIndex() == slot)
            return c;
    return nullptr;
}

int32_t CCardPools::GetDealerLastIndex() const {
    int32_t last = -1;
    for (size_t i = 0; i < mDealer.size(); ++i)
        if (mDealer[i]->IsVisible())
            last = static_cast<int32_t>(i);
    return last;
}

void CCardPools::HidePlayerCards() {
    for (CardList& pool : mPlayer)
        for (CCardClip* c : pool)
            c->SetVisible(false);
}

void CCardPools::HideDealerCards() {
    for (CCardClip* c : mDealer)
        c->SetVisible(false);
}

void CCardPools::AddPlayerCard(int32_t hand, CCardClip* cardClip) {
    Add(mPlayer[Index(hand)], mPlayerRoot.Get(), cardClip);
}

void CCardPools::AddDealerCard(CCardClip* cardClip) {
    Add(mDealer, mDealerRoot.Get(), cardClip);
}

CCardClip* CCardPools::DealPlayerClip(int32_t hand, int32_t slot, SOUND_MANAGER::CSoundManager* sound,
                                      CDelayedActionQueue* queue) {
    return Deal(mPlayer[Index(hand)], mPlayerRoot.Get(), slot, sound, queue);
}

CCardClip* CCardPools::DealDealerClip(int32_t slot, SOUND_MANAGER::CSoundManager* sound,
                                      CDelayedActionQueue* queue) {
    return Deal(mDealer, mDealerRoot.Get(), slot, sound, queue);
}
