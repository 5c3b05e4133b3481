#include "characters/visuals/components/BasketballCourt.h"

#include "characters/visuals/CharacterModelScript.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {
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
    return it == formationSlotNumbers.end() ? -1 : it->second;
}

bool BallShooterController::ShootBall(int side, Engine::GameObject* target, ShotType type) {
    if (refuseShots || shot) {
        return false;
    }
    shots.push_back({side, Engine::Ref<Engine::GameObject>(target), type});
    return LaunchShot(side, target, type);
}

CharacterModelScript* BattleCharacterController::GetCharacterModel(const PlayerState* player) const {
    const auto it = models.find(player);
    return it == models.end() ? nullptr : it->second.Get();
}

Engine::GameObject* BattleWorldController::GetShootTarget(int offense, ShotType shotType) {
    const auto it = shootTargets.find(offense);
    Engine::GameObject* fallback = it == shootTargets.end() ? nullptr : it->second.Get();
    if (shotType == ShotType::None) {
        return fallback;
    }
    if (shootTarget) {
        return shootTarget.Get();
    }
    const BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    const bool side = shooter && shooter->IsSideShot(offense);
    const int roll = shotRolls.Next(0, 100);
    const int chance = shooter ? shooter->GetBankShotChance(shotType) : 0;
    Engine::GameObject* target = fallback;
    if (!IsBankShot(roll, chance, side)) {
        if (VRNBasketballScoreDetector* detector = GetOpponentScoreDetector(offense)) {
            if (!detector->shootTarget) {
                detector->shootTarget = Engine::Ref<Engine::GameObject>(detector->gameObject());
            }
            target = detector->shootTarget.Get();
        }
    }
    shootTarget = Engine::Ref<Engine::GameObject>(target);
    return target;
}

int BallShooterController::GetBankShotChance(ShotType type) const {
    const bool layup = type == ShotType::Layup;
    const float bank = layup ? layupBankShotWeight : float(bankShotWeight);
    const float all = bank + float(layup ? layupRimShotWeight + layupSwishWeight : rimShotWeight + swishWeight);
    return all <= 0 ? 0 : int(bank * 100 / all);
}

bool BallShooterController::IsSideShot(int side) const {
    const BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    const VRNBasketballScoreDetector* detector = world ? world->GetOpponentScoreDetector(side) : nullptr;
    if (!detector) {
        return false;
    }
    const Engine::Vector3 at = detector->transform()->position();
    const Engine::Vector3 spawn = world->transform()->position();
    const Engine::Vector3 c{at.x - spawn.x, 0, at.z - spawn.z};
    const Engine::Vector3 w = detector->shotTargetPos - ballPosition;
    const float lengths = std::sqrt((c.x * c.x + c.z * c.z) * (w.x * w.x + w.y * w.y + w.z * w.z));
    if (lengths <= 0) {
        return false;
    }
    const float cosine = std::clamp((c.x * w.x + c.z * w.z) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265358979f >= 67.0f;
}

PlayerState* BattleCourtMatch::GetFocusedTeammate(int teamIndex) const {
    const auto it = focusedTeammates.find(teamIndex);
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
            out.push_back(model.Get());
        }
    }
    return out;
}

Engine::GameObject* BattleWorldController::GetOpponentHoop(int offense) const {
    const auto it = hoops.find(offense == 0 ? 1 : 0);
    return it == hoops.end() ? nullptr : it->second.Get();
}

