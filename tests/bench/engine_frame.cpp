// CPU time of one headless frame: 500 active nodes (images, texts, a button each tenth) and 100 running
// tweens, with the draw list built as the backend would when something moved.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Gives each node a component with a virtual Update, so a frame also pays for calling 500 of them.
struct Spinner : engine::Component {
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    engine::ManualClock clock;
    // Declared before the scene, so the clock is still alive when the scene is destroyed.
    engine::ScopedClock useClock(clock);
    engine::Scene scene;
    engine::Node* canvas = scene.GetRoot()->CreateChild("UICanvas");
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 500; ++i) {
        // Every fiftieth node hangs from the canvas and parents the 49 after it: node 137 goes
        // under nodes[100]. This relies on nodes being filled in index order.
        engine::Node* group = i % 50 == 0 ? canvas : nodes[static_cast<size_t>(i - i % 50)];
        engine::Node* n = group->CreateChild(std::to_string(i)); // GCC 12 -O3 warns falsely on "n" + string
        // A grid of 40 columns, relative to the parent: i = 137 gives column 17 and row 3, so
        // (-90, -150).
        n->SetLocalPosition(
            {static_cast<float>(i % 40) * 30 - 600, static_cast<float>(i / 40) * 50 - 300, 0});
        n->SetSize({28, 40});
        if (i % 3 == 0)
            n->AddComponent<engine::Text>()->SetText("1,000");
        else
            n->AddComponent<engine::Image>();
        if (i % 10 == 0)
            n->AddComponent<engine::Button>();
        n->AddComponent<Spinner>();
        nodes.push_back(n);
    }
    const bool draw = state.range(0) != 0;
    engine::DrawList list;
    int frame = 0;
    // The active count both ends the loop and picks the node, so each MoveLocal has to raise it.
    // In frame 0 the counts 0 to 99 pick nodes 0, 5, ... 495, all different; the frame * 7 term
    // shifts the choice in later frames.
    auto keepTweensRunning = [&] {
        // 100 tweens always running: restart each one as it ends.
        while (engine::TweenManager::Of(scene).GetActiveCount() < 100) {
            engine::Node* n =
                nodes[static_cast<size_t>(frame * 7 +
                                          static_cast<int>(engine::TweenManager::Of(scene).GetActiveCount()) *
                                              5) %
                      nodes.size()];
            engine::TweenManager::Of(scene)
                .MoveLocal(n, {static_cast<float>(frame % 300), 0}, 0.5f)
                .SetEase(engine::Ease::OutQuint);
        }
    };
    for (auto _ : state) {
        keepTweensRunning();
        // Moves time on before the step, so each step sees a sixtieth of a second pass and a 0.5 s
        // tween lasts about 30 frames.
        clock.Advance(1.0 / 60.0);
        scene.Step();
        if (draw)
            scene.CollectDrawList(list);
        benchmark::DoNotOptimize(list.data());
        ++frame;
    }
    // Read after the last step, so tweens that ended in it are not yet replaced and the figure can
    // be under 100.
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Of(scene).GetActiveCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->ArgName("drawlist")->Unit(benchmark::kMicrosecond);

} // namespace
