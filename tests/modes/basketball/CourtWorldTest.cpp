// The court as the match builds it: the arena from its background rows, its hoops' rigs, volumes,
// materials and board sounds, the ball handed to physics at the hoop, the idle states around the
// holder, the positions and slots, the crowd's layout and clips, the light configuration, the
// trigger's package by the player's slot, and the package cache's player abilities.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/devtools/DeveloperMode.h"
#include "CourtArena.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/CameraAnimSmb.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/ScenarioController.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvRingCollider.h"
#include "core/SceneFlowManager.h"
#include "engine/platform/Input.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsBody.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Application.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "modes/basketball/court/ArenaLights.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "ui/text/HyperlinkController.h"

namespace {

using Engine::GameObject;

class CourtWorld : public ::testing::Test {
protected:
    CourtWorld() {
        BasketballCourtContent::RegisterTemplates();
        court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        characters = court->AddComponent<BattleCharacterController>();
        lines = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("basketball ")) {
                journey.push_back(line);
            }
        });
    }
    ~CourtWorld() override { Engine::Journey::lineLogged().Unsubscribe(lines); }

    std::string Line(const std::string& prefix) const {
        for (const std::string& line : journey) {
            if (line.starts_with(prefix)) {
                return line;
            }
        }
        return "none";
    }

    Engine::Testing::World world;
    GameObject* court = nullptr;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    BattleCharacterController* characters = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken lines{};
};

BattleBackgroundData Row(const std::string& id, const std::string& background) {
    BattleBackgroundData row;
    row.id = id;
    row.bg = background;
    return row;
}

// The arena row: the home team's when it names one and the home background is asked for, else the
// quest's; a frame after the request the arena is in and prepared.
TEST_F(CourtWorld, TheArenaComesFromTheHomeTeamsRowElseTheQuestsAFrameLater) {
    const BattleBackgroundData quest = Row("BattleBackgrounds_Arena_Quill", "Arena_Quill");
    const BattleBackgroundData track = Row("BattleBackgrounds_1", "");
    CharacterCategoryData home, bare;
    home.SetID("Team_Quill");
    home.BattleBG = const_cast<BattleBackgroundData*>(CourtArena::QuillRow());
    bare.SetID("Team_Fen");
    struct Case {
        const CharacterCategoryData* team;
        bool useHome;
        std::string arena;
        const char* error; // none: no error
    };
    for (const Case& c : std::vector<Case>{
             {&home, true, "basketball arena Arena_Quill from=home bg=BattleBackgrounds_Arena_Quill", nullptr},
             {&home, false, "basketball arena Arena_Quill from=quest bg=BattleBackgrounds_Arena_Quill", nullptr},
             {&bare, true, "basketball arena Arena_Quill from=quest bg=BattleBackgrounds_Arena_Quill",
              "DATA ERROR: home team background not set: Team_Fen"},
             {nullptr, true, "basketball arena Arena_Quill from=quest bg=BattleBackgrounds_Arena_Quill", nullptr},
         }) {
        Engine::LogCapture log;
        journey.clear();
        courtWorld->BattleBGObject = {};
        courtWorld->LoadBattleBG(&quest, c.team, c.useHome);
        EXPECT_FALSE(courtWorld->BattleBGObject) << "the arena waits a frame";
        world.Step();
        EXPECT_TRUE(courtWorld->courtPrepared);
        EXPECT_FALSE(courtWorld->arenaPending);
        EXPECT_EQ(Line("basketball arena "), c.arena);
        EXPECT_EQ(log.Contains("DATA ERROR: home team background not set"), c.error != nullptr) << c.arena;
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
    }
    // A row without an arena: logged; only the cloth and the one-on-one camera are seen to.
    Engine::LogCapture log;
    journey.clear();
    courtWorld->BattleBGObject = {};
    courtWorld->PrepareArena(&track, nullptr, false);
    EXPECT_TRUE(log.Contains("DATA ERROR: arena template not found: "));
    EXPECT_FALSE(courtWorld->BattleBGObject);
    EXPECT_TRUE(courtWorld->hoops.empty());
    EXPECT_EQ(Line("basketball court prepared "), "basketball court prepared nets=0 volumes=0 sounds=0 materials=0 balls=0");
}

// The court's crowd gets its reaction clips and its member template.
TEST_F(CourtWorld, TheCourtGivesItsCrowdItsClipsAndMemberTemplate) {
    auto* crowd = court->AddComponent<CrowdController>();
    BasketballCourtContent::BuildCourt(court);
    ASSERT_EQ(crowd->CrowdMemberPrefabs.size(), 1u);
    ASSERT_TRUE(crowd->CrowdMemberPrefabs[0]);
    EXPECT_EQ(crowd->CrowdMemberPrefabs[0]->name, "CrowdMember");
    for (const auto& clip : {crowd->crowdClapSound, crowd->crowdCheerSound, crowd->crowdBooSound}) {
        EXPECT_TRUE(clip);
    }
}

