#include "modes/basketball/court/BasketballCourtContent.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "core/OrvRandom.h"
#include "core/OrvRingCollider.h"
#include "engine/components/Cloth.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "engine/components/Timeline.h"
#include "characters/visuals/components/ScenarioController.h"
#include "content/fx/CameraComponents.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/Camera.h"
#include "engine/components/VirtualCamera.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsBody.h"
#include "engine/components/Render.h"
#include <memory>
#include "engine/objects/GameObject.h"
#include "engine/objects/PackedMaterials.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/court/ArenaLights.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "engine/components/Light.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/ui/CameraAnimSmb.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Log.h"
#include "ui/text/HyperlinkController.h"
#include "fightcard/formations/BasketballSubZone.h"
#include "modes/basketball/SportsPlayerState.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "session/PlayerInfoScript.h"

namespace {

using Marker = Engine::TimelineDirector::Marker;

struct VariantPlan {
    std::string name;
    float duration = 0;
    std::vector<Marker> markers;
    std::vector<Engine::TimelineDirector::Signal> signals;
};

// One package: a root named after it holding a player per variant, each with the tracks the
// director binds.
Engine::GameObject* BuildPackage(const std::string& name, const std::vector<VariantPlan>& variants) {
    Engine::GameObject* root = Engine::GameObject::Create(name);
    for (const VariantPlan& plan : variants) {
        Engine::GameObject* object = Engine::GameObject::Create(plan.name, root->transform());
        auto* player = object->AddComponent<Engine::TimelineDirector>();
        player->duration = plan.duration;
        for (const Marker& marker : plan.markers) {
            player->AddMarker(marker);
        }
        for (const auto& signal : plan.signals) {
            player->AddSignal(signal.time, signal.name);
        }
        for (const char* track : {"O1_Shooter", "D1", "Ball", CinemaTLController::kMatchCameraTrack}) {
            player->outputs.push_back({track, Engine::TimelineDirector::TrackAsset{track, {}}});
        }
    }
    return root;
}

Marker At(float time, const char* kind) {
    Marker marker;
    marker.time = time;
    marker.kind = kind;
    return marker;
}

// An effect marker of the court's effects manager, switching that effect on or off.
Marker Effect(float time, const char* type, bool on) {
    Marker marker = At(time, TimelineMarkerKinds::VFX);
    marker.status = int(on ? TLMarkerStatus::On : TLMarkerStatus::Off);
    marker.extra["type"] = type;
    return marker;
}

// A shot package's four variants: by outcome and by the user's side, camera variant 0. An ability
// shot dresses the court: the focus fade and the ball's trail from the start, the hoop's shooting
// effect, spotlight and board colour as the ball goes, the shooter's trail after it.
std::vector<VariantPlan> ShotVariants(const std::string& name, bool throwsBall, bool abilityEffects) {
    std::vector<VariantPlan> out;
    for (const char* tag : {"_Suc_Off_v0", "_Fail_Off_v0", "_Suc_Def_v0", "_Fail_Def_v0"}) {
        Marker sound = At(0.9f, TimelineMarkerKinds::SFX);
        sound.extra[CinemaTLController::kSoundIndexKey] = "0";
        VariantPlan plan{name + tag,
                         2.0f,
                         {sound, At(1.2f, TimelineMarkerKinds::Score), At(1.3f, TimelineMarkerKinds::CameraShake),
                          At(1.6f, TimelineMarkerKinds::Fadeout)},
                         {}};
        if (abilityEffects) {
            for (const Marker& effect :
                 {Effect(0.1f, "VFXPostProcessingMarker", true), Effect(0.2f, "VFXBallTrail", true),
                  Effect(0.8f, "VFXShootEffects", true), Effect(0.8f, "VFXSpotLights", true),
                  Effect(0.8f, "VFXBoardColr", true), Effect(1.0f, "VFXPostAbilityBodyTrail", true),
                  Effect(1.4f, "VFXBoardColr", false), Effect(1.5f, "VFXPostAbilityBodyTrail", false)}) {
                plan.markers.push_back(effect);
            }
        }
        if (throwsBall) {
            plan.signals.push_back({1.0f, "Shoot"});
        }
        out.push_back(std::move(plan));
    }
    return out;
}

// A ball volume on a hoop part: what touches it sounds the part (by the object's name).
void AddBallVolume(Engine::GameObject* part) {
    part->AddComponent<BallTriggerVolumeDetector>();
}

// The ring's radius: the net's top ring and the score detector's sphere have the same.
constexpr float kRimRadius = 0.23f;

Engine::BoxCollider* AddBox(Engine::GameObject* object, Engine::Vector3 size, bool trigger = false) {
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

Engine::GameObject* BuildArena() {
    Engine::GameObject* arena = Engine::GameObject::Create("Arena_Quill");
    Engine::Transform* root = arena->transform();
    Engine::GameObject* pole = Engine::GameObject::Create("Dummy_Pole", root);
    // The pole's own z axis stands up (the court's mirror turns it about that axis); its ring hangs
    // 3.05 m up, 1.2 m in from the pole.
    pole->transform()->SetLocalPosition({12.8f, 0, 0});
    pole->transform()->SetLocalEulerAngles({-90, 0, 0});
    Engine::GameObject* hoop = Engine::GameObject::Create("M_Hoop", pole->transform());
    hoop->transform()->SetLocalPosition({-1.2f, 0, 3.05f});
    Engine::GameObject* model = Engine::GameObject::Create("HoopModel", hoop->transform());
    // The ring's centre stands upright like the court (its y axis up), so that the net rig hung on it
    // lies flat under the ring rather than across it.
    Engine::GameObject::Create("HoopCenter", model->transform())->transform()->SetLocalEulerAngles({90, 0, 0});
    // The rim sounds through its own volume; its solid part is a child: an open ring of thin boxes
    // on the ring's edge, so that a ball through the ring (a swish) touches none of it.
    Engine::GameObject* rim = Engine::GameObject::Create("M_Rim", model->transform());
    rim->AddComponent<VRNBasketRim>();
    AddBallVolume(rim);
    Engine::GameObject* ringObject = Engine::GameObject::Create("RimCollider", rim->transform());
    // The hoop's own up is its z axis (the pole's); the ring lies in its object's XZ plane.
    ringObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* ring = ringObject->AddComponent<OrvCore::OrvRingCollider>();
    ring->primitiveType = OrvCore::OrvRingCollider::PrimitiveType::Box;
    ring->ringPlane = OrvCore::OrvRingCollider::RingPlane::XZ;
    ring->ringRadius = kRimRadius;
    ring->divisionCount = 16;
    ring->boxThickness = 0.02f;
    ring->boxHeight = 0.02f;
    // A little overlap closes the gaps between neighbouring segments.
    ring->overlapAmount = 0.005f;
    ring->colliderNamePrefix = "RimCollider";
    ring->CreateColliders();
    Engine::GameObject* frame = Engine::GameObject::Create("M_Backboard_Frame", pole->transform());
    frame->transform()->SetLocalPosition({-0.05f, 0, 3.35f});
    AddBox(frame, {0.05f, 1.8f, 1.05f});
    AddBallVolume(frame);
    // The board's visible mesh: the ability spotlight hangs on it and its colour animates.
    auto* mesh = Engine::GameObject::Create("M_Backboard_Frame_Mesh", frame->transform())
                     ->AddComponent<Engine::MeshRenderer>();
    mesh->sharedMaterials = {std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"))};
    mesh->sharedMaterials.front()->SetColor("_Color", Engine::Color::white());
    // The backboard aim points of bank shots, a little behind each ring.
    for (auto [name, x] : {std::pair{"ShootTarget_L", -11.85f}, std::pair{"ShootTarget_R", 11.85f}}) {
        Engine::GameObject::Create(name, root)->transform()->SetLocalPosition({x, 3.3f, 0});
    }
    Engine::GameObject* floor = Engine::GameObject::Create("Floor_Outer", root);
    floor->transform()->SetLocalPosition({0, -0.05f, 0});
    AddBox(floor, {40, 0.1f, 30});
    // The wooden floor the developer shader toggle swaps.
    Engine::GameObject* wooden = Engine::GameObject::Create("Brenwic_Floor_Wooden", root);
    auto* renderer = wooden->AddComponent<Engine::MeshRenderer>();
    renderer->sharedMaterials = {std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"))};
    return arena;
}

// The rig each hoop centre gets: the net's cloth (two rings of six vertices), the score detector
// in the ring and the ball volume under it.
Engine::GameObject* BuildNetRig() {
    Engine::GameObject* rig = Engine::GameObject::Create("NetRigPrefab");
    auto* net = rig->AddComponent<VRNBasketNet>();
    // The net's spheres give a little: the ball sinks into the net rather than bouncing off it.
    net->netColliderPhysicMaterial = std::make_shared<Engine::PhysicMaterial>();
    net->netColliderPhysicMaterial->name = "NetPMat";
    net->netColliderPhysicMaterial->bounciness = 0.1f;
    net->netColliderPhysicMaterial->dynamicFriction = net->netColliderPhysicMaterial->staticFriction = 0.8f;
    auto* cloth = Engine::GameObject::Create("M_Net", rig->transform())->AddComponent<Engine::Cloth>();
    for (auto [radius, y] : {std::pair{kRimRadius, 0.0f}, std::pair{0.15f, -0.4f}}) {
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 3.14159265f / 3;
            cloth->vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            cloth->normals.push_back({std::cos(a), 0, std::sin(a)});
        }
    }
    // The detector measures the ring by its trigger sphere.
    Engine::GameObject* detector = Engine::GameObject::Create("ScoreDetector", rig->transform());
    auto* sphere = detector->AddComponent<Engine::SphereCollider>();
    sphere->radius = kRimRadius;
    sphere->isTrigger = true;
    detector->AddComponent<VRNBasketballScoreDetector>();
    Engine::GameObject* volume = Engine::GameObject::Create("BallTriggerVolumeDetector", rig->transform());
    volume->transform()->SetLocalPosition({0, -0.3f, 0});
    AddBox(volume, {0.3f, 0.2f, 0.3f}, true);
    AddBallVolume(volume);
    return rig;
}

// A shot of the court's rig; every one carries a noise profile, so a timeline's shake moves it.
Engine::VirtualCamera* MakeShot(const std::string& name, Engine::Transform* parent) {
    auto* shot = Engine::GameObject::Create(name, parent)->AddComponent<Engine::VirtualCamera>();
    shot->noiseFrequency = 1;
    return shot;
}

Engine::TargetGroup* MakeGroup(const std::string& name, Engine::Transform* parent) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Engine::TargetGroup>();
}

// The match's camera rig: the battle camera with its brain, effects and overlay, the game camera
// mixing its two views, the set-up cameras under their flip parent, the one-on-one rig, the two
// pass cameras and the focus camera.
void BuildCameras(BattleWorldController& world) {
    Engine::Transform* root = world.transform();
    Engine::GameObject* battle = Engine::GameObject::Create("BattleCamera", root);
    world.BattleCamera = Engine::Ref<Engine::Camera>(battle->AddComponent<Engine::Camera>());
    battle->AddComponent<Engine::CameraDirector>();
    battle->AddComponent<CameraFreezer>();
    battle->AddComponent<FightCamera>();
    // The court starts with its full-screen effects off (the world switches them off) and a
    // colour overlay the ability effects tint.
    battle->AddComponent<CameraPostEffects>();
    battle->AddComponent<ScreenColorOverlay>();
    Engine::VirtualCamera* game = MakeShot("GameCam", root);
    MakeShot("GameCam_L", game->transform());
    MakeShot("GameCam_R", game->transform());
    // The game camera's animator moves between its two views and rests in its idle state; each
    // state carries the camera state behaviour, the idle one marked as such.
    auto* cameraAnimator = game->gameObject()->AddComponent<Engine::Animator>();
    for (const char* state : {"GameCam_L", "GameCam_R"}) {
        cameraAnimator->AddStateBehaviour<CameraAnimSmb>(state);
    }
    cameraAnimator->AddStateBehaviour<MMCameraAnimSmb>("Idle")->IsIdle = true;
    world.VirtualGameCamera = Engine::Ref<Engine::VirtualCamera>(game);
    Engine::Transform* flip = Engine::GameObject::Create("SetupGameCams", root)->transform();
    world.SetupGameCameras.clear();
    for (int i = 0; i < 3; ++i) {
        world.SetupGameCameras.emplace_back(MakeShot("SetupGameCam_" + std::to_string(i), flip));
    }
    Engine::GameObject* rig = Engine::GameObject::Create("Virtual1on1CameraParent", root);
    rig->AddComponent<Virtual1on1CamScript>();
    world.Virtual1on1CameraParent = Engine::Ref<Engine::Transform>(rig->transform());
    Engine::VirtualCamera* oneOnOne = MakeShot("Virtual1on1Camera", rig->transform());
    oneOnOne->transform()->SetLocalPosition({-6, 1.6f, 0});
    oneOnOne->gameObject()->AddComponent<CameraPostEffects>();
    world.Virtual1on1Camera = Engine::Ref<Engine::VirtualCamera>(oneOnOne);
    world.Virtual1on1TargetGroup = Engine::Ref<Engine::TargetGroup>(MakeGroup("Virtual1on1TargetGroup", rig->transform()));
    world.VirtualCamThrower = Engine::Ref<Engine::VirtualCamera>(MakeShot("VirtualCamThrower", root));
    world.VirtualCamThrowerTG = Engine::Ref<Engine::TargetGroup>(MakeGroup("VirtualCamThrowerTG", root));
    world.VirtualCamCatcher = Engine::Ref<Engine::VirtualCamera>(MakeShot("VirtualCamCatcher", root));
    world.VirtualCamCatcherTG = Engine::Ref<Engine::TargetGroup>(MakeGroup("VirtualCamCatcherTG", root));
    for (auto* passCamera : {world.VirtualCamThrower.Get(), world.VirtualCamCatcher.Get()}) {
        passCamera->gameObject()->SetActive(false);
    }
    Engine::GameObject* focus = Engine::GameObject::Create("FocusCamera", root);
    world.FocusCamera = Engine::Ref<Engine::Camera>(focus->AddComponent<Engine::Camera>());
    focus->AddComponent<Engine::CameraDirector>();
}

} // namespace

namespace BasketballCourtContent {

namespace {

constexpr const char* kPlacementTargetsPath = "Court/PlacementTargets";

// The points round a basketball model where a pass is caught, in the model's own space (it
// faces +Z, its left is -X): over the head, and high, middle and low on either side in front.
Engine::GameObject* BuildCatchTargets() {
    Engine::GameObject* root = Engine::GameObject::Create("CatchTargets");
    root->AddComponent<CatchTargetsScript>();
    const struct {
        const char* name;
        Engine::Vector3 at;
    } points[] = {
        {"AboveHead", {0.0f, 2.3f, 0.2f}}, {"High_L", {-0.35f, 1.7f, 0.35f}}, {"Mid_L", {-0.4f, 1.2f, 0.35f}},
        {"Low_L", {-0.35f, 0.7f, 0.35f}},  {"High_R", {0.35f, 1.7f, 0.35f}},  {"Mid_R", {0.4f, 1.2f, 0.35f}},
        {"Low_R", {0.35f, 0.7f, 0.35f}},
    };
    for (const auto& point : points) {
        Engine::GameObject::Create(point.name, root->transform())->transform()->SetLocalPosition(point.at);
    }
    return root;
}

// The named spots a side's plays are placed at, in metres from the basket: out along the court
// (z), across it (x), the rim at its height.
Engine::GameObject* BuildPlacementTargets() {
    Engine::GameObject* root = Engine::GameObject::Create("PlacementTargets");
    const struct {
        const char* name;
        Engine::Vector3 at;
    } targets[] = {{"Target_Rim", {0.0f, 3.05f, 0.0f}},
                   {"Target_FreeThrow", {0.0f, 0.0f, 4.6f}},
                   {"Target_TopOfKey", {0.0f, 0.0f, 7.2f}},
                   {"Target_Corner_L", {-6.6f, 0.0f, 0.5f}},
                   {"Target_Corner_R", {6.6f, 0.0f, 0.5f}}};
    for (const auto& t : targets) {
        Engine::GameObject::Create(t.name, root->transform())->transform()->SetLocalPosition(t.at);
    }
    return root;
}

// Registers a template unless one is there already (a test's own stays).
void Register(const std::string& path, std::function<Engine::GameObject*()> builder) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, std::move(builder));
    }
}

} // namespace

