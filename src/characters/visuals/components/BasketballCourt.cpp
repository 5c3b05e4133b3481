/*
 * Builds the court for a match, loads the players' models and judges shots at the hoops.
 * LoadBattleBG prepares the arena in a routine, and Init then fills maps of hoops, nets and
 * detectors by side, which the opponent lookups read with the side flipped. LoadPlayerModels
 * starts one routine for each player with a character and a last one that waits for them and for
 * the arena. During play a detector notes the ball's entry and judges it on the way out or once it
 * has fallen below the ring, and Reset clears the outcome for the next shot. The rest serves the
 * director: shot targets, pass types, look-at targets and rebound idles.
 */
#include "characters/visuals/components/BasketballCourt.h"

#include "characters/animation/CharacterAnimSmb.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinModelLoading.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/OrvRingCollider.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/DataTables.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/screens/SetCanvasBounds.h"
#include <cctype>
#include <functional>
#include <limits>

namespace {
// The detector's trigger handlers are reached through the names bound here, so a renamed or added
// handler needs its line in this lambda.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<VRNBasketballScoreDetector>(std::string(Engine::Physics::OnTriggerEnter),
                                                          &VRNBasketballScoreDetector::OnTriggerEnter);
    Engine::Methods::Register<VRNBasketballScoreDetector>(std::string(Engine::Physics::OnTriggerExit),
                                                          &VRNBasketballScoreDetector::OnTriggerExit);
    return true;
}();
} // namespace

int BattleCourtMatch::SlotNumberOf(const PlayerState* player) const {
    const auto it = formationSlotNumbers.find(player);
    // An entry in the map wins over the callback; -1 means that neither can tell.
    if (it != formationSlotNumbers.end()) {
        return it->second;
    }
    return slotNumberOfPlayer ? slotNumberOfPlayer(player) : -1;
}

bool BallShooterController::ShootBall(int side, Engine::GameObject* target, ShotType type) {
    // While shot is set, a second call is refused and the running shot goes on undisturbed.
    if (shot) {
        return false;
    }
    return LaunchShot(side, target, type);
}

// Needs a player and an object that are not null. A WrestlerModel already on the object is reused,
// so a second component is not stacked on it.
void BattleCharacterController::AddBattleModel(PlayerState* player, Engine::GameObject* object) {
    WrestlerModel* battle = object->GetComponent<WrestlerModel>();
    if (!battle) {
        battle = object->AddComponent<WrestlerModel>();
    }
    battle->Player = player;
    battle->Type = player->Type();
    // Seeds this model's own stream with a number from the shared one, so the order in which
    // models are added decides which seed each gets.
    battle->matchDraws.emplace(modelDraws.Next(0, std::numeric_limits<int>::max()));
    if (Engine::Animator* animator = object->GetComponent<Engine::Animator>()) {
        CharacterAnimSmb::AttachToModelStates(*animator);
        // The formation's idle trigger settles the model into the idle its hooks listen on.
        animator->SetTriggerTransition("Idle", "M_Idle");
    }
}

CharacterModelScript* BattleCharacterController::GetCharacterModel(const PlayerState* player) const {
    const auto it = models.find(player);
    return it == models.end() ? nullptr : it->second.Get();
}

// Picks what the ball is aimed at and remembers it, so that further calls for the same shot agree
// and roll no second time. A bank shot takes the offense's ShootTarget object; other shots take
// the object held by the opponent hoop's score detector.
Engine::GameObject* BattleWorldController::GetShootTarget(int offense, ShotType shotType) {
    const auto it = shootTargets.find(offense);
    Engine::GameObject* fallback = it == shootTargets.end() ? nullptr : it->second.Get();
    // Without a shot type the fixed target is returned and no random number is used up.
    if (shotType == ShotType::None) {
        return fallback;
    }
    if (shootTarget) {
        return shootTarget.Get();
    }
    const BallShooterController* ball = shooter();
    const bool side = ball && ball->IsSideShot(offense);
    const int roll = shotRolls.Next(0, 100);
    const float chance = ball ? ball->GetBankShotChance(shotType) : 0.0f;
    Engine::GameObject* target = fallback;
    if (!IsBankShot(roll, chance, side)) {
        if (VRNBasketballScoreDetector* detector = GetOpponentScoreDetector(offense)) {
            // The detector's Reset empties this reference, so it is filled again with the
            // detector's own object when the next shot asks.
            if (!detector->shootTarget) {
                detector->SetShootTarget(detector->gameObject());
            }
            target = detector->shootTarget.Get();
        }
    }
    shootTarget = Engine::Ref<Engine::GameObject>(target);
    return target;
}

float BallShooterController::GetBankShotChance(ShotType type) const {
    const bool layup = type == ShotType::Layup;
    const float bank = layup ? layupBankShotWeight : float(bankShotWeight);
    // The chance is the bank weight's share of the three weights, in percent: weights of 1 for
    // bank, 2 for rim and 1 for swish give 1 * 100 / 4 = 25. A total of 0 yields 0 rather than a
    // division by zero.
    const float all = bank + float(layup ? layupRimShotWeight + layupSwishWeight : rimShotWeight + swishWeight);
    return all <= 0 ? 0.0f : bank * 100 / all;
}

