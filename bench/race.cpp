// The pure simulation of one race on the sample loop track with four karts (state machine, karts,
// track, triggers and pickups; no HUD): races per second, and the counter "realtime", simulated
// race seconds per wall second, which must stay at 1,000 or more. The same race with the race
// HUD, its QTE widgets tapped through the input module, the score, the camera rig, the karts'
// bundled models and the finish screen at the result must stay at 100 or more. Setting the race up (loading the track, building the HUD) is
// outside the timing. The pure race with the karts' models, sounds, tire marks and driver
// animation on must also stay at 100 or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "modes/racing/BattleGameZU.h"
#include "support/RaceHarness.h"

namespace {

RaceTesting::RaceSetup LoopRace() {
    RaceTesting::RaceSetup s = RaceTesting::LoopRace(7);
    s.taps = {{80.0f}, {80.0f}, {80.0f}, {80.0f}, {80.0f}, {80.0f}};
    s.presentation = false;
    return s;
}

RaceTesting::RaceSetup LoopRaceWithHud() {
    RaceTesting::RaceSetup s = LoopRace();
    s.hud = s.inputTaps = s.scoring = s.cameras = true;
    s.kartModels = true;
    return s;
}

RaceTesting::RaceSetup LoopRaceWithPresentation() {
    RaceTesting::RaceSetup s = RaceTesting::LoopRaceWithPresentation(7);
    s.taps = LoopRace().taps;
    return s;
}

void TimeRaces(benchmark::State& state, RaceTesting::RaceSetup (*setup)(), bool controller) {
    double simulated = 0, wall = 0;
    std::unique_ptr<RaceTesting::RaceHarness> harness;
    for (auto _ : state) {
        // The last race's world is torn down and the next one loaded outside the timing.
        state.PauseTiming();
        harness.reset();
        harness = std::make_unique<RaceTesting::RaceHarness>(setup());
        if (controller) {
            // The race controller decides the result and shows the finish screen.
            BattleGameZU::Instance()->SetGameState(BattleGameZU::GameState::Racing);
        }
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

void BM_RaceLoopTrackFourKarts(benchmark::State& state) {
    TimeRaces(state, &LoopRace, false);
}
BENCHMARK(BM_RaceLoopTrackFourKarts)->Unit(benchmark::kMillisecond);

void BM_RaceLoopTrackWithHud(benchmark::State& state) {
    TimeRaces(state, &LoopRaceWithHud, true);
}
BENCHMARK(BM_RaceLoopTrackWithHud)->Unit(benchmark::kMillisecond);

void BM_RaceLoopTrackPresentation(benchmark::State& state) {
    TimeRaces(state, &LoopRaceWithPresentation, false);
}
BENCHMARK(BM_RaceLoopTrackPresentation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
