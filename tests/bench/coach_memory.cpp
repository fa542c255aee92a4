// The coach over a long session: decisions each from a shoe of its own (two cards and the up card of a
// shuffled deck, and 4 to 15 more cards out of the shoe, as a split hand's or a shoe dealt on), so that its
// caches fill as the longest sessions would fill them. Reported: the caches' entries at the end, the time
// per decision, and the process's peak resident memory (VmHWM). Run it alone, one figure a process:
//   build-bench/tests/bench/bench_coach_memory --benchmark_filter='/20000'
#include "BLACK_JACK/CStrategyCoach.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {
using BLACK_JACK::CStrategyCoach;

double PeakResidentMB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_CoachLongSession(benchmark::State& state) {
    const auto decisions = static_cast<int>(state.range(0));
    size_t dealer = 0, play = 0;
    for (auto _ : state) {
        std::mt19937 rng(2027);
        CStrategyCoach coach;
        std::vector<int32_t> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        CStrategyCoach::Situation s;
        CStrategyCoach::Advice a;
        std::string error;
        for (int i = 0; i < decisions; ++i) {
            std::shuffle(deck.begin(), deck.end(), rng);
            s.hand = {deck[0], deck[1]};
            s.dealerUp = deck[2];
            s.seen.assign(deck.begin() + 3, deck.begin() + 3 + 4 + i % 12);
            coach.Advise(s, a, error);
            benchmark::DoNotOptimize(a);
        }
        dealer = coach.DealerCacheSize();
        play = coach.PlayCacheSize();
    }
    state.counters["dealer_entries"] = static_cast<double>(dealer);
    state.counters["play_entries"] = static_cast<double>(play);
    state.counters["per_decision"] = benchmark::Counter(
        decisions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = PeakResidentMB();
}
BENCHMARK(BM_CoachLongSession)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