// Compares two directions: from the court's spawn point to the hoop, flattened to the floor, and
// from the ball to the shot target. From 67 degrees apart the shot counts as one from the side.
// For a hoop at x 10 and a target at (10, 3, 0), a ball at (10, 2, -6) gives 90 degrees and true,
// while one at (4, 2, 0) gives about 9.5 and false.
bool BallShooterController::IsSideShot(int side) const {
    const BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    const VRNBasketballScoreDetector* detector = world ? world->GetOpponentScoreDetector(side) : nullptr;
    if (!detector) {
        return false;
    }
    const Engine::Vector3 at = detector->transform()->position();
    const Engine::Transform* spawnPoint = world->BackgroundSpawnPoint ? world->BackgroundSpawnPoint.Get() : world->transform();
    const Engine::Vector3 spawn = spawnPoint->position();
    const Engine::Vector3 c{at.x - spawn.x, 0, at.z - spawn.z};
    // The physics ball follows the rig while the rig shows, so it stands where the ball is.
    const VRNBasketball* ball = physicsBall ? static_cast<const VRNBasketball*>(physicsBall.Get()) : riggedBall.Get();
    const Engine::Vector3 ballAt = ball ? ball->transform()->position() : Engine::Vector3::zero();
    const Engine::Vector3 w = detector->shotTargetPos - ballAt;
    // The height of w counts in its length but not in the dot product below, since c has no
    // height.
    const float lengths = std::sqrt((c.x * c.x + c.z * c.z) * (w.x * w.x + w.y * w.y + w.z * w.z));
    // A hoop above the spawn point or a ball on the target leaves no direction to measure.
    if (lengths <= 0) {
        return false;
    }
    // Rounding can push the quotient slightly past 1, where acos would return a NaN.
    const float cosine = std::clamp((c.x * w.x + c.z * w.z) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265358979f >= 67.0f;
}

PlayerState* BattleCourtMatch::GetFocusedTeammate(int teamIndex) const {
    const auto it = focusedTeammates.find(teamIndex);
    // An entry decides even when it holds null; the callback is asked only if the team has no
    // entry.
    if (it != focusedTeammates.end()) {
        return it->second;
    }
    return focusedTeammateOf ? focusedTeammateOf(teamIndex) : nullptr;
}

std::vector<CharacterModelScript*> BattleCharacterController::OffenseModels(int offense) const {
    std::vector<CharacterModelScript*> out;
    const auto it = sideModels.find(offense);
    if (it != sideModels.end()) {
        for (const auto& model : it->second) {
            // Empty slots are passed on as null, so an index in the result is still the teammate's
            // slot and callers have to check each pointer.
            out.push_back(model.Get());
        }
    }
    return out;
}

Engine::GameObject* BattleWorldController::GetOpponentHoop(int offense) const {
    // Hoops are stored by the side that stands at them, so side 0 attacks hoop 1 and any other
    // value attacks hoop 0.
    const auto it = hoops.find(offense == 0 ? 1 : 0);
    return it == hoops.end() ? nullptr : it->second.Get();
}

namespace {

// The first object named `name` in the tree under root (depth first), or none.
Engine::Transform* FindDeep(Engine::Transform* root, std::string_view name) {
    // The root's own name is not compared, and inactive objects are searched too, unlike in
    // WalkActive.
    if (!root) {
        return nullptr;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        Engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) {
            return child;
        }
        if (Engine::Transform* found = FindDeep(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void BattleWorldController::LoadBattleBG(const BattleBackgroundData* questBackground,
                                         const CharacterCategoryData* homeTeam, bool useHomeTeamBackground,
                                         std::function<void()> onPrepared) {
    courtPrepared = false;
    // Set before the routine starts, so that FinishLoading already sees a pending arena if it
    // checks before the first frame has passed.
    arenaPending = true;
    // The rows outlive the match: the tables stay loaded for the run.
    StartRoutine([](BattleWorldController* self, const BattleBackgroundData* quest, const CharacterCategoryData* team,
                    bool useHome, std::function<void()> then) -> Engine::Routine {
        // The values come in as parameters, not as captures: a coroutine keeps its parameters in
        // its own frame, while this temporary closure is gone by the time the routine resumes.
        co_await Engine::NextFrame{};
        self->PrepareArena(quest, team, useHome);
        if (then) {
            then();
        }
    }(this, questBackground, homeTeam, useHomeTeamBackground, std::move(onPrepared)));
}

void BattleWorldController::PrepareArena(const BattleBackgroundData* questBackground,
                                         const CharacterCategoryData* homeTeam, bool useHomeTeamBackground) {
    // An arena that is already set is kept, and only the preparation below runs.
    if (!BattleBGObject) {
        BattleBGObject = Engine::Ref<Engine::GameObject>(LoadPrefab(questBackground, homeTeam, useHomeTeamBackground));
    }
    Init();
    // These flags change after Init, because clearing arenaPending lets FinishLoading go on and
    // report the hoops. They change even if no arena could be loaded, so that loading does not
    // wait for ever.
    courtPrepared = true;
    arenaPending = false;
}

// Chooses the background row, then looks for its template in the downloaded package and after that
// among the local resources. Returns null, with an error logged, if neither has it.
Engine::GameObject* BattleWorldController::LoadPrefab(const BattleBackgroundData* questBackground,
                                                      const CharacterCategoryData* homeTeam, bool useHomeTeamBackground) {
    const BattleBackgroundData* row = questBackground;
    std::string from = "quest";
    if (homeTeam && useHomeTeamBackground) {
        const BattleBackgroundData* home = homeTeam->BattleBG;
        // A home team without a usable background is reported, and the quest's row stays in force.
        if (!home || home->BackgroundPackage().empty()) {
            Engine::Debug::LogError("DATA ERROR: home team background not set: " + homeTeam->ID());
        } else {
            row = home;
            from = "home";
        }
    }
    // No row at all leaves the name empty, which skips both searches and ends in the error below.
    const std::string name = row ? row->BackgroundPackage() : std::string();
    Engine::GameObject* instance = nullptr;
    if (!name.empty()) {
        const auto* resources = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
        const auto* backgrounds =
            OrvCore::BattleBGODBManager::HasInstance() ? OrvCore::BattleBGODBManager::Instance() : nullptr;
        // A downloaded background package's arena comes first; our own template stands in for it.
        if (resources && resources->LoadSSFromODB() && backgrounds && backgrounds->bgPackage &&
            backgrounds->bgPackage->odbPackageBundle) {
            instance = backgrounds->bgPackage->InstantiateTemplate(name);
        }
        // Also reached when the downloaded package is there but holds no template of this name.
        if (!instance) {
            if (Engine::GameObject* local = Engine::Resources::Load(std::string(kArenaFolder) + name)) {
                instance = Engine::Instantiate(local);
            }
        }
    }
    if (!instance) {
        Engine::Debug::LogError("DATA ERROR: arena template not found: " + name);
        return nullptr;
    }
    Engine::Transform* parent = BackgroundSpawnPoint ? BackgroundSpawnPoint.Get() : transform();
    instance->transform()->SetParent(parent, false);
    BattleCharacterController::SetLayerRecursively(instance, gameObject()->layer);
    Engine::Journey::Log("basketball arena " + name + " from=" + from + " bg=" + (row ? row->ID() : std::string()));
    return instance;
}

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Every active transform under root, depth first, root first.
void WalkActive(Engine::Transform* root, const std::function<void(Engine::Transform*)>& visit) {
    // An inactive object cuts off its whole subtree, even children that are active themselves.
    if (!root || !root->gameObject()->activeSelf()) {
        return;
    }
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        WalkActive(root->GetChild(i), visit);
    }
}

} // namespace

// Rebuilds everything that depends on the arena. The order matters: the spawn point is settled
// before PrepareGoalObjects reads its position, and the hoops are mirrored before materials are
// given out, so the mirrored end gets them too.
void BattleWorldController::Init() {
    // Emptied first, so that a side for which nothing is found has no entry instead of an object
    // from an earlier arena.
    hoops.clear();
    scoreDetectors.clear();
    basketNets.clear();
    ballTriggerVolumeDetectors.clear();
    shootTargets.clear();
    backboardColliders.clear();
    backboardMeshes.clear();
    // Three bare cameras stand in when none were set, so EnableSetupGameCam has indices 0 to 2 to
    // choose from.
    if (SetupGameCameras.empty()) {
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* camera = Engine::GameObject::Create("SetupGameCam_" + std::to_string(i), transform());
            SetupGameCameras.emplace_back(camera->AddComponent<Engine::VirtualCamera>());
        }
    }
    if (!CharacterSpawnPoint) {
        CharacterSpawnPoint = Engine::Ref<Engine::Transform>(transform());
    }
    if (!freezer && BattleCamera) {
        freezer = Engine::Ref<CameraFreezer>(BattleCamera->gameObject()->GetComponent<CameraFreezer>());
    }
    int materials = 0, sounds = 0, volumes = 0;
    if (Engine::Transform* arena = BattleBGObject ? BattleBGObject->transform() : nullptr) {
        PrepareHoops(arena);
        materials = AssignArenaMaterials(arena);
        PrepareGoalObjects();
        if (placeDebugFormationObjects) {
            placeDebugFormationObjects();
        }
        // The board sounds, attached to every ball volume exactly once.
        BoardSFXManager* board = BoardSFXManager::HasInstance() ? BoardSFXManager::Instance() : nullptr;
        for (BallTriggerVolumeDetector* volume : BattleBGObject->GetComponentsInChildren<BallTriggerVolumeDetector>(true)) {
            ++volumes;
            if (board) {
                // Assigning replaces an earlier callback, so a repeated preparation does not
                // double the sounds. The manager is looked up at each contact because it may have
                // gone since.
                volume->triggerBoardSoundCallback = [](const std::string& part) {
                    if (BoardSFXManager::HasInstance()) {
                        BoardSFXManager::Instance()->PlayBoardSFX(part);
                    }
                };
                ++sounds;
            }
        }
    }
    UpdateClothColliders();
    if (Virtual1on1CameraParent) {
        Virtual1on1CameraParent->gameObject()->SetActive(false);
    }
    const BallShooterController* ball = shooter();
    const int balls = ball ? int(bool(ball->physicsBall)) + int(bool(ball->riggedBall)) : 0;
    Engine::Journey::Log("basketball court prepared nets=" + std::to_string(basketNets.size()) +
                         " volumes=" + std::to_string(volumes) + " sounds=" + std::to_string(sounds) +
                         " materials=" + std::to_string(materials) + " balls=" + std::to_string(balls));
    LogCameras();
}

void BattleWorldController::Start() {
    // The court's picture goes without full-screen effects, the close-up's too.
    if (BattleCamera) {
        if (auto* effects = BattleCamera->gameObject()->GetComponent<CameraPostEffects>()) {
            effects->SetEnabled(false);
        }
    }
    if (Virtual1on1Camera) {
        if (auto* effects = Virtual1on1Camera->gameObject()->GetComponent<CameraPostEffects>()) {
            effects->SetEnabled(false);
        }
    }
    if (Virtual1on1CameraParent) {
        virtual1on1CamScript = Engine::Ref<Virtual1on1CamScript>(Virtual1on1CameraParent->gameObject()->GetComponent<Virtual1on1CamScript>());
    }
    if (Virtual1on1Camera) {
        // The distance is taken from the camera's starting place. Set1v1Camera later overwrites
        // this same x with adjusted values, so reading it after that would let the adjustments
        // pile up.
        virtual1on1CamDistance = Virtual1on1Camera->transform()->localPosition().x;
    }
    if (BattleCamera) {
        // Init fills the same reference, and whichever of the two runs first does the lookup.
        if (!freezer) {
            freezer = Engine::Ref<CameraFreezer>(BattleCamera->gameObject()->GetComponent<CameraFreezer>());
        }
        if (!Brain) {
            Brain = Engine::Ref<Engine::CameraDirector>(BattleCamera->gameObject()->GetComponentInChildren<Engine::CameraDirector>(true));
        }
    }
    // Decided once at start; the one-on-one framing, its hoop weight and its screen offset all
    // depend on it.
    narrowerCam = SetCanvasBounds::ScaleRatioFromAspect() < 1;
    if (narrowerCam) {
        AdjustScreenOffsetY(0.65f);
    }
    EnableFocusCamera(false);
    if (BattleCamera) {
        screenOverlay = Engine::Ref<ScreenColorOverlay>(BattleCamera->gameObject()->GetComponent<ScreenColorOverlay>());
        BattleCamera->gameObject()->SetActive(true);
    }
}

void BattleWorldController::UpdateScreenOverlayColor(Engine::Color color) {
    // Kept even without an overlay to show it on.
    screenOverlayColor = color;
    if (screenOverlay) {
        screenOverlay->color = color;
    }
}

void BattleWorldController::LogCameras() const {
    int views = 0;
    if (VirtualGameCamera) {
        for (Engine::Transform* child : VirtualGameCamera->transform()->children()) {
            views += child->gameObject()->GetComponent<Engine::VirtualCamera>() ? 1 : 0;
        }
    }
    const bool focus = FocusCamera && FocusCamera->gameObject()->activeSelf();
    Engine::Journey::Log("basketball cameras game=" + (VirtualGameCamera ? VirtualGameCamera->gameObject()->name : std::string("none")) +
                         " views=" + std::to_string(views) + " setup=" + std::to_string(SetupGameCameras.size()) +
                         " oneonone=" + std::to_string(int(bool(Virtual1on1Camera))) +
                         " pass=" + std::to_string(int(bool(VirtualCamThrower)) + int(bool(VirtualCamCatcher))) +
                         " focus=" + std::to_string(int(focus)) + " narrower=" + std::to_string(int(narrowerCam)));
}

// Makes two playable ends out of the arena's one pole and fills the maps by side. Each end gets a
// net rig under its hoop centre, and a part that is not found is left out of its map without
// stopping the rest.
void BattleWorldController::PrepareHoops(Engine::Transform* arena) {
    Engine::Transform* pole = FindDeep(arena, "Dummy_Pole");
    if (!pole) {
        Engine::Debug::LogError("VRN : arena has no Dummy_Pole: no hoops");
    } else {
        // The arena holds one pole, the far end's; the user's end is its mirror across the centre
        // line (x negated, turned about its own z axis).
        Engine::GameObject* mirror = Engine::Instantiate(pole->gameObject(), pole->parent());
        pole->gameObject()->name = "Dummy_Pole_R";
        mirror->name = "Dummy_Pole_L";
        const Engine::Vector3 at = pole->localPosition();
        // A pole at (12, 0, 0.5) puts its mirror at (-12, 0, 0.5), both in the space of their
        // common parent.
        mirror->transform()->SetLocalPosition({-at.x, at.y, at.z});
        mirror->transform()->SetLocalRotation(pole->localRotation() * Engine::Quaternion::Euler(0, 0, 180));
        // The prefab set on the court wins; the resource path is the fallback.
        Engine::GameObject* rigTemplate = NetRigPrefab ? NetRigPrefab.Get() : Engine::Resources::Load(kNetRigPath);
        int side = 0;
        // The order fixes the numbering: the mirrored left end becomes side 0 and the original
        // right end side 1, the one the user attacks.
        for (Engine::Transform* each : {mirror->transform(), pole}) {
            if (Engine::Transform* centre = each->Find("M_Hoop/HoopModel/HoopCenter")) {
                hoops[side] = Engine::Ref<Engine::GameObject>(centre->gameObject());
                if (rigTemplate) {
                    Engine::GameObject* rig = Engine::Instantiate(rigTemplate, centre);
                    // Centred before the judge's Init below, which stores its position as the shot
                    // target.
                    rig->transform()->SetLocalPosition(Engine::Vector3::zero());
                    rig->transform()->SetLocalRotation(Engine::Quaternion::identity());
                    auto* judge = rig->GetComponentInChildren<VRNBasketballScoreDetector>(true);
                    if (auto* net = rig->GetComponentInChildren<VRNBasketNet>(true)) {
                        Engine::Transform* clothObject = rig->transform()->Find("M_Net");
                        // A rig without cloth still calls Init: it keeps the detector and logs
                        // that there are no spheres.
                        net->Init(clothObject ? clothObject->gameObject()->GetComponent<Engine::Cloth>() : nullptr, judge);
                        basketNets[side] = Engine::Ref<VRNBasketNet>(net);
                    }
                    if (judge) {
                        scoreDetectors[side] = Engine::Ref<Engine::GameObject>(judge->gameObject());
                        judge->Init(side);
                    }
                    if (auto* volume = rig->GetComponentInChildren<BallTriggerVolumeDetector>(true)) {
                        ballTriggerVolumeDetectors[side] = Engine::Ref<BallTriggerVolumeDetector>(volume);
                    }
                } else {
                    Engine::Debug::LogError("VRN : no net rig: hoop without net and score detector");
                }
            } else {
                Engine::Debug::LogError("VRN : Dummy_Pole has no M_Hoop/HoopModel/HoopCenter");
            }
            if (Engine::Transform* frame = each->Find("M_Backboard_Frame")) {
                backboardColliders[side] = Engine::Ref<Engine::GameObject>(frame->gameObject());
                if (Engine::Transform* mesh = frame->Find("M_Backboard_Frame_Mesh")) {
                    backboardMeshes[side] = Engine::Ref<Engine::GameObject>(mesh->gameObject());
                }
            }
            // Counted up even if parts of an end were not found, so the other end keeps its
            // number.
            ++side;
        }
    }
}

// Walks the active part of the arena once, gives colliders their physics material by object name
// and notes the shoot targets on the way. Returns how many assignments were made; an object
// without a collider or a material that is not set does not count.
int BattleWorldController::AssignArenaMaterials(Engine::Transform* arena) {
    int given = 0;
    const auto give = [&given](Engine::Collider* collider, const std::shared_ptr<Engine::PhysicMaterial>& material) {
        if (collider && material) {
            collider->sharedMaterial = material;
            ++given;
        }
    };
    WalkActive(arena, [&](Engine::Transform* at) {
        const std::string& name = at->gameObject()->name;
        // The user attacks the opponent's hoop on the right.
        if (name == "ShootTarget_L") {
            // These are stored by the attacking side, not by the side that stands there as in the
            // hoop map: the left target belongs to offense 1 and the right one to offense 0.
            shootTargets[1] = Engine::Ref<Engine::GameObject>(at->gameObject());
        } else if (name == "ShootTarget_R") {
            shootTargets[0] = Engine::Ref<Engine::GameObject>(at->gameObject());
        }
        if (name.find("Floor_Outer") != std::string::npos) {
            give(at->gameObject()->GetComponent<Engine::Collider>(), FloorPMat);
        }
        if (name == "M_Rim") {
            // The net's own spheres keep their material.
            for (Engine::Collider* collider : at->gameObject()->GetComponentsInChildren<Engine::Collider>(true)) {
                if (!collider->gameObject()->name.starts_with("NetCollider")) {
                    give(collider, HoopPMat);
                }
            }
        }
        // Compared in lower case, as PlayBoardSFX does, so the case used in an arena's object
        // names does not matter.
        if (Lower(name) == "m_backboard_frame") {
            give(at->gameObject()->GetComponent<Engine::Collider>(), BoardPMat);
        }
    });
    for (const char* name : {"ShootTarget_R", "ShootTarget_L"}) {
        if (!FindDeep(arena, name)) {
            Engine::Debug::LogError(std::string("VRN : arena has no ") + name);
        }
    }
    return given;
}

// Creates each helper object only while its reference is empty, so a repeated preparation keeps
// those already made. Needs CharacterSpawnPoint to be set, which Init sees to beforehand.
void BattleWorldController::PrepareGoalObjects() {
    if (!GoalParent) {
        GoalParent = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("GoalParent", transform())->transform());
    }
    // The orientation's parents stand at the spawn point.
    for (auto [field, name] : {std::pair{&ReOrientParent, "ReOrientParent"}, std::pair{&FixedOrientParent, "FixedOrientParent"}}) {
        // The list holds pointers to the members themselves, so the new object ends up in the
        // court's own field.
        if (!*field) {
            Engine::Transform* made = Engine::GameObject::Create(name, transform())->transform();
            made->SetPosition(CharacterSpawnPoint->position());
            *field = Engine::Ref<Engine::Transform>(made);
        }
    }
    // Small markers only: no collider, so nothing on the floor under a hoop touches the ball.
    const auto marker = [this](const char* name) {
        Engine::GameObject* cube = Engine::CreatePrimitive(Engine::PrimitiveType::Cube);
        if (auto* box = cube->GetComponent<Engine::BoxCollider>()) {
            // Removed at once rather than at the end of the frame, so no physics step can meet the
            // collider.
            Engine::Object::DestroyImmediate(box);
        }
        cube->name = name;
        cube->transform()->SetParent(GoalParent.Get(), false);
        cube->transform()->SetLocalPosition(Engine::Vector3::zero());
        cube->transform()->SetLocalScale(Engine::Vector3{0.2f, 0.2f, 0.2f});
        return Engine::Ref<Engine::Transform>(cube->transform());
    };
    if (!GoalCenter) {
        GoalCenter = marker("GoalCenter");
        // The goal marker goes to the floor under hoop 1, the one the user attacks. Without that
        // hoop it stays at GoalParent's origin.
        const auto far = hoops.find(1);
        if (far != hoops.end() && far->second) {
            Engine::Vector3 at = far->second->transform()->position();
            at.y = 0;
            GoalCenter->SetPosition(at);
        }
    }
    if (!GuideObject) {
        GuideObject = marker("GuideObject");
    }
}

void BattleWorldController::UpdateClothColliders() {
    for (const auto& [side, net] : basketNets) {
        (void)side;
        if (net) {
            net->UpdateClothColliders();
        }
    }
}

BallTriggerVolumeDetector* BattleWorldController::GetOpponentBallTriggerVolumeDetector(int offense) const {
    const auto it = ballTriggerVolumeDetectors.find(offense == 0 ? 1 : 0);
    return it == ballTriggerVolumeDetectors.end() ? nullptr : it->second.Get();
}

Engine::Cloth* BattleWorldController::GetOpponentNetCloth(int offense) const {
    const VRNBasketNet* net = GetOpponentBasketNet(offense);
    return net ? net->cloth.Get() : nullptr;
}

void BattleWorldController::FreezeBallRBSpin(bool freeze) {
    const BallShooterController* ball = shooter();
    // The ball's own lookups wait for its start, which a hidden ball has not had.
    auto* body = ball && ball->physicsBall ? ball->physicsBall->gameObject()->GetComponent<Engine::PhysicsBody>() : nullptr;
    if (body) {
        body->freezeRotation = freeze;
    }
}

// Puts both teams back into idle: the holder's side as offense, the other as defense, with the
// holder and the guard marked. The ball is attached again to the holder only. The other side is
// found as 1 - offense, so the index has to be 0 or 1.
void BattleWorldController::ResetIdleParams(const PlayerState* ballHolder) {
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (!characters || !ballHolder) {
        return;
    }
    const int offense = ballHolder->GetPlayerIndex();
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    // The guard comes from the director's callback; with no director or no callback no defender is
    // marked.
    const PlayerState* guard = director && director->defenderOf ? director->defenderOf(ballHolder) : nullptr;
    const CharacterModelScript* holderModel = characters->GetCharacterModel(ballHolder);
    const CharacterModelScript* guardModel = guard ? characters->GetCharacterModel(guard) : nullptr;
    for (int side : {offense, 1 - offense}) {
        for (int i = 0; i < 5; ++i) {
            CharacterModelScript* model = characters->GetCharacterModel(side, i);
            if (!model) {
                continue;
            }
            if (side == offense) {
                const bool holder = model == holderModel;
                model->SetIdleState(true, holder, holder);
                // Evaluates to null for everyone but the holder, so the ball cannot end up with
                // another player.
                if (BallShooterController* ball = holder ? shooter() : nullptr) {
                    ball->AttachBallToChar(model);
                }
            } else {
                model->SetIdleState(false, guardModel && model == guardModel, false);
            }
        }
    }
}

void BattleWorldController::DebugSwapFloorShader() {
    Engine::Transform* floor = BattleBGObject ? FindDeep(BattleBGObject->transform(), "Brenwic_Floor_Wooden") : nullptr;
    auto* renderer = floor ? floor->gameObject()->GetComponent<Engine::Renderer>() : nullptr;
    // This is the shared material, so the swap shows on everything that uses it and not just on
    // the floor.
    const std::shared_ptr<Engine::Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material) {
        return;
    }
    // The original shader is noted before the first swap only; later the material may be carrying
    // the plain one.
    if (!debugShaderKnown) {
        debugOriginalShader = material->shader;
        debugShaderKnown = true;
    }
    if (debugShaderIdx == 0) {
        material->shader = Engine::Shader::Register(kPlainFloorShader);
        debugShaderIdx = 1;
    } else {
        material->shader = debugOriginalShader;
        debugShaderIdx = 0;
    }
}

