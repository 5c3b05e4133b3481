#include "collapse/levelgame/BattleVFXController.h"

namespace GXProto {

Engine::Vector3 BattleVFXController::GetUIParticleCamPos(Engine::Vector3 worldPosition) const {
    if (!puzzleCam || !uiParticleCam || puzzleCam.Get() == uiParticleCam.Get()) {
        return worldPosition;
    }
    return uiParticleCam->ScreenToWorldPoint(puzzleCam->WorldToScreenPoint(worldPosition));
}

} // namespace GXProto

namespace GXProto {

void BattleVFXController::TargetGemPreglow(const PZGameGridCell* cell, Engine::Color color) {
    if (cell) {
        preglows_[cell] = color;
    }
}

const Engine::Color* BattleVFXController::PreglowColor(const PZGameGridCell* cell) const {
    const auto found = preglows_.find(cell);
    return found == preglows_.end() ? nullptr : &found->second;
}

} // namespace GXProto
