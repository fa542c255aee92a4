#include "BLACK_JACK/CBlackJackGame.h"

#include <array>
#include <bit>

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/core/Clock.h"
#include "frame/CRandomUtil.h"

#include <algorithm>

namespace BLACK_JACK {
namespace {
// The codes 0..51 not yet taken, as a bit set in blocks of eight with the running count of the blocks
// packed in one word, so "the n-th remaining code" is a handful of word operations, no branch and no list
// to shift (the shuffle runs every round).
class RemainingCodes {
public:
    int32_t Take(int32_t n) {
        constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
        // Blocks whose running count exceeds n have their high bit set; the lowest is n's block.
        const uint64_t past = ((mThrough | HIGH) - ONES * static_cast<uint64_t>(n + 1)) & HIGH;
        const int shift = std::countr_zero(past) & ~7;
        const int before = static_cast<int>(((mThrough << 8) >> shift) & 0xFF);
        const unsigned bits = static_cast<unsigned>((mBits >> shift) & 0xFF);
        const int code = shift + kSelect[bits][n - before];
        mBits &= ~(uint64_t{1} << code);
        mThrough -= ONES << shift; // one fewer in this block and every running count after it
        return code;
    }

private:
    // kSelect[b][n]: the position of the n-th set bit of the byte b.
    static constexpr auto kSelect = [] {
        std::array<std::array<uint8_t, 8>, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int bit = 0, n = 0; bit < 8; ++bit)
                if (b & (1 << bit))
                    t[static_cast<size_t>(b)][static_cast<size_t>(n++)] = static_cast<uint8_t>(bit);
        return t;
    }();
    uint64_t mBits = (uint64_t{1} << CBJCardInfo::CARD_MAX) - 1;
    // Byte b: how many codes remain in blocks 0..b (six full blocks of eight, then the last four codes).
    uint64_t mThrough = 0x3434302820181008ull;
};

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

bool CBlackJackGame::SetDecks(int32_t decks) {
    if (decks < 1 || decks > 8)
        return false;
    mDecks = decks;
    return true;
}

void CBlackJackGame::InitCardList() {
    mCardIndex = 0;
#ifdef TABLORA_TESTING
    if (TakeNextShoe())
        return;
#endif
    const int32_t r = InitRandom();
    if (mDecks > 1) {
        // Several decks: a Fisher-Yates shuffle of the decks in order, from the same generator (the bit set
        // of the single deck holds each code once).
        const int32_t total = mDecks * CBJCardInfo::CARD_MAX;
        mCardList.resize(static_cast<size_t>(total));
        for (int32_t i = 0; i < total; ++i)
            mCardList[static_cast<size_t>(i)] = i % CBJCardInfo::CARD_MAX;
        CRandomUtil::LocalDraws draws;
        for (int32_t count = total; count >= 2; --count) {
            const auto j = static_cast<size_t>(draws.Get(count));
            std::swap(mCardList[static_cast<size_t>(total - count)],
                      mCardList[static_cast<size_t>(total - count) + j]);
        }
        return;
    }
    // The source deck is the codes 0..51 in order (or reversed), so position i of what is left is the
    // i-th remaining code from the low end (or the high end). Remaining codes are bits in eight-code blocks
    // with a count per block; the i-th is found without branches or shifting a list.
    const bool forward = r <= 500;
    RemainingCodes remaining;
    mCardList.resize(CBJCardInfo::CARD_MAX);
    // Draw without replacement: bounds 52, 51, .., 2, and the last card left goes at the bottom.
    CRandomUtil::LocalDraws draws;
    int32_t count = CBJCardInfo::CARD_MAX;
    for (size_t k = 0; count >= 2; ++k, --count) {
        const int32_t i = draws.Get(count);
        mCardList[k] = remaining.Take(forward ? i : count - 1 - i);
    }
    mCardList[CBJCardInfo::CARD_MAX - 1] = remaining.Take(0);
}

void CBlackJackGame::CutDeck(int32_t cut) {
    mCardIndex = 0;
    if (mCardList.empty() || cut <= 0)
        return;
    const auto at = static_cast<size_t>(cut) % mCardList.size();
    std::rotate(mCardList.begin(), mCardList.begin() + static_cast<std::ptrdiff_t>(at), mCardList.end());
}

bool CBlackJackGame::IsShoeOf(const CardList& shoe, int32_t decks) {
    if (decks < 1 || decks > 8 || shoe.size() != static_cast<size_t>(decks * CBJCardInfo::CARD_MAX))
        return false;
    std::array<int32_t, CBJCardInfo::CARD_MAX> seen{};
    for (int32_t code : shoe) {
        if (code < 0 || code >= CBJCardInfo::CARD_MAX || ++seen[static_cast<size_t>(code)] > decks)
            return false;
    }
    return true;
}

bool CBlackJackGame::UseShoe(const CardList& shoe) {
    if (!IsShoeOf(shoe, mDecks))
        return false;
    mCardList = shoe;
    mCardIndex = 0;
    return true;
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

void CBlackJackGame::SplitGameInto(int32_t gameIndex, int32_t newIndex) {
    const CardList* hand = PlayerHand(gameIndex);
    if (hand == nullptr || hand->size() < 2 || PlayerHand(newIndex) == nullptr || newIndex == gameIndex)
        return;
    CardList first{(*hand)[0]};
    CardList second{(*hand)[1]};
    SetPlayerCard(gameIndex, std::move(first));
    SetPlayerCard(newIndex, std::move(second));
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
    int32_t present[CBJCardInfo::CARD_MAX] = {};
    for (const int32_t card : mCardList)
        if (card >= 0 && card < CBJCardInfo::CARD_MAX)
            ++present[card];
    for (int32_t deck = 0; deck < mDecks; ++deck)
        for (int32_t card = 0; card < CBJCardInfo::CARD_MAX; ++card)
            if (present[card] <= deck)
                mCardList.push_back(card);
    return true;
}
#endif

} // namespace BLACK_JACK