void BattleWorldController::Update() {
    // A tester's shortcut; a shipped client leaves the floor alone.
    if (DevTools::IsDeveloperRun() && Engine::Input::GetKeyDown(Engine::KeyCode::F)) {
        DebugSwapFloorShader();
    }
}

void BattleWorldController::LogCourtReady(std::size_t userModels, std::size_t opponentModels) const {
    Engine::Journey::Log("basketball court ready hoops=" + std::to_string(hoops.size()) +
                         " detectors=" + std::to_string(scoreDetectors.size()) +
                         " targets=" + std::to_string(shootTargets.size()) + " models=" + std::to_string(userModels) +
                         "+" + std::to_string(opponentModels));
}

void BattleWorldController::Slowmo(bool on) {
    // A repeated call must not get through: with a normal scale of 1 and a slow one of 0.3, a
    // second "on" would store 0.3 as the scale to return to.
    if (on == slowmoOn_) {
        return;
    }
    if (on) {
        scaleBeforeSlowmo_ = Engine::Time::timeScale();
        Engine::Time::SetTimeScale(slowmoTimeScale);
    } else if (Engine::Time::timeScale() == slowmoTimeScale) {
        // Put back only the scale slow motion set: one set since (a pause) stands.
        Engine::Time::SetTimeScale(scaleBeforeSlowmo_);
    }
    slowmoOn_ = on;
}

