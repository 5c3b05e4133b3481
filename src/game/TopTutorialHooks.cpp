// The tutorial's answers to what the features below it ask (session/tutorial/TutorialHooks.h);
// part of the composition root because it names the tutorial.
#include "session/tutorial/TutorialHooks.h"

#include "classic/board/cells/PZGameGridCell.h"
#include "engine/objects/Transform.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

// Tests the object itself first and then each parent up to the root, so a label nested two levels
// under a panel counts as being on it. A null object gives a null starting transform, skips the
// loop and answers false.
bool OnPanel(const Engine::GameObject* object) {
    for (const Engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject()->GetComponent<TutorialPanel>()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Most slots simply forward to the static functions of TutorialController, so the answer is worked
// out at the time of the call. The slots with more logic handle a missing table, state or row
// themselves, so that callers get a plain answer such as null, false or an empty list.
void TutorialHooks::Install() {
    using TC = TutorialController;
    controllerPlaced = [] { return TC::HasInstance(); };
    isFTUEComplete = [] { return TC::IsFTUEComplete(); };
    isAnyTutorialActive = [] { return TC::IsAnyTutorialActive(); };
    hasActiveState = [] { return TC::GetActiveState() != nullptr; };
    timePausedByTutorial = [] { return TC::TimePausedByTutorial(); };
    isFullScreenColliderActive = [] { return TC::IsFullScreenColliderActive(); };
    isBlockActive = [](const std::string& id) { return TC::IsBlockActive(id); };
    isBlockComplete = [](const std::string& id) { return TC::IsBlockComplete(id); };
    isTutorialComplete = [](const std::string& id) { return TC::IsTutorialComplete(id); };
    isRestrictingOnPointerClick = [](bool dragging, Engine::GameObject* clicked) {
        return TC::IsRestrictingOnPointerClick(dragging, clicked);
    };
    isTutorialObject = [](const Engine::GameObject* object) {
        // A panel is found through the parents, but a TutorialController counts only when it sits
        // on the object itself. The second null test is needed because OnPanel answers false for
        // null and the right-hand side is then evaluated.
        return OnPanel(object) || (object && object->GetComponent<TutorialController>());
    };
    activeTargetByKeyword = [](const std::string& keyword) {
        const TutorialState* state = TC::GetActiveState();
        // With no active state the answer is an empty string, and the keyword is not looked up.
        return state ? TC::GetTargetNameByKeyworkd(*state, keyword) : std::string();
    };
    activeFirstTargetObjects = [] {
        const TutorialState* state = TC::GetActiveState();
        // The tests run from the outside in, since each one makes the next dereference valid. Only
        // the first target is searched for, even when the state lists several.
        if (!state || !state->TargetObjects || state->TargetObjects->empty()) {
            return std::vector<Engine::GameObject*>();
        }
        return TC::FindTargetObj(state->TargetObjects->front());
    };

    defaultBlock = [](const std::string& blockId) -> const TutorialBlock* {
        if (!TutorialDataManager::HasInstance()) {
            return nullptr;
        }
        TutorialDataManager& table = TutorialDataManager::Instance();
        // HasBlock is asked first, so GetDefaultBlock is called only for IDs the table holds;
        // other IDs give null.
        return table.HasBlock(blockId) ? table.GetDefaultBlock(blockId) : nullptr;
    };
    isFTUEAchievementUnlocked = [](const std::string& eventId, const std::string& blockId) {
        TutorialDataManager& table = TutorialDataManager::Instance();
        // Until the table has loaded, the event ID is ignored and the block decides: an empty
        // block ID counts as unlocked, otherwise the block must be complete. Once it has loaded,
        // the table answers by event ID alone and the block ID no longer matters.
        if (!table.IsLoaded()) {
            return blockId.empty() || TC::IsBlockComplete(blockId);
        }
        return table.IsFTUEAchievementUnlocked(eventId);
    };

    savedStateRead = [] { TutorialDataManager::Instance().OnSavedStateRead(); };
    newSaveFile = [] { TutorialDataManager::Instance().ResetBlockCompletion(); };

    startTutorialBlock = [](const std::string& id, bool canSkip) { return TC::StartTutorialBlock(id, canSkip); };
    startTutorial = [](const std::string& id) { return TC::StartTutorial(id); };
    advanceToState = [](const std::string& id) { TC::AdvanceToState(id); };
    advanceTutorialState = [] { TC::AdvanceTutorialState(); };
    stopTutorial = [] { TC::StopTutorial(); };
    resetTutorialBlockProgress = [](const std::string& id) { TC::ResetTutorialBlockProgress(id); };
    resetBlockAndStartRow = [](const std::string& blockId) {
        TC::ResetTutorialBlockProgress(blockId);
        if (TutorialDataManager::HasInstance()) {
            // The block ID is used here as the ID of a state row, not to find the block's
            // StartState. When no row has that ID, only the block's progress is reset.
            if (TutorialState* row = TutorialDataManager::Instance().GetData(blockId, true)) {
                row->Completed = false;
            }
        }
    };
    // Completes a block without going through StartTutorialBlock. The answer is true only when the
    // completion was carried out; a missing table, an already complete block, no block for the
    // player's location or no start row all give false.
    completeBlockAtOnce = [](const std::string& blockId) {
        if (!TutorialDataManager::HasInstance() || TC::IsBlockComplete(blockId)) {
            return false;
        }
        TutorialDataManager& table = TutorialDataManager::Instance();
        TutorialBlock* block = table.GetBlockForCurrentPlayerLocation(blockId);
        // The start row is found before anything is changed, so a failed lookup leaves the block's
        // progress and the active state as they were.
        TutorialState* start = block ? table.GetData(block->StartState, true) : nullptr;
        if (!start) {
            return false;
        }
        TC::ResetTutorialBlockProgress(blockId);
        // The block and its start state are made the active ones before
        // CompleteSimpleIndicatorBlock is called with that row.
        TC::sActiveTutorialState = start->ID();
        TC::sActiveBlock = blockId;
        TC::CompleteSimpleIndicatorBlock(start);
        return true;
    };
    setToolTipRoot = [](Engine::GameObject* root) { TC::toolTipRoot.Reset(root); };
    showNameEntry = [](bool allowCancel, const std::string& defaultText, std::function<void()> onSuccess) {
        TC::Func_ShowNameEntry(allowCancel, defaultText, std::move(onSuccess));
    };
    objectTapped = [](Engine::GameObject* object, bool dragging) { TutorialObject::OnObjectTapped(object, dragging); };

    checkTrigger = [](const std::string& location) { return TutorialModuleController::CheckTrigger(location); };
    incrementBattleCount = [] { TutorialModuleController::IncrementBattleCountForMissionTutorialTrigger(); };
    clearBattleCount = [] { TutorialModuleController::ClearBattleCountForMissionTutorialTrigger(); };

    setHandVisible = [](bool visible) { TC::SetHandVisible(visible); };
    tellForcedMove = [] { TC::TellForcedMove(); };
    showForcedMove = [](Engine::GameObject* first, Engine::GameObject* second, bool onlyAllowTappingOnFirst) {
        std::vector<PZGameGridCell*> cells;
        for (Engine::GameObject* object : {first, second}) {
            // Null objects and objects without a cell are skipped, and the order first, second is
            // kept. A cell with a null second object gives a list of one; if neither has a cell,
            // the call below still happens with an empty list.
            if (PZGameGridCell* cell = object ? object->GetComponent<PZGameGridCell>() : nullptr) {
                cells.push_back(cell);
            }
        }
        TC::ShowChevronOnGridCells(cells, onlyAllowTappingOnFirst);
    };
    setMatch = [](ITutorialMatch* match) { TC::SetMatch(match); };
    getMatch = [] { return TC::GetMatch(); };
    onTutorialSteer = [](int direction) { TC::OnTutorialSteer(direction); };
    isTutorialPanelOpen = [] {
        const TutorialPanel* panel = TutorialPanel::Current();
        // No current panel counts as closed.
        return panel && panel->isTutorialPanelOpen;
    };
    dropSteerWait = [] { TC::DropSteerWait(); };
}
