// CPU time of one headless frame of the real table at the busiest moment of a split round: the frame with
// the most running tweens (cards turning and gathering, chip stacks flying, the win counter) while a split
// round is settled, the draw list built as the backend does. Each iteration plays rounds on the real scene
// through its buttons, as a player taps them (declining every insurance offer), until one can be split,
// plays it to the end, and reports the thread CPU time of that one frame (manual time) and of the
// slowest frame. A table that cannot be brought to that round stops the bench with the reason.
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
    int declined = 0; // insurance offers answered

    CBlackJack& Game() { return *CBlackJack::GetInstance(); }
    int32_t State() { return Game().GetGameStatus(); }

    // Whether the control under UICanvas is shown and can be pressed.
    bool Offered(const std::string& uiPath) {
        engine::Node* n = scene.Find("UICanvas/" + uiPath);
        auto* button = n ? n->GetComponent<engine::Selectable>() : nullptr;
        return button && n->IsActiveInHierarchy() && button->IsInteractable();
    }
    // A tap on the control, as a player's finger gives it, and the frame that takes it.
    void Tap(const std::string& uiPath) {
        engine::Node* n = scene.Find("UICanvas/" + uiPath);
        const engine::Vec2 at = scene.WorldToScreen(n->GetWorldPosition());
        scene.QueuePointerDown(at);
        scene.QueuePointerUp(at);
        Step();
    }
    // Answers every question the table puts between the player's steps: the insurance offer under a
    // dealer's ace is declined. True when it tapped.
    bool AnswerQuestions() {
        if (!Offered("popups/insurance/no_btn"))
            return false;
        Tap("popups/insurance/no_btn");
        ++declined;
        return true;
    }
    // Frames until `done` holds, answering what the table asks on the way; false after maxSeconds of
    // game time, with `why` naming the state it was stuck in.
    template <typename Done>
    bool Until(Done done, const char* what, std::string& why, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done())
                return true;
            if (!AnswerQuestions())
                Step();
        }
        if (done())
            return true;
        why = std::string("the table did not reach ") + what + " in " + std::to_string(maxSeconds) +
              " s of game time (stuck in state " + std::to_string(State()) + ")";
        return false;
    }
};

// Plays rounds as a player who declines insurance, splits a pair and otherwise stands, until a split round
// reaches the dealer's turn. False with `why` when the table cannot be brought there.
bool PlayToSplitRoundsDealer(Table& table, std::string& why) {
    constexpr int kMaxRounds = 300;       // an opening pair of equal value comes about one round in eight
    constexpr int kRoundFrames = 60 * 60; // a minute of game time; a round takes about 15 s
    for (int round = 0; round < kMaxRounds; ++round) {
        const auto canBet = [&] {
            return table.State() == CBlackJack::GS_IDLE &&
                   (table.Offered("gameButton/rebet") || table.Offered("betting/bet1/bet3"));
        };
        if (!table.Until(canBet, "betting", why))
            return false;
        if (table.Offered("gameButton/rebet")) { // the last round's bet again, then Deal
            table.Tap("gameButton/rebet");
            table.Tap("gameButton/dealregame");
        } else {
            table.Tap("betting/bet1/bet3");
            table.Tap(table.Offered("gameButton/deal") ? "gameButton/deal" : "gameButton/dealregame");
        }
        bool dealt = false; // the round left the betting state
        int frames = 0;
        for (; frames < kRoundFrames; ++frames) {
            if (table.AnswerQuestions())
                continue;
            const int32_t state = table.State();
            dealt = dealt || state != CBlackJack::GS_IDLE;
            const bool split = table.Game().GetGameCount() > 1;
            if (split && (state == CBlackJack::GS_DEALER_STEP || state == CBlackJack::GS_RESULT))
                return true;
            if (dealt && state == CBlackJack::GS_IDLE)
                break; // an unsplit round is over: the next one
            if (state == CBlackJack::GS_PLAYER_STEP) {
                // A tap the table is not ready for (a card still moving) is refused: tapped again later.
                if (!split && table.Offered("gameButton/split")) {
                    table.Tap("gameButton/split");
                    continue;
                }
                if (table.Offered("gameButton/stand")) {
                    table.Tap("gameButton/stand");
                    continue;
                }
            }
            table.Step();
        }
        if (frames == kRoundFrames) {
            why = std::string("a round did not end in a minute of game time (") +
                  (dealt ? "stuck in state " + std::to_string(table.State()) : "the deal was not taken") +
                  ")";
            return false;
        }
    }
    why = "no pair to split in " + std::to_string(kMaxRounds) + " rounds";
    return false;
}

void BM_SplitRoundBusiestFrame(benchmark::State& state) {
    const auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Table table;
    size_t busiestTweens = 0;
    double slowestSum = 0, busiestSum = 0;
    for (auto _ : state) {
        std::string why;
        if (!PlayToSplitRoundsDealer(table, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        CBlackJack& game = table.Game();
        // From the dealer's turn to idle: time each frame, keep the one with the most tweens running.
        double busiestTime = 0;
        double slowest = 0;
        size_t mostTweens = 0;
        int frames = 0;
        for (; frames < 60 * 20 && !(game.GetGameStatus() == CBlackJack::GS_IDLE && frames > 0); ++frames) {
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
        if (game.GetGameStatus() != CBlackJack::GS_IDLE) {
            state.SkipWithError("the split round did not settle in 20 s of game time");
            break;
        }
        busiestTweens = mostTweens;
        slowestSum += slowest;
        busiestSum += busiestTime;
        state.SetIterationTime(busiestTime);
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["tweens"] = static_cast<double>(busiestTweens);
    // The busiest frame (the iteration time) and the slowest frame of the settled round, whatever its
    // cause, each averaged over the iterations.
    state.counters["busiest_us"] = busiestSum / n * 1e6;
    state.counters["slowest_us"] = slowestSum / n * 1e6;
    state.counters["insurance_declined"] = table.declined;
    engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_SplitRoundBusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

// The table screen's frames, as the player taps them between rounds: the frame that takes a tap on a rule
// (its next value, the rules in words and the return looked up, the screen drawn again), and the frame that
// takes "sit" (the choice and the last table's statistics written, sealed, the new table's read). Manual
// time: the tap's frame; the counter sit_us the sitting frame's, averaged over the iterations.
void BM_TableScreenTapFrames(benchmark::State& state) {
    const auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Table table;
    double sitSum = 0;
    int rule = 0;
    for (auto _ : state) {
        table.Tap("tableplaque");
        table.Step();
        if (!table.Offered("popups/tables/rule0")) {
            state.SkipWithError("the table screen did not open");
            break;
        }
        const std::string path = "popups/tables/rule" + std::to_string(rule++ % 7);
        engine::Node* n = table.scene.Find("UICanvas/" + path);
        const engine::Vec2 at = table.scene.WorldToScreen(n->GetWorldPosition());
        table.scene.QueuePointerDown(at);
        table.scene.QueuePointerUp(at);
        double before = ThreadCpuSeconds();
        table.Step();
        state.SetIterationTime(ThreadCpuSeconds() - before);
        n = table.scene.Find("UICanvas/popups/tables/sit");
        const engine::Vec2 sit = table.scene.WorldToScreen(n->GetWorldPosition());
        table.scene.QueuePointerDown(sit);
        table.scene.QueuePointerUp(sit);
        before = ThreadCpuSeconds();
        table.Step();
        sitSum += ThreadCpuSeconds() - before;
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["sit_us"] = sitSum / n * 1e6;
    engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_TableScreenTapFrames)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