// Instantiates the model template of the player's equipped skin under the court's spawn point.
// Returns null if there is no character, no skin or no template, and then source, if given, reads
// None.
Engine::GameObject* BattleCharacterController::LoadPrefab(const PlayerState& player, OrvCore::ODBPackageType type,
                                                          const std::string& templateName,
                                                          SkinModelLoading::Source* source) const {
    const CharacterItem* character = player.Character().get();
    const SkinVisualData* visual = character ? character->EquipedSkinVisual : nullptr;
    Engine::GameObject* prefab = visual ? SkinModelLoading::FindModelTemplate(*visual, type, templateName, source) : nullptr;
    if (!prefab) {
        if (source) {
            *source = SkinModelLoading::Source::None;
        }
        return nullptr;
    }
    const BattleWorldController* court = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    // The parent is the spawn point, else the court itself, else none, so models can also be made
    // without a court.
    Engine::Transform* parent = court && court->CharacterSpawnPoint ? court->CharacterSpawnPoint.Get()
                                : court                            ? court->transform()
                                                                   : nullptr;
    Engine::GameObject* instance = Engine::Instantiate(prefab, parent);
    if (court) {
        SetLayerRecursively(instance, court->gameObject()->layer);
    }
    return instance;
}

void BattleCharacterController::SetLayerRecursively(Engine::GameObject* object, int layer) {
    // The layer is set on each object separately, hence the walk through the children. The object
    // must not be null.
    object->layer = layer;
    for (Engine::Transform* child : object->transform()->children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}

// Turns a loaded object into a player's model and enters it in both lookups, by side and slot and
// by player. teammateIndex must not be negative.
CharacterModelScript* BattleCharacterController::AddCharacterComponentsRuntime(PlayerState* player, Engine::GameObject* object,
                                                                              int teammateIndex) {
    auto* model = object->AddComponent<CharacterModelScript>();
    auto& row = sideModels[player->GetPlayerIndex()];
    // Loads can finish in any order, so the row grows to whatever slot arrives: slot 2 on an empty
    // row makes three entries, with 0 and 1 empty until their models come.
    if (int(row.size()) <= teammateIndex) {
        row.resize(std::size_t(teammateIndex) + 1);
    }
    row[std::size_t(teammateIndex)] = Engine::Ref<CharacterModelScript>(model);
    models[player] = Engine::Ref<CharacterModelScript>(model);
    // Runs after both lookups are filled, so the setup steps can already find this model through
    // the controller.
    model->CharacterSetup(player);
    AddBattleModel(player, object);
    return model;
}

CharacterModelScript* BattleCharacterController::GetCharacterModel(int side, int teammateIndex) const {
    const auto it = sideModels.find(side);
    // Slots outside the row return null, and so does a valid slot whose model has not loaded.
    if (it == sideModels.end() || teammateIndex < 0 || teammateIndex >= int(it->second.size())) {
        return nullptr;
    }
    return it->second[std::size_t(teammateIndex)].Get();
}

CharacterModelScript* BattleCharacterController::GetRandomTeammateModel(const PlayerState* player) {
    if (!player) {
        return nullptr;
    }
    std::vector<CharacterModelScript*> others;
    const auto it = sideModels.find(player->GetPlayerIndex());
    if (it != sideModels.end()) {
        for (const auto& model : it->second) {
            // Skips empty slots and the player himself, so a lone player gets null and no random
            // number is drawn.
            if (model && model->Player != player) {
                others.push_back(model.Get());
            }
        }
    }
    return others.empty() ? nullptr : others[std::size_t(teammateDraws.Next(0, int(others.size())))];
}

void BattleCharacterController::UnhideAllPlayers() {
    for (int side = 0; side < 2; ++side) {
        const auto it = sideModels.find(side);
        if (it == sideModels.end()) {
            continue;
        }
        for (const auto& model : it->second) {
            if (!model) {
                continue;
            }
            // Read before the object is activated, since afterwards nothing tells who was hidden.
            // Players who were visible keep the state they are in.
            const bool wasHidden = !model->gameObject()->activeSelf();
            model->gameObject()->SetActive(true);
            if (wasHidden) {
                model->SetIdleState(side == 0, false, false);
            }
        }
    }
}

void BattleCharacterController::ShowAllModels(bool show) {
    for (const auto& [side, row] : sideModels) {
        (void)side;
        for (const auto& model : row) {
            if (model) {
                model->gameObject()->SetActive(show);
            }
        }
    }
}

void BattleCharacterController::InitSweatValue() {
    for (const auto& [side, row] : sideModels) {
        (void)side;
        for (const auto& model : row) {
            if (model) {
                model->InitSweatValue();
            }
        }
    }
}

// Switches the cloth off on the loaded models and on again half a second later. The controller
// must outlive that wait, as the helper reaches the models through this.
Engine::Routine BattleCharacterController::DelayEnableCloth() {
    const auto every = [this](bool on) {
        for (const auto& [side, row] : sideModels) {
            (void)side;
            for (const auto& model : row) {
                if (model) {
                    model->EnableMeshCloth(on);
                }
            }
        }
    };
    every(false);
    co_await Engine::WaitForSeconds{0.5f};
    every(true);
}

// Shows or hides each attacker by whether the camera sees him, and his defender along with him.
// The result counts both: two attackers out of view, each with a modelled guard, give 4.
int BattleCharacterController::HideInvisiblePlayersDuring1v1(int offense) {
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    const auto row = sideModels.find(offense);
    if (row == sideModels.end()) {
        return 0;
    }
    int hidden = 0;
    for (const auto& model : row->second) {
        if (!model) {
            continue;
        }
        const bool visible = model->isVisibleInCamera();
        model->gameObject()->SetActive(visible);
        hidden += visible ? 0 : 1;
        const PlayerState* defender = director && director->defenderOf ? director->defenderOf(model->Player) : nullptr;
        if (CharacterModelScript* guard = defender ? GetCharacterModel(defender) : nullptr) {
            // The guard follows the attacker's visibility; his own is not tested.
            guard->gameObject()->SetActive(visible);
            hidden += visible ? 0 : 1;
        }
    }
    return hidden;
}

void BattleCharacterController::Start() {
    // Every lookup by slot works before the models exist.
    for (int side = 0; side < 2; ++side) {
        auto& row = sideModels[side];
        // Grows the row but never shrinks it, so models that are already entered stay.
        if (row.size() < 5) {
            row.resize(5);
        }
    }
}

namespace {

void ReportModelStep(const std::string& step) {
    const BattleCourtMatch* match = BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance() : nullptr;
    const std::string state = match && match->gameStateName ? match->gameStateName() : std::string();
    QFAnalyticsManager::ReportStartupTimeBattle("VRNGAME:" + state + ": " + step);
}

} // namespace

// Starts the loads side by side and returns at once; onComplete runs later, from FinishLoading.
// Without a running game no load starts, and completion is still reported with no new models.
void BattleCharacterController::LoadPlayerModels(const std::function<void()>& onComplete) {
    modelSources = {};
    // Each side's players with a character, in the match's order, take the slots from 0.
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    if (const IBattleGame* game = registry ? registry->BattleGame() : nullptr) {
        for (int side = 0; side < 2; ++side) {
            // Counts only players with a character: for A, one without a character, then C, the
            // slots are A 0 and C 1.
            int teammate = 0;
            for (PlayerState* player : game->GetTeamPlayers(side)) {
                if (!player || !player->Character()) {
                    continue;
                }
                loadingCos.push_back(StartRoutine(LoadPlayerModel(player, teammate), "LoadPlayerModel"));
                ++teammate;
            }
        }
    }
    // Started after the loop, when the list of loads it waits for is filled.
    StartRoutine(FinishLoading(onComplete), "LoadPlayerModels");
}

// Loads one player's bundles, builds the model and enters it under the slot. The player must have
// a character, which LoadPlayerModels checks before starting this.
Engine::Routine BattleCharacterController::LoadPlayerModel(PlayerState* player, int teammateIndex) {
    CharacterItem* character = player->Character().get();
    SkinVisualData* visual = character->EquipedSkinVisual;
    const std::string form = character->Form ? character->Form->ID() : std::string();
    ReportModelStep("LoadStart:" + form);
    co_await SkinModelLoading::LoadModelBundles(visual);
    ReportModelStep("LoadEnd:" + form);
    SkinModelLoading::Source source = SkinModelLoading::Source::None;
    Engine::GameObject* object =
        visual ? LoadPrefab(*player, OrvCore::ODBPackageType::CHARACTER, OrvCore::DataTables::TextOr(visual->Prefab()),
                            &source)
               : nullptr;
    // Counted before the test below, so a failed load shows up under None in the final log.
    ++modelSources[std::size_t(source)];
    // The slot simply stays empty; lookups return null for it and the other players load on.
    if (!object) {
        co_return;
    }
    AddCharacterComponentsRuntime(player, object, teammateIndex);
    OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(object, false);
    ReportModelStep("4)LoadCharactersDone");
}

// The callback is taken by value because this routine goes on long after the caller's reference
// may have ended.
Engine::Routine BattleCharacterController::FinishLoading(std::function<void()> onComplete) {
    for (Engine::RoutineHandle& load : loadingCos) {
        co_await load;
    }
    // The court reports ready on its prepared arena.
    while (BattleWorldController::HasInstance() && BattleWorldController::Instance()->arenaPending) {
        co_await Engine::NextFrame{};
    }
    // Counts filled slots, not the row's size, because rows are sized for five before any model
    // exists.
    const auto count = [this](int side) {
        const auto it = sideModels.find(side);
        std::size_t n = 0;
        if (it != sideModels.end()) {
            for (const auto& model : it->second) {
                n += model ? 1 : 0;
            }
        }
        return n;
    };
    using Source = SkinModelLoading::Source;
    Engine::Journey::Log("basketball models user=" + std::to_string(count(0)) + " opponent=" + std::to_string(count(1)) +
                         " bundle=" + std::to_string(modelSources[std::size_t(Source::Bundle)]) +
                         " local=" + std::to_string(modelSources[std::size_t(Source::Local)]) +
                         " none=" + std::to_string(modelSources[std::size_t(Source::None)]));
    if (BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->LogCourtReady(count(0), count(1));
    }
    if (onComplete) {
        onComplete();
    }
}

CharacterModelScript* BattleCharacterController::GetOffensePositionedModel(int side, BasketPositionEnum position) const {
    // The position's number serves directly as the teammate slot, so a number beyond the row gives
    // null.
    return GetCharacterModel(side, int(position));
}

VRNBasketballScoreDetector* BattleWorldController::GetOpponentScoreDetector(int offense) const {
    const auto it = scoreDetectors.find(offense == 0 ? 1 : 0);
    return it == scoreDetectors.end() || !it->second ? nullptr
                                                     : it->second->GetComponent<VRNBasketballScoreDetector>();
}

// Half the width of the detector's own colliders serves as the ring's radius in the score and miss
// tests.
void VRNBasketballScoreDetector::Awake() { hoopRadius = HalfWidthOfEnabledColliders(gameObject()); }

void VRNBasketballScoreDetector::Init(int side) {
    playerType = side;
    // Taken once, so the rig has to be in its final place before this call.
    shotTargetPos = transform()->position();
}

// Makes the detector ready for the next shot. The side and the shot target position stay, and
// since detectMiss is off, misses are not watched for until it is set again.
void VRNBasketballScoreDetector::Reset() {
    scored = false;
    disqualified = false;
    enteredFromBottom = false;
    detectMiss = false;
    enterDirHash.clear();
    ballHash.clear();
    collidingBalls.clear();
    // Forces GetShootTarget to fill the aim in again.
    shootTarget = {};
    theBall = {};
    transform()->SetRotation(Engine::Quaternion::Euler(0, playerType == 1 ? 0.0f : 180.0f, 0));
}

// Judges a ball that has left the trigger; dy is its height over the detector's centre at that
// moment. One that entered from the top and leaves at -0.1 scores. If it leaves at +0.1, having
// bounced back out, nothing is decided and WatchForMiss can still call it.
void VRNBasketballScoreDetector::DetectScore(BallEnterDirection entered, float dy, const VRNBasketball* ball) {
    if (Judged() || enteredFromBottom) {
        return;
    }
    if (entered == BallEnterDirection::FromTop && dy < 0) {
        Score(ball);
    } else if (entered == BallEnterDirection::FromBottom && dy > hoopRadius * 0.5f) {
        Disqualify();
    }
}

namespace {
void LogHoop(const char* outcome, int hoopSide) {
    // The side named is the one that shot at this hoop.
    Engine::Journey::Log(std::string("basketball hoop ") + outcome + (hoopSide == 1 ? " user" : " opponent"));
}
} // namespace

void VRNBasketballScoreDetector::Score(const VRNBasketball* ball) {
    if (Judged()) {
        return;
    }
    scored = true;
    LogHoop("make", playerType);
    // The ball is handed to physics before the event goes out, so listeners meet a ball that is
    // already falling freely.
    HandRiggedBallToPhysics(ball);
    scoreEvent.Invoke(true);
}

// True if the trigger has reported the ball inside, or if the two radii overlap. With radii of
// 0.12 and 0.23 the reach is 0.35, so a ball 0.3 away counts: 0.09 is less than 0.1225.
bool VRNBasketballScoreDetector::IsBallInScoreDetector(const VRNBasketball* ball) const {
    if (!ball) {
        return false;
    }
    for (const auto& inside : collidingBalls) {
        if (inside.Get() == ball) {
            return true;
        }
    }
    const float reach = ball->ballRadius + hoopRadius;
    return (ball->GetPosition() - transform()->position()).sqrMagnitude() < reach * reach;
}

void VRNBasketballScoreDetector::OnTriggerEnter(Engine::Collider* other) {
    if (Judged() || enteredFromBottom || !other) {
        return;
    }
    // The collider may sit on a child of the ball, so the component is looked for up the tree.
    auto* ball = other->gameObject()->GetComponentInParent<VRNBasketball>();
    if (!ball) {
        return;
    }
    theBall = Engine::Ref<VRNBasketball>(ball);
    // A ball with several colliders enters more than once but is listed only once.
    if (!IsInside(ball)) {
        collidingBalls.emplace_back(ball);
    }
    // Every entry counts as from the top: nothing tells an entry from below apart.
    if (!enterDirHash.contains(ball->gameObject())) {
        enterDirHash[ball->gameObject()] = BallEnterDirection::FromTop;
        // The two maps have different keys: the direction is stored by ball object, the ball by
        // the object of the collider that entered. The exit message brings only a collider and
        // needs this entry to find its ball.
        ballHash[other->gameObject()] = Engine::Ref<VRNBasketball>(ball);
    }
}

void VRNBasketballScoreDetector::OnTriggerExit(Engine::Collider* other) {
    if (enterDirHash.empty() || !other) {
        return;
    }
    const auto found = ballHash.find(other->gameObject());
    VRNBasketball* ball = found == ballHash.end() ? nullptr : found->second.Get();
    if (!ball) {
        // Leaving colliders that never registered an entry are ignored, so a ball's second
        // collider does not judge the shot again.
        return;
    }
    // Taken off the list before judging, so IsInside already says no for this ball when listeners
    // run.
    std::erase_if(collidingBalls, [ball](const Engine::Ref<VRNBasketball>& b) { return b.Get() == ball; });
    const auto entry = enterDirHash.find(ball->gameObject());
    const BallEnterDirection entered = entry == enterDirHash.end() ? BallEnterDirection::Neither : entry->second;
    DetectScore(entered, ball->GetPosition().y - transform()->position().y, ball);
    // Erased by key and not through the iterators found above, which would be invalid if a
    // listener to the score had cleared the maps with Reset.
    enterDirHash.erase(ball->gameObject());
    ballHash.erase(other->gameObject());
}

bool VRNBasketballScoreDetector::IsInside(const VRNBasketball* ball) const {
    return std::any_of(collidingBalls.begin(), collidingBalls.end(),
                       [ball](const Engine::Ref<VRNBasketball>& b) { return b.Get() == ball; });
}

// Decides a miss by height: once the ball is more than a radius below the detector, the shot is
// over. With the detector at 3.05 and a radius of 0.2 that is below 2.85. The attacking side's own
// hoop is left out.
void VRNBasketballScoreDetector::WatchForMiss(int attackingSide, const VRNBasketball* physicsBall) {
    if (!detectMiss || Judged() || playerType == attackingSide) {
        return;
    }
    const VRNBasketball* candidate = nullptr;
    if (theBall) {
        // A ball that has touched the trigger is the one to follow, but not while it is still
        // inside, where the exit decides.
        candidate = IsInside(theBall.Get()) ? nullptr : theBall.Get();
    } else if (physicsBall && physicsBall->body && physicsBall->body->velocity.y < 0) {
        // A ball that never reached the trigger counts only while it falls; on its way up from the
        // shooter it is below the ring as well.
        candidate = physicsBall;
    }
    if (candidate && candidate->GetPosition().y < transform()->position().y - hoopRadius) {
        if (theBall.Get() == candidate) {
            theBall = {};
        }
        // The miss is announced before the hand-over, the reverse of the order in Score.
        Disqualify();
        HandRiggedBallToPhysics(candidate);
    }
}

void VRNBasketballScoreDetector::Update() {
    if (!detectMiss) {
        return;
    }
    const IBattleGame* game = BattleWorldController::BattleGame();
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    // The game's current team comes first, then the director's, then side 0 if neither exists.
    const int offense = game ? game->CurrentTeam().Index() : director ? director->CurrentTeam : 0;
    const BallShooterController* shooter = BattleWorldController::shooter();
    WatchForMiss(offense, shooter ? shooter->physicsBall.Get() : nullptr);
}

void VRNBasketballScoreDetector::HandRiggedBallToPhysics(const VRNBasketball* ball) {
    BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    // Applies to the rigged ball alone, which animations carry; the physics ball needs no
    // hand-over.
    if (shooter && ball && ball == shooter->riggedBall.Get()) {
        shooter->DetachBall();
    }
}

void VRNBasketballScoreDetector::Disqualify() {
    if (Judged()) {
        return;
    }
    disqualified = true;
    // Stops Update from watching any further until the next shot sets it again.
    detectMiss = false;
    LogHoop("miss", playerType);
    scoreEvent.Invoke(false);
}

void VRNBasketRim::Start() {
    savedPos = transform()->position();
    // The ring's own colliders are children: their contacts reach the rim.
    for (Engine::Collider* collider : gameObject()->GetComponentsInChildren<Engine::Collider>(true)) {
        // The rim's own object needs no relay, and triggers are left out.
        if (collider->gameObject() == gameObject() || collider->isTrigger) {
            continue;
        }
        auto* relay = collider->gameObject()->GetComponent<OrvCore::OrvColliderChild>();
        if (!relay) {
            relay = collider->gameObject()->AddComponent<OrvCore::OrvColliderChild>();
        }
        relay->colliderParent = Engine::Ref<Engine::GameObject>(gameObject());
    }
}

// Brings a negative yaw into 0 to 360, then lets the rim turn one way only. With a limit of 15, a
// yaw of 40 becomes 15 and -350 becomes 10, while -5 becomes 355 and so returns 0.
float VRNBasketRim::ClampYaw(float yaw, float maxAngle) {
    while (yaw < 0) {
        yaw += 360;
    }
    if (yaw >= 180) {
        return 0;
    }
    return yaw > maxAngle ? maxAngle : yaw;
}

void VRNBasketRim::Update() {
    // Put back each frame, together with the other two angles, so whatever pushes the rim can only
    // turn it about y.
    transform()->SetPosition(savedPos);
    transform()->SetLocalEulerAngles({0, ClampYaw(transform()->localEulerAngles().y, maxRimAngle), 0});
}

// Takes over the rig's cloth and detector, then builds the spheres that follow the net. Calling it
// again replaces the earlier vertices and spheres.
void VRNBasketNet::Init(Engine::Cloth* netCloth, VRNBasketballScoreDetector* scoreDetector) {
    cloth = Engine::Ref<Engine::Cloth>(netCloth);
    detector = Engine::Ref<VRNBasketballScoreDetector>(scoreDetector);
    if (!netCloth) {
        Engine::Debug::LogError("VRN : net rig without cloth: no net spheres");
        return;
    }
    netVertices.clear();
    for (std::size_t i = 0; i < netCloth->vertices.size(); ++i) {
        const Engine::Vector3 v = netCloth->vertices[i];
        // The fourth component carries the vertex's index, which would be lost once
        // SetupNetColliders drops close neighbours.
        netVertices.push_back({v.x, v.y, v.z, float(i)});
    }
    SetupNetColliders();
    // Places the new spheres now instead of leaving them at their parent's origin until the first
    // LateUpdate.
    UpdateNetColliders();
}

void VRNBasketNet::DestroyNetColliders() {
    for (const auto& sphere : netColliders) {
        if (sphere) {
            Engine::Object::DestroyImmediate(sphere.Get());
        }
    }
    netColliders.clear();
    // Cleared together with the spheres, because entry i of one list belongs to entry i of the
    // other.
    netColliderVertexIndices.clear();
}

void VRNBasketNet::SetupNetColliders() {
    DestroyNetColliders();
    if (!cloth) {
        return;
    }
    std::vector<Engine::Vector4> kept = netVertices;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Runs from the end, so erasing an entry does not shift those still to be compared. The
        // first vertex of a cluster stays and the later ones go.
        for (std::size_t j = kept.size() - 1; j > i; --j) {
            const Engine::Vector3 d{kept[j].x - kept[i].x, kept[j].y - kept[i].y, kept[j].z - kept[i].z};
            // The comparison uses the squared length, so the setting is a squared distance too:
            // 0.01 merges vertices that are less than 0.1 apart.
            if (d.sqrMagnitude() < minNetColliderDistance) {
                kept.erase(kept.begin() + std::ptrdiff_t(j));
            }
        }
    }
    // Positions are later written in the cloth's vertex space, so a root set here has to share the
    // cloth's frame for the spheres to sit on the net.
    Engine::Transform* root = netCollidersRoot ? netCollidersRoot.Get() : cloth->transform();
    for (std::size_t n = 0; n < kept.size(); ++n) {
        netColliderVertexIndices.push_back(int(kept[n].w));
        Engine::GameObject* sphere = Engine::GameObject::Create("NetCollider" + std::to_string(n), root);
        // The spheres take the net's layer, which a newly created object would not get from its
        // parent.
        sphere->layer = gameObject()->layer;
        auto* collider = sphere->AddComponent<Engine::SphereCollider>();
        collider->radius = netColliderRadius;
        collider->sharedMaterial = netColliderPhysicMaterial;
        netColliders.emplace_back(sphere);
    }
}

// Moves each sphere to its vertex's current place, pushed out along the normal by
// netColliderOffset. Runs once from Init and then in each LateUpdate.
void VRNBasketNet::UpdateNetColliders() {
    if (!cloth) {
        return;
    }
    const auto* resources = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    const bool downloaded = resources && resources->IsUsingAssetBundles();
    for (std::size_t i = 0; i < netColliders.size() && i < netColliderVertexIndices.size(); ++i) {
        const std::size_t k = std::size_t(netColliderVertexIndices[i]);
        // Skips spheres that have been destroyed and indices past the present vertex list.
        if (!netColliders[i] || k >= cloth->vertices.size()) {
            continue;
        }
        // Without a normal the direction is zero, and the sphere sits on the vertex itself.
        const Engine::Vector3 n = k < cloth->normals.size() ? cloth->normals[k] : Engine::Vector3{};
        // With asset bundles in use the normal is turned a quarter about y before it is applied:
        // (1, 0, 0) becomes (0, 0, -1).
        const Engine::Vector3 d = downloaded ? Engine::Vector3{n.z, n.y, -n.x} : n;
        netColliders[i]->transform()->SetLocalPosition(cloth->vertices[k] + d * netColliderOffset);
        if (auto* collider = netColliders[i]->GetComponent<Engine::SphereCollider>()) {
            collider->radius = netColliderRadius;
        }
    }
}

