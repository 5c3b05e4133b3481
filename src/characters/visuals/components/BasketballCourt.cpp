#include "characters/visuals/components/BasketballCourt.h"

#include "characters/visuals/CharacterModelScript.h"
#include "engine/objects/GameObject.h"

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
