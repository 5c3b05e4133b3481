// How a race frame grows with the track's content and the number of karts. A frame of the loop
// track's race (the race well under way) at 2, 4, 8 and 40 karts, with 0, 100 and 300 inert
// colliders added beside the track (boxes on the default layer, up in the air and off to the side,
// so that no question a kart asks ever finds one), with the karts' models and presentation or
// with neither; and the kart-motion floor: for four karts, the spline query, the integration and
// the transform writes alone. Times are the thread's CPU time per frame.
//
// BM_RaceScalingRatios measures the frames it compares in one run, the same number of frames from
// the same stretch of each race, and prints collider_ratio (4 karts with 300 colliders / without),
// kart_ratio (40 karts / 4) and floor_ratio (4 karts / the floor) for races that nothing draws
// (presentation off, no models), and the same with "_drawn" for races with both; each the median
// of a few rounds, with the frame times of a typical round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlainTables.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "support/RaceHarness.h"

namespace {

using Engine::Vector3;
using RaceTesting::RaceHarness;

// Frames of a race that are measured: after the start, before the first kart can finish.
constexpr int kWarmUpFrames = 300;
constexpr int kLastMeasuredFrame = 1900;

RaceTesting::RaceSetup Setup(int karts, bool presentation) {
    RaceTesting::RaceSetup s = RaceTesting::LoopRace(7);
    s.racers.clear();
    for (int i = 0; i < karts; ++i) {
        s.racers.push_back(RaceTesting::FixtureRacer(36 + float(i % 5), 18 + float(i % 4)));
    }
    s.presentation = presentation;
    s.kartModels = presentation;
    return s;
}

// Inert scenery: boxes beside the track and well above it.
void AddInertColliders(RaceHarness& harness, int count) {
    ZUProto::RacingGameTrack& track = harness.track();
    const float length = track.trackLength();
    for (int i = 0; i < count; ++i) {
        Vector3 point, normal, tangent;
        track.GetTrackPositionNormalAndTangent(track.GetActualDistanceOnTrack(length * float(i) / float(count)),
                                               false, point, normal, tangent);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (20.0f + float(i % 7) * 3.0f);
        Engine::GameObject* go = Engine::GameObject::Create("Scenery" + std::to_string(i));
        go->transform()->SetPosition(point + normal * side + Vector3::up() * (15.0f + float(i % 5)));
        go->transform()->SetRotation(Engine::Quaternion::Euler(0, float(i * 37 % 360), 0));
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->size = {1.0f + float(i % 4), 2.0f, 1.0f + float(i % 3)};
    }
}

// One race, rebuilt when it reaches the end of its measured frames.
class RaceFrames {
public:
    RaceFrames(int karts, int colliders, bool presentation)
        : karts_(karts), colliders_(colliders), presentation_(presentation) {
        Build();
    }

    // Steps n measured frames (n at most a few hundred); the thread CPU seconds they took.
    double Step(int n) {
        if (frame_ + n > kLastMeasuredFrame ||
            harness_->race().GetRaceState() != ZUProto::RacingGame::RaceState::Racing) {
            Build();
        }
        const double start = PlainTables::ThreadCpuSeconds();
        for (int i = 0; i < n; ++i) {
            harness_->Step(dt_);
        }
        frame_ += n;
        return PlainTables::ThreadCpuSeconds() - start;
    }

    RaceHarness& harness() { return *harness_; }

private:
    void Build() {
        harness_.reset();
        RaceTesting::RaceSetup setup = Setup(karts_, presentation_);
        dt_ = setup.dt;
        harness_ = std::make_unique<RaceHarness>(setup);
        AddInertColliders(*harness_, colliders_);
        harness_->race().StartRace();
        for (frame_ = 0; frame_ < kWarmUpFrames; ++frame_) {
            harness_->Step(dt_);
        }
    }

    int karts_, colliders_;
    bool presentation_;
    float dt_ = 0;
    int frame_ = 0;
    std::unique_ptr<RaceHarness> harness_;
};

// The kart motion alone for four karts: each kart's distance integrated, its place and tangent
// asked of the track's spline, and its pose written to the kart (of a race that is not stepped
// meanwhile).
class MotionFloor {
public:
    explicit MotionFloor(RaceHarness& race) : track_(race.track()) {
        for (int i = 0; i < 4; ++i) {
            karts_.push_back({race.kart(i).transform(), 20.0f + 8.0f * float(i / 2), i % 2 == 0 ? -1.5f : 1.5f,
                              30.0f + float(i)});
        }
    }