void VRNBasketNet::LateUpdate() { UpdateNetColliders(); }

// Makes one set-up camera the game camera and switches the others off. An index outside the list
// switches all of them off and leaves VirtualGameCamera as it was.
void BattleWorldController::EnableSetupGameCam(int index) {
    setupGameCam = index;
    Engine::VirtualCamera* before = VirtualGameCamera.Get();
    for (int i = 0; i < int(SetupGameCameras.size()); ++i) {
        Engine::VirtualCamera* camera = SetupGameCameras[std::size_t(i)].Get();
        if (!camera) {
            continue;
        }
        const bool chosen = i == index;
        // Index 2 becomes the game camera as well, but its object stays inactive.
        camera->gameObject()->SetActive(chosen && index != 2);
        if (chosen) {
            VirtualGameCamera = Engine::Ref<Engine::VirtualCamera>(camera);
        }
    }
    // Logged only on a real change, so choosing the same camera again adds no line.
    if (VirtualGameCamera && VirtualGameCamera.Get() != before) {
        Engine::Journey::Log("basketball camera " + VirtualGameCamera->gameObject()->name);
    }
}

// Gives the turn from a to b as degrees per second about each axis, or zero if no time has passed.
Engine::Vector3 BallShooterController::CalcAngularVelocity(Engine::Quaternion a, Engine::Quaternion b, float dt) {
    if (dt <= 0) {
        return {};
    }
    // Multiplying by the inverse leaves just the rotation that leads from a to b.
    const Engine::Vector3 e = (b * a.Inverse()).eulerAngles();
    // Euler angles may come as 340 where -20 is the short way round. Turning about y from 10 to
    // 350 degrees in 0.02 s gives -20 / 0.02 = -1000, not 17000.
    const auto shortest = [](float x) {
        x = std::fmod(x, 360.0f);
        if (x > 180) {
            x -= 360;
        } else if (x < -180) {
            x += 360;
        }
        return x;
    };
    return Engine::Vector3{shortest(e.x), shortest(e.y), shortest(e.z)} / dt;
}

