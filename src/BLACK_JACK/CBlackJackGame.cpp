#include "BLACK_JACK/CBlackJackGame.h"


#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/core/Clock.h"
#include "frame/CRandomUtil.h"

#include <algorithm>

namespace BLACK_JACK {
namespace {

constexpr int32_t NO_CARD = -1;
constexpr int32_t BLACKJACK = 21;
} // namespace

void CBlackJackGame::Clear() {
    mCardIndex = 0;
    // Swapping with empty lists releases their memory, as a new object would have none.
    for (CardList* list :
         {&mCardList, &mDealerCard, &mPlayerCard1, &mPlayerCard2, &mPlayerCard3, &mPlayerCard4})
        CardList().swap(*list);
}

int32_t CBlackJackGame::InitRandom() {
    CRandomUtil::InitRandom();
    const engine::Clock& clock = engine::Clock::Get();
    const int32_t burn = std::max(clock.Millisecond() % 300, 30);
    CRandomUtil::Discard(burn); // burn Get() draws

    return clock.Millisecond();
}

void CBlackJackGame::InitCardList() {
    mCardIndex = 0;
#ifdef TABLORA_TESTING
    if (TakeNextShoe())
        return;
#endif
    const int32_t r = InitRandom();
    // The source deck as bytes packed eight to a word: removing position i (later codes move down one
    // place) shifts a few words instead of up to 51 bytes. The shuffle runs every round.
    constexpr int WORDS = (CBJCardInfo::CARD_MAX + 7) / 8;
    uint64_t source[WORDS + 1] = {};
    for (int32_t i = 0; i < CBJCardInfo::CARD_MAX; ++i) {
        const uint64_t code = static_cast<uint64_t>(r <= 500 ? i : CBJCardInfo::CARD_MAX - 1 - i);
        source[i / 8] |= code << (8 * (i % 8));
    }
    mCardList.resize(CBJCardInfo::CARD_MAX);
    // Draw without replacement: bounds 52, 51, .., 2, and the last card left goes at the bottom.
    CRandomUtil::LocalDraws draws;
    int32_t count = CBJCardInfo::CARD_MAX;
    for (size_t k = 0; count >= 2; ++k, --count) {
        const int32_t i = draws.Get(count);
        const int w = i / 8;
        const int shift = 8 * (i % 8);
        mCardList[k] = static_cast<int32_t>((source[w] >> shift) & 0xFF);
        const uint64_t keep = (uint64_t{1} << shift) - 1;
        // Every word, without branches: a loop whose length depends on the draw mispredicts every time.
        for (int v = 0; v < WORDS; ++v) {
            const uint64_t shifted = (source[v] >> 8) | (source[v + 1] << 56);
            const uint64_t mask = v < w ? ~uint64_t{0} : v == w ? keep : 0;
            source[v] = (source[v] & mask) | (shifted & ~mask);
        }
    }
    mCardList[CBJCardInfo::CARD_MAX - 1] = static_cast<int32_t>(source[0] & 0xFF);
}

void CBlackJackGame::StartGame() {
    for (CardList* hand : {&mDealerCard, &mPlayerCard1, &mPlayerCard2, &mPlayerCard3, &mPlayerCard4})
        hand->clear();
    GiveNextCard(true, 0);
    GiveNextCard(false, 0);
    GiveNextCard(true, 0);
    GiveNextCard(false, 0);
}

int32_t CBlackJackGame::GiveNextCard(bool toPlayer, int32_t gameIndex) {
    CardList* hand = toPlayer ? PlayerHand(gameIndex) : &mDealerCard;
    if (hand == nullptr || mCardIndex < 0 || mCardIndex >= static_cast<int32_t>(mCardList.size()))
        return NO_CARD;
    const int32_t card = mCardList[static_cast<size_t>(mCardIndex++)];
    hand->push_back(card);
    return card;
}

void CBlackJackGame::SplitGame(int32_t gameIndex) {
    const CardList* hand = PlayerHand(gameIndex);
    if (hand == nullptr || hand->size() < 2)
        return;
    CardList first{(*hand)[0]};
    CardList second{(*hand)[1]};
    SetPlayerCard(gameIndex, std::move(first));
    SetPlayerCard(gameIndex + 1, std::move(second));
}

int32_t CBlackJackGame::GetDealerLastCard() const {
    return mDealerCard.empty() ? NO_CARD : mDealerCard.back();
}

int32_t CBlackJackGame::GetPlayerCardCount(int32_t index) const {
    const CardList* hand = PlayerHand(index);
    return hand ? static_cast<int32_t>(hand->size()) : 0;
}

const CBlackJackGame::CardList* CBlackJackGame::GetPlayerCard(int32_t index) const {
    return PlayerHand(index);
}

int32_t CBlackJackGame::GetPlayerCardNumber(int32_t gameIndex, int32_t cardIndex) const {
    const CardList* hand = PlayerHand(gameIndex);
    if (hand == nullptr || cardIndex < 0 || cardIndex >= static_cast<int32_t>(hand->size()))
        return NO_CARD;
    return (*hand)[static_cast<size_t>(cardIndex)];
}

void CBlackJackGame::SetPlayerCard(int32_t gameIndex, CardList cardList) {
    if (CardList* hand = PlayerHand(gameIndex))
        *hand = std::move(cardList);
}

void CBlackJackGame::GetScore(bool isPlayer, int32_t gameIndex, CBJScoreInfo& resultScore) const {
    resultScore = CBJScoreInfo{};
    const CardList* hand = Hand(isPlayer, gameIndex);
    if (hand == nullptr)
        return;

    int32_t sum = 0;
    for (const int32_t card : *hand)
        sum += CBJCardInfo::GetCardScore(card);
    const int32_t aces = GetAceCount(*hand);
    const auto count = static_cast<int32_t>(hand->size());
    if (aces == 0) {
        resultScore.score1 = sum;
        return;
    }

    if (aces == count && count >= 2 && count <= 4) {
        // A hand of aces only shows its soft total alone: 12, 13 or 14.
        resultScore.score1 = 10 + count;
    } else {
        const int32_t hard = sum - 10 * aces;
        resultScore.score1 = hard;
        resultScore.score2 = hard + 10 > BLACKJACK ? 0 : hard + 10;
    }

    const bool reaches21 = resultScore.score1 == BLACKJACK || resultScore.score2 == BLACKJACK;
    if (reaches21) {
        resultScore.isBlackJack = count == 2;
        resultScore.score1 = BLACKJACK;
        resultScore.score2 = 0;
    } else if (resultScore.score1 > BLACKJACK) {
        resultScore.score2 = 0;
    }
}

bool CBlackJackGame::IsBurst(bool isPlayer, int32_t gameIndex) const {
    CBJScoreInfo score;
    GetScore(isPlayer, gameIndex, score);
    return score.score1 > BLACKJACK;
}

bool CBlackJackGame::CheckInsurance() const {
    return !mDealerCard.empty() && CBJCardInfo::IsAce(mDealerCard[0]);
}

bool CBlackJackGame::CheckSplitable(int32_t gameIndex) const {
    const CardList* hand = PlayerHand(gameIndex);
    if (hand == nullptr || hand->size() < 2)
        return false;
    return CBJCardInfo::GetCardScore((*hand)[0]) == CBJCardInfo::GetCardScore((*hand)[1]);
}

int32_t CBlackJackGame::GetDealerFirstCardScore() const {
    return mDealerCard.empty() ? 0 : CBJCardInfo::GetCardScore(mDealerCard[0]);
}

bool CBlackJackGame::IsAceAvailable(const CardList& cardList) {
    return std::any_of(cardList.begin(), cardList.end(), CBJCardInfo::IsAce);
}

int32_t CBlackJackGame::GetAceCount(const CardList& cardList) {
    return static_cast<int32_t>(std::count_if(cardList.begin(), cardList.end(), CBJCardInfo::IsAce));
}

CBlackJackGame::CardList* CBlackJackGame::PlayerHand(int32_t index) {
    switch (index) {
    case 0:
        return &mPlayerCard1;
    case 1:
        return &mPlayerCard2;
    case 2:
        return &mPlayerCard3;
    case 3:
        return &mPlayerCard4;
    default:
        return nullptr;
    }
}

const CBlackJackGame::CardList* CBlackJackGame::PlayerHand(int32_t index) const {
    return const_cast<CBlackJackGame*>(this)->PlayerHand(index);
}

const CBlackJackGame::CardList* CBlackJackGame::Hand(bool isPlayer, int32_t gameIndex) const {
    return isPlayer ? PlayerHand(gameIndex) : &mDealerCard;
}

#ifdef TABLORA_TESTING
std::deque<CBlackJackGame::CardList> CBlackJackGame::mNextShoes;

void CBlackJackGame::SetNextShoe(CardList shoe) {
    mNextShoes.push_back(std::move(shoe));
}
void CBlackJackGame::ClearNextShoes() {
    mNextShoes.clear();
}

bool CBlackJackGame::TakeNextShoe() {
    if (mNextShoes.empty())
        return false;
    mCardList = std::move(mNextShoes.front());
    mNextShoes.pop_front();
    bool present[CBJCardInfo::CARD_MAX] = {};
    for (const int32_t card : mCardList)
        if (card >= 0 && card < CBJCardInfo::CARD_MAX)
            present[card] = true;
    for (int32_t card = 0; card < CBJCardInfo::CARD_MAX; ++card)
        if (!present[card])
            mCardList.push_back(card);
    return true;
}
#endif

} // namespace BLACK_JACK