// The scene's court: a net rig per hoop with its detector and volume, the floor, rim and board
// materials, the board sounds on every volume, both balls and the camera rig.
TEST_F(CourtWorld, TheSceneCourtPreparesRigsVolumesMaterialsSoundsAndCameras) {
    BasketballCourtContent::BuildCourt(court);
    world.Step();
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    EXPECT_EQ(Line("basketball court prepared "), "basketball court prepared nets=2 volumes=6 sounds=6 materials=35 balls=2");
    EXPECT_EQ(Line("basketball cameras "),
              "basketball cameras game=GameCam views=2 setup=3 oneonone=1 pass=2 focus=0 narrower=" +
                  std::to_string(int(courtWorld->narrowerCam)));
    ASSERT_TRUE(courtWorld->Brain);
    EXPECT_FALSE(courtWorld->IsBlending());
    // The battle camera is the fight camera, clearing its buffer; the game camera's animator
    // states carry the camera state behaviours, the idle one marked idle.
    ASSERT_TRUE(courtWorld->BattleCamera);
    auto* fight = courtWorld->BattleCamera->gameObject()->GetComponent<FightCamera>();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->clearRenderBuffer);
    auto* cameraAnimator = courtWorld->VirtualGameCamera->gameObject()->GetComponent<Engine::Animator>();
    ASSERT_NE(cameraAnimator, nullptr);
    for (const char* state : {"GameCam_L", "GameCam_R"}) {
        const auto behaviours = cameraAnimator->GetBehaviours(state);
        ASSERT_EQ(behaviours.size(), 1u) << state;
        EXPECT_NE(dynamic_cast<CameraAnimSmb*>(behaviours[0]), nullptr) << state;
    }
    const auto idle = cameraAnimator->GetBehaviours("Idle");
    ASSERT_EQ(idle.size(), 1u);
    auto* idleSmb = dynamic_cast<MMCameraAnimSmb*>(idle[0]);
    ASSERT_NE(idleSmb, nullptr);
    EXPECT_TRUE(idleSmb->IsIdle);
    cameraAnimator->playingClips[0] = {"Cam_Idle"};
    EXPECT_EQ(MMCameraAnimSmb::GetAnimClipName(*cameraAnimator, 0), "Cam_Idle\n");
    // The attacked hoop's parts: the user attacks side 1's.
    ASSERT_NE(courtWorld->GetOpponentBallTriggerVolumeDetector(0), nullptr);
    EXPECT_EQ(courtWorld->GetOpponentBallTriggerVolumeDetector(0), courtWorld->ballTriggerVolumeDetectors[1].Get());
    ASSERT_NE(courtWorld->GetOpponentNetCloth(0), nullptr);
    EXPECT_EQ(courtWorld->GetOpponentNetCloth(0), courtWorld->basketNets[1]->cloth.Get());
    EXPECT_EQ(courtWorld->basketNets[1]->detector.Get(), courtWorld->GetOpponentScoreDetector(0));
    // Each part has its material.
    Engine::Transform* arena = courtWorld->BattleBGObject->transform();
    const auto material = [arena](const char* path) {
        Engine::Transform* at = arena->Find(path);
        auto* collider = at ? at->gameObject()->GetComponent<Engine::Collider>() : nullptr;
        return collider && collider->sharedMaterial ? collider->sharedMaterial->name : std::string("none");
    };
    EXPECT_EQ(material("Floor_Outer"), "FloorPMat");
    EXPECT_EQ(material("Dummy_Pole_R/M_Backboard_Frame"), "BoardPMat");
    // The rim's solid part is an open ring of segments, each of the hoop's material.
    const auto ringSegments = [](Engine::Transform* rim) {
        Engine::Transform* ring = rim ? rim->Find("RimCollider") : nullptr;
        return ring ? ring->gameObject()->GetComponentsInChildren<Engine::Collider>(true)
                    : std::vector<Engine::Collider*>();
    };
    Engine::Transform* leftRim = arena->Find("Dummy_Pole_L/M_Hoop/HoopModel/M_Rim");
    ASSERT_EQ(ringSegments(leftRim).size(), 16u);
    for (Engine::Collider* segment : ringSegments(leftRim)) {
        EXPECT_EQ(segment->sharedMaterial ? segment->sharedMaterial->name : "none", "HoopPMat")
            << segment->gameObject()->name;
    }
    // A hit on a part sounds it: twice the rim is one rim clip.
    const std::size_t heard = OrvCore::OrvSoundPlayer::heardClips().size();
    BallTriggerVolumeDetector* rim =
        arena->Find("Dummy_Pole_R/M_Hoop/HoopModel/M_Rim")->gameObject()->GetComponent<BallTriggerVolumeDetector>();
    ASSERT_NE(rim, nullptr);
    rim->gameObject()->name = "M_RIM";
    rim->OnCollisionEnter({});
    rim->OnCollisionEnter({});
    if (heard < OrvCore::OrvSoundPlayer::kHeardHistory) {
        EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), heard + 1);
    }
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().back().starts_with("SFX_Rim_Hit"));
    // Every segment of the rim's ring relays its contacts to the rim once the rim has started.
    world.Step();
    ASSERT_EQ(ringSegments(rim->transform()).size(), 16u);
    for (Engine::Collider* segment : ringSegments(rim->transform())) {
        auto* relay = segment->gameObject()->GetComponent<OrvCore::OrvColliderChild>();
        ASSERT_NE(relay, nullptr) << segment->gameObject()->name;
        EXPECT_EQ(relay->colliderParent.Get(), rim->gameObject());
    }
    // The spin freeze is the physics ball's.
    auto* shooter = BallShooterController::Instance();
    courtWorld->FreezeBallRBSpin(true);
    EXPECT_TRUE(shooter->physicsBall->gameObject()->GetComponent<Engine::PhysicsBody>()->freezeRotation);
    courtWorld->FreezeBallRBSpin(false);
    EXPECT_FALSE(shooter->physicsBall->gameObject()->GetComponent<Engine::PhysicsBody>()->freezeRotation);
}

