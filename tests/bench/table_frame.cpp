// CPU time of one headless frame of the real table at the busiest moment of a split round: the frame with
// the most running tweens (cards turning and gathering, chip stacks flying, the win counter) while a split
// round is settled. Each iteration plays rounds on the real scene until one can be split, plays it to the
// end, and reports the thread CPU time of that one frame (manual time).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/assets/ResourceLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "game/GameComponents.h"
#include "game/table/CBlackJack.h"
#include "services/CUserData.h"

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Table {
    engine::ManualClock clock;
    engine::HeadlessAudio audio;
    engine::ResourceLoader resources{TABLORA_ASSET_DIR};
    engine::Scene scene;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tablora-bench-" + std::to_string(::getpid()));

    Table() {
        std::filesystem::create_directories(dir);
        engine::Clock::Set(&clock);
        engine::Scene::SetCurrent(&scene);
        engine::ResourceLoader::SetCurrent(&resources);
        scene.SetAudio(&audio);
        StartGame(GameStartup{dir.string(), nullptr});
        engine::SettingsStore::Current()->SetInt("tac", 1);
        engine::SceneLoader::LoadScene(std::string("scenes/table"), scene, resources);
        Step();
        Step();
        CUserData::GetInstance().SetCredit(1'000'000'000);
    }
    ~Table() {
        StopGame();
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::Scene::SetCurrent(nullptr);
        engine::Clock::Set(nullptr);
        std::filesystem::remove_all(dir);
    }
    void Step() {
        clock.Advance(1.0 / 60);
        scene.Step();
    }
    CBlackJack& Game() { return *CBlackJack::GetInstance(); }
    void Until(int32_t state) {
        for (int i = 0; i < 60 * 60 && Game().GetGameStatus() != state; ++i)
            Step();
    }
    // Frames until the player may act on a card in place (Hit and Stand accepted again).
    void UntilPlayerCanAct() {
        const auto hand = [this] {
            return Game().GetRules().GetPlayerCardCount(0) + Game().GetRules().GetPlayerCardCount(1);
        };
        const int cards = hand();
        for (int i = 0; i < 60 * 5; ++i) {
            Step();
            if (hand() > cards)
                break;
        }
        for (int i = 0; i < 60; ++i)
            Step();
    }
};

void BM_SplitRoundBusiestFrame(benchmark::State& state) {
    const auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Table table;
    size_t busiestTweens = 0;
    for (auto _ : state) {
        CBlackJack& game = table.Game();
        // Rounds until the opening hand is a pair.
        for (;;) {
            table.Until(CBlackJack::GS_IDLE);
            game.OnBet(100);
            game.OnDealReGame();
            game.OnDeal();
            table.Until(CBlackJack::GS_PLAYER_STEP);
            if (game.GetGameStatus() == CBlackJack::GS_PLAYER_STEP && game.GetRules().CheckSplitable(0))
                break;
            game.OnPlayerStand();
            table.Until(CBlackJack::GS_RESULT);
        }
        game.StartSplitStep();
        table.Until(CBlackJack::GS_PLAYER_STEP);
        table.UntilPlayerCanAct();
        game.OnPlayerStand();
        table.UntilPlayerCanAct();
        game.OnPlayerStand();
        // From the dealer's turn to idle: time each frame, keep the one with the most tweens running.
        double busiestTime = 0;
        size_t mostTweens = 0;
        for (int i = 0; i < 60 * 20 && !(game.GetGameStatus() == CBlackJack::GS_IDLE && i > 0); ++i) {
            const size_t tweens = engine::TweenManager::Of(table.scene).GetActiveCount();
            const double before = ThreadCpuSeconds();
            table.Step();
            const double spent = ThreadCpuSeconds() - before;
            if (tweens > mostTweens) {
                mostTweens = tweens;
                busiestTime = spent;
            }
        }
        busiestTweens = mostTweens;
        state.SetIterationTime(busiestTime);
    }
    state.counters["tweens"] = static_cast<double>(busiestTweens);
    engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_SplitRoundBusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace
