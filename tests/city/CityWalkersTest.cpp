// The city's walkers: the loop over the path (its last entry never a target), the legs' speed,
// the headings and the rig's turns at the corners, the characters a rig shows in turn, the
// wheels' turn, no walker for a player without characters, and each walker's picture drawn by its
// own rig's camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "city/views/CityWalkers.h"
#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Math.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"

namespace {

using T = TankOrientationType;

class CityWalkers : public ::testing::Test {
protected:
    // A square of 10 by 10 in the plane, then a fifth entry off the square that closes the loop in
    // the scene and must never be driven to.
    NPCWaypointNavigator* MakePath(const std::vector<Engine::Vector3>& points) {
        Engine::GameObject* go = Engine::GameObject::Create("Streets");
        auto* navigator = go->AddComponent<NPCWaypointNavigator>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Engine::GameObject* point = Engine::GameObject::Create("Waypoint_" + std::to_string(i), go->transform());
            point->transform()->SetPosition(points[i]);
            navigator->waypoints.emplace_back(point->transform());
        }
        return navigator;
    }
    NPCWaypointNavigator* Square() { return MakePath({{0, 0, 0}, {10, 0, 0}, {10, -10, 0}, {0, -10, 0}, {-5, -5, 0}}); }

    // The model space with a rig template that turns its camera parent.
    NPCCameraSpaceController* MakeSpace(float rotTime) {
        Engine::GameObject* go = Engine::GameObject::Create("Space");
        auto* space = go->AddComponent<NPCCameraSpaceController>();
        space->rotTime = rotTime;
        Engine::GameObject* rig = Engine::GameObject::Create("Rig");
        rig->SetActive(false);
        auto* set = rig->AddComponent<NPCCameraSet>();
        set->TankCamParent.Reset(Engine::GameObject::Create("CamParent", rig->transform())->transform());
        set->TankSpawnPoint.Reset(Engine::GameObject::Create("Spawn", rig->transform())->transform());
        space->NPCCamSetPrefab.Reset(rig);
        return space;
    }

    // The index of the waypoint the picture stands on, or -1.
    static int StandingOn(const NPCWaypointNavigator* navigator) {
        const Engine::Vector3 at = navigator->TankRenderTextureTr->transform()->position();
        for (std::size_t i = 0; i < navigator->waypoints.size(); ++i) {
            if (NPCWaypointNavigator::v3equal(navigator->waypoints[i]->position(), at)) {
                return int(i);
            }
        }
        return -1;
    }
    // The waypoints reached, in order, over that many seconds.
    std::vector<int> Reached(const NPCWaypointNavigator* navigator, float seconds) {
        std::vector<int> reached;
        const int frames = int(seconds / Engine::Testing::World::kFrame);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            const int on = StandingOn(navigator);
            if (on >= 0 && (reached.empty() || reached.back() != on)) {
                reached.push_back(on);
            }
        }
        return reached;
    }

    Engine::Testing::World world;
};

