// Frame cost of running tweens: 1,000 value-tween moves and 1,000 UI position tweens, each
// stepped once per frame. Looping keeps them running for as long as the benchmark lasts.
#include <benchmark/benchmark.h>

#include "engine/objects/GameObject.h"
#include "engine/components/Tween.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/Tweens.h"

using namespace Engine;

namespace {

// Each mover gets its own target, so mover 7 heads for (7, 10, 0). The pingPong loop matters: a
// tween that ended after its 2 seconds would leave later iterations timing an emptier world.
void BM_ValueTweenMoves(benchmark::State& state) {
    Testing::World world;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("mover");
        Tween::MoveTo(go, {.position = Vector3(float(i), 10, 0),
                           .time = 2.0f,
                           .easeType = EaseType::easeInOutQuad,
                           .looptype = LoopType::pingPong});
    }
    // One step outside the timed loop, so that what the tweens do only on their first frame is not
    // measured.
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    // Read after the last timed frame, so the report shows how many tweens were still running by
    // then.
    state.counters["tweens"] = Tween::RunningCount();
}
BENCHMARK(BM_ValueTweenMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ValueTweenCallbacks(benchmark::State& state) {
    Testing::World world;
    const int count = int(state.range(0));
    // Every callback holds a reference to this one sum, so it has to stay alive for as long as the
    // world is stepped.
    float sink = 0;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("value");
        Tween::ValueTo(go, {.from = 0.0f,
                            .to = 1.0f,
                            .time = 2.0f,
                            .easeType = EaseType::linear,
                            .looptype = LoopType::loop,
                            .onupdate = [&sink](float v) { sink += v; }});
    }
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    // Nothing else reads the sum; this keeps the compiler from treating the additions as dead
    // work.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ValueTweenCallbacks)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_UITweens(benchmark::State& state) {
    Testing::World world;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("element");
        go->AddComponent<RectTransform>();
        // The tween is set up through its fields after it is added, so all of them must be set
        // before the first step.
        auto* t = go->AddComponent<TweenPosition>();
        t->to = Vector3(100, 0, 0);
        t->duration = 2.0f;
        t->style = UITweener::Style::PingPong;
        t->method = UITweener::Method::EaseInOut;
    }
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
}
BENCHMARK(BM_UITweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