void RegisterTemplates() {
    Register(std::string(BattleWorldController::kArenaFolder) + "Arena_Quill", BuildArena);
    Register(BattleWorldController::kNetRigPath, BuildNetRig);
    Register(kPlacementTargetsPath, BuildPlacementTargets);
    Register(kCatchTargetsPath, BuildCatchTargets);
    Register("PlaceholderPackages/PH_Character", [] { return Engine::GameObject::Create("PH_Character"); });
    Register(kCrowdMemberPath, [] {
        Engine::GameObject* member = Engine::GameObject::Create("CrowdMember");
        member->AddComponent<Engine::MeshRenderer>();
        return member;
    });
    Register(CinemaTLController::kPlaceholderPackage, [] {
        return BuildPackage("PH_TLPackage", {{"PH_TLPackage", 1.0f,
                                              {At(0.5f, TimelineMarkerKinds::Score), At(0.8f, TimelineMarkerKinds::Fadeout)},
                                              {}}});
    });
    for (const char* name : {"Shot2", "Shot3", "Clutch2", "Clutch3"}) {
        const bool throwsBall = std::string(name) == "Shot2";
        Register(CinemaTLController::PackagePath(name), [name, throwsBall] {
            return BuildPackage(name, ShotVariants(name, throwsBall, !throwsBall));
        });
    }
    for (const char* name : {"Victory_N", "Victory_HE"}) {
        Register(CinemaTLController::PackagePath(name), [name] {
            return BuildPackage(name, {{std::string(name) + "_v0", 3.0f, {At(2.5f, TimelineMarkerKinds::Fadeout)}, {}}});
        });
    }
    for (const char* name : {"ShotRes_Make", "ShotRes_Miss", "Putback_A"}) {
        Register(CinemaTLController::PackagePath(name), [name] {
            return BuildPackage(name, {{std::string(name) + "_v0", 1.0f,
                                        {At(0.5f, TimelineMarkerKinds::Score), At(0.8f, TimelineMarkerKinds::Fadeout)},
                                        {}}});
        });
    }
}

