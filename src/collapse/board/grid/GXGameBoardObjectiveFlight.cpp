// The flight of a collected piece's copy from the board to its counter icon on the HUD.
#include <memory>
#include <utility>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"

namespace GXProto {

// Waits, if asked, until the board has stopped dropping blocks, then puts a copy of the collected
// piece on the particle canvas, projects its start and the icon's position into that canvas, and
// gives the copy a trail script for BattleVFXController to fly. doneCallback is dealt with once on
// every path: the two early exits call it here, and the normal path moves it into
// PlayObjectiveTrailVFX. Since the coroutine can stay suspended over many frames, the board,
// piece, icon and target are held as Refs and tested after the wait.
Engine::Routine GXGameBoard::SpawnObjectiveSprite(Engine::Ref<Engine::GameObject> gemToDuplicate,
                                                  Engine::Ref<BattleCounterIcon> icon,
                                                  Engine::Ref<Engine::Transform> target, Engine::Color trailColor,
                                                  Engine::Vector3 offset,
                                                  std::function<void(Engine::GameObject*)> doneCallback,
                                                  Engine::Ref<Engine::GameObject> doneCallbackParam, bool waitForDrop) {
    Engine::Ref<GXGameBoard> self = this;
    if (waitForDrop) {
        // self is tested on every pass because the board may go away during the wait; the loop
        // then ends and the test below leads to the exit that only calls the callback.
        while (self && !self->IsDoneDroppingBlocks(false, false)) {
            co_await Engine::NextFrame{};
        }
    }
    ParticleCanvasController* canvas =
        ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
    Engine::GameObject* spawned = nullptr;
    Engine::Transform* start = nullptr;
    if (icon && self && canvas) {
        start = target ? target.Get() : self->transform();
        spawned = gemToDuplicate ? canvas->SpawnVFX(gemToDuplicate.Get(), start) : canvas->SpawnEmptyVFX(start);
    }
    // Past this point canvas, start, icon and self are all known to be non-null, since spawned is
    // set only when they are.
    if (!spawned) {
        if (doneCallback) doneCallback(doneCallbackParam.Get());
        co_return;
    }
    const Engine::Vector3 from = ParticleCanvasControllerExtensions::GetProjectedUIPos(
        canvas, start->position(), OrvCore::OrvUtils::FindCameraForLayer(self->gameObject()->layer), nullptr);
    Engine::Vector3 to = icon->GetIconPosition();
    if (icon->canvas() && icon->canvas()->worldCamera()) {
        to = ParticleCanvasControllerExtensions::GetProjectedUIPos(canvas, to, icon->canvas()->worldCamera(), nullptr);
    }
    // The copy is only a picture of the piece: its own block steps must not run on the canvas.
    for (PZGameBlock* copied : spawned->GetComponentsInChildren<PZGameBlock>(true)) {
        copied->SetEnabled(false);
    }
    // Keep this after the loop above, so that no copied block is still enabled when the copy is
    // activated.
    spawned->SetActive(true);
    icon->AddDelayedDestroyingObj(spawned, false);
    spawned->transform()->SetPosition(from);

    // A copy that brings its own script keeps it: trailColor is applied only when the script is
    // added here.
    ObjectiveTrailScript* script = spawned->GetComponent<ObjectiveTrailScript>();
    if (!script) {
        script = spawned->AddComponent<ObjectiveTrailScript>();
        SharedSpritesHolderGX* holder =
            SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
        // The holder's set is shared by every flight; without one this flight has its own, and
        // the holder (shared game content) is left as it is.
        script->ObjectiveTrailSet = holder && holder->defaultTrailVFXSet ? holder->defaultTrailVFXSet
                                                                         : std::make_shared<TrailVFXSet>();
        script->ObjectiveTrailSet->TrailColor = trailColor;
    }
    if (!script->ObjectiveTrailSet) {
        script->ObjectiveTrailSet = std::make_shared<TrailVFXSet>();
    }
    script->ObjectiveTrailSet->SetTrailParam(from, to, 0.5f, -0.2f, {0, 0, 0, 0}, false);

    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    if (!effects) {
        // Nothing flies it: it lands where it is.
        Destroy(spawned);
        if (doneCallback) doneCallback(doneCallbackParam.Get());
        co_return;
    }
    // doneCallback is moved from, so nothing after this line may use it.
    co_await effects->PlayObjectiveTrailVFX(Engine::Ref<ObjectiveTrailScript>(script), std::move(doneCallback),
                                            doneCallbackParam, offset);
}

} // namespace GXProto