    double Step(int n) {
        const double start = PlainTables::ThreadCpuSeconds();
        for (int i = 0; i < n; ++i) {
            for (Kart& k : karts_) {
                k.distance += k.speed * Engine::Testing::World::kFrame;
                if (k.distance > track_.trackLength()) {
                    k.distance -= track_.trackLength();
                }
                Vector3 point, normal, tangent;
                track_.GetTrackPositionNormalAndTangent(track_.GetActualDistanceOnTrack(k.distance), false, point,
                                                        normal, tangent);
                k.root->SetPosition(point - normal * k.side);
                k.root->SetRotation(Engine::Quaternion::LookRotation(tangent));
            }
        }
        benchmark::DoNotOptimize(karts_.data());
        return PlainTables::ThreadCpuSeconds() - start;
    }

private:
    struct Kart {
        Engine::Transform* root;
        float distance, side, speed;
    };
    ZUProto::RacingGameTrack& track_;
    std::vector<Kart> karts_;
};

void BM_RaceFrame(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    RaceFrames race(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    constexpr int kFrames = 20;
    double spent = 0;
    for (auto _ : state) {
        spent += race.Step(kFrames);
    }
    state.counters["frame_us"] = spent / double(state.iterations() * kFrames) * 1e6;
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_RaceFrame)
    ->ArgNames({"karts", "colliders", "presentation"})
    ->ArgsProduct({{2, 4, 8, 40}, {0, 100, 300}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_RaceMotionFloor(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    RaceFrames race(4, 0, false);
    MotionFloor floor(race.harness());
    constexpr int kFrames = 20;
    double spent = 0;
    for (auto _ : state) {
        spent += floor.Step(kFrames);
    }
    state.counters["frame_us"] = spent / double(state.iterations() * kFrames) * 1e6;
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_RaceMotionFloor)->Unit(benchmark::kMicrosecond);

// Frames of the races compared, measured in the same run; with presentation as a race that
// nothing draws has it (off), and for comparison with the models and their presentation on.
struct Ratios {
    double plain = 0, crowded = 0, many = 0, floor = 0;
};

Ratios MeasureRatios(int blocks, bool presentation) {
    constexpr int kFrames = 40;
    Ratios r;
    // Each race lives in its own world, and one world is current from its making to its end: the
    // races are measured one after another.
    {
        RaceFrames four(4, 0, presentation);
        for (int i = 0; i < blocks; ++i) {
            r.plain += four.Step(kFrames);
        }
        MotionFloor floor(four.harness());
        for (int i = 0; i < blocks; ++i) {
            r.floor += floor.Step(kFrames);
        }
    }
    {
        RaceFrames fourCrowded(4, 300, presentation);
        for (int i = 0; i < blocks; ++i) {
            r.crowded += fourCrowded.Step(kFrames);
        }
    }
    {
        RaceFrames forty(40, 0, presentation);
        for (int i = 0; i < blocks; ++i) {
            r.many += forty.Step(kFrames);
        }
    }
    const double frames = double(blocks) * kFrames;
    r.plain /= frames;
    r.crowded /= frames;
    r.many /= frames;
    r.floor /= frames;
    return r;
}

// The median of each ratio over a few rounds of measurements: a busy machine slows some
// stretches of a run more than others.
Ratios MedianRatios(int rounds, bool presentation, double& colliderRatio, double& kartRatio, double& floorRatio) {
    std::vector<Ratios> all;
    std::vector<double> c, k, f;
    for (int i = 0; i < rounds; ++i) {
        const Ratios r = MeasureRatios(30, presentation);
        all.push_back(r);
        c.push_back(r.crowded / r.plain);
        k.push_back(r.many / r.plain);
        f.push_back(r.plain / r.floor);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    colliderRatio = median(c);
    kartRatio = median(k);
    floorRatio = median(f);
    std::vector<double> plain;
    for (const Ratios& r : all) {
        plain.push_back(r.plain);
    }
    const double typical = median(plain);
    for (const Ratios& r : all) {
        if (r.plain == typical) {
            return r;
        }
    }
    return all.front();
}

void BM_RaceScalingRatios(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    for (auto _ : state) {
        for (bool drawn : {false, true}) {
            double colliderRatio = 0, kartRatio = 0, floorRatio = 0;
            const Ratios r = MedianRatios(drawn ? 3 : 5, drawn, colliderRatio, kartRatio, floorRatio);
            const std::string suffix = drawn ? "_drawn" : "";
            state.counters["frame_us_4" + suffix] = r.plain * 1e6;
            state.counters["frame_us_4_300" + suffix] = r.crowded * 1e6;
            state.counters["frame_us_40" + suffix] = r.many * 1e6;
            state.counters["floor_us" + suffix] = r.floor * 1e6;
            state.counters["collider_ratio" + suffix] = colliderRatio;
            state.counters["kart_ratio" + suffix] = kartRatio;
            state.counters["floor_ratio" + suffix] = floorRatio;
        }
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_RaceScalingRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