namespace {

// The court's placement roots, one per side, each holding a copy of the placement template whose
// spots are that side's placement objects; and under the first the hot spots: each of the three
// court areas (perimeter, mid-range, low post) on the left, right and centre of the basket, named
// "HS<area>_<side>" (finders drop the two-letter prefix), each with the point it is lit from.
void PlaceHotSpots(Engine::GameObject* court) {
    auto* scenario = court->GetComponent<ScenarioController>();
    if (!scenario) {
        return;
    }
    for (std::size_t side = 0; side < scenario->placementParents.size(); ++side) {
        const char* name = side == 0 ? "PlacementParent_Offense" : "PlacementParent_Defense";
        scenario->placementParents[side] =
            Engine::Ref<Engine::Transform>(Engine::GameObject::Create(name, court->transform())->transform());
    }
    if (!scenario->placementPrefab) {
        scenario->placementPrefab =
            Engine::Ref<Engine::GameObject>(Engine::Resources::Load(kPlacementTargetsPath));
    }
    for (std::size_t side = 0; side < scenario->placementParents.size(); ++side) {
        scenario->placementObjects[side].clear();
        if (!scenario->placementPrefab) {
            continue;
        }
        Engine::GameObject* placed =
            Engine::Instantiate(scenario->placementPrefab.Get(), scenario->placementParents[side].Get());
        for (Engine::Transform* spot : placed->transform()->children()) {
            scenario->placementObjects[side].emplace_back(spot);
        }
    }
    using Area = HotSpotScript::HotSpotAreaEnum;
    using Side = HotSpotScript::HotSpotSideEnum;
    // Metres from the basket: out along the court (z) by area, across it (x) by side.
    const struct {
        Area area;
        const char* name;
        float depth;
    } areas[] = {{Area::Per, "Per", 7.0f}, {Area::Mid, "Mid", 4.5f}, {Area::Low, "Low", 1.5f}};
    const struct {
        Side side;
        const char* name;
        float across;
    } sides[] = {{Side::L, "L", -4.0f}, {Side::R, "R", 4.0f}, {Side::C, "C", 0.0f}};
    Engine::Transform* root = scenario->placementParents[0].Get();
    for (const auto& a : areas) {
        for (const auto& s : sides) {
            Engine::GameObject* go =
                Engine::GameObject::Create(std::string("HS") + a.name + "_" + s.name, root);
            go->transform()->SetLocalPosition({s.across, 0.0f, a.depth});
            auto* spot = go->AddComponent<HotSpotScript>();
            spot->HotSpotArea = a.area;
            spot->HotSpotSide = s.side;
            // Lit from above and behind the spot, towards the crowd.
            spot->HotSpotLightPos = Engine::Vector3(s.across, 6.0f, a.depth + 2.0f);
        }
    }
}

} // namespace

