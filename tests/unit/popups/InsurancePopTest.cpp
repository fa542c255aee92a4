// The insurance offer, opened as the table controller opens it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ResourceLoader.h"
#include "engine/ui/Image.h"
#include "game/popups/CInsurancePop.h"
#include "unit/popups/PopupFixture.h"

namespace {
using popups_test::PopupTest;

class InsurancePopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        StartTable();
        pop = UIMANAGER::CUIManager::GetInstance().GetInsurance();
        ASSERT_NE(pop, nullptr);
        for (int code = 0; code < 52; ++code) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "card" + std::to_string(code);
            cards.push_back(s);
        }
    }
    void Offer(int64_t cost, int c1, int c2) {
        pop->OpenPopup(cost, c1, c2, cards, [this](bool yes) { answers.push_back(yes); });
    }
    std::string CardShown(const std::string& name) {
        auto* image = Find("popups/insurance/" + name)->GetComponent<engine::Image>();
        return image && image->GetSprite() ? image->GetSprite()->name : "";
    }
    CInsurancePop* pop = nullptr;
    std::vector<engine::SpritePtr> cards;
    std::vector<bool> answers;
};

TEST_F(InsurancePopTest, YesIsDeliveredOnceAndALaterHomeDeliversNothing) {
    Offer(500, 3, 17);
    EXPECT_TRUE(Shown("popups/insurance"));
    EXPECT_EQ(CardShown("card1"), "card3");
    EXPECT_EQ(CardShown("card2"), "card17");
    ASSERT_TRUE(Tap("popups/insurance/yes_btn"));
    ASSERT_TRUE(Tap("top/home_btn"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Shown("popups/insurance"));
}

TEST_F(InsurancePopTest, HomeWhileShownIsNoAndNoIsDeliveredOnce) {
    Offer(500, 0, 1);
    ASSERT_TRUE(Tap("top/home_btn"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Shown("popups/insurance"));
    Offer(500, 0, 1);
    ASSERT_TRUE(Tap("popups/insurance/no_btn"));
    pop->Close();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(InsurancePopTest, ASecondOfferReplacesCardsCostAndCallback) {
    int first = 0;
    pop->OpenPopup(500, 0, 1, cards, [&](bool) { ++first; });
    Offer(15000, 40, 51);
    EXPECT_EQ(CardShown("card1"), "card40");
    EXPECT_EQ(CardShown("card2"), "card51");
    EXPECT_EQ(Find("popups/insurance/Text")->GetComponent<engine::Text>()->GetText(), "$15K");
    ASSERT_TRUE(Tap("popups/insurance/no_btn"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(InsurancePopTest, ACardCodeOutsideTheListKeepsThePictureAndStillAsks) {
    Offer(500, 2, 60);
    EXPECT_EQ(CardShown("card1"), "card2");
    EXPECT_TRUE(Shown("popups/insurance"));
}

TEST(InsuranceCreditText, ShortForms) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},           {500, "500"},      {9999, "9999"},       {10000, "10K"},
        {12500, "12.5K"},   {15000, "15K"},    {999999, "1000K"},    {1000000, "1M"},
        {1234567, "1.23M"}, {2500000, "2.5M"}, {999999999, "1000M"}, {1000000000, "1B"},
        {3000000000, "3B"}, {25000000, "25M"}, {1005000, "1M"},      {1015000, "1.01M"},
    };
    for (const auto& [credit, text] : cases)
        EXPECT_EQ(CInsurancePop::GetCreditText(credit), text) << credit;
}

} // namespace
