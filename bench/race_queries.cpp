// The collision queries of one race frame on the sample loop track: per kart the three ground rays
// of its motion (surface, ground, airborne probe) and the overlap box of its lane keeping, for
// four karts. The whole race frame must fit in 16.7 us for a race to run 1,000 times faster than
// real time; these queries should take under 5 us of it.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "engine/Bundle.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/PhysicsQueries.h"
#include "engine/testing/World.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"

namespace {

using Engine::Vector3;

// Builds the path from the source directory macro, so the working directory does not matter. The
// result can be null, which the caller tests before using the bundles.
std::shared_ptr<Engine::AssetBundle> Packed(const std::string& name) {
    const auto path = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name;
    return Engine::AssetBundle::FromFile(path.string());
}

// One kart's place on the grid. The distance runs along the track and still needs
// GetActualDistanceOnTrack, the side is an offset across it, and root is a borrowed pointer to the
// object in the world.
struct Kart {
    Engine::Transform* root;
    float distance;
    float side;
};

// Loads the real track once, places the karts, then times the queries alone. The world is not
// stepped inside the timed loop, so the karts stand still and each iteration asks the same
// questions.
void BM_RaceFrameQueries(benchmark::State& state) {
    Engine::Testing::World world;
    ZUProto::RegisterRacingComponentTypes();
    Engine::GameObject::Create("BattleGameZU")->AddComponent<BattleGameZU>();
    Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
    Engine::GameObject* trackObject = Engine::GameObject::Create("Track");
    auto* track = trackObject->AddComponent<ZUProto::RacingGameTrack>();
    trackObject->AddComponent<ZUProto::RacingGameTrackEventHandler>();

    auto* manager = OrvCore::BattleBGODBManager::Instance();
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>("track_loop", false);
    manager->bgPackage->odbPackageBundle = Packed("odb/battlebg/track_loop");
    manager->commonPackage = std::make_shared<OrvCore::BattleBGBundle>("common_track_objects", true);
    manager->commonPackage->odbPackageBundle = Packed("odb/battlebg/common_track_objects");
    if (!manager->bgPackage->odbPackageBundle || !manager->commonPackage->odbPackageBundle) {
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // using a null bundle.
        state.SkipWithError("the sample content is not packed");
        return;
    }
    Engine::GameObject* loaded = nullptr;
    // The callback writes to a local by reference, so this function must stay in scope while the
    // coroutine runs. Stepping the world below is what moves it forward.
    manager->StartRoutine(
        manager->LoadTrackAndPropsCo("track_loop", "", [&](const auto& objects) { loaded = objects[0]; }));
    world.StepUntil([&] { return loaded != nullptr; }, 60);
    // The wait above has a limit and can end with no track, so the pointer is checked before Init
    // reads its components.
    if (!loaded) {
        state.SkipWithError("the loop track did not load");
        return;
    }
    track->Init(loaded->GetComponent<ZUProto::RacingGameTrackReferences>(), nullptr);
    bool populated = false;
    track->StartRoutine(track->PopulateCommonTrackObjects([&] { populated = true; }));
    world.StepUntil([&] { return populated; }, 600);

    // Four karts in two rows on the grid, each a kinematic body with its box on the "Car" layer.
    std::vector<Kart> karts;
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject* kart = Engine::GameObject::Create("Kart" + std::to_string(i));
        kart->AddComponent<Engine::Rigidbody>();
        Engine::GameObject* body = Engine::GameObject::Create("Body", kart->transform());
        // The overlap query filters on this layer through carMask, so the two names must match.
        body->layer = Engine::LayerMask::NameToLayer("Car");
        auto* box = body->AddComponent<Engine::BoxCollider>();
        box->size = {1.5f, 1, 2.5f};
        box->center = {0, 0.5f, 0};
        // Integer division makes the rows: karts 0 and 1 start at 20, karts 2 and 3 at 28. Even
        // karts get side -1.5 and odd ones 1.5, which puts a pair 3 units apart.
        karts.push_back({kart->transform(), 20.0f + 8.0f * float(i / 2), i % 2 == 0 ? -1.5f : 1.5f});
    }
    const int trackMask = ZUProto::RacingGameTrack::TrackCollisionMask();
    const int carMask = Engine::LayerMask::GetMask({"Car"});
    // One buffer serves all the overlap queries. Its contents are not read, only the returned
    // count is.
    std::array<Engine::Collider*, 32> hits{};
    for (Kart& k : karts) {
        const float d = track->GetActualDistanceOnTrack(k.distance);
        Vector3 point, normal, tangent;
        track->GetTrackPositionNormalAndTangent(d, false, point, normal, tangent);
        // The normal points across the track here, not up. Subtracting means side -1.5 moves a
        // kart 1.5 along the normal, and 1.5 moves it the other way.
        k.root->SetPosition(point - normal * k.side);
        k.root->SetRotation(Engine::Quaternion::LookRotation(tangent));
    }
    // Sums the query results so that the compiler cannot drop the calls; DoNotOptimize consumes it
    // after the loop.
    int found = 0;
    // One iteration stands for one race frame: 4 karts x 4 queries = 16 calls, plus reading each
    // kart's pose.
    for (auto _ : state) {
        for (const Kart& k : karts) {
            const Vector3 position = k.root->position();
            const Engine::Quaternion rotation = k.root->rotation();
            const Vector3 forward = rotation * Vector3::forward();
            Engine::RayHit hit;
            // Starts 3 above the kart and runs 4 down, so it reaches 1 below the kart's root.
            found += Engine::Physics::CastRay(position + Vector3::up() * 3, -Vector3::up(), 4, trackMask,
                                              Engine::TriggerFilter::Ignore, hit);
            // The longer ray covers 10 above to 10 below the root; the next one does the same from
            // 1.5 ahead of the kart.
            found += Engine::Physics::CastRay(position + Vector3::up() * 10, -Vector3::up(), 20, trackMask,
                                              Engine::TriggerFilter::Ignore, hit);
            found += Engine::Physics::CastRay(position + forward * 1.5f + Vector3::up() * 10, -Vector3::up(),
                                              20, trackMask, Engine::TriggerFilter::Ignore, hit);
            // Half extents, so this is the kart's own collider box of 1.5 x 1 x 2.5, raised by the
            // same 0.5 as its center.
            found += Engine::Physics::OverlapBox(position + Vector3::up() * 0.5f, {0.75f, 0.5f, 1.25f},
                                                 rotation, carMask, Engine::TriggerFilter::Ignore, hits);
        }
    }
    benchmark::DoNotOptimize(found);
    // The karts are not children of the loaded track, so their four boxes are added by hand; this
    // number must follow the kart count.
    state.counters["colliders"] = double(loaded->GetComponentsInChildren<Engine::Collider>().size() + 4);
    state.SetLabel("time per race frame: 4 karts x (3 rays + 1 overlap box)");
}
BENCHMARK(BM_RaceFrameQueries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
