// Over a restart on the same data folder: a round in play resumes standing where it stood within two
// seconds of the first frame (its journal replayed without its animations), and the last bet is still
// there for REBET.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SettingsStore.h"
#include "game/CGameSession.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CCardClip.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

namespace {

// One run of the game on a data folder, from its start to its end (or its kill: nothing is settled).
class Life {
public:
    explicit Life(const std::string& dir) : mSession(GameStartup{dir, &mScript}) {
        engine::SettingsStore::Current()->SetInt("tac", 1);
        EXPECT_TRUE(engine::SceneLoader::LoadScene(std::string("scenes/table"), t.scene(), t.resources()));
        t.Step(1);
    }
    void Run(const std::string& text) {
        mScript.LoadText(text);
        for (int i = 0; i < 60 * 60; ++i) {
            t.Step();
            const auto s = mScript.Tick(t.scene(), nullptr);
            if (s == engine::ScriptRunner::Status::Failed) {
                ADD_FAILURE() << mScript.GetFailure() << "\n" << text;
                return;
            }
            if (s == engine::ScriptRunner::Status::Passed)
                return;
        }
        ADD_FAILURE() << "script did not finish";
    }
    CBlackJack* Table() const { return CBlackJack::GetInstance(); }
    int VisiblePlayerCards() const {
        int n = 0;
        for (const CCardClip* c : Table()->GetPlayerCardList(true))
            n += c->IsVisible() ? 1 : 0;
        return n;
    }

private:
    engine::ScriptRunner mScript;
    CGameSession mSession;

public:
    testing_support::TestScene t;
};

// A round of three player cards, killed in the player's turn: the journal holds it.
void PlayAndKill(const std::string& dir) {
    Life first(dir);
    first.Run("set credit 1000\nwait 1.5\nclick betting/bet1/bet3\nshoe S10 D7 H2 C9 D3 H4\n"
              "click gameButton/deal\nwait 7\nexpect state GS_PLAYER_STEP\nclick gameButton/hit\nwait 2\n");
    ASSERT_EQ(first.VisiblePlayerCards(), 3);
}

// Steps until the resumed round stands at the player's turn again; the frames it took.
int CatchUp(Life& life) {
    int frames = 1;
    for (; frames < 60 * 10; ++frames) {
        if (life.Table()->GetGameStatus() == CBlackJack::GS_PLAYER_STEP && life.VisiblePlayerCards() == 3 &&
            life.Table()->CanHit())
            break;
        life.t.Step();
    }
    return frames;
}

// The effects the headless audio started from position from on (clip names: "cmove", "chipmove").
std::vector<std::string> EffectsPlayed(Life& life, size_t from) {
    std::vector<std::string> out;
    const auto& log = life.t.audio().GetPlayLog();
    for (size_t i = from; i < log.size(); ++i)
        for (const char* effect : {"/cmove", "/cflip", "/chipmove", "/chipget", "/click"})
            if (log[i].find(effect) != std::string::npos)
                out.push_back(log[i].substr(log[i].rfind('/') + 1));
    return out;
}

TEST(TableRestart, AResumedRoundStandsWhereItStoodWithinTwoSecondsOfTheFirstFrame) {
    testing_support::TestDir dir("resume");
    PlayAndKill(dir.Path().string());
    Life second(dir.Path().string());
    EXPECT_LE(CatchUp(second), 120) << "frames until the resumed round stood at the player's turn again";
    second.Run("expect credit 900\nclick gameButton/stand\nwait 8\nexpect state GS_IDLE\n");
}

TEST(TableRestart, TheCatchUpIsSilentAndThePlayAfterItIsHeard) {
    testing_support::TestDir dir("resume_quiet");
    PlayAndKill(dir.Path().string());
    Life second(dir.Path().string());
    const size_t from = second.t.audio().GetPlayLog().size();
    CatchUp(second);
    second.t.Step(2);
    const auto replayed = EffectsPlayed(second, from);
    EXPECT_TRUE(replayed.empty()) << "heard while catching up: " << testing::PrintToString(replayed);
    const size_t after = second.t.audio().GetPlayLog().size();
    second.Run("click gameButton/hit\nwait 1\n");
    EXPECT_FALSE(EffectsPlayed(second, after).empty()) << "the player's own hit is heard";
}

TEST(TableRestart, TheLastBetIsStillThereForRebet) {
    testing_support::TestDir dir("lastbet");
    {
        Life first(dir.Path().string());
        first.Run("set credit 1000\nwait 1.5\nclick betting/bet1/bet3\nclick betting/bet1/bet2\n"
                  "shoe S10 D7 H9 C9\nclick gameButton/deal\nwait 7\nclick gameButton/stand\nwait 8\n"
                  "expect state GS_IDLE\nexpect interactable gameButton/rebet true\n");
    }
    Life second(dir.Path().string());
    second.Run("wait 1.5\nexpect active gameButton/rebet true\nexpect interactable gameButton/rebet true\n"
               "click gameButton/rebet\nexpect bet 125\n");
}

TEST(TableRestart, AKeptBetTheTableDoesNotTakeIsIgnored) {
    for (const char* stored : {"-5", "50000001", "\"lots\""}) {
        SCOPED_TRACE(stored);
        testing_support::TestDir dir("lastbet_bad");
        std::ofstream(dir.Path() / "settings.json") << "{\"tac\": 1, \"last_bet\": " << stored << "}\n";
        engine::LogCapture log;
        Life life(dir.Path().string());
        life.Run("wait 1\nexpect active gameButton/deal true\nexpect active gameButton/rebet false\n");
        EXPECT_TRUE(log.Contains("last_bet is not a bet the table takes"));
    }
}

} // namespace
