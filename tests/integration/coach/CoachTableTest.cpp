// The coach, the statistics, the fairness proof and keyboard play on the real table, headless, through
// the real buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BLACK_JACK/CFairnessProof.h"
#include "BLACK_JACK/CStrategyCoach.h"
#include "engine/ui/Text.h"
#include "game/coach/CKeyboardPlay.h"
#include "game/coach/CTableWatch.h"
#include "game/popups/CInsurancePop.h"
#include "game/popups/CUIStats.h"
#include "integration/table/TableFixture.h"
#include "services/CFairnessLog.h"
#include "services/CRoundStats.h"

namespace {
using BLACK_JACK::CFairnessProof;
using BLACK_JACK::CStrategyCoach;

class Coach : public table_test::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        watch = CTableWatch::GetInstance();
        ASSERT_NE(watch, nullptr);
        CRoundStats::GetInstance().Clear();
    }
    engine::SettingsStore& Store() { return *engine::SettingsStore::Current(); }
    bool UntilDecision(double maxSeconds = 20) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && table->CanHit())
                return true;
            if (table->GetGameStatus() == CBlackJack::GS_RESULT)
                return false;
            t.Step();
        }
        return false;
    }
    // Stands on every decision until the round is over and the table idle again.
    void StandToTheEnd() {
        while (UntilDecision())
            Run("click gameButton/stand");
        ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
        ASSERT_TRUE(UntilIdle());
    }
    std::string Text(const std::string& uiPath) {
        engine::Node* n = t.scene().Find("UICanvas/" + uiPath);
        auto* text = n ? n->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    CTableWatch* watch = nullptr;
};

TEST_F(Coach, NothingShowsOnTheTableByDefault) {
    EXPECT_FALSE(Active("coach/fingerprint"));
    EXPECT_FALSE(Active("coach/cut"));
    Run("shoe S10 D9 H6 D7 SK\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    t.Step(2);
    EXPECT_EQ(watch->GetMarkedAction(), -1);
    EXPECT_FALSE(Active("gameButton/hit/marker"));
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilIdle());
    EXPECT_FALSE(Active("coach/note"));
    // The statistics are kept all the same.
    EXPECT_EQ(CRoundStats::GetInstance().rounds, 1);
    EXPECT_EQ(CRoundStats::GetInstance().coachDecisions, 1);
}