// ---- the court's parts for the director ----------------------------------------------------------

IBattleGame* BattleWorldController::BattleGame() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

BallShooterController* BattleWorldController::shooter() {
    return BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
}

Engine::Collider* BattleWorldController::GetBackboardCollider(int offense) const {
    const auto it = backboardColliders.find(offense == 0 ? 1 : 0);
    // The map holds the backboard frame's object, which may lack a collider; the result can then
    // be null even though the entry exists.
    return it == backboardColliders.end() || !it->second ? nullptr : it->second->GetComponent<Engine::Collider>();
}

Engine::GameObject* BattleWorldController::GetOpponentBackboardMesh(int offense) const {
    const auto it = backboardMeshes.find(offense == 0 ? 1 : 0);
    return it == backboardMeshes.end() ? nullptr : it->second.Get();
}

VRNBasketNet* BattleWorldController::GetOpponentBasketNet(int offense) const {
    const auto it = basketNets.find(offense == 0 ? 1 : 0);
    return it == basketNets.end() ? nullptr : it->second.Get();
}

void BattleWorldController::AssignLayerToLight(int layer) {
    if (!BattleBGObject) {
        return;
    }
    // Collected first: moving a light changes nothing of the walk, but the list is the arena's.
    std::vector<Engine::GameObject*> lights;
    // An explicit stack takes the place of recursion. Children are pushed last to first, so they
    // come off in their order in the tree.
    std::vector<Engine::Transform*> open{BattleBGObject->transform()};
    while (!open.empty()) {
        Engine::Transform* at = open.back();
        open.pop_back();
        if (at->gameObject()->name.find("Light") != std::string::npos) {
            lights.push_back(at->gameObject());
        }
        for (int i = at->childCount() - 1; i >= 0; --i) {
            open.push_back(at->GetChild(i));
        }
    }
    for (Engine::GameObject* light : lights) {
        // The whole subtree gets the layer; a light below another light is simply set twice to the
        // same value.
        BattleCharacterController::SetLayerRecursively(light, layer);
    }
}

void BattleWorldController::SetLookatTargetForAll(Engine::Transform* target) {
    if (!BattleCharacterController::HasInstance()) {
        return;
    }
    for (const auto& [side, models] : BattleCharacterController::Instance()->sideModels) {
        for (const auto& model : models) {
            if (model) {
                model->SetLookatTarget(target);
            }
        }
    }
}

void BattleWorldController::SetLookatTargetForAll(CharacterModelScript* ballHolder) {
    if (!BattleCharacterController::HasInstance() || !ballHolder) {
        return;
    }
    // Without a head the others look at the model's own transform.
    Engine::Transform* head = ballHolder->Head ? ballHolder->Head.Get() : ballHolder->transform();
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 5; ++i) {
            if (CharacterModelScript* model = BattleCharacterController::Instance()->GetCharacterModel(side, i)) {
                // The holder gets no target, since his own head would otherwise be what he looks
                // at.
                model->SetLookatTarget(model == ballHolder ? nullptr : head);
            }
        }
    }
}