void GiveMatchItsCrowdSounds(BattleGameVRN& match) {
    match.crowdReactSuccessSound = Engine::AudioClip::Named("Crowd_React_Success");
    match.defenseCrowdSound = Engine::AudioClip::Named("Crowd_Defense_Chant");
    match.defenseCrowdSounds = {Engine::AudioClip::Named("Crowd_Defense_Chant_1"),
                                Engine::AudioClip::Named("Crowd_Defense_Chant_2")};
    match.crowdVictorySound = Engine::AudioClip::Named("Crowd_Victory");
}

void BuildCourt(Engine::GameObject* court) {
    auto* world = court->GetComponent<BattleWorldController>();
    if (!world) {
        return;
    }
    // The arena's parent and the characters' own, at the court's centre.
    world->BackgroundSpawnPoint =
        Engine::Ref<Engine::Transform>(Engine::GameObject::Create("BackgroundSpawnPoint", court->transform())->transform());
    world->CharacterSpawnPoint =
        Engine::Ref<Engine::Transform>(Engine::GameObject::Create("CharacterSpawnPoint", court->transform())->transform());
    world->NetRigPrefab = Engine::Ref<Engine::GameObject>(Engine::Resources::Load(BattleWorldController::kNetRigPath));
    if (auto* layout = court->GetComponent<FormationLayoutController>()) {
        // Each side's attack origin is a baseline corner of the half it attacks, facing the centre
        // line: a slot's fractions run right along the baseline and deep towards the centre. The
        // user attacks the hoop at +x, the opponent the one at -x, so the two origins are each
        // other turned half round about the centre.
        const float baseline = FormationLayoutController::kCourtDepth;
        const float halfWidth = FormationLayoutController::kCourtWidth / 2;
        const auto origin = [court](const char* name, Engine::Vector3 at, float yaw) {
            Engine::Transform* made = Engine::GameObject::Create(name, court->transform())->transform();
            made->SetLocalPosition(at);
            made->SetLocalEulerAngles({0, yaw, 0});
            return Engine::Ref<Engine::Transform>(made);
        };
        layout->Origins[0] = origin("Origin_User", {baseline, 0, -halfWidth}, -90);
        layout->Origins[1] = origin("Origin_Opponent", {-baseline, 0, halfWidth}, 90);
        world->placeDebugFormationObjects = [placement = Engine::Ref<FormationLayoutController>(layout)] {
            if (placement) {
                placement->PlaceDebugFormationObjects();
            }
        };
    }
    // Every model made on this court carries a copy of the catch targets (passes aim at them).
    if (auto* characters = court->GetComponent<BattleCharacterController>();
        characters && !characters->CatchTargetPrefab) {
        characters->CatchTargetPrefab.Reset(Engine::Resources::Load(kCatchTargetsPath));
    }
    if (auto* director = court->GetComponent<CinemaTLController>()) {
        director->slotZonesOf = [](const PlayerState* player) -> std::optional<std::pair<std::string, std::string>> {
            const auto* sports = dynamic_cast<const SportsPlayerState*>(player);
            const FormationSlotData* slot = sports ? sports->formationSlot : nullptr;
            if (!slot) {
                return std::nullopt;
            }
            const BasketballSubZoneEnum subZone = slot->SubZone();
            return std::pair{Engine::EnumToString(BasketballSubZoneEnumExtensions::GetParentZone(subZone)),
                             Engine::EnumToString(subZone)};
        };
    }
    const auto material = [](const char* name, float bounciness, float friction) {
        auto made = std::make_shared<Engine::PhysicMaterial>();
        made->name = name;
        made->bounciness = bounciness;
        made->dynamicFriction = made->staticFriction = friction;
        return made;
    };
    world->FloorPMat = material("FloorPMat", 0.8f, 0.6f);
    world->BoardPMat = material("BoardPMat", 0.6f, 0.3f);
    world->HoopPMat = material("HoopPMat", 0.5f, 0.4f);

    // The two balls: the one physics throws and the one the plays' animations carry.
    Engine::GameObject* shooterObject = Engine::GameObject::Create("BallShooterController", court->transform());
    auto* shooter = shooterObject->AddComponent<BallShooterController>();
    Engine::GameObject* ball = Engine::GameObject::Create("Basketball", shooterObject->transform());
    ball->AddComponent<Engine::SphereCollider>()->radius = 0.12f;
    ball->AddComponent<Engine::PhysicsBody>();
    shooter->physicsBall = Engine::Ref<VRNBasketballPhysics>(ball->AddComponent<VRNBasketballPhysics>());
    Engine::GameObject* rigParent = Engine::GameObject::Create("BallRigParent", shooterObject->transform());
    rigParent->AddComponent<Engine::Animator>();
    Engine::GameObject* rig = Engine::GameObject::Create("BallRig", rigParent->transform());
    rig->AddComponent<Engine::SphereCollider>()->radius = 0.12f;
    shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(rig->AddComponent<VRNBasketballRigged>());

    BuildCameras(*world);

    auto* board = Engine::GameObject::Create("BoardSFXManager", court->transform())->AddComponent<BoardSFXManager>();
    board->BoardSounds = {Engine::AudioClip::Named("SFX_Backboard_Hit")};
    board->RimSounds = {Engine::AudioClip::Named("SFX_Rim_Hit_1"), Engine::AudioClip::Named("SFX_Rim_Hit_2")};
    board->NetSounds = {Engine::AudioClip::Named("SFX_Net_Swish")};
    if (auto* crowd = court->GetComponent<CrowdController>()) {
        crowd->crowdClapSound = Engine::AudioClip::Named("Crowd_Clap");
        crowd->crowdCheerSound = Engine::AudioClip::Named("Crowd_Cheer");
        crowd->crowdBooSound = Engine::AudioClip::Named("Crowd_Boo");
        crowd->CrowdMemberPrefabs = {Engine::Ref<Engine::GameObject>(Engine::Resources::Load(kCrowdMemberPath))};
    }
    PlaceHotSpots(court);
    // The arena's one light configuration, and the picture's colour filter.
    Engine::GameObject* lights = Engine::GameObject::Create("VRNLightConfigSwitcher", court->transform());
    auto* switcher = lights->AddComponent<VRNLightConfigSwitcher>();
    Engine::GameObject* base = Engine::GameObject::Create("ArenaLight_Base", lights->transform());
    base->AddComponent<Engine::Light>();
    switcher->LightConfigs.push_back({"Arena", Engine::Ref<Engine::GameObject>(base), {}, {}});
    Engine::GameObject::Create("VRNColorShifter", court->transform())->AddComponent<VRNColorShifter>();
    // The plays' sound markers name the generic sounds by number: the sound player's list, or the
    // court's where the player has none.
    using SoundPlayer = OrvCore::OrvSoundPlayer;
    auto& generic = SoundPlayer::HasInstance() ? OrvCore::Singleton<SoundPlayer>::Instance()->GenericSoundList
                                               : SoundPlayer::UnplacedGenericSounds();
    if (generic.empty()) {
        generic = {Engine::AudioClip::Named("SFX_Shot_Release"), Engine::AudioClip::Named("SFX_Crowd_Gasp")};
    }
}

