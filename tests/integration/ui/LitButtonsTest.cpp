// The real table through whole rounds, checked after every frame: each action button on screen is lit
// exactly when the table would accept its action (the rule checks that the entry points use), so a lit
// button always acts and a dark one never would. The rounds are those where the two used to part: a
// double bet the credit cannot cover, a split the credit cannot cover, a chip tapped while the chips fly
// after DEAL, a stake the credit cannot cover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "integration/table/TableFixture.h"

namespace {

class LitButtons : public table_test::TableTest {
protected:
    struct Control {
        const char* path;
        std::function<bool()> accepted;
    };
    std::vector<Control> Controls() {
        CBlackJack* b = table;
        return {
            {"gameButton/deal", [b] { return b->CanDeal(); }},
            {"gameButton/clear", [b] { return b->CanClear(); }},
            {"gameButton/dealregame", [b] { return b->CanDeal(); }},
            {"gameButton/clearregame", [b] { return b->CanClear(); }},
            {"gameButton/rebet", [b] { return b->CanRebet(); }},
            {"gameButton/doublebet", [b] { return b->CanDoubleBet(); }},
            {"gameButton/hit", [b] { return b->CanHit(); }},
            {"gameButton/stand", [b] { return b->CanStand(); }},
            {"gameButton/doubledown", [b] { return b->CanDoubleDown(); }},
            {"gameButton/split", [b] { return b->CanSplit(); }},
        };
    }
    // After every frame of the script: a shown button is lit exactly when its action is accepted.
    void Play(const std::string& text) {
        script.LoadText(text);
        const auto controls = Controls();
        int checked = 0;
        for (int i = 0; i < 60 * 120; ++i) {
            t.Step();
            for (const Control& c : controls) {
                if (!Active(c.path))
                    continue;
                const auto* button =
                    t.scene().Find(std::string("UICanvas/") + c.path)->GetComponent<engine::Button>();
                ASSERT_NE(button, nullptr) << c.path;
                ++checked;
                if (button->IsInteractable() != c.accepted()) {
                    ADD_FAILURE() << c.path
                                  << (button->IsInteractable() ? " lit but refused" : " dark but accepted")
                                  << " in " << CBlackJack::GetStateName(table->GetGameStatus())
                                  << " at frame " << i << ", credit " << Credit() << ", bet "
                                  << table->GetTotalBet();
                    return;
                }
            }
            const auto s = script.Tick(t.scene(), nullptr);
            if (s == engine::ScriptRunner::Status::Failed) {
                ADD_FAILURE() << script.GetFailure() << "\n" << text;
                return;
            }
            if (s == engine::ScriptRunner::Status::Passed) {
                EXPECT_GT(checked, 0);
                return;
            }
        }
        ADD_FAILURE() << "script did not finish";
    }
};

TEST_F(LitButtons, ADoubleBetTheCreditCannotCoverIsDark) {
    Play("set credit 150\n"
         "click betting/bet1/bet3\n" // 100
         "expect bet 100\n"
         "expect interactable gameButton/deal true\n"
         "shoe S9 D7 HK C9 D2\n"
         "click gameButton/deal\n"
         "wait 6\n"
         "expect state GS_PLAYER_STEP\n"
         "click gameButton/stand\n"
         "wait 12\n"
         "expect state GS_IDLE\n"
         "expect interactable gameButton/doublebet false\n");
}

TEST_F(LitButtons, ASplitTheCreditCannotCoverIsDark) {
    Play("set credit 150\n"
         "click betting/bet1/bet3\n"
         "shoe S8 D7 H8 C9 D2 S3\n"
         "click gameButton/deal\n"
         "wait 6\n"
         "expect state GS_PLAYER_STEP\n"
         "expect interactable gameButton/split false\n"
         "click gameButton/stand\n"
         "wait 12\n"
         "expect state GS_IDLE\n");
}

TEST_F(LitButtons, AChipTappedWhileTheChipsFlyAfterDealLightsNothing) {
    Play("click betting/bet1/bet3\n"
         "shoe S8 D7 H9 C9 D2 S3\n"
         "click gameButton/deal\n"
         "tick 2\n"
         "click betting/bet1/bet1\n"
         "tick 2\n"
         "click betting/bet1/bet2\n"
         "wait 6\n"
         "expect state GS_PLAYER_STEP\n"
         "expect bet 135\n" // chips during the flight join the bet about to be staked
         "click gameButton/hit\n"
         "wait 3\n"
         "click gameButton/stand\n"
         "wait 12\n"
         "expect state GS_IDLE\n");
}

TEST_F(LitButtons, AStakeTheCreditCannotCoverLeavesDealDark) {
    Play("set credit 60\n"
         "click betting/bet1/bet3\n" // 100 on a credit of 60
         "tick 2\n"
         "expect interactable gameButton/deal false\n"
         "click gameButton/clear\n"
         "click betting/bet1/bet2\n"
         "click betting/bet1/bet2\n"
         "expect bet 50\n"
         "expect interactable gameButton/deal true\n");
}

} // namespace