// The scene's court marks its hot spots under the first placement root: every area on every side of
// the basket, found by name without the two-letter prefix, each with its area, side and light.
TEST_F(CourtWorld, TheSceneCourtMarksEveryAreaAndSideAsAHotSpot) {
    auto* scenario = court->AddComponent<ScenarioController>();
    BasketballCourtContent::BuildCourt(court);
    ASSERT_TRUE(scenario->placementParents[0]);
    ASSERT_TRUE(scenario->placementParents[1]);
    using Area = HotSpotScript::HotSpotAreaEnum;
    using Side = HotSpotScript::HotSpotSideEnum;
    const struct {
        const char* name;
        Area area;
        Side side;
    } cases[] = {
        {"per_l", Area::Per, Side::L}, {"Per_R", Area::Per, Side::R}, {"PER_C", Area::Per, Side::C},
        {"mid_l", Area::Mid, Side::L}, {"Mid_R", Area::Mid, Side::R}, {"mid_c", Area::Mid, Side::C},
        {"low_l", Area::Low, Side::L}, {"Low_R", Area::Low, Side::R}, {"low_c", Area::Low, Side::C},
    };
    for (const auto& c : cases) {
        HotSpotScript* spot = scenario->GetHotSpotScript(c.name);
        ASSERT_NE(spot, nullptr) << c.name;
        EXPECT_EQ(spot->HotSpotArea, c.area) << c.name;
        EXPECT_EQ(spot->HotSpotSide, c.side) << c.name;
        EXPECT_GT(spot->HotSpotLightPos.y, spot->transform()->position().y) << c.name << " is lit from above";
    }
    EXPECT_EQ(scenario->placementParents[0]->GetComponentsInChildren<HotSpotScript>(true).size(), 9u);
    EXPECT_EQ(scenario->GetHotSpotScript("HSMid_L"), nullptr) << "the prefix is no part of the name";
}

// Each side's placement root holds its own copy of the placement template, and a play's named spot
// is found among that side's copies, whatever the case of the name asked for.
TEST_F(CourtWorld, EachSideFindsItsOwnPlacementSpotsByName) {
    auto* scenario = court->AddComponent<ScenarioController>();
    BasketballCourtContent::BuildCourt(court);
    ASSERT_TRUE(scenario->placementPrefab);
    for (const bool offense : {true, false}) {
        SCOPED_TRACE(offense);
        Engine::Transform* root = scenario->placementParents[offense ? 0 : 1].Get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(scenario->placementObjects[offense ? 0 : 1].size(), 5u);
        Engine::Transform* rim = scenario->GetPlacementTarget(offense, "rim");
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(rim->gameObject()->name, "Target_Rim");
        EXPECT_EQ(rim->parent()->parent(), root) << "the side's own copy";
        EXPECT_FLOAT_EQ(rim->localPosition().y, 3.05f);
        EXPECT_EQ(scenario->GetPlacementTarget(offense, "CORNER_R")->gameObject()->name, "Target_Corner_R");
        EXPECT_EQ(scenario->GetPlacementTarget(offense, "Halfway"), nullptr);
    }
    EXPECT_NE(scenario->GetPlacementTarget(true, "rim"), scenario->GetPlacementTarget(false, "rim"));
}

// The scene court on the arena, with its shooter and the ring side 0 attacks.
class CourtHoop : public CourtWorld {
protected:
    void SetUp() override {
        BasketballCourtContent::BuildCourt(court);
        world.Step();
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        shooter = BallShooterController::Instance();
        ring = courtWorld->GetOpponentScoreDetector(0);
        ASSERT_NE(ring, nullptr);
    }
    BallShooterController* shooter = nullptr;
    VRNBasketballScoreDetector* ring = nullptr;
};

// A rigged ball judged at the hoop goes on under physics, once.
TEST_F(CourtHoop, ARiggedBallJudgedAtTheHoopIsHandedToPhysicsOnce) {
    for (bool make : {true, false}) {
        shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
        ring->Reset();
        ring->theBall = Engine::Ref<VRNBasketball>(shooter->riggedBall.Get());
        ASSERT_FALSE(shooter->physicsBall->gameObject()->activeSelf()) << make;
        if (make) {
            ring->Score(shooter->riggedBall.Get());
        } else {
            ring->detectMiss = true;
            shooter->riggedBall->transform()->SetPosition(ring->transform()->position() - Engine::Vector3{0, 1, 0});
            ring->WatchForMiss(0, shooter->physicsBall.Get());
        }
        EXPECT_TRUE(shooter->physicsBall->gameObject()->activeSelf()) << "the physics ball takes over " << make;
        // A second judgement hands nothing over again.
        shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
        ring->Score();
        ring->Disqualify();
        EXPECT_FALSE(shooter->physicsBall->gameObject()->activeSelf()) << make;
    }
}

