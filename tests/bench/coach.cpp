// The strategy coach's time per decision. Cold: a fresh coach's first decision of a fresh deck, nothing
// cached (the dealer hand table is built once per process and is left out). Warm: the same decision again
// (a later decision of a round that reuses the cache). Hands: easy ones, the slow ones (many hit states
// against a 2; aces against a 2 is the slowest first decision of all), and every first decision of a deal
// in turn.
#include "BLACK_JACK/CCardNames.h"
#include "BLACK_JACK/CStrategyCoach.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
using BLACK_JACK::CStrategyCoach;

CStrategyCoach::Situation Make(const char* hand, const char* up) {
    CStrategyCoach::Situation s;
    std::string error;
    std::vector<int32_t> upCard;
    BLACK_JACK::CCardNames::Parse(hand, s.hand, error);
    BLACK_JACK::CCardNames::Parse(up, upCard, error);
    s.dealerUp = upCard.at(0);
    return s;
}

const char* const HANDS[][2] = {
    {"S10 H6", "C10"}, {"S8 H8", "C10"}, {"S2 H3", "C2"}, {"S2 H2", "C2"}, {"SA DA", "C2"}};

void BM_CoachColdDecision(benchmark::State& state) {
    const auto s = Make(HANDS[state.range(0)][0], HANDS[state.range(0)][1]);
    CStrategyCoach coach;
    CStrategyCoach::Advice a;
    std::string error;
    for (auto _ : state) {
        coach.ClearCache();
        coach.Advise(s, a, error);
        benchmark::DoNotOptimize(a);
    }
    state.SetLabel(std::string(HANDS[state.range(0)][0]) + " / " + HANDS[state.range(0)][1]);
}
BENCHMARK(BM_CoachColdDecision)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_CoachWarmDecision(benchmark::State& state) {
    const auto s = Make(HANDS[state.range(0)][0], HANDS[state.range(0)][1]);
    CStrategyCoach coach;
    CStrategyCoach::Advice a;
    std::string error;
    coach.Advise(s, a, error);
    for (auto _ : state) {
        coach.Advise(s, a, error);
        benchmark::DoNotOptimize(a);
    }
    state.SetLabel(std::string(HANDS[state.range(0)][0]) + " / " + HANDS[state.range(0)][1]);
}
BENCHMARK(BM_CoachWarmDecision)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Every two-card hand against every up card (the first decision of each deal), each from a cold cache:
// the mean over deals of a fresh deck.
void BM_CoachColdEveryDeal(benchmark::State& state) {
    std::vector<CStrategyCoach::Situation> deals;
    for (int32_t a = 0; a < 13; ++a)
        for (int32_t b = a; b < 13; ++b)
            for (int32_t up = 0; up < 13; ++up) {
                CStrategyCoach::Situation s;
                s.hand = {a, 13 + b}; // spade and diamond
                s.dealerUp = 26 + up; // clover
                const int32_t ra = CStrategyCoach::RankOf(a), rb = CStrategyCoach::RankOf(13 + b);
                if (!((ra == 0 && rb == 9) || (ra == 9 && rb == 0)))
                    deals.push_back(s);
            }
    CStrategyCoach coach;
    CStrategyCoach::Advice adv;
    std::string error;
    size_t i = 0;
    for (auto _ : state) {
        coach.ClearCache();
        coach.Advise(deals[i++ % deals.size()], adv, error);
        benchmark::DoNotOptimize(adv);
    }
}
BENCHMARK(BM_CoachColdEveryDeal)->Unit(benchmark::kMillisecond);

void BM_CoachHouseEdge(benchmark::State& state) {
    for (auto _ : state) {
        CStrategyCoach coach;
        benchmark::DoNotOptimize(coach.ExpectedReturn());
    }
}
BENCHMARK(BM_CoachHouseEdge)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
