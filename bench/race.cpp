// The pure simulation of one race on the sample loop track with four karts (state machine, karts,
// track, triggers and pickups; no HUD): races per second, and the counter "realtime", simulated
// race seconds per wall second, which must stay at 1,000 or more. Setting the race up (loading the
// track) is outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "support/RaceHarness.h"

namespace {

RaceTesting::RaceSetup LoopRace() {
    RaceTesting::RaceSetup s = RaceTesting::LoopRace(7);
    s.taps = {{80.0f}, {80.0f}, {80.0f}, {80.0f}, {80.0f}, {80.0f}};
    s.presentation = false;
    return s;
}

void BM_RaceLoopTrackFourKarts(benchmark::State& state) {
    double simulated = 0, wall = 0;
    std::unique_ptr<RaceTesting::RaceHarness> harness;
    for (auto _ : state) {
        // The last race's world is torn down and the next one loaded outside the timing.
        state.PauseTiming();
        harness.reset();
        harness = std::make_unique<RaceTesting::RaceHarness>(LoopRace());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = harness->Run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += outcome.simulatedSeconds;
        benchmark::DoNotOptimize(outcome.finishTimes.data());
    }
    harness.reset();
    state.counters["races_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["realtime"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_RaceLoopTrackFourKarts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
