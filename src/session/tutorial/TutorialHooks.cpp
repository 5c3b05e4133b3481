/*
 * Forwards the features' questions and orders to the tutorial through std::function slots, so a
 * caller needs none of the tutorial's own classes. A forwarder hands its slot to Ask when the
 * caller needs an answer and to Tell when it does not. Both run the one-time installation first
 * and then call the slot if it is filled. With an empty slot, Ask returns the fallback written at
 * the call and Tell does nothing. The slots are static, so refilling one changes what later calls
 * from anywhere reach.
 */
#include "session/tutorial/TutorialHooks.h"

void TutorialHooks::EnsureInstalled() {
    // The flag lasts for the whole run and nothing resets it. A slot emptied afterwards is not
    // filled again, and its forwarder goes back to the fallback.
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a hook finds the install under way, not a loop.
        installed = true;
        Install();
    }
}

namespace {

// The slot's answer, or the fallback while it is empty.
template <class R, class F, class... A> R Ask(const F& slot, R fallback, A&&... args) {
    // Must come before the slot is tested, since this call may be what fills it. The slot is taken
    // by reference for the same reason: a copy made at the call would still be empty here.
    TutorialHooks::EnsureInstalled();
    return slot ? slot(std::forward<A>(args)...) : fallback;
}

template <class F, class... A> void Tell(const F& slot, A&&... args) {
    TutorialHooks::EnsureInstalled();
    // Calling an empty std::function throws std::bad_function_call, so this test is what lets a
    // game without a tutorial run on.
    if (slot) {
        slot(std::forward<A>(args)...);
    }
}

} // namespace

bool TutorialHooks::ControllerPlaced() { return Ask(controllerPlaced, false); }
// Completion queries fall back to true and running queries to false, so code that waits for the
// first run to finish is not held up when no tutorial is there.
bool TutorialHooks::IsFTUEComplete() { return Ask(isFTUEComplete, true); }
bool TutorialHooks::IsAnyTutorialActive() { return Ask(isAnyTutorialActive, false); }
bool TutorialHooks::HasActiveState() { return Ask(hasActiveState, false); }
bool TutorialHooks::IsBlockActive(const std::string& blockId) { return Ask(isBlockActive, false, blockId); }
bool TutorialHooks::IsBlockComplete(const std::string& blockId) { return Ask(isBlockComplete, true, blockId); }
bool TutorialHooks::IsTutorialComplete(const std::string& tutorialId) {
    return Ask(isTutorialComplete, true, tutorialId);
}
void TutorialHooks::SavedStateRead() {
    Tell(savedStateRead);
}
void TutorialHooks::NewSaveFile() {
    Tell(newSaveFile);
}
bool TutorialHooks::TimePausedByTutorial() { return Ask(timePausedByTutorial, false); }
bool TutorialHooks::IsRestrictingOnPointerClick(bool dragging, Engine::GameObject* clicked) {
    // The first dragging is the fallback, the second the slot's argument. With an empty slot a
    // drag is therefore still refused and a plain click is let through.
    return Ask(isRestrictingOnPointerClick, dragging, dragging, clicked);
}
bool TutorialHooks::IsTutorialObject(const Engine::GameObject* object) { return Ask(isTutorialObject, false, object); }
std::string TutorialHooks::ActiveTargetByKeyword(const std::string& keyword) {
    return Ask(activeTargetByKeyword, std::string(), keyword);
}
std::vector<Engine::GameObject*> TutorialHooks::ActiveFirstTargetObjects() {
    return Ask(activeFirstTargetObjects, std::vector<Engine::GameObject*>());
}

const TutorialBlock* TutorialHooks::DefaultBlock(const std::string& blockId) {
    // The cast sets the type Ask returns: R is deduced from the fallback, and a bare nullptr would
    // make it std::nullptr_t instead of a block pointer.
    return Ask(defaultBlock, static_cast<const TutorialBlock*>(nullptr), blockId);
}
bool TutorialHooks::IsFTUEAchievementUnlocked(const std::string& eventId, const std::string& blockId) {
    return Ask(isFTUEAchievementUnlocked, true, eventId, blockId);
}

bool TutorialHooks::StartTutorialBlock(const std::string& blockId, bool canSkip) {
    return Ask(startTutorialBlock, false, blockId, canSkip);
}
bool TutorialHooks::StartTutorial(const std::string& tutorialId) { return Ask(startTutorial, false, tutorialId); }
void TutorialHooks::AdvanceToState(const std::string& stateId) { Tell(advanceToState, stateId); }
void TutorialHooks::AdvanceTutorialState() { Tell(advanceTutorialState); }
void TutorialHooks::StopTutorial() { Tell(stopTutorial); }
void TutorialHooks::ResetTutorialBlockProgress(const std::string& blockId) { Tell(resetTutorialBlockProgress, blockId); }
void TutorialHooks::ResetBlockAndStartRow(const std::string& blockId) { Tell(resetBlockAndStartRow, blockId); }
bool TutorialHooks::CompleteBlockAtOnce(const std::string& blockId) { return Ask(completeBlockAtOnce, false, blockId); }
void TutorialHooks::SetToolTipRoot(Engine::GameObject* root) { Tell(setToolTipRoot, root); }
void TutorialHooks::ShowNameEntry(bool allowCancel, const std::string& defaultText, std::function<void()> onSuccess) {
    // The callback is moved on to the slot. While the slot is empty it is never run, so a caller
    // must not count on it to continue.
    Tell(showNameEntry, allowCancel, defaultText, std::move(onSuccess));
}
void TutorialHooks::ObjectTapped(Engine::GameObject* object, bool dragging) { Tell(objectTapped, object, dragging); }

bool TutorialHooks::CheckTrigger(const std::string& location) { return Ask(checkTrigger, false, location); }
void TutorialHooks::IncrementBattleCountForMissionTutorialTrigger() { Tell(incrementBattleCount); }
void TutorialHooks::ClearBattleCountForMissionTutorialTrigger() { Tell(clearBattleCount); }

void TutorialHooks::SetHandVisible(bool visible) { Tell(setHandVisible, visible); }
void TutorialHooks::TellForcedMove() {
    Tell(tellForcedMove);
}
void TutorialHooks::ShowForcedMove(Engine::GameObject* first, Engine::GameObject* second, bool onlyAllowTappingOnFirst) {
    Tell(showForcedMove, first, second, onlyAllowTappingOnFirst);
}
void TutorialHooks::SetMatch(ITutorialMatch* match) { Tell(setMatch, match); }
// Null while the slot is empty, so test the result before using it.
ITutorialMatch* TutorialHooks::GetMatch() { return Ask(getMatch, static_cast<ITutorialMatch*>(nullptr)); }
void TutorialHooks::OnTutorialSteer(int direction) { Tell(onTutorialSteer, direction); }
bool TutorialHooks::IsTutorialPanelOpen() {
    return Ask(isTutorialPanelOpen, false);
}
bool TutorialHooks::IsFullScreenColliderActive() { return Ask(isFullScreenColliderActive, false); }
void TutorialHooks::DropSteerWait() {
    Tell(dropSteerWait);
}
