#include "BLACK_JACK/CBJCardInfo.h"
#include "GameFixture.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace {
using BLACK_JACK::CBJCardInfo;
using BLACK_JACK::CBlackJackGame;
using CardList = CBlackJackGame::CardList;
using DRAW_TYPE = CRandomUtil::DRAW_TYPE;

CardList Sorted(CardList list) {
    std::sort(list.begin(), list.end());
    return list;
}
CardList FullDeck() {
    CardList deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    return deck;
}

using ShoeTest = GameFixture;

// The millisecond sets the burnt draws (ms mod 300, at least 30) and the order of the source deck
// (ascending up to 500); then 51 bounded draws pick the cards, bounds 52 down to 2.
TEST_F(ShoeTest, ShuffleDrawsFromTheSourceDeckInOrder) {
    for (const int ms : {0, 29, 30, 299, 300, 450, 500, 501, 999}) {
        SCOPED_TRACE(ms);
        SetMillisecond(ms);
        std::vector<CRandomUtil::DrawRecord> draws;
        CRandomUtil::Testing::SetDrawObserver([&](const CRandomUtil::DrawRecord& r) { draws.push_back(r); });
        mGame.InitCardList();
        CRandomUtil::Testing::SetDrawObserver(nullptr);

        const size_t burnt = static_cast<size_t>(std::max(ms % 300, 30));
        ASSERT_EQ(draws.size(), burnt + 51);
        CardList source;
        CBJCardInfo::GetCardList(source, ms <= 500);
        CardList expected;
        for (size_t i = 0; i < draws.size(); ++i) {
            if (i < burnt) {
                ASSERT_EQ(draws[i].type, DRAW_TYPE::FULL);
                continue;
            }
            ASSERT_EQ(draws[i].type, DRAW_TYPE::BOUNDED);
            ASSERT_EQ(draws[i].max, static_cast<int32_t>(52 - (i - burnt)));
            const auto pick = source.begin() + static_cast<int32_t>(draws[i].result);
            expected.push_back(*pick);
            source.erase(pick);
        }
        expected.push_back(source.front());
        EXPECT_EQ(mGame.GetShoe(), expected);
        EXPECT_EQ(Sorted(mGame.GetShoe()), FullDeck());
        EXPECT_EQ(mGame.GetCardIndex(), 0);
    }
}

TEST_F(ShoeTest, InitRandomReturnsTheMillisecondAndSeedsOnce) {
    FreshRandom();
    SetMillisecond(734);
    EXPECT_EQ(mGame.InitRandom(), 734);
    EXPECT_TRUE(CRandomUtil::Testing::IsSeeded());
}

// Every card lands in every position about equally often: a chi-square test per position and per card
// (51 degrees of freedom; 114.5 is the 1e-6 upper tail, so a fair shuffle essentially never fails).
TEST_F(ShoeTest, ShuffleIsUniform) {
    constexpr int SHUFFLES = 52 * 400;
    constexpr double EXPECTED = SHUFFLES / 52.0;
    constexpr double CHI_SQUARE_BOUND = 114.5;
    std::array<std::array<int, 52>, 52> counts{}; // [position][card]
    for (int n = 0; n < SHUFFLES; ++n) {
        SetMillisecond((n * 37) % 1000); // walk the clock so both source orders and all burn counts occur
        mGame.InitCardList();
        const CardList& shoe = mGame.GetShoe();
        for (size_t pos = 0; pos < 52; ++pos)
            ++counts[pos][static_cast<size_t>(shoe[pos])];
    }
    for (size_t a = 0; a < 52; ++a) {
        double byPosition = 0, byCard = 0;
        for (size_t b = 0; b < 52; ++b) {
            byPosition += (counts[a][b] - EXPECTED) * (counts[a][b] - EXPECTED) / EXPECTED;
            byCard += (counts[b][a] - EXPECTED) * (counts[b][a] - EXPECTED) / EXPECTED;
        }
        EXPECT_LT(byPosition, CHI_SQUARE_BOUND) << "position " << a;
        EXPECT_LT(byCard, CHI_SQUARE_BOUND) << "card " << a;
    }
}

TEST_F(ShoeTest, OpeningDealGoesPlayerDealerPlayerDealer) {
    // A previous round with a split and a hit must not leak into the next one.
    mGame.InitCardList();
    mGame.StartGame();
    mGame.SetPlayerCard(1, {CBJCardInfo::SPADE2});
    mGame.GiveNextCard(true, 0);

    mGame.InitCardList();
    mGame.StartGame();
    const CardList& shoe = mGame.GetShoe();
    EXPECT_EQ(*mGame.GetPlayerCard(0), (CardList{shoe[0], shoe[2]}));
    EXPECT_EQ(mGame.GetDealerCard(), (CardList{shoe[1], shoe[3]}));
    EXPECT_EQ(mGame.GetDealerCardCount(), 2);
    EXPECT_EQ(mGame.GetDealerLastCard(), shoe[3]);
    EXPECT_EQ(mGame.GetPlayerCardNumber(0, 1), shoe[2]);
    EXPECT_EQ(mGame.GetCardIndex(), 4);
    for (const int32_t index : {1, 2, 3, 4, 7, -1})
        EXPECT_EQ(mGame.GetPlayerCardCount(index), 0) << index;
    EXPECT_EQ(mGame.GetPlayerCard(4), nullptr);
    EXPECT_EQ(mGame.GetPlayerCard(-1), nullptr);

    // The dealer ignores the hand index; a player card goes to the hand asked for.
    EXPECT_EQ(mGame.GiveNextCard(false, 3), shoe[4]);
    EXPECT_EQ(mGame.GetDealerLastCard(), shoe[4]);
    EXPECT_EQ(mGame.GetPlayerCardCount(3), 0);
    EXPECT_EQ(mGame.GiveNextCard(true, 1), shoe[5]);
    EXPECT_EQ(*mGame.GetPlayerCard(1), CardList{shoe[5]});
    EXPECT_EQ(mGame.GetCardIndex(), 6);
}

TEST_F(ShoeTest, SplitMovesTheSecondCardIntoTheNextHand) {
    mGame.SetPlayerCard(0, {CBJCardInfo::HEART_KING, CBJCardInfo::SPADE_QUEEN});
    mGame.SetPlayerCard(1, {CBJCardInfo::DIA5, CBJCardInfo::DIA6, CBJCardInfo::DIA7}); // replaced whole
    mGame.SplitGame(0);
    EXPECT_EQ(*mGame.GetPlayerCard(0), CardList{CBJCardInfo::HEART_KING});
    EXPECT_EQ(*mGame.GetPlayerCard(1), CardList{CBJCardInfo::SPADE_QUEEN});

    // The last hand has no next hand: it keeps its first card and the second is dropped.
    mGame.SetPlayerCard(3, {CBJCardInfo::CLOVER8, CBJCardInfo::HEART8});
    mGame.SplitGame(3);
    EXPECT_EQ(*mGame.GetPlayerCard(3), CardList{CBJCardInfo::CLOVER8});

    // Too few cards to split: nothing changes.
    mGame.SplitGame(0);
    EXPECT_EQ(*mGame.GetPlayerCard(0), CardList{CBJCardInfo::HEART_KING});
    EXPECT_EQ(*mGame.GetPlayerCard(1), CardList{CBJCardInfo::SPADE_QUEEN});
}

TEST_F(ShoeTest, CallerErrorsChangeNothing) {
    EXPECT_EQ(mGame.GiveNextCard(false, 0), -1); // no shoe yet
    EXPECT_EQ(mGame.GetDealerLastCard(), -1);
    EXPECT_EQ(mGame.GetDealerFirstCardScore(), 0);
    EXPECT_FALSE(mGame.CheckInsurance());

    mGame.InitCardList();
    mGame.StartGame();
    EXPECT_EQ(mGame.GiveNextCard(true, 4), -1);
    EXPECT_EQ(mGame.GiveNextCard(true, -1), -1);
    EXPECT_EQ(mGame.GetCardIndex(), 4);
    EXPECT_EQ(mGame.GetPlayerCardNumber(0, 2), -1);
    EXPECT_EQ(mGame.GetPlayerCardNumber(0, -1), -1);
    EXPECT_EQ(mGame.GetPlayerCardNumber(5, 0), -1);
    mGame.SetPlayerCard(4, {CBJCardInfo::SPADE2});
    mGame.SetPlayerCard(-1, {CBJCardInfo::SPADE2});
    EXPECT_EQ(mGame.GetPlayerCardCount(0), 2);

    for (int i = 4; i < 52; ++i)
        EXPECT_NE(mGame.GiveNextCard(false, 0), -1);
    EXPECT_EQ(mGame.GiveNextCard(false, 0), -1); // the shoe is spent
    CardList dealt = mGame.GetDealerCard();
    dealt.insert(dealt.end(), mGame.GetPlayerCard(0)->begin(), mGame.GetPlayerCard(0)->end());
    EXPECT_EQ(Sorted(dealt), FullDeck());
}

TEST_F(ShoeTest, ClearLeavesTheObjectAsNew) {
    mGame.InitCardList();
    mGame.StartGame();
    mGame.SplitGame(0);
    mGame.Clear();
    EXPECT_TRUE(mGame.GetShoe().empty());
    EXPECT_EQ(mGame.GetCardIndex(), 0);
    EXPECT_EQ(mGame.GetDealerCardCount(), 0);
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(mGame.GetPlayerCardCount(index), 0);
    EXPECT_EQ(mGame.GiveNextCard(true, 0), -1);
}