// The coach is off, yet each choice is valued for the statistics: the value is worked out in idle time
// while the player thinks, once, and the choice's frame finds it done.
TEST_F(Coach, AChoiceIsValuedInIdleTimeBeforeItIsMade) {
    t.scene().RunIdleWork();
    t.scene().RunIdleWork();
    const int32_t before = watch->GetAdviceCount();
    EXPECT_EQ(before, 0) << "nothing to value while the table waits for no decision";
    Run("shoe S10 D9 H6 D7 SK\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    t.scene().RunIdleWork();
    t.scene().RunIdleWork();
    EXPECT_EQ(watch->GetAdviceCount(), 1) << "valued once in idle time";
    Run("click gameButton/stand");
    EXPECT_EQ(watch->GetAdviceCount(), 1) << "the choice found it done";
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(CRoundStats::GetInstance().coachDecisions, 1);
    EXPECT_EQ(CRoundStats::GetInstance().coachAgreed, 0) << "16 against a 9 hits";
}

// 16 against a 9: the coach marks Hit; standing instead is named after the round with its cost, which
// is the difference of the coach's own values for this exact deck.
TEST_F(Coach, MarksTheBestButtonAndNamesACostlyChoice) {
    ASSERT_TRUE(watch->ShowCoach(true));
    EXPECT_EQ(Store().GetInt(CTableWatch::COACH_KEY), 1);
    Run("shoe S10 D9 H6 D7 SK\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    t.Step(2);
    EXPECT_EQ(watch->GetMarkedAction(), CStrategyCoach::ACTION_HIT);
    EXPECT_TRUE(Active("gameButton/hit/marker"));

    CStrategyCoach coach;
    CStrategyCoach::Situation s;
    s.hand = {8, 42}; // S10 H6
    s.dealerUp = 20;  // D9
    CStrategyCoach::Advice a;
    std::string error;
    ASSERT_TRUE(coach.Advise(s, a, error));
    char expected[80];
    std::snprintf(expected, sizeof expected, "Hit was better by %.2f of your bet",
                  a.ev[CStrategyCoach::ACTION_HIT] - a.ev[CStrategyCoach::ACTION_STAND]);

    Run("click gameButton/stand");
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    t.StepSeconds(1.1);
    EXPECT_EQ(watch->GetNote(), expected);
    EXPECT_TRUE(Active("coach/note"));
    EXPECT_EQ(Text("coach/note/Text"), expected);
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(CRoundStats::GetInstance().coachDecisions, 1);
    EXPECT_EQ(CRoundStats::GetInstance().coachAgreed, 0);
    // The next deal clears the note.
    Run("shoe S10 D9 H9 D8\nclick gameButton/rebet\nclick gameButton/dealregame");
    ASSERT_TRUE(UntilDecision());
    EXPECT_FALSE(Active("coach/note"));
}

// One split a round: the first split hand dealt a second eight is marked for anything but Split.
TEST_F(Coach, ASplitHandIsNeverAdvisedToSplitAgain) {
    ASSERT_TRUE(watch->ShowCoach(true));
    Run("shoe S8 C6 H8 D10 D8 C2 H2 S2 D2\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    t.Step(2);
    ASSERT_EQ(watch->GetMarkedAction(), CStrategyCoach::ACTION_SPLIT) << "eights against a six";
    Run("click gameButton/split");
    for (int i = 0; i < 600 && !(table->GetGameCount() > 1 &&
                                 table->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && table->CanHit());
         ++i)
        t.Step();
    ASSERT_EQ(table->GetGameCount(), 2);
    t.Step(2);
    EXPECT_FALSE(table->CanSplit());
    EXPECT_GE(watch->GetMarkedAction(), 0);
    EXPECT_NE(watch->GetMarkedAction(), CStrategyCoach::ACTION_SPLIT);
    EXPECT_FALSE(Active("gameButton/split/marker"));
}

// A round dealt from the shuffle: the record verifies, its dealt cards are the round's own cards in
// dealing order (player, dealer, player, dealer, ...), and the cut is the one the Cut button set.
TEST_F(Coach, APlayedRoundIsTheCommittedDeckReadFromTheCut) {
    ASSERT_TRUE(watch->ShowFairness(true));
    t.Step();
    EXPECT_TRUE(Active("coach/fingerprint"));
    const std::string fingerprint = watch->GetFingerprint();
    ASSERT_EQ(fingerprint.size(), 14u);
    EXPECT_NE(Text("coach/fingerprint/Text").find(fingerprint), std::string::npos);
    Run("click coach/cut");
    const int32_t cut = table->GetCut();
    EXPECT_GE(cut, 1);
    EXPECT_LE(cut, 51);
    Run("click betting/bet1/bet3\nclick gameButton/deal");
    StandToTheEnd();

    const auto records = CFairnessLog::Read(&Store());
    ASSERT_EQ(records.size(), 1u);
    std::string reason;
    EXPECT_TRUE(CFairnessProof::Verify(records[0], reason)) << reason;
    CFairnessProof::Record r;
    ASSERT_TRUE(CFairnessProof::Parse(records[0], r, reason));
    EXPECT_EQ(CFairnessProof::Fingerprint(r.commit), fingerprint) << "the fingerprint shown before the bet";
    EXPECT_EQ(r.cut, cut);
    const auto& rules = table->GetRules();
    const auto& player = *rules.GetPlayerCard(0);
    const auto& dealer = rules.GetDealerCard();
    ASSERT_GE(r.dealt.size(), 4u);
    EXPECT_EQ(r.dealt[0], player[0]);
    EXPECT_EQ(r.dealt[1], dealer[0]);
    EXPECT_EQ(r.dealt[2], player[1]);
    EXPECT_EQ(r.dealt[3], dealer[1]);
    std::multiset<int32_t> onTable(player.begin(), player.end());
    onTable.insert(dealer.begin(), dealer.end());
    EXPECT_EQ(onTable, std::multiset<int32_t>(r.dealt.begin(), r.dealt.end()));
    // The next betting phase has a new commitment.
    EXPECT_NE(watch->GetFingerprint(), fingerprint);
}

TEST_F(Coach, ForcedCardsMakeNoRecord) {
    ASSERT_TRUE(watch->ShowFairness(true));
    Run("shoe S10 D9 H9 D8\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilDecision());
    EXPECT_EQ(Text("coach/fingerprint/Text"), "No deck seal\nthis round");
    StandToTheEnd();
    EXPECT_TRUE(CFairnessLog::Read(&Store()).empty());
    EXPECT_EQ(CRoundStats::GetInstance().rounds, 1);
    EXPECT_EQ(CRoundStats::GetInstance().won, 1);
}

TEST_F(Coach, StatisticsCountTheRoundAndSurviveInTheStore) {
    // A blackjack, then a doubled 11 that wins.
    Run("shoe SA D9 HK D8\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    ASSERT_TRUE(UntilIdle());
    Run("shoe S6 D9 H5 D8 SK\nclick gameButton/rebet\nclick gameButton/dealregame");
    ASSERT_TRUE(UntilDecision());
    Run("click gameButton/doubledown");
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    ASSERT_TRUE(UntilIdle());
    CRoundStats kept;
    kept.Load(&Store());
    EXPECT_EQ(kept.rounds, 2);
    EXPECT_EQ(kept.won, 2);
    EXPECT_EQ(kept.blackjacks, 1);
    EXPECT_EQ(kept.doublesWon, 1);
    EXPECT_EQ(kept.largestWin, 200);
    EXPECT_EQ(kept.net, (std::deque<int64_t>{150, 200}));
    EXPECT_EQ(Credit(), 1350);
}

// Insurance bought against a dealer blackjack: the stake and the insurance come back, so the round's net
// is 0 (a push in the statistics), with the insurance counted as bought and paid.
TEST_F(Coach, InsuranceIsCountedAndInTheRoundsNet) {
    Run("shoe SK DA S9 D10\nclick betting/bet1/bet3\nclick gameButton/deal");
    ASSERT_TRUE(UntilState(CBlackJack::GS_INSURANCE));
    for (int i = 0; i < 240 && popupLog.insuranceOffers == 0; ++i)
        t.Step();
    ASSERT_EQ(popupLog.insuranceOffers, 1);
    popupLog.pendingAnswer(true);
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    ASSERT_TRUE(UntilIdle());
    const CRoundStats& s = CRoundStats::GetInstance();
    EXPECT_EQ(s.insuranceBought, 1);
    EXPECT_EQ(s.insurancePaid, 1);
    EXPECT_EQ(s.pushed, 1);
    EXPECT_EQ(s.net, (std::deque<int64_t>{0}));
    EXPECT_EQ(Credit(), 1000);
}

// The insurance question with the coach on: the marker lights the better answer on the real popup
// (declining, for a ten's chance of 16 in 49 against the 1 in 3 that pays), buying is named after the
// round with its cost, and the answer counts towards the coach's accuracy.
TEST_F(Coach, AdvisesTheInsuranceAnswer) {
    auto& ui = UIMANAGER::CUIManager::GetInstance();
    engine::Node* real = t.scene().Find("UICanvas/popups/insurance");
    ASSERT_NE(real, nullptr);
    ui.SetInsurance(real->GetComponent<CInsurancePop>());
    ASSERT_TRUE(watch->ShowCoach(true));
    Run("shoe S9 DA S8 D7\nclick betting/bet1/bet3\nclick gameButton/deal");
    for (int i = 0; i < 600 && !table->CanAnswerInsurance(); ++i)
        t.Step();
    ASSERT_TRUE(table->CanAnswerInsurance());
    t.Step(2);
    EXPECT_EQ(watch->GetMarkedAction(), CTableWatch::MARK_DECLINE);
    EXPECT_TRUE(Active("popups/insurance/no_btn/marker"));
    Run("click popups/insurance/yes_btn");
    ASSERT_TRUE(UntilDecision());
    t.Step(2);
    EXPECT_EQ(watch->GetMarkedAction(), CStrategyCoach::ACTION_STAND) << "back on the table's buttons";
    EXPECT_TRUE(Active("gameButton/stand/marker"));
    Run("click gameButton/stand");
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    t.StepSeconds(1.1);
    char expected[80];
    std::snprintf(expected, sizeof expected, "No insurance was better by %.2f of your bet",
                  0.5 - 1.5 * 16 / 49.0);
    EXPECT_EQ(watch->GetNote(), expected);
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(CRoundStats::GetInstance().coachDecisions, 2);
    EXPECT_EQ(CRoundStats::GetInstance().coachAgreed, 1);
    EXPECT_EQ(CRoundStats::GetInstance().insuranceBought, 1);
}

// The settings panel switches what the table shows (both off by default, the face showing what is on);
// the statistics popup it opens shows the kept statistics and closes like every popup.
TEST_F(Coach, TheSettingsPanelSwitchesTheTableAndOpensTheStatistics) {
    Run("shoe S10 D9 H9 D8\nclick betting/bet1/bet3\nclick gameButton/deal");
    StandToTheEnd();
    Run("click top/menu_btn\nwait 0.3");
    EXPECT_TRUE(Active("popups/setting/coachoff"));
    EXPECT_FALSE(Active("popups/setting/coachon"));
    EXPECT_TRUE(Active("popups/setting/fairoff"));
    Run("click popups/setting/coachoff\nclick popups/setting/fairoff");
    EXPECT_TRUE(Active("popups/setting/coachon"));
    EXPECT_TRUE(Active("popups/setting/fairon"));
    EXPECT_EQ(Store().GetInt(CTableWatch::COACH_KEY), 1);
    EXPECT_EQ(Store().GetInt(CTableWatch::FAIRNESS_KEY), 1);
    EXPECT_TRUE(Active("coach/fingerprint")) << "applied to the table at once";
    Run("click popups/setting/fairon");
    EXPECT_EQ(Store().GetInt(CTableWatch::FAIRNESS_KEY), 0);
    EXPECT_FALSE(Active("coach/fingerprint"));
    EXPECT_TRUE(Active("popups/setting/fairoff"));

    Run("click popups/setting/statsbtn\nwait 0.3");
    EXPECT_TRUE(Active("popups/stats"));
    EXPECT_FALSE(Active("popups/setting"));
    EXPECT_EQ(Text("popups/stats/summary").substr(0, 9), "Rounds 1:");
    EXPECT_TRUE(Active("popups/stats/chart/seg0")) << "one step of the line per round";
    EXPECT_NE(Text("popups/stats/fairList").find("No rounds recorded"), std::string::npos)
        << "that round's cards were forced";
    Run("click popups/stats/closebtn");
    EXPECT_FALSE(Active("popups/stats"));
    // The top bar's home button closes it like every popup.
    Run("click top/menu_btn\nwait 0.3\nclick popups/setting/statsbtn\nwait 0.3\nclick top/home_btn\nwait "
        "0.3");
    EXPECT_FALSE(Active("popups/stats"));
    // So does the back key, and only it: the quit question does not come up.
    Run("click top/menu_btn\nwait 0.3\nclick popups/setting/statsbtn\nwait 0.3\nkey back\nwait 0.3");
    EXPECT_FALSE(Active("popups/stats"));
    EXPECT_FALSE(Active("popups/msgbox"));
    // The panel shows the stored choice when it opens again.
    Run("click top/menu_btn\nwait 0.3");
    EXPECT_TRUE(Active("popups/setting/coachon"));
    EXPECT_TRUE(Active("popups/setting/fairoff"));
}

// A key taps its button only where a tap would: shown, interactable and not covered.
TEST_F(Coach, KeysActOnlyWhereTheirButtonCouldBeTapped) {
    Run("key h\nkey d\nkey 3\nwait 0.1\nexpect bet 100");
    Run("click top/menu_btn\nwait 0.3\nkey 3\nwait 0.1\nexpect bet 100"); // the settings panel covers the
                                                                          // chips
    Run("click popups/setting/closebtn\nwait 0.1\nkey 3\nwait 0.1\nexpect bet 200\nkey c\nwait 0.1\nexpect "
        "bet 0");
    Run("shoe S10 D9 H9 D8\nkey 3\nkey enter");
    ASSERT_TRUE(UntilDecision());
    Run("key space\nkey d\nkey p\nwait 0.2\nexpect state GS_PLAYER_STEP"); // none of them is lit
    Run("key s");
    ASSERT_TRUE(UntilState(CBlackJack::GS_RESULT));
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Credit(), 1100);
    EXPECT_TRUE(CKeyboardPlay::ButtonsFor("x").empty());
}
} // namespace