// The make goes to the ball whose exit was judged, not to the last one that came in: the rigged
// ball leaves below the centre after another ball came in, and the rigged ball is handed over.
TEST_F(CourtHoop, AMakeHandsOverTheBallWhoseExitWasJudged) {
    shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
    ring->Reset();
    Engine::Collider* rig = shooter->riggedBall->GetComponent<Engine::Collider>();
    // Another ball on court (the hidden physics ball hears nothing).
    auto* other = GameObject::Create("OtherBall");
    Engine::Collider* otherCollider = other->AddComponent<Engine::SphereCollider>();
    auto* otherBall = other->AddComponent<VRNBasketballPhysics>();
    const Engine::Vector3 centre = ring->transform()->position();
    shooter->riggedBall->transform()->SetPosition(centre + Engine::Vector3{0, 0.2f, 0});
    Engine::Physics::SendTrigger(ring->gameObject(), Engine::Physics::OnTriggerEnter, rig);
    Engine::Physics::SendTrigger(ring->gameObject(), Engine::Physics::OnTriggerEnter, otherCollider);
    ASSERT_EQ(ring->theBall.Get(), otherBall) << "the other ball came in last";
    shooter->riggedBall->transform()->SetPosition(centre - Engine::Vector3{0, 0.1f, 0});
    Engine::Physics::SendTrigger(ring->gameObject(), Engine::Physics::OnTriggerExit, rig);
    EXPECT_TRUE(ring->scored);
    EXPECT_TRUE(shooter->physicsBall->gameObject()->activeSelf()) << "the judged rigged ball went on under physics";
    EXPECT_EQ(Line("basketball hoop make"), "basketball hoop make " + std::string(ring->playerType == 1 ? "user" : "opponent"));
}

// Around the holder: its side on offence (the holder with the ball), the other side on defence
// with only the holder's defender marked as having the ball.
TEST_F(CourtWorld, IdleStatesGiveTheBallToTheHolderAndMarkOnlyItsDefender) {
    GameObject::Create("Balls")->AddComponent<BallShooterController>();
    PlayerState players[2][5];
    CharacterModelScript* model[2][5];
    for (int side : {0, 1}) {
        for (int i = 0; i < 5; ++i) {
            players[side][i].Init(OrvCore::PlayerType::FromIndex(side), nullptr);
            auto* object = GameObject::Create("M" + std::to_string(side) + std::to_string(i));
            model[side][i] = characters->AddCharacterComponentsRuntime(&players[side][i], object, i);
            model[side][i]->animator = Engine::Ref<Engine::Animator>(object->AddComponent<Engine::Animator>());
        }
    }
    // Defenders mirror their attacker's slot.
    director->defenderOf = [&players](const PlayerState* p) -> PlayerState* {
        for (int side : {0, 1}) {
            for (int i = 0; i < 5; ++i) {
                if (&players[side][i] == p) {
                    return &players[1 - side][i];
                }
            }
        }
        return nullptr;
    };
    courtWorld->ResetIdleParams(&players[1][3]);
    EXPECT_EQ(BallShooterController::Instance()->CharacterToAttachBall.Get(), model[1][3]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model[1][i]->animator->GetFloat("OffenseDefense"), 0.0f) << i;
        EXPECT_EQ(model[0][i]->animator->GetFloat("OffenseDefense"), 1.0f) << i;
        EXPECT_EQ(model[0][i]->animator->GetFloat("HasBall"), i == 3 ? 1.0f : 0.0f) << "defender " << i;
        EXPECT_EQ(model[1][i]->animator->GetFloat("HasBall"), i == 3 ? 1.0f : 0.0f) << "attacker " << i;
    }
    EXPECT_EQ(characters->GetOffensePositionedModel(1, BasketPositionEnum::C), model[1][2]);
    EXPECT_EQ(characters->GetOffensePositionedModel(0, BasketPositionEnum::SF), model[0][4]);
}

// Every model on the court carries the court's catch targets, and a pass flies from the thrower's
// right prop bone to the point the pass chose on the catcher, not to the catcher's feet.
TEST_F(CourtWorld, APassFliesToTheCatchPointItChoseOnTheCatcher) {
    BasketballCourtContent::BuildCourt(court);
    court->AddComponent<BattleCourtMatch>();
    ASSERT_TRUE(characters->CatchTargetPrefab);
    PlayerState players[2];
    CharacterModelScript* model[2];
    for (int i : {0, 1}) {
        players[i].Init(OrvCore::PlayerType::FromIndex(0), std::make_shared<CharacterItem>());
        auto* object = GameObject::Create("M" + std::to_string(i));
        object->AddComponent<Engine::Animator>();
        auto* puppet = GameObject::Create("Puppet", object->transform());
        for (const char* bone : {"Puppet_L_Prop", "Puppet_R_Prop", "Puppet_Head", "Puppet_Pelvis"}) {
            GameObject::Create(bone, puppet->transform())->transform()->SetLocalPosition({0.3f, 1.2f, 0.0f});
        }
        object->transform()->SetPosition({i == 0 ? 0.0f : 3.0f, 0.0f, 0.0f});
        model[i] = characters->AddCharacterComponentsRuntime(&players[i], object, i);
    }
    world.Step();
    // Height over the floor and distance out from the body's axis of each point.
    const struct {
        CatchTargetEnum target;
        const char* name;
        float height;
        float out;
    } points[] = {
        {CatchTargetEnum::AboveHead, "AboveHead", 2.3f, 0.2f},
        {CatchTargetEnum::High_L, "High_L", 1.7f, 0.4950f},
        {CatchTargetEnum::Mid_L, "Mid_L", 1.2f, 0.5315f},
        {CatchTargetEnum::Low_L, "Low_L", 0.7f, 0.4950f},
        {CatchTargetEnum::High_R, "High_R", 1.7f, 0.4950f},
        {CatchTargetEnum::Mid_R, "Mid_R", 1.2f, 0.5315f},
        {CatchTargetEnum::Low_R, "Low_R", 0.7f, 0.4950f},
    };
    for (const auto& p : points) {
        const Engine::Transform* point = model[1]->GetCatchTarget(p.target);
        ASSERT_TRUE(point) << p.name;
        EXPECT_EQ(point->gameObject()->name, p.name);
    }

    director->CurrentTeam = 0;
    courtWorld->PassBallToAbilityPlayer(&players[1], nullptr, 0);
    auto* shooter = BallShooterController::Instance();
    ASSERT_EQ(shooter->catcher.Get(), model[1]);
    shooter->ThrowBall(false);
    const auto& chosen = points[std::size_t(shooter->catchTarget)];
    const Engine::Vector3 point = model[1]->GetCatchTarget(chosen.target)->position();
    EXPECT_NEAR(point.y, chosen.height, 1e-4f) << chosen.name;
    EXPECT_NEAR(Engine::Vector2(point.x - 3.0f, point.z).magnitude(), chosen.out, 1e-3f) << chosen.name;
    const Engine::Vector3 hand = model[0]->ThrowCatchNodeR->position();
    EXPECT_NEAR(shooter->PassDistance, (point - hand).magnitude(), 1e-4f) << chosen.name;
    EXPECT_GT(std::fabs(shooter->PassDistance - (model[1]->transform()->position() - hand).magnitude()), 0.1f)
        << "aimed at the point, not at the catcher's root";
}

