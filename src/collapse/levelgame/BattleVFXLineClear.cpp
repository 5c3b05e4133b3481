// The sweep of an ability's line clear, the power-up item's flight to its cell, and the sign
// pattern of the line clear's direction.
#include "collapse/levelgame/BattleVFXController.h"

#include "battle/ui/BattleStageComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace GXProto {

Engine::Vector3 BattleVFXController::GetAbilityLineClearDirection(bool& lineclear) const {
    lineclear = AbilityLineClearDir != LineClearDir::None;
    switch (AbilityLineClearDir) {
    case LineClearDir::ToUp: return {1, -1, 1};
    case LineClearDir::ToLeft: return {-1, 1, 1};
    default: return {1, 1, 1};
    }
}

void BattleVFXController::PlayLineClearVFX(Engine::Vector3 start, Engine::Vector3 direction, bool forRow) {
    Engine::GameObject* line = LineClearVFX.Get();
    if (!line) {
        return;
    }
    const Engine::Vector3 p = GetUIParticleCamPos(start);
    line->transform()->SetPosition(p);
    if (!LineClearInPlace) {
        // The canvas's own reach: a row runs to its side edge, a column to its top or bottom.
        const Engine::Vector3 to = forRow ? Engine::Vector3{direction.x * 270, direction.y * p.y, direction.z * p.z}
                                          : Engine::Vector3{direction.x * p.x, direction.y * 350, direction.z * p.z};
        Engine::TweenArgs move;
        move.position = to;
        move.time = 0.5f;
        move.easeType = Engine::EaseType::linear;
        Engine::Tween::MoveTo(line, move);
    }
    // Switched on last, so the sweep does not show at the place where its previous run ended.
    line->SetActive(true);
}

Engine::Routine BattleVFXController::MovePowerUpItemtoGemPo(Engine::Vector3 endPos, Engine::Ref<Engine::GameObject> obj,
                                                           float duration) {
    if (obj) {
        Engine::TweenArgs move;
        move.position = GetUIParticleCamPos(endPos);
        move.time = duration;
        move.easeType = Engine::EaseType::easeInOutExpo;
        Engine::Tween::MoveTo(obj.Get(), move);
    }
    // The wait runs even without an object, so a caller that times itself by this routine sees the
    // same duration either way.
    co_await Engine::WaitForSeconds{duration};
    // Tested again because the object may have been destroyed during the flight.
    const PropParamScript* prop = obj ? obj->GetComponent<PropParamScript>() : nullptr;
    if (!prop) {
        co_return;
    }
    if (Engine::Animator* animator = prop->animator.Get()) {
        animator->SetTrigger("Trigger");
    }
    if (Engine::GameObject* impact = prop->impactVFX.Get()) {
        impact->SetActive(true);
    }
}

} // namespace GXProto
