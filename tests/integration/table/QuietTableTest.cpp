// The whole table and the quiet question: the started game at the betting screen goes quiet, each kind of
// time-driven work keeps it awake until done, and wherever a round says quiet, two more seconds of frames
// change nothing (so sleeping there instead of ticking cannot stall or skip a step).
#include <functional>

#include "TableFixture.h"
#include "engine/ui/Text.h"
#include "game/CGameManager.h"
#include "services/SOUND_MANAGER/CSoundManager.h"

namespace table_test {
namespace {

using SOUND_MANAGER::CSoundManager;

class QuietTableTest : public TableTest {
protected:
    bool Quiet() { return t.scene().IsQuiet(); }
    // Frames stepped until the scene is quiet; -1 after maxFrames.
    int FramesUntilQuiet(int maxFrames = 60 * 20) {
        for (int i = 0; i < maxFrames; ++i) {
            if (Quiet())
                return i;
            t.Step();
        }
        return Quiet() ? maxFrames : -1;
    }
    // At a quiet point: the frames a sleep would skip change nothing visible and nothing of the round.
    void ExpectStill(const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(Quiet());
        const uint64_t version = t.scene().GetVisualVersion();
        const auto state = table->GetGameStatus();
        const int64_t credit = Credit();
        t.Step(120);
        EXPECT_EQ(t.scene().GetVisualVersion(), version) << "the scene moved while it claimed to be quiet";
        EXPECT_EQ(table->GetGameStatus(), state);
        EXPECT_EQ(Credit(), credit);
        EXPECT_TRUE(Quiet());
    }
    std::string TopCredit() {
        auto* text = t.scene().Find("UICanvas/top/coin/Text")->GetComponent<engine::Text>();
        return text ? text->GetText() : "<none>";
    }
};

TEST_F(QuietTableTest, TheStartedGameGoesQuietAtTheBettingScreen) {
    const int frames = FramesUntilQuiet();
    ASSERT_GE(frames, 0) << "the betting screen never went quiet";
    // The 3.2 s intro plays to its end and hands over to the looping tune, which needs no frames.
    EXPECT_GE(frames, 180);
    EXPECT_LT(frames, 60 * 5);
    EXPECT_TRUE(CSoundManager::GetInstance()->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BACKMUSIC));
    EXPECT_EQ(TopCredit(), "1,000");
    ExpectStill("betting screen");
}

struct Disturbance {
    const char* name;
    std::function<void()> start;
    int minFrames; // the work takes at least this long at 60 fps
};

TEST_F(QuietTableTest, TimeDrivenWorkKeepsTheGameAwakeUntilItIsDone) {
    ASSERT_GE(FramesUntilQuiet(), 0);
    CSoundManager* sound = CSoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    int fired = 0;
    const Disturbance cases[] = {
        {"delayed action pending",
         [&] {
             auto a = CDelayedAction::Create();
             a.Set(0.5f, CDelayedAction::OnActionCall([&] { ++fired; }));
             CGameManager::GetInstance()->AddDelayedActon(a);
         },
         30},
        {"credit counter running", [&] { CUserData::GetInstance().AddCredit(500); }, 30},
        {"music fading in", [&] { sound->PlayMusic(CBlackJack::SOUND_BLACKJACK_BG2, true, 0.8f, nullptr); },
         48},
        {"effect that ends by itself",
         [&] { sound->PlayEffect(CBlackJack::SOUND_BLACKJACK_CHIPMOVE, false, false); }, 5},
        {"music that ends and calls back",
         [&] { sound->PlayMusic(CBlackJack::SOUND_BLACKJACK_WIN, false, [&](int32_t) { ++fired; }); }, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        t.Step();
        EXPECT_FALSE(Quiet());
        const int frames = FramesUntilQuiet();
        ASSERT_GE(frames, 0) << "never went quiet again";
        EXPECT_GE(frames + 1, c.minFrames) << "went quiet before the work was done";
        ExpectStill(c.name);
    }
    EXPECT_EQ(fired, 2) << "the delayed action and the music's completion each ran once";
    EXPECT_EQ(TopCredit(), "1,500");
}

TEST_F(QuietTableTest, LoopingOrPausedSoundNeedsNoFrames) {
    CSoundManager* sound = CSoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(FramesUntilQuiet(), 0);
    sound->PlayMusic(CBlackJack::SOUND_BLACKJACK_BG2, true, nullptr);
    t.Step();
    EXPECT_TRUE(Quiet()) << "a looping tune without a fade kept the game awake";
    ASSERT_TRUE(sound->IsMusicPlaying(CBlackJack::SOUND_BLACKJACK_BG2));
    sound->PlayMusic(CBlackJack::SOUND_BLACKJACK_WIN, false, nullptr);
    t.Step();
    EXPECT_FALSE(Quiet());
    for (const auto& c : sound->GetMusicChannels())
        const_cast<SOUND_MANAGER::CSoundSource&>(c).Pause();
    t.Step();
    EXPECT_TRUE(Quiet()) << "a paused sound does not end";
}

TEST_F(QuietTableTest, ARoundIsAwakeWhileItMovesAndStillWhereverItIsQuiet) {
    ASSERT_GE(FramesUntilQuiet(), 0);
    Run("shoe S10 D7 H9 C10\nclick betting/bet1/bet1\nwait 0.5\nexpect bet 10\nclick gameButton/deal");
    EXPECT_FALSE(Quiet());
    const int dealing = FramesUntilQuiet();
    ASSERT_GE(dealing, 0);
    EXPECT_GT(dealing, 60) << "quiet while the cards were still being dealt";
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_PLAYER_STEP) << "went quiet before the player's turn";
    ExpectStill("the player's turn");

    Run("click gameButton/stand");
    EXPECT_FALSE(Quiet());
    ASSERT_GE(FramesUntilQuiet(), 0);
    EXPECT_EQ(table->GetGameStatus(), CBlackJack::GS_IDLE) << "went quiet before the round settled";
    EXPECT_EQ(Credit(), 1010);
    EXPECT_EQ(TopCredit(), "1,010");
    ExpectStill("after the round");
}

} // namespace
} // namespace table_test