// Each player's model in the match is also a battle model: the formation's idle settles it into the
// hooked idle, whose first entry in the battle scene schedules one delayed idle, and the opponent's
// fidget timer is drawn from the match's own stream, never the shared generator.
TEST_F(CourtWorld, MatchModelsSettleIntoTheHookedIdleOnTheMatchsOwnDraws) {
    struct BattleScene {
        OrvCore::SceneFlowManager::Scene before = OrvCore::SceneFlowManager::Instance()->mCurrentScene;
        BattleScene() {
            OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
        }
        ~BattleScene() {
            OrvCore::SceneFlowManager::Instance()->mCurrentScene = before;
            Engine::Random::ClearForcedValues();
        }
    } battleScene;
    PlayerState players[2];
    CharacterModelScript* models[2];
    for (int side : {0, 1}) {
        players[side].Init(OrvCore::PlayerType::FromIndex(side), nullptr);
        auto* object = GameObject::Create("M" + std::to_string(side));
        auto* animator = object->AddComponent<Engine::Animator>();
        models[side] = characters->AddCharacterComponentsRuntime(&players[side], object, 0);
        // These players have no character, so the setup does not take the animator itself.
        models[side]->animator = Engine::Ref<Engine::Animator>(animator);
    }
    // A draw from the shared generator would take this value (a 5 s fidget, a 0.1 s delay).
    Engine::Random::ForceNextValues({0.0f});
    for (CharacterModelScript* model : models) {
        model->TriggerIdle();
    }
    world.Step();
    for (int side : {0, 1}) {
        auto* battle = models[side]->gameObject()->GetComponent<WrestlerModel>();
        ASSERT_NE(battle, nullptr) << side;
        EXPECT_EQ(battle->Player, &players[side]);
        EXPECT_EQ(models[side]->animator->currentState(), "M_Idle") << side;
    }
    const float opponentFidget = models[1]->gameObject()->GetComponent<WrestlerModel>()->fidgetTimer;
    EXPECT_GE(opponentFidget, 5.0f);
    EXPECT_LE(opponentFidget, 35.0f);
    EXPECT_NE(opponentFidget, 5.0f) << "drawn from the shared generator";
    EXPECT_EQ(models[0]->gameObject()->GetComponent<WrestlerModel>()->fidgetTimer, 100.0f)
        << "only the opponent fidgets";
    Engine::Random::ClearForcedValues();
    world.StepSeconds(3.0f);
    models[0]->TriggerIdle();
    world.StepSeconds(3.0f);
    int idles = 0;
    for (const std::string& trigger : models[0]->animator->firedTriggers()) {
        idles += trigger == "Idle";
    }
    EXPECT_EQ(idles, 3) << "two formation idles and one delayed idle, for the first entry only";
}

// A slot inside the arc is worth two points whatever it said; one outside keeps its own.
TEST_F(CourtWorld, ASlotInsideTheArcIsForcedToTwoPointsAndNamedByItsNumber) {
    struct Case {
        BasketballSubZoneEnum subZone;
        FormationSlotScript::ScoringTypeEnum expected;
        const char* warning; // none: no warning
    };
    for (const Case& c : {Case{BasketballSubZoneEnum::CenterMid, FormationSlotScript::ScoringTypeEnum::PT2, "MidRange"},
                          Case{BasketballSubZoneEnum::LeftPost, FormationSlotScript::ScoringTypeEnum::PT2, "Interior"},
                          Case{BasketballSubZoneEnum::LeftPerim, FormationSlotScript::ScoringTypeEnum::PT3, nullptr}}) {
        auto* object = GameObject::Create("Slot");
        auto* label = GameObject::Create("Label", object->transform())->AddComponent<Engine::TextLabel3D>();
        auto* slot = object->AddComponent<FormationSlotScript>();
        slot->SubZone = c.subZone;
        slot->ScoringType = FormationSlotScript::ScoringTypeEnum::PT3;
        Engine::LogCapture log;
        slot->AssignSlotInfo(3);
        EXPECT_EQ(slot->ScoringType, c.expected);
        EXPECT_EQ(log.Contains("ScoringType is forced to 2PT because ParentZone is "), c.warning != nullptr);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(std::string("ScoringType is forced to 2PT because ParentZone is ") + c.warning));
        }
        EXPECT_EQ(object->name, "Slot3");
        EXPECT_EQ(label->text, "3");
        EXPECT_EQ(slot->SlotNumber, 3);
    }
    // A slot over the floor stands on the court; one beside it does not.
    auto* floor = GameObject::Create("Floor");
    floor->AddComponent<Engine::BoxCollider>()->size = {10, 0.1f, 10};
    auto* slot = GameObject::Create("On")->AddComponent<FormationSlotScript>();
    EXPECT_TRUE(slot->IsValidPosition());
    slot->transform()->SetPosition({30, 0, 0});
    EXPECT_FALSE(slot->IsValidPosition());
    // While a layout is edited every frame reports a slot off the court; a playing game does not.
    struct Preview {
        Preview() { Engine::Application::SetIsPlaying(false); }
        ~Preview() { Engine::Application::SetIsPlaying(true); }
    };
    slot->gameObject()->name = "Slot4";
    {
        Engine::LogCapture log;
        world.Step();
        EXPECT_FALSE(log.Contains("outbound")) << "playing";
    }
    {
        Preview preview;
        Engine::LogCapture log;
        world.Step();
        EXPECT_TRUE(log.Contains("Slot object Slot4 outbound"));
        slot->transform()->SetPosition({0, 0, 0});
        Engine::LogCapture onCourt;
        world.Step();
        EXPECT_FALSE(onCourt.Contains("outbound"));
    }
}