// Picks from the current team the player with the lowest sub-zone number who is neither the
// focused teammate nor an actor in the running timeline. Returns null if that rules everyone out.
const PlayerState* BattleWorldController::GetReboundPlayer() const {
    if (!BattleCharacterController::HasInstance()) {
        return nullptr;
    }
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    const int team = director ? director->CurrentTeam : 0;
    const auto found = BattleCharacterController::Instance()->sideModels.find(team);
    if (found == BattleCharacterController::Instance()->sideModels.end()) {
        return nullptr;
    }
    std::vector<CharacterModelScript*> order;
    for (const auto& model : found->second) {
        if (model && model->Player) {
            order.push_back(model.Get());
        }
    }
    // The sort is stable, so players in the same sub-zone stay in slot order and the choice is
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [](const CharacterModelScript* a, const CharacterModelScript* b) {
        return int(a->subZone) < int(b->subZone);
    });
    const PlayerState* focused =
        BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance()->GetFocusedTeammate(team) : nullptr;
    for (CharacterModelScript* model : order) {
        if (model->Player == focused) {
            continue;
        }
        const bool acting = director && std::any_of(director->CurrentTLActors.begin(), director->CurrentTLActors.end(),
                                                    [&](const auto& actor) { return actor.Get() == model->gameObject(); });
        if (!acting) {
            return model->Player;
        }
    }
    return nullptr;
}

namespace {

float SquaredDistance(const CharacterModelScript* a, const CharacterModelScript* b) {
    const Engine::Vector3 pa = a->transform()->position();
    const Engine::Vector3 pb = b->transform()->position();
    return Engine::Vector3{pa.x - pb.x, pa.y - pb.y, pa.z - pb.z}.sqrMagnitude();
}

} // namespace

// Picks the pass by distance, comparing squares to save the root. With thresholds of 4 and 8, a
// distance of 3 gives a bounce pass, 6 an overhead or chest pass, and 9 a skip or overhead pass.
PassType BattleWorldController::GetAppropriatePassType(const CharacterModelScript* thrower,
                                                       const CharacterModelScript* catcher) {
    const float d2 = SquaredDistance(thrower, catcher);
    // Drawn before the distance is looked at, so each call uses one number from the stream even if
    // the result is a bounce pass.
    const bool either = passDraws.Next(0, 2) == 0;
    if (d2 > float(SkipPassThreshold * SkipPassThreshold)) {
        return either ? PassType::SkipPass : PassType::Overhead;
    }
    if (d2 < float(BouncePassThreshold * BouncePassThreshold)) {
        return PassType::BouncePass;
    }
    return either ? PassType::Overhead : PassType::Chest;
}

bool BattleWorldController::isLeftCatch(const CharacterModelScript* thrower, const CharacterModelScript* catcher) const {
    const int team = CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0;
    const bool opponent = team == 1;
    // The side depends on who has the larger z, mirrored for the opponent. For team 0, a thrower
    // at z 3 and a catcher at z 1 give false, a right catch; equal z takes the other branch and
    // gives true.
    return thrower->transform()->position().z > catcher->transform()->position().z ? opponent : !opponent;
}

CatchTargetEnum BattleWorldController::GetAppropriatePassCatch(const CharacterModelScript* thrower,
                                                               const CharacterModelScript* catcher) {
    const bool far = SquaredDistance(thrower, catcher) > float(SkipPassThreshold * SkipPassThreshold);
    const bool left = isLeftCatch(thrower, catcher);
    // Either distance offers three points on the catching side: long passes swap the low one for
    // one above the head.
    std::vector<CatchTargetEnum> points;
    if (far) {
        points.push_back(CatchTargetEnum::AboveHead);
    }
    points.push_back(left ? CatchTargetEnum::High_L : CatchTargetEnum::High_R);
    points.push_back(left ? CatchTargetEnum::Mid_L : CatchTargetEnum::Mid_R);
    if (!far) {
        points.push_back(left ? CatchTargetEnum::Low_L : CatchTargetEnum::Low_R);
    }
    return points[std::size_t(passDraws.Next(0, int(points.size())))];
}

// Plays a pass to the player whose ability comes next and calls back when the pass time is over.
// The callback also runs, without delay, when there is no thrower or catcher or when both are the
// same model.
void BattleWorldController::PassBallToAbilityPlayer(const PlayerState* abilityPlayer, std::function<void()> callback,
                                                    int ballHolderIndex) {
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (characters) {
        // Done first, because the thrower or the catcher may have been hidden by the one-on-one
        // view.
        characters->UnhideAllPlayers();
    }
    const int team = CinemaTLController::HasInstance() ? CinemaTLController::Instance()->CurrentTeam : 0;
    CharacterModelScript* thrower = characters ? characters->GetCharacterModel(team, ballHolderIndex) : nullptr;
    CharacterModelScript* catcher = characters ? characters->GetCharacterModel(abilityPlayer) : nullptr;
    if (!thrower || !catcher || thrower == catcher) {
        // Nobody to watch: the ability goes on at once.
        if (callback) {
            callback();
        }
        return;
    }
    const PassType type = GetAppropriatePassType(thrower, catcher);
    // Draws from the same stream as the pass type above, so swapping the two calls would change
    // both results.
    const CatchTargetEnum target = GetAppropriatePassCatch(thrower, catcher);
    if (BallShooterController* ball = shooter()) {
        ball->SetPassActors(thrower, catcher, int(target));
    }
    thrower->FaceToAnotherModel(catcher, false, false);
    catcher->FaceToAnotherModel(thrower, false, false);
    // Both players' hand colliders stay off during the pass; AbilityPass switches them on again.
    thrower->HandColliderOnOff(false);
    catcher->HandColliderOnOff(false);
    thrower->PlaySetupAction(int(type));
    for (const auto& [side, models] : characters->sideModels) {
        for (const auto& model : models) {
            // The catcher is left out, or he would be told to look at his own head.
            if (model && model.Get() != catcher) {
                model->SetLookatTarget(catcher->Head.Get());
            }
        }
    }
    // References are passed instead of bare pointers, so the routine can tell after its wait
    // whether a model still exists.
    StartRoutine(AbilityPass(Engine::Ref<CharacterModelScript>(thrower), Engine::Ref<CharacterModelScript>(catcher),
                             isLeftCatch(thrower, catcher), std::move(callback)));
}

Engine::Routine BattleWorldController::AbilityPass(Engine::Ref<CharacterModelScript> thrower,
                                                   Engine::Ref<CharacterModelScript> catcher, bool leftCatch,
                                                   std::function<void()> callback) {
    // The wait is a fixed time and is not tied to the throw animation's end.
    co_await Engine::WaitForSeconds{PassCameraTime};
    if (thrower) {
        thrower->HandColliderOnOff(true);
    }
    if (catcher) {
        catcher->HandColliderOnOff(true);
        EnableCatcherCamera(catcher.Get(), leftCatch, false);
    }
    // Runs even if both models have gone, so the ability that waits for it is not held up.
    if (callback) {
        callback();
    }
}

// Places the rebounder and his defender under the attacked hoop, turns them to it and starts their
// idles. Without a given rebounder GetReboundPlayer chooses one; if there is still no model or no
// hoop, nothing moves.
void BattleWorldController::PlayReboundIdles(const PlayerState* rebounder, bool isRight) {
    if (!rebounder) {
        rebounder = GetReboundPlayer();
    }
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    const int team = director ? director->CurrentTeam : 0;
    Engine::GameObject* hoop = GetOpponentHoop(team);
    CharacterModelScript* offense = characters && rebounder ? characters->GetCharacterModel(rebounder) : nullptr;
    if (!offense || !hoop) {
        return;
    }
    const PlayerState* guard = director && director->defenderOf ? director->defenderOf(rebounder) : nullptr;
    CharacterModelScript* defense = guard ? characters->GetCharacterModel(guard) : nullptr;
    // Turns a spot in the hoop's own space into a place on the floor. The left side flips the
    // local y, so (1.5, 2.5, 0) becomes (1.5, -2.5, 0) before it is transformed, and the height is
    // then set to 0.
    const auto spot = [&](Engine::Vector3 local) {
        if (!isRight) {
            local.y = -local.y;
        }
        Engine::Vector3 at = hoop->transform()->TransformPoint(local);
        at.y = 0;
        return at;
    };
    Engine::Vector3 defSpot = ReboundDefR;
    if (defense) {
        defense->transform()->SetPosition(spot(defSpot));
    }
    // The rebounder's offset is added to the defender's spot, so changing ReboundDefR moves both
    // players.
    offense->transform()->SetPosition(spot(ReboundDefR + ReboundOffR));
    for (CharacterModelScript* model : {offense, defense}) {
        if (!model) {
            continue;
        }
        const bool onOffense = model->Player && model->Player->GetPlayerIndex() == team;
        if (model->animator) {
            model->animator->SetFloat("OffenseDefense", onOffense ? 0.0f : 1.0f);
        }
        model->FaceToAnotherObject(hoop, false, false);
    }
    // A second loop, so the idles are triggered only after both players stand in place, face the
    // hoop and have their offense or defense value.
    for (CharacterModelScript* model : {offense, defense}) {
        if (model && model->animator) {
            model->animator->SetTrigger("ReboundIdle");
        }
    }
}