void LoadArena(const BattleGameVRN& match, BattleWorldController& world, bool useHomeBackground) {
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const QuestData* quest = info ? info->StateData.CurrentActiveQuest() : nullptr;
    const BattleGameVRN::TeamInfo* home = match.Team(*match.HomeTeam);
    // The crowd takes its place once the arena is in.
    world.LoadBattleBG(quest ? quest->BattleBG() : nullptr, home ? home->TeamData : nullptr, useHomeBackground, [] {
        if (CrowdController::HasInstance()) {
            CrowdController::Instance()->Initialize();
        }
    });
}

namespace {

// A trigger's packages: the trigger itself without a variation row, else every variation's asset
// for the zone, sub-zone and override.
void CollectTriggerPackages(const SportsAbilityData& row, const std::string& zone, const std::string& subZone,
                            const std::string& overrideId, std::vector<std::string>& names) {
    for (const std::string& trigger : row.GetAnimTriggers()) {
        const AnimationVariationData* variation = AnimationVariationDataManager::Instance().GetData(trigger, true);
        if (!variation) {
            names.push_back(trigger);
            continue;
        }
        for (const auto* each : variation->GetVariations(zone, subZone, overrideId)) {
            names.push_back(each->AssetName);
        }
    }
}

} // namespace

std::vector<std::string> CollectPackageNames(const BattleGameVRN& match) {
    std::vector<std::string> names;
    std::vector<const SportsAbilityData*> basics;
    if (const auto* set = BattleGameVRN::GetParamSet()) {
        std::vector<std::string> ids = set->BasicAbilityIDs;
        ids.insert(ids.end(), set->LastPlayBasicAbilityIDs.begin(), set->LastPlayBasicAbilityIDs.end());
        for (const std::string& id : ids) {
            if (const SportsAbilityData* row = SportsAbilityDataManager::Instance().GetData(id, true)) {
                basics.push_back(row);
            }
        }
    }
    // The basic abilities each placed player can take: those worth its slot's points, by the
    // slot's zones and the player's character.
    for (const auto& team : match.Teams) {
        if (!team) {
            continue;
        }
        const FormationLayoutData* layout = team->Formation ? team->Formation->GetLayout() : nullptr;
        for (std::size_t i = 0; i < team->Players.size(); ++i) {
            const FormationSlotData* slot = layout && int(i) < layout->SlotCount() ? layout->GetSlot(int(i)) : nullptr;
            const int points = slot ? slot->GetPointsValue() : 2;
            const BasketballSubZoneEnum subZone = slot ? slot->SubZone() : BasketballSubZoneEnum::None;
            const std::string zone = slot ? Engine::EnumToString(BasketballSubZoneEnumExtensions::GetParentZone(subZone)) : "";
            const std::string sub = slot ? Engine::EnumToString(subZone) : "";
            const CharacterItem* character = team->Players[i]->Character().get();
            const std::string form = character && character->Form ? character->Form->ID() : std::string();
            for (const SportsAbilityData* row : basics) {
                if (row->PointsValue == points) {
                    CollectTriggerPackages(*row, zone, sub, form, names);
                }
            }
        }
    }
    // Every ability the players hold.
    if (const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr) {
        if (const IBattleGame* game = registry->BattleGame()) {
            for (int side = 0; side < 2; ++side) {
                for (const PlayerState* player : game->GetTeamPlayers(side)) {
                    if (!player) {
                        continue;
                    }
                    for (const auto& ability : player->AbilitySet) {
                        const std::string id = ability && ability->Item ? ability->Item->AbilityID : std::string();
                        const SportsAbilityData* row = SportsAbilityDataManager::Instance().GetData(id, true);
                        if (!row) {
                            Engine::Debug::LogError("DATA ERROR: preload missing ability: " + id);
                            continue;
                        }
                        CollectTriggerPackages(*row, "", "", "", names);
                    }
                }
            }
        }
    }
    if (const SportsBattleParamsDataManager* params = SportsBattleParamsDataManager::Sports()) {
        names.insert(names.end(), params->PutbackAnims.begin(), params->PutbackAnims.end());
    }
    return names;
}