// The nearest front row below a row gives its distance; none below gives 0. A seat left empty has
// no place; a lone member sits on the row's own position.
TEST(CrowdLayout, TheFrontRowDistanceAndTheSeats) {
    Engine::Testing::World world;
    auto* layout = GameObject::Create("Layout")->AddComponent<CrowdPackage>();
    auto* row = GameObject::Create("Row")->transform();
    row->SetPosition({2, 5, 1});
    struct Case {
        std::vector<float> fronts;
        float distance;
    };
    for (const Case& c : {Case{{3, 4.5f, 6}, 0.5f}, Case{{6, 7}, 0}, Case{{}, 0}, Case{{5}, 0}}) {
        layout->FrontRowHeights = c.fronts;
        EXPECT_FLOAT_EQ(CrowdController::GetDistanceToFrontRow(*layout, *row), c.distance) << c.fronts.size();
    }
    Engine::RandomStream random(7);
    Engine::Vector3 at;
    float scale = -1;
    layout->FilledSeatChanceRange = {0, 0};
    EXPECT_FALSE(CrowdController::GetMemberPositionAndScale(*layout, *row, 0, 1, 0, 1, random, at, scale));
    EXPECT_EQ(scale, 0);
    layout->FilledSeatChanceRange = {1, 1};
    ASSERT_TRUE(CrowdController::GetMemberPositionAndScale(*layout, *row, 0, 1, 0, 1, random, at, scale));
    EXPECT_EQ(at, row->position());
    EXPECT_EQ(scale, 1);
    // Two members stand half the row's width either side of its centre.
    row->SetLocalScale({4, 1, 1});
    ASSERT_TRUE(CrowdController::GetMemberPositionAndScale(*layout, *row, 0, 2, 0, 1, random, at, scale));
    EXPECT_NEAR(at.x, 0, 1e-4);
    ASSERT_TRUE(CrowdController::GetMemberPositionAndScale(*layout, *row, 1, 2, 0, 1, random, at, scale));
    EXPECT_NEAR(at.x, 4, 1e-4);
}

// A reaction plays its own clip; idle is silent.
TEST(CrowdSounds, EachReactionPlaysItsClipAndIdleNone) {
    Engine::Testing::World world;
    auto* crowd = GameObject::Create("Crowd")->AddComponent<CrowdController>();
    crowd->crowdClapSound = Engine::AudioClip::Named("Crowd_Clap");
    crowd->crowdCheerSound = Engine::AudioClip::Named("Crowd_Cheer");
    crowd->crowdBooSound = Engine::AudioClip::Named("Crowd_Boo");
    std::vector<std::string> sounds;
    const auto token = Engine::Journey::lineLogged().Subscribe([&sounds](const std::string& line) {
        if (line.starts_with("basketball crowd sound ")) {
            sounds.push_back(line);
        }
    });
    for (auto state : {CrowdController::AnimState::Clap, CrowdController::AnimState::Idle,
                       CrowdController::AnimState::Cheer, CrowdController::AnimState::Boo}) {
        crowd->PlayCrowdSFX(state);
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(sounds, (std::vector<std::string>{"basketball crowd sound Crowd_Clap", "basketball crowd sound Crowd_Cheer",
                                                "basketball crowd sound Crowd_Boo"}));
}

} // namespace

