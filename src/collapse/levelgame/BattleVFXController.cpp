/*
 * Carries a world position from the board camera to the UI particle camera by handing both
 * cameras, and the particle canvas when there is one, to the shared projection helper.
 */
#include "collapse/levelgame/BattleVFXController.h"

#include "collapse/levelgame/BattleVFXObjects.h"
#include "content/fx/ParticleCanvasController.h"

namespace GXProto {

Engine::Vector3 BattleVFXController::GetUIParticleCamPos(Engine::Vector3 worldPosition) const {
    const ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    return ParticleCanvasControllerExtensions::GetProjectedUIPos(canvas, worldPosition, puzzleCam.Get(), uiParticleCam.Get());
}

} // namespace GXProto