TEST_F(CityWalkers, AWalkerLoopsOverAllButTheLastEntryAtItsRate) {
    NPCWaypointNavigator* navigator = Square();
    navigator->TriggerMoveTank();
    ASSERT_TRUE(navigator->IsMoving());
    // The first leg climbs the one unit from below the first waypoint; then four legs of 10 units
    // at 20 units a second go round the square.
    EXPECT_EQ(Reached(navigator, 0.05f + 5 * 0.5f + 0.3f), (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(CityWalkers, ALegOfTenUnitsAtRateTwentyLastsHalfASecond) {
    NPCWaypointNavigator* navigator = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    navigator->TriggerMoveTank();
    ASSERT_TRUE(world.StepUntil([&] { return StandingOn(navigator) == 0; }));
    const float start = Engine::Time::time();
    ASSERT_TRUE(world.StepUntil([&] { return StandingOn(navigator) == 1; }));
    EXPECT_NEAR(Engine::Time::time() - start, 0.5f, 2 * Engine::Testing::World::kFrame);
}

TEST_F(CityWalkers, HeadingsComeFromThePreviousAndTheNextWaypoint) {
    struct Case {
        Engine::Vector3 from, to;
        T heading;
    };
    const Case cases[] = {
        {{5, 5, 0}, {0, 0, 0}, T::LF},  // left and down the screen
        {{5, 0, 0}, {0, 5, 0}, T::LB},  // left and up
        {{0, 0, 0}, {5, 5, 0}, T::RB},  // right and up
        {{0, 5, 0}, {5, 0, 0}, T::RF},  // right and down
        {{0, 0, 0}, {0, 0, 0}, T::RB},  // no move counts as right and back
    };
    for (const Case& c : cases) {
        NPCWaypointNavigator* navigator = MakePath({c.from, c.to, c.from});
        navigator->currentWaypoint = 1;
        EXPECT_EQ(navigator->GetTankOrientation(), c.heading);
        Engine::Object::DestroyImmediate(navigator->gameObject());
    }
}

TEST_F(CityWalkers, TheRigTurnsByTheRuleOfTheHeadings) {
    struct Case {
        T current, next;
        float angle;
    };
    const Case cases[] = {
        {T::LF, T::RF, 90},  {T::RF, T::LF, -90}, {T::LB, T::RB, -90}, {T::RB, T::LB, 90},
        {T::LF, T::LB, -90}, {T::RF, T::RB, 90},  {T::LF, T::LF, 0},   {T::RB, T::RB, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NPCCameraSpaceController::GetRotationAngle(c.current, c.next), c.angle)
            << int(c.current) << " -> " << int(c.next);
    }
}

TEST_F(CityWalkers, AtEachCornerTheRigTurnsOverItsTimeBeforeTheNextLeg) {
    MakeSpace(1.0f);
    NPCWaypointNavigator* navigator = Square();
    navigator->TriggerMoveTank();
    ASSERT_TRUE(navigator->AssociatedCameraSet);
    NPCCameraSet* set = navigator->AssociatedCameraSet.Get();
    // Up to the first waypoint, then the turn towards the second (to the right along the top:
    // from LF, the rig's first heading, to RB turns it by -90).
    ASSERT_TRUE(world.StepUntil([&] { return StandingOn(navigator) == 0; }));
    world.StepSeconds(0.5f);
    EXPECT_EQ(StandingOn(navigator), 0) << "the walker waits while the rig turns";
    EXPECT_EQ(set->currentType, T::LF);
    world.StepSeconds(0.6f);
    EXPECT_EQ(set->currentType, T::RB);
    EXPECT_LT(Engine::Quaternion::Angle(set->TankCamParent->localRotation(), Engine::Quaternion::Euler(0, -90, 0)), 1.0f);
    EXPECT_NE(StandingOn(navigator), 0) << "on its way again once the turn is over";
}

TEST_F(CityWalkers, StoppingRemovesThePictureAndTheRigAndStartsAgainFromTheFirstEntry) {
    MakeSpace(0.1f);
    NPCWaypointNavigator* navigator = Square();
    navigator->TriggerMoveTank();
    world.StepSeconds(1.0f);
    Engine::Ref<Engine::GameObject> picture = navigator->TankRenderTextureTr;
    Engine::Ref<NPCCameraSet> set = navigator->AssociatedCameraSet;
    navigator->StopAndRemoveTank();
    world.Step();
    EXPECT_FALSE(picture);
    EXPECT_FALSE(set);
    EXPECT_EQ(navigator->currentWaypoint, 0);
    EXPECT_EQ(Engine::Tween::RunningCount(), 0);
}

TEST_F(CityWalkers, ARigShowsThePlayersCharactersInTurnAndNoneWithoutCharacters) {
    Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    world.Step();

    // A player without characters gets no walker.
    NPCWaypointNavigator* navigator = Square();
    navigator->TriggerMoveTank();
    EXPECT_FALSE(navigator->IsMoving());
    EXPECT_FALSE(navigator->AssociatedCameraSet);

    auto& characters = player->SaveData.ResourceData.Characters;
    for (int i = 0; i < 3; ++i) {
        characters.push_back(std::make_shared<CharacterItem>());
    }
    NPCCameraSpaceController* space = MakeSpace(0.1f);
    NPCCameraSet* set = space->SpawnCameraSet();
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        world.Step(2);
        for (std::size_t k = 0; k < characters.size(); ++k) {
            if (set->currentTank == characters[k]) {
                shown.push_back(int(k));
            }
        }
        set->SpawnTankObj();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));

    navigator->TriggerMoveTank();
    EXPECT_TRUE(navigator->IsMoving()) << "with characters a walker starts";
}

TEST_F(CityWalkers, AWheelTurnsWithTheDistanceAlongTheModelsOwnAxis) {
    EXPECT_NEAR(NPCCityTankAnimOffset::WheelTurnDegrees(1, 0.68f), 168.5f, 0.1f);
    EXPECT_NEAR(NPCCityTankAnimOffset::WheelTurnDegrees(-1, 0.68f), 168.5f, 0.1f);

    NPCWaypointNavigator* navigator = MakePath({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    Engine::GameObject* model = Engine::GameObject::Create("Model");
    // Turned a quarter about the vertical: the world's x is the model's z, so a move along the
    // world's z is one along the model's own x.
    model->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    Engine::GameObject* wheel = Engine::GameObject::Create("Puppet_Wheel_FL", model->transform());
    Engine::GameObject* hub = Engine::GameObject::Create("Body", model->transform());
    auto* wheels = model->AddComponent<NPCCityTankAnimOffset>();
    world.Step();
    ASSERT_EQ(wheels->wheels.size(), 1u);
    EXPECT_EQ(wheels->tankNavigator.Get(), navigator);

    const Engine::Quaternion before = wheel->transform()->localRotation();
    navigator->transform()->SetPosition({5, 0, 0}); // along the model's own z: no turn
    world.Step();
    EXPECT_LT(Engine::Quaternion::Angle(before, wheel->transform()->localRotation()), 0.01f);
    navigator->transform()->SetPosition({5, 0, 1}); // one unit along its own x
    world.Step();
    EXPECT_NEAR(Engine::Quaternion::Angle(before, wheel->transform()->localRotation()), 168.5f, 0.5f);
    EXPECT_EQ(hub->transform()->localRotation(), Engine::Quaternion::identity()) << "only the wheels turn";
}

// In the city only the walker's picture travels; its navigator stays put. The wheels of the model
// in that walker's rig turn by the distance the picture moves.
TEST_F(CityWalkers, AStartedWalkersWheelsTurnWithItsPicturesTravel) {
    MakeSpace(0.1f);
    NPCWaypointNavigator* navigator = Square();
    navigator->TriggerMoveTank();
    ASSERT_TRUE(navigator->IsMoving());
    ASSERT_TRUE(navigator->AssociatedCameraSet);
    // The model as the rig loads it, under its spawn point.
    Engine::GameObject* model =
        Engine::GameObject::Create("Model", navigator->AssociatedCameraSet->TankSpawnPoint.Get());
    Engine::GameObject* wheel = Engine::GameObject::Create("Puppet_Wheel_RL", model->transform());
    model->AddComponent<NPCCityTankAnimOffset>();
    ASSERT_TRUE(world.StepUntil([&] { return StandingOn(navigator) == 0; }));
    ASSERT_TRUE(world.StepUntil([&] { return StandingOn(navigator) < 0; })); // on the first leg of the square

    const Engine::Vector3 rest = navigator->transform()->position();
    const Engine::Vector3 from = navigator->TankRenderTextureTr->transform()->position();
    const Engine::Quaternion before = wheel->transform()->localRotation();
    world.Step();
    const Engine::Vector3 to = navigator->TankRenderTextureTr->transform()->position();
    const float moved = (to - from).magnitude();
    ASSERT_GT(moved, 0.1f) << "the picture travels";
    EXPECT_EQ(navigator->transform()->position(), rest) << "the navigator does not";
    EXPECT_NEAR(Engine::Quaternion::Angle(before, wheel->transform()->localRotation()),
                NPCCityTankAnimOffset::WheelTurnDegrees(moved, 0.68f), 0.5f);
}

} // namespace

namespace {

// Each walker's picture object shows what its own rig's camera draws, and that camera looks at
// the model's spawn point; a walker on another path gets a picture of its own.
TEST_F(CityWalkers, EachWalkersPictureShowsWhatItsOwnRigsCameraDraws) {
    NPCCameraSpaceController* space = MakeSpace(0.1f);
    NPCCameraSet* rigTemplate = space->NPCCamSetPrefab->GetComponent<NPCCameraSet>();
    Engine::GameObject* eye = Engine::GameObject::Create("TankCam", rigTemplate->TankCamParent.Get());
    eye->transform()->SetLocalPosition({0, 2, -6});
    eye->transform()->SetLocalRotation(Engine::Quaternion::LookRotation(Engine::Vector3{0, -2, 6}));
    eye->AddComponent<Engine::Camera>();
    Engine::GameObject* pictureTemplate = Engine::GameObject::Create("Picture");
    pictureTemplate->SetActive(false);
    Engine::GameObject::Create("Quad", pictureTemplate->transform())->AddComponent<Engine::SpriteQuad>();
    Engine::GameObject::Create("WorldView")
        ->AddComponent<NPCWorldView>()
        ->TankViewRTPrefab.Reset(pictureTemplate);

    NPCWaypointNavigator* first = Square();
    NPCWaypointNavigator* second = MakePath({{0, 20, 0}, {10, 20, 0}, {0, 20, 0}});
    first->TriggerMoveTank();
    second->TriggerMoveTank();
    world.Step(2);
    std::vector<std::shared_ptr<Engine::Texture>> shown;
    for (NPCWaypointNavigator* walker : {first, second}) {
        ASSERT_TRUE(walker->IsMoving() && walker->AssociatedCameraSet);
        Engine::Camera* camera = walker->AssociatedCameraSet->TankCam();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->targetTexture);
        EXPECT_EQ(walker->ShownPicture(), camera->targetTexture) << "the picture is the rig camera's own";
        EXPECT_GT(camera->targetTexture->renderCount, 0) << "the camera draws into it every frame";
        // The spawn point stands in the middle of the camera's view, in front of it.
        const Engine::Vector3 seen =
            camera->WorldToViewportPoint(walker->AssociatedCameraSet->TankSpawnPoint->position());
        EXPECT_NEAR(seen.x, 0.5f, 1e-3);
        EXPECT_NEAR(seen.y, 0.5f, 1e-3);
        EXPECT_GT(seen.z, 0);
        shown.push_back(walker->ShownPicture());
    }
    EXPECT_NE(shown[0], shown[1]) << "two walkers never share a picture";
    EXPECT_FALSE(pictureTemplate->GetComponentInChildren<Engine::SpriteQuad>(true)->sharedMaterial())
        << "the template keeps no walker's picture";
}

} // namespace