namespace {

// The arena's wooden floor, and the name of its shader now.
class FloorToggle : public CourtWorld {
protected:
    void SetUp() override {
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        floor = courtWorld->BattleBGObject->transform()->Find("Brenwic_Floor_Wooden");
        ASSERT_NE(floor, nullptr);
    }
    std::string shader() const {
        return floor->gameObject()->GetComponent<Engine::Renderer>()->sharedMaterial()->shader->name;
    }
    Engine::Transform* floor = nullptr;
};

// The developer floor toggle alternates the plain mobile shader with the floor's own.
TEST_F(FloorToggle, TheFloorShaderToggleAlternatesThePlainShaderWithTheFloorsOwn) {
    const std::string own = shader();
    for (const std::string& expected : {std::string(BattleWorldController::kPlainFloorShader), own,
                                        std::string(BattleWorldController::kPlainFloorShader)}) {
        courtWorld->DebugSwapFloorShader();
        EXPECT_EQ(shader(), expected);
    }
}

// In a developer run the F key swaps the floor's shader at the court's next frame; a shipped
// client's court ignores the key.
TEST_F(FloorToggle, TheFloorShaderKeyWorksInADevelopersRunOnly) {
    const std::string own = shader();
    struct Restore {
        bool was = DevTools::IsDeveloperRun();
        ~Restore() { DevTools::SetDeveloperRun(was); }
    } restore;
    const struct {
        bool developer;
        std::string expected;
    } presses[] = {{false, own}, {true, BattleWorldController::kPlainFloorShader}, {true, own}, {false, own}};
    for (const auto& p : presses) {
        DevTools::SetDeveloperRun(p.developer);
        Engine::Input::TapKey(Engine::KeyCode::F);
        world.Step(2);
        EXPECT_EQ(shader(), p.expected) << (p.developer ? "developer" : "shipped");
    }
}

} // namespace

namespace {

// Every play sounds its rim hit with a clip drawn evenly from the rim's clips, not always the first.
TEST_F(CourtWorld, EachPlaysRimHitSoundsAClipDrawnEvenlyFromTheRimsClips) {
    BasketballCourtContent::BuildCourt(court);
    world.Step();
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    BallTriggerVolumeDetector* rim = courtWorld->BattleBGObject->transform()
                                         ->Find("Dummy_Pole_R/M_Hoop/HoopModel/M_Rim")
                                         ->gameObject()
                                         ->GetComponent<BallTriggerVolumeDetector>();
    ASSERT_NE(rim, nullptr);
    std::map<std::string, int> clips;
    for (int play = 0; play < 60; ++play) {
        BoardSFXManager::Instance()->ResetPlayCounter();
        rim->OnCollisionEnter({});
        ++clips[OrvCore::OrvSoundPlayer::heardClips().back()];
    }
    ASSERT_EQ(clips.size(), 2u) << "both rim clips sound";
    EXPECT_GT(clips["SFX_Rim_Hit_1"], 15);
    EXPECT_GT(clips["SFX_Rim_Hit_2"], 15);
}

// Restores the resource manager's downloaded-bundle switch however a test ends.
struct DownloadedBundles {
    bool before = OrvCore::OrvResourceManager::Instance()->IsUsingAssetBundles();
    explicit DownloadedBundles(bool on) { OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(on, true); }
    ~DownloadedBundles() { OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(before, true); }
};

// The net's spheres hang on its cloth with the net's material and follow the cloth's shape every
// frame; a downloaded bundle's normals come a quarter turned and are turned back.
TEST_F(CourtWorld, TheNetSpheresFollowTheClothEveryFrame) {
    DownloadedBundles local(false);
    BasketballCourtContent::BuildCourt(court);
    world.Step();
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    VRNBasketNet* net = courtWorld->GetOpponentBasketNet(0);
    ASSERT_NE(net, nullptr);
    Engine::Cloth* cloth = net->cloth.Get();
    ASSERT_FALSE(net->netColliders.empty());
    EXPECT_EQ(net->netVertices.size(), cloth->vertices.size());
    GameObject* sphere = net->netColliders[0].Get();
    EXPECT_EQ(sphere->transform()->parent(), cloth->transform()) << "no sphere root set: under the cloth";
    auto* collider = sphere->GetComponent<Engine::SphereCollider>();
    ASSERT_TRUE(collider->sharedMaterial);
    EXPECT_EQ(collider->sharedMaterial->name, "NetPMat");
    const std::size_t k = std::size_t(net->netColliderVertexIndices[0]);
    const auto expected = [&](Engine::Vector3 normal) { return cloth->vertices[k] + normal * net->netColliderOffset; };
    // The ball swings the net: a frame later the sphere sits on the moved vertex.
    cloth->vertices[k] += Engine::Vector3{0, -0.1f, 0.02f};
    world.Step();
    const Engine::Vector3 n = cloth->normals[k];
    EXPECT_LT((sphere->transform()->localPosition() - expected(n)).magnitude(), 1e-5f);
    {
        DownloadedBundles downloaded(true);
        world.Step();
        EXPECT_LT((sphere->transform()->localPosition() - expected({n.z, n.y, -n.x})).magnitude(), 1e-5f);
    }
    // Given a root, rebuilt spheres hang there.
    auto* root = GameObject::Create("NetColliders", net->transform());
    net->netCollidersRoot = Engine::Ref<Engine::Transform>(root->transform());
    net->SetupNetColliders();
    ASSERT_FALSE(net->netColliders.empty());
    EXPECT_EQ(net->netColliders[0]->transform()->parent(), root->transform());
}

// The score detector measures its ring when it wakes, so a bigger ring scores and watches by its
// own size: the ball touches it further out and falls past it further down.
TEST_F(CourtWorld, TheScoreDetectorJudgesByTheRingItMeasures) {
    BasketballCourtContent::BuildCourt(court);
    world.Step();
    // This arena stands half as large again, its rings with it.
    courtWorld->BackgroundSpawnPoint->SetLocalScale({1.5f, 1.5f, 1.5f});
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    VRNBasketballScoreDetector* ring = courtWorld->GetOpponentScoreDetector(0);
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->hoopRadius, 0.345f, 1e-4f) << "half the trigger's width at its scale";
    auto* shooter = BallShooterController::Instance();
    VRNBasketballRigged* ball = shooter->riggedBall.Get();
    shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
    world.Step();
    EXPECT_NEAR(ball->ballRadius, 0.12f, 1e-4f);
    const Engine::Vector3 centre = ring->transform()->position();
    // The ball's centre 0.44 m from the ring's (inside 0.345 + 0.12) touches this ring.
    ball->transform()->SetPosition(centre + Engine::Vector3{0.44f, 0, 0});
    EXPECT_TRUE(ring->IsBallInScoreDetector(ball));
    ball->transform()->SetPosition(centre + Engine::Vector3{0.48f, 0, 0});
    EXPECT_FALSE(ring->IsBallInScoreDetector(ball));
    // A missed shot's ball 0.3 m under the centre has not yet fallen past this ring; 0.36 m has.
    ring->Reset();
    ring->detectMiss = true;
    ring->theBall = Engine::Ref<VRNBasketball>(ball);
    ball->transform()->SetPosition(centre - Engine::Vector3{0, 0.3f, 0});
    ring->WatchForMiss(0, shooter->physicsBall.Get());
    EXPECT_FALSE(ring->disqualified);
    ball->transform()->SetPosition(centre - Engine::Vector3{0, 0.36f, 0});
    ring->WatchForMiss(0, shooter->physicsBall.Get());
    EXPECT_TRUE(ring->disqualified);
    // A new play forgets the shot's target and who is inside.
    ring->Reset();
    shooter->SwitchBallVisibilityBetweenRigAndRB(false, false);
    ring->SetShootTarget(ring->gameObject());
    ring->OnTriggerEnter(ball->gameObject()->GetComponent<Engine::Collider>());
    ASSERT_EQ(ring->enterDirHash.size(), 1u);
    EXPECT_EQ(ring->enterDirHash.begin()->second, VRNBasketballScoreDetector::BallEnterDirection::FromTop);
    ring->Reset();
    EXPECT_FALSE(ring->shootTarget);
    EXPECT_TRUE(ring->collidingBalls.empty());
    EXPECT_TRUE(ring->enterDirHash.empty());
    EXPECT_TRUE(ring->ballHash.empty());
}

