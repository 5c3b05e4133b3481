#include "characters/visuals/components/BasketballCourt.h"

#include "characters/visuals/CharacterModelScript.h"
#include "engine/objects/GameObject.h"

int BattleGameVRN::SlotNumberOf(const PlayerState* player) const {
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
