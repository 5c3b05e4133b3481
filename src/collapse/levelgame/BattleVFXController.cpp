#include "collapse/levelgame/BattleVFXController.h"

namespace GXProto {

Engine::Vector3 BattleVFXController::GetUIParticleCamPos(Engine::Vector3 worldPosition) const {
    if (!puzzleCam || !uiParticleCam || puzzleCam.Get() == uiParticleCam.Get()) {
        return worldPosition;
    }
    return uiParticleCam->ScreenToWorldPoint(puzzleCam->WorldToScreenPoint(worldPosition));
}

} // namespace GXProto
