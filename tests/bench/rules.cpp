// Rules throughput: shuffles per second, and rounds per second of shuffle + opening deal + scoring of
// both hands. Each runs on the system clock (as the game does: two local-time reads per shuffle) and on
// a manual clock, which leaves out the cost of reading the local time.
#include "BLACK_JACK/CBJScoreInfo.h"
#include "BLACK_JACK/CBlackJackGame.h"
#include "engine/core/Clock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using BLACK_JACK::CBJScoreInfo;
using BLACK_JACK::CBlackJackGame;

// Arg 0: system clock; arg 1: manual clock, moved 1 ms per iteration so the burnt draws vary as in play.
struct ClockChoice {
    explicit ClockChoice(const benchmark::State& state) {
        if (state.range(0) == 1)
            scoped = std::make_unique<engine::ScopedClock>(manual);
    }
    void Tick() {
        if (scoped)
            manual.Advance(0.001);
    }
    engine::ManualClock manual;
    std::unique_ptr<engine::ScopedClock> scoped;
};

void BM_Shuffle(benchmark::State& state) {
    ClockChoice clock(state);
    CBlackJackGame game;
    for (auto _ : state) {
        clock.Tick();
        game.InitCardList();
        benchmark::DoNotOptimize(game);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shuffle)->ArgName("manual_clock")->Arg(0)->Arg(1);

void BM_ScoredOpeningDeal(benchmark::State& state) {
    ClockChoice clock(state);
    CBlackJackGame game;
    CBJScoreInfo player, dealer;
    for (auto _ : state) {
        clock.Tick();
        game.InitCardList();
        game.StartGame();
        game.GetScore(true, 0, player);
        game.GetScore(false, 0, dealer);
        benchmark::DoNotOptimize(player);
        benchmark::DoNotOptimize(dealer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoredOpeningDeal)->ArgName("manual_clock")->Arg(0)->Arg(1);

// The clock-dependent burn alone (30..299 discarded draws), which dominates a shuffle.
void BM_InitRandom(benchmark::State& state) {
    ClockChoice clock(state);
    CBlackJackGame game;
    for (auto _ : state) {
        clock.Tick();
        benchmark::DoNotOptimize(game.InitRandom());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InitRandom)->ArgName("manual_clock")->Arg(0)->Arg(1);

} // namespace
