#include "BLACK_JACK/CBJCardInfo.h"
#include "GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using BLACK_JACK::CBJCardInfo;
using BLACK_JACK::CBJScoreInfo;
using BLACK_JACK::CBlackJackGame;
using CardList = CBlackJackGame::CardList;
using C = CBJCardInfo;

// Ranks as written ("A", "K", "10", "5"), spread over the suits so that no two cards repeat.
CardList Hand(const std::vector<std::string>& ranks) {
    static const std::vector<std::string> ORDER = {"2", "3",  "4", "5", "6", "7", "8",
                                                   "9", "10", "J", "Q", "K", "A"};
    CardList hand;
    int used[13] = {};
    for (const std::string& rank : ranks) {
        const auto offset = static_cast<int32_t>(std::find(ORDER.begin(), ORDER.end(), rank) - ORDER.begin());
        hand.push_back(used[offset]++ * 13 + offset);
    }
    return hand;
}

struct Row {
    std::vector<std::string> hand;
    bool isBlackJack;
    int32_t score1, score2;
};

const std::vector<Row> WORKED_EXAMPLES = {
    {{}, false, 0, 0},
    {{"K", "7"}, false, 17, 0},
    {{"K", "Q", "5"}, false, 25, 0},
    {{"5", "6", "K"}, false, 21, 0},
    {{"A", "K"}, true, 21, 0},
    {{"10", "A"}, true, 21, 0},
    {{"A"}, false, 1, 11},
    {{"A", "5"}, false, 6, 16},
    {{"A", "5", "5"}, false, 21, 0},
    {{"A", "6", "K"}, false, 17, 0},
    {{"7", "4", "A"}, false, 12, 0},
    {{"A", "A"}, false, 12, 0},
    {{"A", "A", "A"}, false, 13, 0},
    {{"A", "A", "A", "A"}, false, 14, 0},
    {{"A", "A", "5"}, false, 7, 17},
    {{"A", "A", "9"}, false, 21, 0},
    {{"A", "A", "K"}, false, 12, 0},
    {{"A", "A", "A", "5"}, false, 8, 18},
    {{"A", "A", "A", "A", "7"}, false, 21, 0},
    {{"A", "A", "A", "A", "8"}, false, 12, 0},
};

std::string Describe(const std::vector<std::string>& ranks) {
    std::string text;
    for (const std::string& rank : ranks)
        text += rank + " ";
    return text.empty() ? "(no cards)" : text;
}

using ScoreTest = GameFixture;

// Every row scores the same in any player hand and in the dealer's hand (dealt card by card).
TEST_F(ScoreTest, WorkedExamples) {
    for (const Row& row : WORKED_EXAMPLES) {
        SCOPED_TRACE(Describe(row.hand));
        const CardList cards = Hand(row.hand);
        CBlackJackGame::SetNextShoe(cards);
        mGame.InitCardList();
        for (size_t i = 0; i < cards.size(); ++i)
            mGame.GiveNextCard(false, 0);
        mGame.SetPlayerCard(0, {C::SPADE10, C::SPADE9}); // a different hand, to catch a mixed-up lookup
        mGame.SetPlayerCard(2, cards);

        for (const bool isPlayer : {true, false}) {
            SCOPED_TRACE(isPlayer ? "player hand 2" : "dealer");
            CBJScoreInfo score{true, -7, -7}; // overwritten in full
            mGame.GetScore(isPlayer, 2, score);
            EXPECT_EQ(score.isBlackJack, row.isBlackJack);
            EXPECT_EQ(score.score1, row.score1);
            EXPECT_EQ(score.score2, row.score2);
            EXPECT_EQ(mGame.IsBurst(isPlayer, 2), row.score1 > 21);
        }
        mGame.Clear();
    }
}

TEST_F(ScoreTest, BustNeedsTheLowTotalOverTwentyOne) {
    const std::vector<std::pair<CardList, bool>> cases = {
        {{C::SPADE_KING, C::DIA_QUEEN, C::HEART2}, true},                // 22
        {{C::SPADE_KING, C::DIA_QUEEN}, false},                          // 20
        {{C::SPADE_KING, C::DIA_QUEEN, C::HEART_ACE}, false},            // exactly 21 with the ace as 1
        {{C::SPADE_KING, C::DIA_QUEEN, C::HEART_ACE, C::DIA_ACE}, true}, // 22 even with aces as 1
        {{C::SPADE_ACE, C::DIA_ACE, C::HEART_ACE, C::CLOVER_ACE, C::SPADE_KING, C::SPADE8}, true}, // 22
    };
    for (const auto& [hand, bust] : cases) {
        mGame.SetPlayerCard(1, hand);
        EXPECT_EQ(mGame.IsBurst(true, 1), bust) << ::testing::PrintToString(hand);
    }
    EXPECT_FALSE(mGame.IsBurst(true, 4)); // no such hand
    CBJScoreInfo score{true, 5, 5};
    mGame.GetScore(true, 4, score);
    EXPECT_EQ(score.score1, 0);
    EXPECT_FALSE(score.isBlackJack);
}

TEST_F(ScoreTest, SplitNeedsEqualCardValueOfTheFirstTwoCards) {
    const std::vector<std::pair<CardList, bool>> cases = {
        {{C::HEART_KING, C::SPADE10}, true},
        {{C::DIA_JACK, C::CLOVER_QUEEN}, true},
        {{C::SPADE_ACE, C::HEART_ACE}, true},
        {{C::SPADE8, C::DIA8}, true},
        {{C::SPADE9, C::DIA10}, false},
        {{C::SPADE_ACE, C::DIA_KING}, false},
        {{C::SPADE8, C::DIA9, C::HEART8}, false}, // only positions 0 and 1 count
        {{C::SPADE8, C::DIA8, C::HEART9}, true},
        {{C::SPADE8}, false},
        {{}, false},
    };
    for (const auto& [hand, splitable] : cases) {
        mGame.SetPlayerCard(0, hand);
        EXPECT_EQ(mGame.CheckSplitable(0), splitable) << ::testing::PrintToString(hand);
    }
    mGame.SetPlayerCard(3, {C::SPADE8, C::DIA8});
    EXPECT_TRUE(mGame.CheckSplitable(3));
    EXPECT_FALSE(mGame.CheckSplitable(4));
    EXPECT_FALSE(mGame.CheckSplitable(-1));
}

TEST_F(ScoreTest, InsuranceAndPeekLookOnlyAtTheFaceUpCard) {
    struct Case {
        int32_t up, hole;
        bool insurance;
        int32_t upValue;
    };
    const std::vector<Case> cases = {
        {C::SPADE_ACE, C::SPADE_KING, true, 11},  {C::DIA_ACE, C::SPADE2, true, 11},
        {C::CLOVER_ACE, C::HEART_ACE, true, 11},  {C::HEART_ACE, C::DIA9, true, 11},
        {C::SPADE_KING, C::HEART_ACE, false, 10}, {C::HEART10, C::SPADE_ACE, false, 10},
        {C::DIA_JACK, C::SPADE5, false, 10},      {C::CLOVER9, C::CLOVER_ACE, false, 9},
        {C::SPADE2, C::SPADE3, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CBJCardInfo::GetPrintText(c.up) + " " + CBJCardInfo::GetPrintText(c.hole));
        DealFrom({C::SPADE4, c.up, C::SPADE6, c.hole});
        ASSERT_EQ(mGame.GetDealerCard(), (CardList{c.up, c.hole}));
        EXPECT_EQ(mGame.CheckInsurance(), c.insurance);
        EXPECT_EQ(mGame.GetDealerFirstCardScore(), c.upValue);
    }
}

TEST(CBlackJackGameAces, CountsAces) {
    EXPECT_FALSE(CBlackJackGame::IsAceAvailable({}));
    EXPECT_FALSE(CBlackJackGame::IsAceAvailable({C::SPADE_KING, C::CARD_BACK, -1}));
    EXPECT_TRUE(CBlackJackGame::IsAceAvailable({C::SPADE_KING, C::CLOVER_ACE}));
    EXPECT_EQ(
        CBlackJackGame::GetAceCount({C::SPADE_ACE, C::DIA_ACE, C::DIA_KING, C::CLOVER_ACE, C::HEART_ACE}), 4);
    EXPECT_EQ(CBlackJackGame::GetAceCount({C::SPADE_KING, C::CARD_BACK}), 0);
}

} // namespace
