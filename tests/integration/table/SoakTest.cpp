// A thousand rounds of random legal play on the real table, headless: taps on whatever the table offers,
// seeded. The credit must end at the start plus every round's net as an independent settlement works it
// out from the dealt cards; no round may get stuck; the clip pools grow no larger than the largest hand.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/ui/Selectable.h"
#include "integration/table/TableFixture.h"

namespace {
using table_test::TableTest;

// Hand totals by the plain casino rule, written apart from the rules object.
struct Hand {
    int total = 0;
    bool blackJack = false;
};
Hand Score(const std::vector<int32_t>& cards) {
    int sum = 0;
    bool ace = false;
    for (int32_t c : cards) {
        const int v = BLACK_JACK::CBJCardInfo::GetCardScore(c);
        ace = ace || v == 11;
        sum += v == 11 ? 1 : v;
    }
    Hand h;
    h.total = ace && sum + 10 <= 21 ? sum + 10 : sum;
    h.blackJack = cards.size() == 2 && h.total == 21;
    return h;
}
// What one hand returns at settlement, stake included.
int64_t Returned(const Hand& p, const Hand& d, int64_t bet) {
    if (d.blackJack)
        return p.blackJack ? bet : 0;
    if (p.blackJack)
        return bet + bet + bet / 2;
    if (p.total > 21)
        return d.total > 21 ? bet : 0;
    if (d.total > 21 || p.total > d.total)
        return 2 * bet;
    return p.total == d.total ? bet : 0;
}

std::string Cards(const std::vector<int32_t>& cards) {
    std::string s;
    for (int32_t c : cards)
        s += BLACK_JACK::CBJCardInfo::GetPrintText(c) + " ";
    return s;
}

class Soak : public TableTest {
protected:
    uint32_t Seed() const override { return 20260101; }

    bool Offered(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* sel = n ? n->GetComponent<engine::Selectable>() : nullptr;
        return sel && n->IsActiveInHierarchy() && sel->IsInteractable();
    }
    void Tap(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        const engine::Vec2 at = t.scene().WorldToScreen(n->GetWorldPosition());
        t.scene().QueuePointerDown(at);
        t.scene().QueuePointerUp(at);
        t.Step();
    }
};

TEST_F(Soak, ThousandRandomRoundsKeepTheBooks) {
    CUserData::GetInstance().SetCredit(10'000'000);
    CUserData::GetInstance().Save();
    const int64_t start = Credit();
    std::mt19937 rng(7);
    auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const int64_t chips[] = {10, 25, 100, 500};

    int64_t expectedNet = 0;
    int64_t lastBet = 0; // the bet as placed last round (a double down is not part of it)
    size_t maxHand0 = 0, maxHand1 = 0, maxDealer = 0;
    int splits = 0, doubles = 0, insured = 0;
    int answered = 0; // insurance offers answered so far
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(UntilIdle(5));
        // Betting: Rebet (perhaps doubled) or fresh chips.
        int64_t bet = 0;
        if (Offered("gameButton/rebet") && chance(50)) {
            bet = lastBet;
            Tap("gameButton/rebet");
            if (bet < 5000 && Offered("gameButton/doublebet") && chance(30)) {
                Tap("gameButton/doublebet");
                bet *= 2;
            }
        } else {
            if (Offered("gameButton/clearregame"))
                Tap("gameButton/clearregame");
            const int n = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < n; ++i) {
                const int k = static_cast<int>(rng() % 4);
                Tap("betting/bet1/bet" + std::to_string(k + 1));
                bet += chips[k];
            }
        }
        ASSERT_EQ(table->GetTotalBet(), bet);
        lastBet = bet;
        const std::string deal = Offered("gameButton/deal") ? "gameButton/deal" : "gameButton/dealregame";
        ASSERT_TRUE(Offered(deal));
        Tap(deal);

        bool doubled = false, split = false, boughtInsurance = false;
        int frames = 0;
        while (table->GetGameStatus() != CBlackJack::GS_RESULT) {
            ASSERT_LT(++frames, 60 * 60) << "stuck in " << CBlackJack::GetStateName(table->GetGameStatus());
            if (popupLog.insuranceOffers > answered) {
                answered = popupLog.insuranceOffers;
                boughtInsurance = chance(50);
                popupLog.pendingAnswer(boughtInsurance);
            }
            if (table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && Offered("gameButton/hit") &&
                Offered("gameButton/stand")) {
                if (Offered("gameButton/split") && chance(60)) {
                    Tap("gameButton/split");
                    split = true;
                } else if (Offered("gameButton/doubledown") && chance(40)) {
                    Tap("gameButton/doubledown");
                    doubled = true;
                } else {
                    Tap(chance(45) ? "gameButton/hit" : "gameButton/stand");
                }
                continue;
            }
            t.Step();
        }
        // The cards of the round, read once the dealer is done.
        const auto& rules = table->GetRules();
        const Hand dealer = Score(rules.GetDealerCard());
        const int hands = split ? 2 : 1;
        const int64_t handBet = doubled ? 2 * bet : bet;
        int64_t net = -handBet * hands;
        for (int h = 0; h < hands; ++h)
            net += Returned(Score(*rules.GetPlayerCard(h)), dealer, handBet);
        if (boughtInsurance)
            net += dealer.blackJack ? bet : -(bet / 2);
        expectedNet += net;
        maxHand0 = std::max(maxHand0, rules.GetPlayerCard(0)->size());
        maxHand1 = std::max(maxHand1, split ? rules.GetPlayerCard(1)->size() : size_t{0});
        maxDealer = std::max(maxDealer, rules.GetDealerCard().size());
        splits += split;
        doubles += doubled;
        insured += boughtInsurance;
        ASSERT_TRUE(UntilIdle(10)) << "stuck in " << CBlackJack::GetStateName(table->GetGameStatus());
        ASSERT_EQ(Credit(), start + expectedNet)
            << "bet " << bet << (doubled ? " doubled" : "") << (split ? " split" : "")
            << (boughtInsurance ? " insured" : "") << "; dealer " << Cards(rules.GetDealerCard())
            << "; hand 0 " << Cards(*rules.GetPlayerCard(0))
            << (split ? "; hand 1 " + Cards(*rules.GetPlayerCard(1)) : "");
    }
    EXPECT_EQ(Credit(), start + expectedNet);
    EXPECT_LE(table->GetPlayerCardList(true).size(), maxHand0);
    EXPECT_LE(table->GetPlayerCardList(false).size(), maxHand1);
    EXPECT_LE(table->GetDealerCardList().size(), maxDealer);
    // The random play reached every kind of round.
    EXPECT_GT(splits, 10);
    EXPECT_GT(doubles, 10);
    EXPECT_GT(insured, 5);
}

} // namespace