std::map<std::string, AbilityData*> RowsByPackageName(const std::vector<std::string>& names) {
    std::map<std::string, AbilityData*> rows;
    for (const std::string& name : names) {
        if (name.empty() || rows.contains(name)) {
            continue;
        }
        if (SportsAbilityData* row = FindDebugAbility(name)) {
            rows[name] = row;
        }
    }
    return rows;
}

SportsAbilityData* FindDebugAbility(const std::string& animTrigger) {
    for (SportsAbilityData* row : SportsAbilityDataManager::Instance().GetDatabase()) {
        if (row && row->AnimTrigger() == animTrigger) {
            return row;
        }
    }
    return nullptr;
}

void LoadResultPackages(const BattleGameVRN& match, CinemaTLController& director) {
    std::map<int, std::string> eog;
    std::map<int, std::string> shotRes;
    if (const SportsBattleParamsDataManager* params = SportsBattleParamsDataManager::Sports()) {
        // The match's seeded presentation stream stands in for the general random element draw,
        // so that a replayed match loads the same packages.
        const auto draw = [&director](const std::vector<std::string>& names) {
            return names.empty()
                       ? std::string()
                       : names[std::size_t(RandomUtils::Range(director.presentation, 0, int(names.size())))];
        };
        // Drawn only while the director has none chosen: a second load keeps the first choices
        // and leaves the stream alone.
        if (director.eogTLNames.empty()) {
            for (int level = 0; level < 3; ++level) {
                eog[level] = draw(params->ODBPackageEOG[std::size_t(level)]);
            }
        }
        if (director.shotResTLNames.empty()) {
            for (int outcome = 0; outcome < 2; ++outcome) {
                shotRes[outcome] = draw(params->ODBShotResolutions[std::size_t(outcome)]);
            }
        }
    }
    const std::vector<std::string> names = CollectPackageNames(match);
    director.LoadResultPackages(names, eog, shotRes, RowsByPackageName(names));
}

} // namespace BasketballCourtContent
