#include "characters/visuals/components/BasketballCourt.h"

#include "characters/visuals/CharacterModelScript.h"
#include <string>
#include <string_view>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

int BattleCourtMatch::SlotNumberOf(const PlayerState* player) const {
    const auto it = formationSlotNumbers.find(player);
    return it == formationSlotNumbers.end() ? -1 : it->second;
}

bool BallShooterController::ShootBall(int side, Engine::GameObject* target, ShotType type) {
    if (refuseShots) {
        return false;
    }
    shots.push_back({side, Engine::Ref<Engine::GameObject>(target), type});
    return true;
}

CharacterModelScript* BattleCharacterController::GetCharacterModel(const PlayerState* player) const {
    const auto it = models.find(player);
    return it == models.end() ? nullptr : it->second.Get();
}

Engine::GameObject* BattleWorldController::GetShootTarget(int offense, ShotType shotType) const {
    (void)shotType;
    const auto it = shootTargets.find(offense);
    return it == shootTargets.end() ? nullptr : it->second.Get();
}

PlayerState* BattleCourtMatch::GetFocusedTeammate(int teamIndex) const {
    const auto it = focusedTeammates.find(teamIndex);
    return it == focusedTeammates.end() ? nullptr : it->second;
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
    shootTargets.clear();
    Engine::Transform* arena = BattleBGObject ? BattleBGObject->transform() : nullptr;
    Engine::Transform* pole = FindDeep(arena, "Dummy_Pole");
    if (!pole) {
        Engine::Debug::LogError("VRN : arena has no Dummy_Pole: no hoops");
    } else {
        // The arena holds one pole, the user's; the opponent's is its mirror across the centre line.
        Engine::GameObject* mirror = Engine::Instantiate(pole->gameObject(), pole->parent());
        mirror->name = "Dummy_Pole_Mirror";
        const Engine::Vector3 at = pole->localPosition();
        mirror->transform()->SetLocalPosition({-at.x, at.y, -at.z});
        mirror->transform()->SetLocalEulerAngles({0, 180, 0});
        int side = 0;
        for (Engine::Transform* each : {pole, mirror->transform()}) {
            if (Engine::Transform* hoop = each->Find("M_Hoop")) {
                hoops[side] = Engine::Ref<Engine::GameObject>(hoop->gameObject());
                if (Engine::Transform* detector = FindDeep(hoop, "ScoreDetector")) {
                    scoreDetectors[side] = Engine::Ref<Engine::GameObject>(detector->gameObject());
                    auto* judge = detector->gameObject()->GetComponent<VRNBasketballScoreDetector>();
                    if (!judge) {
                        judge = detector->gameObject()->AddComponent<VRNBasketballScoreDetector>();
                    }
                    judge->Init(side);
                }
            } else {
                Engine::Debug::LogError("VRN : Dummy_Pole has no M_Hoop");
            }
            ++side;
        }
    }
    Engine::Transform* spawn = FindDeep(arena, "CharacterSpawnPoint");
    CharacterSpawnPoint = Engine::Ref<Engine::Transform>(spawn ? spawn : transform());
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

void BattleCharacterController::LoadPlayerModels(const std::function<void()>& onComplete) {
    if (BattleWorldController::HasInstance()) {
        const auto count = [this](int side) {
            const auto it = sideModels.find(side);
            return it == sideModels.end() ? std::size_t(0) : it->second.size();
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

void VRNBasketballScoreDetector::Disqualify() {
    if (Judged()) {
        return;
    }
    disqualified = true;
    LogHoop("miss", playerType);
    scoreEvent.Invoke(false);
}
