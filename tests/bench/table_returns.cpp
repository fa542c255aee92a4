// What the table screen's return costs: a lookup in the kept table of every offered table's return, against
// working one out with the coach from a cold start, as a screen that computed it would on each tap (the
// eight-deck shoe with the most rules to play: dealer hits soft 17, double after a split, late surrender,
// four hands).
#include <benchmark/benchmark.h>

#include <string>

#include "BLACK_JACK/CStrategyCoach.h"
#include "BLACK_JACK/CTableMenu.h"
#include "BLACK_JACK/CTableReturns.h"

namespace {
using BLACK_JACK::CTableRules;

void BM_TableReturnLookup(benchmark::State& state) {
    const auto& tables = BLACK_JACK::CTableMenu::Tables();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BLACK_JACK::CTableReturns::Of(tables[i++ % tables.size()].rules));
}
BENCHMARK(BM_TableReturnLookup)->Unit(benchmark::kNanosecond);

void BM_TableReturnByCoachCold(benchmark::State& state) {
    CTableRules rules;
    std::string error;
    CTableRules::Parse("decks=8 dealer=h17 double=any das=yes surrender=late splits=3", rules, error);
    for (auto _ : state) {
        BLACK_JACK::CStrategyCoach coach(rules);
        benchmark::DoNotOptimize(coach.ExpectedReturn());
    }
}
BENCHMARK(BM_TableReturnByCoachCold)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
