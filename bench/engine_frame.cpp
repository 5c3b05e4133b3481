// Frame cost of the engine: it must grow with the components that have a per-frame hook, not with
// all live components; and the cost of starting and finishing routines.
#include <benchmark/benchmark.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
struct Idle : Behaviour {
    int value = 0;
};
struct Ticking : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Arguments: live components in all, of which some have an Update hook.
void BM_Frame(benchmark::State& state) {
    Testing::World world;
    const int total = int(state.range(0));
    const int hooked = int(state.range(1));
    for (int i = 0; i < total; ++i) {
        auto* go = GameObject::Create("o");
        if (i < hooked) {
            go->AddComponent<Ticking>();
        } else {
            go->AddComponent<Idle>();
        }
    }
    world.Step();
    for (auto _ : state) {
        world.Step();
    }
    state.counters["components"] = total;
    state.counters["hooked"] = hooked;
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({20000, 1000})->Args({10000, 2000})->Unit(benchmark::kMicrosecond);

// Starts 10,000 routines that each wait one frame, then steps the frame that finishes them.
void BM_Routines(benchmark::State& state) {
    Testing::World world;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    auto once = [](int* n) -> Routine {
        co_await NextFrame{};
        ++*n;
    };
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            host->StartRoutine(once(&finished));
        }
        world.Step();
    }
    benchmark::DoNotOptimize(finished);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
