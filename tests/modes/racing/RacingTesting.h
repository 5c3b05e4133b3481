// Helpers of the racing tests: a race scene with its track components, tracks built from small
// templates or from the packed sample bundles, and a kart that records what the track's triggers
// ask of it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/QuestTrackColumns.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "tutorial/TutorialController.h"

namespace RacingTesting {

// The home-screen race's gate on or off, with the gate table reloaded.
inline void HomeScreenRace(bool on) {
    GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
    segmentation.IsReady = true;
    segmentation.FeatureGates = on ? std::vector<std::string>{"home_screen_race"} : std::vector<std::string>{};
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "chatV2", "a": false, "f": false}])"));
}

// A kart that writes down the trigger operations it is asked for.
class RecordingKart : public ZUProto::RacingGameVehicle {
public:
    std::vector<std::string> calls;
    void OnHitJumpTrigger(ZUProto::JumpLaunchTrigger* trigger) override {
        calls.push_back(trigger ? "jump " + trigger->gameObject()->name : "jump none");
    }
    void ApplyLaunchVelocity(float height, float minDistance, float maxDistance) override {
        calls.push_back("launch " + std::to_string(int(height)) + " " + std::to_string(int(minDistance)) +
                        " " + std::to_string(int(maxDistance)));
    }
    void AddTurboCharge() override { calls.push_back("turbo"); }
    void PlayJumpVFX() override { calls.push_back("vfx"); }
};

// Runs a routine made by a callable on its own object.
class RoutineHost : public Engine::Behaviour {};

// The packed bundle of that name from the sample content.
inline std::shared_ptr<Engine::AssetBundle> PackedBundle(const std::string& name) {
    const auto path = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name;
    std::string error;
    auto bundle = Engine::AssetBundle::FromFile(path.string(), &error);
    EXPECT_TRUE(bundle) << name << ": " << error;
    return bundle;
}

// A test world with the race scene's components: the race controller, the scene settings, the
// track with its event handler, and a routine host.
class RaceScene : public ::testing::Test {
protected:
    RaceScene() {
        ZUProto::RegisterRacingComponentTypes();
        TutorialController::sActiveTutorialState.clear();
        Engine::GameObject* controller = Engine::GameObject::Create("BattleGameZU");
        race = controller->AddComponent<BattleGameZU>();
        settings = Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
        Engine::GameObject* trackObject = Engine::GameObject::Create("Track");
        track = trackObject->AddComponent<ZUProto::RacingGameTrack>();
        handler = trackObject->AddComponent<ZUProto::RacingGameTrackEventHandler>();
        host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    }

    // Builds a track object from a template document.
    static ZUProto::RacingGameTrackReferences* BuildTrack(const std::string& json) {
        Engine::GameObject* root = Engine::ComponentFactory::Build(Engine::Json::Parse(json), "test track");
        return root->GetComponent<ZUProto::RacingGameTrackReferences>();
    }

    // The common track objects' package, read from the packed sample bundle.
    void UseCommonBundle() {
        // The package's templates carry content components (the coin's pickup sound), known once a
        // bundle manager exists in the game.
        OrvCore::RegisterContentComponentTypes();
        auto* manager = OrvCore::BattleBGODBManager::Instance();
        manager->commonPackage = std::make_shared<OrvCore::BattleBGBundle>("common_track_objects", true);
        manager->commonPackage->odbPackageBundle = PackedBundle("odb/battlebg/common_track_objects");
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    }

    // Runs the routine to its end (at most maxFrames frames).
    void Run(Engine::Routine routine, int maxFrames = 600) {
        Engine::RoutineHandle handle = host->StartRoutine(std::move(routine));
        ASSERT_TRUE(world.StepUntil([&] { return !handle.IsRunning(); }, maxFrames));
    }

    // Sets the track up and places its common objects.
    void SetUpAndPopulate(ZUProto::RacingGameTrackReferences* refs, const QuestTrackColumns* quest) {
        track->Init(refs, quest);
        bool done = false;
        Engine::RoutineHandle handle =
            track->StartRoutine(track->PopulateCommonTrackObjects([&] { done = true; }));
        ASSERT_TRUE(world.StepUntil([&] { return done; }, 600));
    }

    RecordingKart* MakeKart(const std::string& name, bool player) {
        auto* kart = Engine::GameObject::Create(name)->AddComponent<RecordingKart>();
        kart->IsUserControlled = player;
        return kart;
    }

    Engine::Testing::World world;
    BattleGameZU* race = nullptr;
    ZUProto::RacingGameSettings* settings = nullptr;
    ZUProto::RacingGameTrack* track = nullptr;
    ZUProto::RacingGameTrackEventHandler* handler = nullptr;
    RoutineHost* host = nullptr;
};

} // namespace RacingTesting