TEST_F(ShoeTest, QueuedShoesReplaceTheShuffleInTurn) {
    using C = CBJCardInfo;
    CBlackJackGame::SetNextShoe({C::HEART_ACE, C::SPADE_KING, C::CLOVER_ACE, C::DIA10});
    CBlackJackGame::SetNextShoe({C::SPADE5});
    int draws = 0;
    CRandomUtil::Testing::SetDrawObserver([&](const CRandomUtil::DrawRecord&) { ++draws; });

    mGame.InitCardList();
    mGame.StartGame();
    EXPECT_EQ(*mGame.GetPlayerCard(0), (CardList{C::HEART_ACE, C::CLOVER_ACE}));
    EXPECT_EQ(mGame.GetDealerCard(), (CardList{C::SPADE_KING, C::DIA10}));
    // Completed with the missing codes in ascending order.
    const CardList& shoe = mGame.GetShoe();
    EXPECT_EQ(Sorted(shoe), FullDeck());
    EXPECT_EQ(shoe[4], 0);
    EXPECT_EQ(shoe.back(), 50);

    mGame.InitCardList();
    EXPECT_EQ(mGame.GetCardIndex(), 0);
    EXPECT_EQ(mGame.GetShoe()[0], C::SPADE5);
    EXPECT_EQ(mGame.GetShoe()[1], 0);
    EXPECT_EQ(draws, 0);

    mGame.InitCardList(); // queue empty: a real shuffle again
    EXPECT_GT(draws, 51);
    EXPECT_EQ(Sorted(mGame.GetShoe()), FullDeck());
}

TEST_F(ShoeTest, AShoeOfSeveralDecksHoldsEachCardOnceADeckInAUniformOrder) {
    EXPECT_FALSE(mGame.SetDecks(0));
    EXPECT_FALSE(mGame.SetDecks(9));
    EXPECT_EQ(mGame.GetDecks(), 1);
    ASSERT_TRUE(mGame.SetDecks(2));
    // Where each card lands, at the top, in the middle and at the bottom of the shoe.
    constexpr int SHUFFLES = 52 * 200;
    constexpr double EXPECTED = SHUFFLES / 52.0; // 2 of 104 cards carry each code
    constexpr double CHI_SQUARE_BOUND = 114.5;
    const std::array<size_t, 3> positions{0, 51, 103};
    std::array<std::array<int, 52>, 3> counts{};
    for (int n = 0; n < SHUFFLES; ++n) {
        SetMillisecond((n * 37) % 1000);
        mGame.InitCardList();
        const CardList& shoe = mGame.GetShoe();
        ASSERT_TRUE(CBlackJackGame::IsShoeOf(shoe, 2));
        for (size_t p = 0; p < positions.size(); ++p)
            ++counts[p][static_cast<size_t>(shoe[positions[p]])];
    }
    for (size_t p = 0; p < positions.size(); ++p) {
        double chi = 0;
        for (int c : counts[p])
            chi += (c - EXPECTED) * (c - EXPECTED) / EXPECTED;
        EXPECT_LT(chi, CHI_SQUARE_BOUND) << "position " << positions[p];
    }
}

TEST_F(ShoeTest, AShoeIsTakenOnlyAsAPermutationOfItsDecks) {
    using C = CBJCardInfo;
    ASSERT_TRUE(mGame.SetDecks(2));
    CardList two = FullDeck();
    two.insert(two.end(), two.begin(), two.end());
    EXPECT_TRUE(mGame.UseShoe(two));
    EXPECT_FALSE(mGame.UseShoe(FullDeck())) << "one deck is not this shoe";
    CardList thrice = two;
    thrice[0] = thrice[1]; // one code three times, another once
    EXPECT_FALSE(mGame.UseShoe(thrice));
    CardList outside = two;
    outside[5] = 52;
    EXPECT_FALSE(mGame.UseShoe(outside));
    EXPECT_EQ(mGame.GetShoe(), two) << "a refused shoe changes nothing";
    EXPECT_FALSE(CBlackJackGame::IsShoeOf(two, 1));
    EXPECT_TRUE(CBlackJackGame::IsShoeOf(FullDeck(), 1));

    // A test's partial shoe is completed to whole decks: two aces of hearts named, none added.
    CBlackJackGame::SetNextShoe({C::HEART_ACE, C::HEART_ACE, C::SPADE5});
    mGame.InitCardList();
    EXPECT_TRUE(CBlackJackGame::IsShoeOf(mGame.GetShoe(), 2));
    EXPECT_EQ(mGame.GetShoe()[1], C::HEART_ACE);

    // The cut wraps a shoe of any size.
    const int32_t bottom = mGame.GetShoe()[103];
    mGame.CutDeck(103);
    EXPECT_EQ(mGame.GetShoe()[0], bottom);
    EXPECT_EQ(mGame.GetShoe()[1], C::HEART_ACE) << "position 103 is dealt first, then the top";
}

} // namespace
