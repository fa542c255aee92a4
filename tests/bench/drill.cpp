// The decision drill's work per decision. Next decision: dealing and valuing the decision that waits
// behind the one on screen (the drill's one heavy piece of work, done on a frame of its own), over a
// session of 60 decisions from a fresh drill (the coach's caches empty at the first; the rules' shared
// table of dealer hands built outside the timing), with the session's slowest decision as a counter.
// Choice: what the frame of a choice does (judging it against the values at hand and adding it to the
// tally). Rules (the argument): this table; six decks; eight decks, dealer hits soft 17, late surrender.
#include "BLACK_JACK/CDecisionDrill.h"
#include "BLACK_JACK/CTableRules.h"
#include "frame/CRandomUtil.h"
#include "services/CDrillTally.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {
using BLACK_JACK::CDecisionDrill;

const char* const RULES[] = {"table", "decks=6", "decks=8 dealer=h17 surrender=late"};
constexpr int SESSION = 60;

BLACK_JACK::CTableRules RulesOf(int64_t index) {
    BLACK_JACK::CTableRules rules = BLACK_JACK::CTableRules::ThisTable();
    std::string error;
    if (index > 0)
        BLACK_JACK::CTableRules::Parse(RULES[index], rules, error);
    return rules;
}

void BM_DrillNextDecision(benchmark::State& state) {
    CRandomUtil::InitRandom();
    const BLACK_JACK::CTableRules rules = RulesOf(state.range(0));
    CDecisionDrill(rules).Deal(); // the rules' shared table of dealer hands
    double slowest = 0, total = 0;
    int64_t decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDecisionDrill drill(rules);
        state.ResumeTiming();
        for (int i = 0; i < SESSION; ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(drill.Deal());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++decisions;
        }
    }
    state.counters["mean_ms"] = total / static_cast<double>(std::max<int64_t>(1, decisions));
    state.counters["slowest_ms"] = slowest;
    state.SetLabel(RULES[state.range(0)]);
}
BENCHMARK(BM_DrillNextDecision)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_DrillChoice(benchmark::State& state) {
    CRandomUtil::InitRandom();
    CDecisionDrill drill(RulesOf(state.range(0)));
    const CDecisionDrill::Decision d = drill.Deal();
    CDrillTally tally;
    int32_t choice = 0;
    for (auto _ : state) {
        while (!d.advice.legal[static_cast<size_t>(choice)])
            choice = (choice + 1) % BLACK_JACK::CStrategyCoach::ACTION_COUNT;
        const auto v = CDecisionDrill::Judge(d, choice);
        tally.Add(static_cast<int32_t>(d.kind), v.right, {d.hand, d.dealerUp, v.choice, v.best, v.cost});
        benchmark::DoNotOptimize(tally);
        choice = (choice + 1) % BLACK_JACK::CStrategyCoach::ACTION_COUNT;
    }
    state.SetLabel(RULES[state.range(0)]);
}
BENCHMARK(BM_DrillChoice)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
} // namespace
