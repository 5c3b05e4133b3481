// The pieces a bonus stage is built on: the tap that skips it, the skip test, the skip itself
// (the board finishes silently and steps out of view behind a still copy of itself), and the
// flight of one trail that turns a cell's gem into a bonus piece.
#include <memory>
#include <utility>
#include <vector>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace GXProto {

namespace {

// A still copy of the object tree under parent: names, places, sizes, activity and pictures.
Engine::GameObject* CopyLook(const Engine::Transform* source, Engine::Transform* parent) {
    const Engine::GameObject* from = source->gameObject();
    Engine::GameObject* copy = Engine::GameObject::Create(from->name, parent);
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(source)) {
        auto* own = copy->AddComponent<Engine::RectTransform>();
        own->SetAnchorMin(rect->anchorMin());
        own->SetAnchorMax(rect->anchorMax());
        own->SetPivot(rect->pivot());
        own->SetSizeDelta(rect->sizeDelta());
        own->SetAnchoredPosition(rect->anchoredPosition());
    } else {
        copy->transform()->SetLocalPosition(source->localPosition());
    }
    copy->transform()->SetLocalRotation(source->localRotation());
    copy->transform()->SetLocalScale(source->localScale());
    if (const auto* image = from->GetComponent<Engine::Image>()) {
        auto* picture = copy->AddComponent<Engine::Image>();
        picture->SetSprite(image->sprite());
        picture->SetColor(image->color());
        picture->raycastTarget = false;
    }
    for (int i = 0; i < source->childCount(); ++i) {
        CopyLook(source->GetChild(i), copy->transform());
    }
    copy->SetActive(from->activeSelf());
    return copy;
}

} // namespace

Engine::Routine GXGame::BonusStageCoroutine() { co_return; }

void GXGame::BackgroundClicked() {
    bonusStageCanceled = true;
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel* top = BattleTopPanel::Instance();
        top->EnableFullScreenClickDetector(false, {}, 0.75f);
        top->ShowTapToSkipPrompt(false);
    }
    if (PZGame::HasInstance()) {
        PZGame::Instance()->ForceSilent = true;
    }
}

bool GXGame::CheckForSkip(bool& wasCancelled, bool& skipped) const {
    if (skipped || wasCancelled || !bonusStageCanceled) {
        wasCancelled = bonusStageCanceled;
        return false;
    }
    wasCancelled = true;
    skipped = true;
    return true;
}

Engine::Routine GXGame::DoSkip(int saveDirectionalGemCount) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver) {
        driver->ForceSilent = true;
        while (driver && !driver->IsDoneDestroyingBlocks(0, saveDirectionalGemCount)) {
            co_await Engine::NextFrame{};
        }
    }
    PZGameBoard* board = PZGameBoard::Instance();
    while (board && !board->IsDoneDroppingBlocks(false, false)) {
        co_await Engine::NextFrame{};
        board = PZGameBoard::Instance();
    }
    if (!board) {
        co_return;
    }
    // The copy is built beside the board from its look alone (places, sizes and pictures): a
    // copy of the live objects would wake a second board with cells and blocks of its own.
    Engine::GameObject* clone = CopyLook(board->transform(), board->transform()->parent());
    clone->name = kBoardCloneName;
    const auto* scaler = board->GetComponent<ScaleGameBoardForThinScreens>();
    if (scaler) {
        clone->transform()->SetLocalScale(board->transform()->localScale());
    }
    board->transform()->SetLocalPosition({9999, 9999, 0});
}

Engine::Routine GXGame::PlayTrailVFX(Engine::Ref<ObjectiveTrailScript> objectiveTrail, Engine::Ref<PZGameGridCell> gc,
                                     GemType gt, std::shared_ptr<std::vector<Engine::Ref<PZGameBlock>>> newPowerGems,
                                     std::shared_ptr<GemMatch> match, std::function<void()> callback) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    BattleVFXController* effects = BattleVFXController::HasInstance() ? BattleVFXController::Instance() : nullptr;
    if (driver && effects) {
        Engine::RoutineHandle flight =
            driver->StartRoutine(effects->PlayObjectiveTrailVFX(objectiveTrail, nullptr, nullptr, {0, 0, 0}));
        while (flight.IsRunning()) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::NextFrame{};
    if (gc && gc->block) {
        PZGameBlock* block = gc->block.Get();
        if (GXGameBoard* board = GXGameBoard::Instance()) {
            board->ConvertGem(block, gt, PZGameBlock::DestroyType::BonusStage);
        }
        if (newPowerGems) {
            newPowerGems->emplace_back(block);
        }
        if (driver) {
            driver->AddToGemMatch(gc->gridColumn, gc->gridRow, match.get());
        }
    }
    if (callback) {
        callback();
    }
}

} // namespace GXProto