namespace {

// The first object named `name` in the tree under root (depth first), or none.
Engine::Transform* FindDeep(Engine::Transform* root, std::string_view name) {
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

void BattleWorldController::LoadBattleBG(const std::string& homeTeamId, bool useHomeTeamBackground) {
    backgroundTeam = useHomeTeamBackground ? homeTeamId : std::string();
    if (BattleBGObject) {
        return;
    }
    Engine::GameObject* prefab = Engine::Resources::Load(kArenaPath);
    if (!prefab) {
        Engine::Debug::LogError(std::string("VRN : arena not found: ") + kArenaPath);
        return;
    }
    BattleBGObject = Engine::Ref<Engine::GameObject>(Engine::Instantiate(prefab, transform()));
    Init();
}

void BattleWorldController::Init() {
    hoops.clear();
    scoreDetectors.clear();
    basketNets.clear();
    shootTargets.clear();
    backboardColliders.clear();
    backboardMeshes.clear();
    Engine::Transform* arena = BattleBGObject ? BattleBGObject->transform() : nullptr;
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
        mirror->transform()->SetLocalPosition({-at.x, at.y, at.z});
        mirror->transform()->SetLocalRotation(pole->localRotation() * Engine::Quaternion::Euler(0, 0, 180));
        int side = 0;
        for (Engine::Transform* each : {mirror->transform(), pole}) {
            if (Engine::Transform* centre = each->Find("M_Hoop/HoopModel/HoopCenter")) {
                hoops[side] = Engine::Ref<Engine::GameObject>(centre->gameObject());
                if (auto* net = centre->gameObject()->GetComponentInChildren<VRNBasketNet>(true)) {
                    Engine::Transform* clothObject = FindDeep(net->transform(), "M_Net");
                    net->Init(clothObject ? clothObject->gameObject()->GetComponent<Engine::Cloth>() : nullptr);
                    basketNets[side] = Engine::Ref<VRNBasketNet>(net);
                }
                if (Engine::Transform* detector = FindDeep(centre, "ScoreDetector")) {
                    scoreDetectors[side] = Engine::Ref<Engine::GameObject>(detector->gameObject());
                    auto* judge = detector->gameObject()->GetComponent<VRNBasketballScoreDetector>();
                    if (!judge) {
                        judge = detector->gameObject()->AddComponent<VRNBasketballScoreDetector>();
                    }
                    judge->Init(side);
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
            ++side;
        }
    }
    if (SetupGameCameras.empty()) {
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* camera = Engine::GameObject::Create("SetupGameCam_" + std::to_string(i), transform());
            SetupGameCameras.emplace_back(camera->AddComponent<Engine::VirtualCamera>());
        }
    }
    Engine::Transform* spawn = FindDeep(arena, "CharacterSpawnPoint");
    CharacterSpawnPoint = Engine::Ref<Engine::Transform>(spawn ? spawn : transform());
    if (!freezer && BattleCamera) {
        freezer = Engine::Ref<CameraFreezer>(BattleCamera->gameObject()->GetComponent<CameraFreezer>());
    }
    if (!GoalParent) {
        GoalParent = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("GoalParent", transform())->transform());
    }
    // The orientation's parents stand at the spawn point.
    for (auto [field, name] : {std::pair{&ReOrientParent, "ReOrientParent"}, std::pair{&FixedOrientParent, "FixedOrientParent"}}) {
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
    // The user attacks the opponent's hoop on the right.
    for (auto [side, name] : {std::pair{0, "ShootTarget_R"}, std::pair{1, "ShootTarget_L"}}) {
        if (Engine::Transform* target = FindDeep(arena, name)) {
            shootTargets[side] = Engine::Ref<Engine::GameObject>(target->gameObject());
        } else {
            Engine::Debug::LogError(std::string("VRN : arena has no ") + name);
        }
    }
}

void BattleWorldController::LogCourtReady(std::size_t userModels, std::size_t opponentModels) const {
    Engine::Journey::Log("basketball court ready hoops=" + std::to_string(hoops.size()) +
                         " detectors=" + std::to_string(scoreDetectors.size()) +
                         " targets=" + std::to_string(shootTargets.size()) + " models=" + std::to_string(userModels) +
                         "+" + std::to_string(opponentModels));
}

void BattleWorldController::Slowmo(bool on) {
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

Engine::GameObject* BattleCharacterController::LoadPrefab(const PlayerState& player) const {
    const CharacterItem* character = player.Character().get();
    const SkinVisualData* visual = character ? character->EquipedSkinVisual : nullptr;
    // Local resources: the skin's model, else the placeholder character.
    Engine::GameObject* prefab =
        visual ? Engine::Resources::Load(visual->GetODBResourcePath(OrvCore::ODBPackageType::CHARACTER)) : nullptr;
    if (!prefab) {
        prefab = Engine::Resources::Load(kPlaceholderCharacter);
    }
    if (!prefab) {
        return nullptr;
    }
    const BattleWorldController* court = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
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
    object->layer = layer;
    for (Engine::Transform* child : object->transform()->children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}

CharacterModelScript* BattleCharacterController::AddCharacterComponentsRuntime(PlayerState* player, Engine::GameObject* object,
                                                                              int teammateIndex) {
    auto* model = object->AddComponent<CharacterModelScript>();
    auto& row = sideModels[player->GetPlayerIndex()];
    if (int(row.size()) <= teammateIndex) {
        row.resize(std::size_t(teammateIndex) + 1);
    }
    row[std::size_t(teammateIndex)] = Engine::Ref<CharacterModelScript>(model);
    models[player] = Engine::Ref<CharacterModelScript>(model);
    model->CharacterSetup(player);
    return model;
}

CharacterModelScript* BattleCharacterController::GetCharacterModel(int side, int teammateIndex) const {
    const auto it = sideModels.find(side);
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
            const bool wasHidden = !model->gameObject()->activeSelf();
            model->gameObject()->SetActive(true);
            if (wasHidden) {
                model->SetIdleState(side == 0, false, false);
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

void BattleCharacterController::HideInvisiblePlayersDuring1v1(int offense) {
    const CinemaTLController* director = CinemaTLController::HasInstance() ? CinemaTLController::Instance() : nullptr;
    const auto row = sideModels.find(offense);
    if (row == sideModels.end()) {
        return;
    }
    for (const auto& model : row->second) {
        if (!model) {
            continue;
        }
        const bool visible = model->isVisibleInCamera();
        model->gameObject()->SetActive(visible);
        const PlayerState* defender = director && director->defenderOf ? director->defenderOf(model->Player) : nullptr;
        if (CharacterModelScript* guard = defender ? GetCharacterModel(defender) : nullptr) {
            guard->gameObject()->SetActive(visible);
        }
    }
}

void BattleCharacterController::LoadPlayerModels(const std::function<void()>& onComplete) {
    // Each side's players with a character, in the match's order, take the slots from 0.
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    if (const IBattleGame* game = registry ? registry->BattleGame() : nullptr) {
        for (int side = 0; side < 2; ++side) {
            int teammate = 0;
            for (PlayerState* player : game->GetTeamPlayers(side)) {
                if (!player || !player->Character()) {
                    continue;
                }
                if (Engine::GameObject* object = LoadPrefab(*player)) {
                    AddCharacterComponentsRuntime(player, object, teammate);
                }
                ++teammate;
            }
        }
    }
    if (BattleWorldController::HasInstance()) {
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
        BattleWorldController::Instance()->LogCourtReady(count(0), count(1));
    }
    if (onComplete) {
        onComplete();
    }
}

VRNBasketballScoreDetector* BattleWorldController::GetOpponentScoreDetector(int offense) const {
    const auto it = scoreDetectors.find(offense == 0 ? 1 : 0);
    return it == scoreDetectors.end() || !it->second ? nullptr
                                                     : it->second->GetComponent<VRNBasketballScoreDetector>();
}

void VRNBasketballScoreDetector::Init(int side) {
    playerType = side;
    shotTargetPos = transform()->position();
}

void VRNBasketballScoreDetector::Reset() {
    scored = false;
    disqualified = false;
    detectMiss = false;
    theBall = {};
    collidingBalls.clear();
    transform()->SetRotation(Engine::Quaternion::Euler(0, playerType == 1 ? 0.0f : 180.0f, 0));
}

void VRNBasketballScoreDetector::DetectScore(BallEnterDirection entered, float dy) {
    if (Judged()) {
        return;
    }
    if (entered == BallEnterDirection::FromTop && dy < 0) {
        Score();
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

void VRNBasketballScoreDetector::Score() {
    if (Judged()) {
        return;
    }
    scored = true;
    LogHoop("make", playerType);
    scoreEvent.Invoke(true);
}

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
    if (Judged() || !other) {
        return;
    }
    auto* ball = other->gameObject()->GetComponentInParent<VRNBasketball>();
    if (!ball) {
        return;
    }
    theBall = Engine::Ref<VRNBasketball>(ball);
    if (!IsInside(ball)) {
        collidingBalls.emplace_back(ball);
    }
}

void VRNBasketballScoreDetector::OnTriggerExit(Engine::Collider* other) {
    auto* ball = other ? other->gameObject()->GetComponentInParent<VRNBasketball>() : nullptr;
    if (!ball || !IsInside(ball)) {
        return;
    }
    std::erase_if(collidingBalls, [ball](const Engine::Ref<VRNBasketball>& b) { return b.Get() == ball; });
    // Every entry counts as from the top: nothing tells an entry from below apart.
    DetectScore(BallEnterDirection::FromTop, ball->GetPosition().y - transform()->position().y);
}

bool VRNBasketballScoreDetector::IsInside(const VRNBasketball* ball) const {
    return std::any_of(collidingBalls.begin(), collidingBalls.end(),
                       [ball](const Engine::Ref<VRNBasketball>& b) { return b.Get() == ball; });
}

void VRNBasketballScoreDetector::WatchForMiss(int attackingSide, const VRNBasketball* physicsBall) {
    if (!detectMiss || Judged() || playerType == attackingSide) {
        return;
    }
    const VRNBasketball* candidate = nullptr;
    if (theBall) {
        candidate = IsInside(theBall.Get()) ? nullptr : theBall.Get();
    } else if (physicsBall && physicsBall->body && physicsBall->body->velocity.y < 0) {
        candidate = physicsBall;
    }
    if (candidate && candidate->GetPosition().y < transform()->position().y - hoopRadius) {
        if (theBall.Get() == candidate) {
            theBall = {};
        }
        Disqualify();
    }
}

void VRNBasketballScoreDetector::Disqualify() {
    if (Judged()) {
        return;
    }
    disqualified = true;
    detectMiss = false;
    LogHoop("miss", playerType);
    scoreEvent.Invoke(false);
}

void VRNBasketRim::Start() {
    savedPos = transform()->position();
}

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
    transform()->SetPosition(savedPos);
    transform()->SetLocalEulerAngles({0, ClampYaw(transform()->localEulerAngles().y, maxRimAngle), 0});
}

void VRNBasketNet::Init(Engine::Cloth* netCloth) {
    cloth = Engine::Ref<Engine::Cloth>(netCloth);
    if (!netCloth) {
        Engine::Debug::LogError("VRN : net rig without cloth: no net spheres");
        return;
    }
    SetupNetColliders();
    UpdateNetColliders();
}

void VRNBasketNet::DestroyNetColliders() {
    for (const auto& sphere : netColliders) {
        if (sphere) {
            Engine::Object::DestroyImmediate(sphere.Get());
        }
    }
    netColliders.clear();
    netColliderVertexIndices.clear();
}

void VRNBasketNet::SetupNetColliders() {
    DestroyNetColliders();
    if (!cloth) {
        return;
    }
    const std::vector<Engine::Vector3>& v = cloth->vertices;
    std::vector<int> kept;
    for (int i = 0; i < int(v.size()); ++i) {
        kept.push_back(i);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (std::size_t j = kept.size() - 1; j > i; --j) {
            const Engine::Vector3 d = v[std::size_t(kept[j])] - v[std::size_t(kept[i])];
            if (d.x * d.x + d.y * d.y + d.z * d.z < minNetColliderDistance) {
                kept.erase(kept.begin() + std::ptrdiff_t(j));
            }
        }
    }
    for (std::size_t n = 0; n < kept.size(); ++n) {
        netColliderVertexIndices.push_back(kept[n]);
        Engine::GameObject* sphere = Engine::GameObject::Create("NetCollider" + std::to_string(n), cloth->transform());
        sphere->layer = gameObject()->layer;
        sphere->AddComponent<Engine::SphereCollider>()->radius = netColliderRadius;
        netColliders.emplace_back(sphere);
    }
}

void VRNBasketNet::UpdateNetColliders() {
    if (!cloth) {
        return;
    }
    for (std::size_t i = 0; i < netColliders.size() && i < netColliderVertexIndices.size(); ++i) {
        const std::size_t k = std::size_t(netColliderVertexIndices[i]);
        if (!netColliders[i] || k >= cloth->vertices.size()) {
            continue;
        }
        const Engine::Vector3 n = k < cloth->normals.size() ? cloth->normals[k] : Engine::Vector3{};
        netColliders[i]->transform()->SetLocalPosition(cloth->vertices[k] + n * netColliderOffset);
        if (auto* collider = netColliders[i]->GetComponent<Engine::SphereCollider>()) {
            collider->radius = netColliderRadius;
        }
    }
}

void BattleWorldController::EnableSetupGameCam(int index) {
    setupGameCam = index;
    Engine::VirtualCamera* before = VirtualGameCamera.Get();
    for (int i = 0; i < int(SetupGameCameras.size()); ++i) {
        Engine::VirtualCamera* camera = SetupGameCameras[std::size_t(i)].Get();
        if (!camera) {
            continue;
        }
        const bool chosen = i == index;
        camera->gameObject()->SetActive(chosen && index != 2);
        if (chosen) {
            VirtualGameCamera = Engine::Ref<Engine::VirtualCamera>(camera);
        }
    }
    if (VirtualGameCamera && VirtualGameCamera.Get() != before) {
        Engine::Journey::Log("basketball camera " + VirtualGameCamera->gameObject()->name);
    }
}

Engine::Vector3 BallShooterController::CalcAngularVelocity(Engine::Quaternion a, Engine::Quaternion b, float dt) {
    if (dt <= 0) {
        return {};
    }
    const Engine::Vector3 e = (b * a.Inverse()).eulerAngles();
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

PassType BattleWorldController::GetAppropriatePassType(const CharacterModelScript* thrower,
                                                       const CharacterModelScript* catcher) {
    const float d2 = SquaredDistance(thrower, catcher);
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
    return thrower->transform()->position().z > catcher->transform()->position().z ? opponent : !opponent;
}

CatchTargetEnum BattleWorldController::GetAppropriatePassCatch(const CharacterModelScript* thrower,
                                                               const CharacterModelScript* catcher) {
    const bool far = SquaredDistance(thrower, catcher) > float(SkipPassThreshold * SkipPassThreshold);
    const bool left = isLeftCatch(thrower, catcher);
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

void BattleWorldController::PassBallToAbilityPlayer(const PlayerState* abilityPlayer, std::function<void()> callback,
                                                    int ballHolderIndex) {
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (characters) {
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
    const CatchTargetEnum target = GetAppropriatePassCatch(thrower, catcher);
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->SetPassActors(thrower, catcher, int(target));
    }
    thrower->FaceToAnotherModel(catcher, false, false);
    catcher->FaceToAnotherModel(thrower, false, false);
    thrower->HandColliderOnOff(false);
    catcher->HandColliderOnOff(false);
    thrower->PlaySetupAction(int(type));
    for (const auto& [side, models] : characters->sideModels) {
        for (const auto& model : models) {
            if (model && model.Get() != catcher) {
                model->SetLookatTarget(catcher->Head.Get());
            }
        }
    }
    StartRoutine(AbilityPass(Engine::Ref<CharacterModelScript>(thrower), Engine::Ref<CharacterModelScript>(catcher),
                             isLeftCatch(thrower, catcher), std::move(callback)));
}

Engine::Routine BattleWorldController::AbilityPass(Engine::Ref<CharacterModelScript> thrower,
                                                   Engine::Ref<CharacterModelScript> catcher, bool leftCatch,
                                                   std::function<void()> callback) {
    co_await Engine::WaitForSeconds{PassCameraTime};
    if (thrower) {
        thrower->HandColliderOnOff(true);
    }
    if (catcher) {
        catcher->HandColliderOnOff(true);
        EnableCatcherCamera(catcher.Get(), leftCatch, false);
    }
    if (callback) {
        callback();
    }
}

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
    for (CharacterModelScript* model : {offense, defense}) {
        if (model && model->animator) {
            model->animator->SetTrigger("ReboundIdle");
        }
    }
}