// The court answers the attacked backboard's collider, none when the arena has no backboard; the
// physics ball waits hidden until a play shows it and the rig's sphere is on the ball layer.
TEST_F(CourtWorld, TheAttackedBackboardsColliderAndTheBallsAtStart) {
    BasketballCourtContent::BuildCourt(court);
    EXPECT_EQ(courtWorld->GetBackboardCollider(0), nullptr) << "no arena yet";
    world.Step();
    auto* shooter = BallShooterController::Instance();
    EXPECT_FALSE(shooter->physicsBall->gameObject()->activeSelf());
    const int ballLayer = Engine::LayerMask::NameToLayer("Ball");
    if (ballLayer >= 0) {
        EXPECT_EQ(shooter->riggedBall->gameObject()->layer, ballLayer);
    }
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    Engine::Collider* board = courtWorld->GetBackboardCollider(0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->gameObject(), courtWorld->backboardColliders[1].Get()) << "the user attacks side 1's board";
    EXPECT_EQ(board->gameObject()->transform()->parent()->gameObject()->name, "Dummy_Pole_R");
    EXPECT_EQ(courtWorld->GetBackboardCollider(1)->gameObject()->transform()->parent()->gameObject()->name,
              "Dummy_Pole_L");
}

// A shot's effect package fixes up the effect templates it has, release first, and keeps them.
TEST(ShotPackages, AnEffectPackageKeepsItsFixedUpTemplatesInOrder) {
    Engine::Testing::World world;
    auto* package = GameObject::Create("Package")->AddComponent<ShootHitPackage>();
    EXPECT_TRUE(package->ShouldShootTravel);
    EXPECT_FALSE(package->ShouldShootFollowBone);
    auto* hit = GameObject::Create("HitFX");
    package->HitPrefab = Engine::Ref<GameObject>(hit);
    package->FixPrefab();
    ASSERT_EQ(package->fixedPrefabs.size(), 1u) << "no release effect set";
    EXPECT_EQ(package->fixedPrefabs[0].Get(), hit);
    auto* shoot = GameObject::Create("ShootFX");
    package->ShootPrefab = Engine::Ref<GameObject>(shoot);
    package->FixPrefab();
    ASSERT_EQ(package->fixedPrefabs.size(), 2u);
    EXPECT_EQ(package->fixedPrefabs[0].Get(), shoot);
    EXPECT_EQ(package->fixedPrefabs[1].Get(), hit);
}

// A new play resets every score detector of the scene, the court's two and any other.
TEST_F(CourtWorld, ANewPlayResetsEveryScoreDetectorOfTheScene) {
    BasketballCourtContent::BuildCourt(court);
    world.Step();
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    auto* practice = GameObject::Create("PracticeHoop")->AddComponent<VRNBasketballScoreDetector>();
    std::vector<VRNBasketballScoreDetector*> detectors{practice, courtWorld->GetOpponentScoreDetector(0),
                                                       courtWorld->GetOpponentScoreDetector(1)};
    for (VRNBasketballScoreDetector* detector : detectors) {
        ASSERT_NE(detector, nullptr);
        detector->Score();
    }
    BallShooterController::Instance()->ResetScoreDetectors();
    for (VRNBasketballScoreDetector* detector : detectors) {
        EXPECT_FALSE(detector->scored) << detector->gameObject()->name;
    }
}

} // namespace
