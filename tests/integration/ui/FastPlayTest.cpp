// The fast play switch of the settings panel, through the real table: the same round (the same shoe) takes
// half the game time with it on, from DEAL to the table ready for the next bet, and the choice is kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/popups/CUISetting.h"
#include "integration/table/TableFixture.h"

namespace {

class FastPlay : public table_test::TableTest {
protected:
    // Game seconds from DEAL to idle for a round with a hit, a stand and a dealer who draws.
    double RoundSeconds(const std::string& deal) {
        Run("click betting/bet1/bet3\n"
            "shoe S5 D6 H6 C4 D3 S10 C2\n"
            "click gameButton/" +
            deal + "\n");
        int frames = 0;
        while (table->GetGameStatus() == CBlackJack::GS_IDLE && frames < 600)
            t.Step(), ++frames;
        while (!table->CanHit() && frames < 6000)
            t.Step(), ++frames;
        Run("click gameButton/hit\n");
        while (!table->CanStand() && frames < 6000)
            t.Step(), ++frames;
        Run("click gameButton/stand\n");
        while (!table->CanRebet() && frames < 6000)
            t.Step(), ++frames;
        EXPECT_LT(frames, 6000);
        return frames / 60.0 * t.scene().GetTimeScale(); // frames at the scale: game time
    }
};

TEST_F(FastPlay, TheSwitchHalvesARoundAndIsKept) {
    const double normalFrames = RoundSeconds("deal") / t.scene().GetTimeScale();
    EXPECT_EQ(t.scene().GetTimeScale(), 1.0f) << "off by default";
    Run("click top/menu_btn\n"
        "expect active popups/setting/fastoff true\n"
        "click popups/setting/fastoff\n"
        "expect active popups/setting/faston true\n"
        "click popups/setting/closebtn\n"
        "click gameButton/clearregame\n");
    EXPECT_EQ(engine::SettingsStore::Current()->GetInt(CUISetting::FAST_KEY, 0), 1);
    EXPECT_EQ(t.scene().GetTimeScale(), CUISetting::FAST_PLAY_SPEED);
    const double fastFrames = RoundSeconds("dealregame") / t.scene().GetTimeScale();
    // Real time on screen: half, give or take the frames a step rounds to.
    EXPECT_NEAR(fastFrames / normalFrames, 0.5, 0.05) << normalFrames << " s against " << fastFrames << " s";
    // Off again: the normal pace.
    Run("click top/menu_btn\n"
        "click popups/setting/faston\n"
        "click popups/setting/closebtn\n");
    EXPECT_EQ(t.scene().GetTimeScale(), 1.0f);
    EXPECT_EQ(engine::SettingsStore::Current()->GetInt(CUISetting::FAST_KEY, 1), 0);
}

// A tap on the win counter shows its end at once.
TEST_F(FastPlay, ATapOnTheWinCounterSkipsToItsEnd) {
    Run("click betting/bet1/bet3\n"
        "shoe S10 D10 HK C7\n" // 20 against 17: the 100 staked comes back with 100 won
        "click gameButton/deal\n");
    for (int i = 0; i < 1200 && !table->CanStand(); ++i)
        t.Step();
    Run("click gameButton/stand\n");
    auto* counter = t.scene().Find("UICanvas/BigText")->GetComponent<engine::Text>();
    int frames = 0;
    while ((counter->GetText().empty() || counter->GetText() == "0") && frames++ < 1200)
        t.Step();
    ASSERT_LT(frames, 1200) << "no win counter";
    ASSERT_NE(counter->GetText(), CBlackJack::FormatWinCounter(200)) << "already at its end";
    Run("click BigText\n");
    EXPECT_EQ(counter->GetText(), CBlackJack::FormatWinCounter(200));
}

} // namespace
