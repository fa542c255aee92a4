// CPU time of one headless frame of the real table at the busiest moment of a split round: the frame with
// the most running tweens (cards turning and gathering, chip stacks flying, the win counter) while a split
// round is settled, the draw list built as the backend does. Each iteration plays rounds on the real scene
// until one can be split, plays it to the end, and reports the thread CPU time of that one frame (manual
// time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/assets/ResourceLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Selectable.h"
#include "game/CGameSession.h"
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
    engine::HeadlessBackend backend{clock};
    engine::ResourceLoader resources{TABLORA_ASSET_DIR};
    std::optional<CGameSession> session; // outlives the scene
    engine::Scene scene;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tablora-bench-" + std::to_string(::getpid()));

    Table() {
        std::filesystem::create_directories(dir);
        engine::Clock::Set(&clock);
        engine::Scene::SetCurrent(&scene);
        engine::ResourceLoader::SetCurrent(&resources);
        backend.Init(engine::BackendOptions{});
        scene.SetAudio(backend.GetAudio());
        session.emplace(GameStartup{dir.string(), nullptr});
        engine::SettingsStore::Current()->SetInt("tac", 1);
        engine::SceneLoader::LoadScene(std::string("scenes/table"), scene, resources);
        Step();
        Step();
        CUserData::GetInstance().SetCredit(1'000'000'000);
    }
    ~Table() {
        engine::ResourceLoader::SetCurrent(nullptr);
        engine::Scene::SetCurrent(nullptr);
        engine::Clock::Set(nullptr);
        std::filesystem::remove_all(dir);
    }
    // One frame as the headless binary runs it: input, the scene's step, the draw list when something
    // visible changed, then the clock moves on.
    void Step() {
        backend.PumpEvents(scene);
        scene.Step();
        backend.Present(scene);
        clock.Advance(1.0 / 60);
    }
    CBlackJack& Game() { return *CBlackJack::GetInstance(); }
    void Until(int32_t state) {
        for (int i = 0; i < 60 * 60 && Game().GetGameStatus() != state; ++i)
            Step();
    }
    // Frames until the player may act on a card in place: Stand is offered again.
    void UntilPlayerCanAct() {
        engine::Node* stand = scene.Find("UICanvas/gameButton/stand");
        auto* button = stand ? stand->GetComponent<engine::Selectable>() : nullptr;
        if (!button)
            return;
        Step(); // a hand change shows Stand for the moment the badges swap
        for (int i = 0; i < 60 * 5 &&
                        !(button->IsInteractable() && Game().GetGameStatus() == CBlackJack::GS_PLAYER_STEP);
             ++i)
            Step();
        for (int i = 0; i < 15; ++i) // past the badge swap of a hand change
            Step();
        for (int i = 0; i < 60 * 5 && !button->IsInteractable(); ++i)
            Step();
    }
};

void BM_SplitRoundBusiestFrame(benchmark::State& state) {
    const auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Table table;
    size_t busiestTweens = 0;
    double slowestSum = 0;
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
        if (game.GetGameStatus() == CBlackJack::GS_PLAYER_STEP) {
            state.SkipWithError("the split round did not reach the dealer");
            break;
        }
        // From the dealer's turn to idle: time each frame, keep the one with the most tweens running.
        double busiestTime = 0;
        double slowest = 0;
        size_t mostTweens = 0;
        for (int i = 0; i < 60 * 20 && !(game.GetGameStatus() == CBlackJack::GS_IDLE && i > 0); ++i) {
            const size_t tweens = engine::TweenManager::Of(table.scene).GetActiveCount();
            const double before = ThreadCpuSeconds();
            table.Step();
            const double spent = ThreadCpuSeconds() - before;
            slowest = std::max(slowest, spent);
            if (tweens > mostTweens) {
                mostTweens = tweens;
                busiestTime = spent;
            }
        }
        busiestTweens = mostTweens;
        slowestSum += slowest;
        state.SetIterationTime(busiestTime);
    }
    state.counters["tweens"] = static_cast<double>(busiestTweens);
    // The slowest frame of the settled round, whatever its cause, averaged over the iterations.
    state.counters["slowest_us"] =
        state.iterations() ? slowestSum / static_cast<double>(state.iterations()) * 1e6 : 0;
    engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_SplitRoundBusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace
