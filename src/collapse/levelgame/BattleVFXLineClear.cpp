#include "collapse/levelgame/BattleVFXController.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace GXProto {

void BattleVFXController::PlayLineClearVFX(Engine::Vector3 start, Engine::Vector3 direction, bool show) {
    (void)direction;
    Engine::GameObject* line = LineClearVFX.Get();
    if (!line) {
        return;
    }
    line->transform()->SetPosition(start);
    line->SetActive(show);
}

} // namespace GXProto
