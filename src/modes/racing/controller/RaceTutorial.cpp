#include "modes/racing/controller/RaceTutorial.h"

#include <utility>

#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {
std::unique_ptr<RaceTutorial>& Slot() {
    static std::unique_ptr<RaceTutorial> tutorial = std::make_unique<RaceTutorialController>();
    return tutorial;
}
} // namespace

RaceTutorial& RaceTutorial::Current() {
    return *Slot();
}

void RaceTutorial::Install(std::unique_ptr<RaceTutorial> tutorial) {
    Slot() = tutorial ? std::move(tutorial) : std::make_unique<RaceTutorialController>();
}

bool RaceTutorialController::IsBlockActive(const std::string& blockId) const {
    // The first-run block's first row stays active across the load into the race.
    return TutorialController::IsBlockActive(blockId);
}

bool RaceTutorialController::IsBlockComplete(const std::string& blockId) const {
    return TutorialController::IsBlockComplete(blockId);
}

bool RaceTutorialController::IsTutorialComplete(const std::string& tutorialId) const {
    return TutorialController::IsTutorialComplete(tutorialId);
}

bool RaceTutorialController::IsFirstRunComplete() const {
    return TutorialController::IsFTUEComplete();
}

void RaceTutorialController::StartTutorial(const std::string& tutorialId) {
    TutorialController::StartTutorial(tutorialId);
}

void RaceTutorialController::StartTutorialBlock(const std::string& blockId) {
    TutorialController::StartTutorialBlock(blockId, false);
}

void RaceTutorialController::ResetBlock(const std::string& blockId) {
    TutorialController::ResetTutorialBlockProgress(blockId);
    if (TutorialDataManager::HasInstance()) {
        if (TutorialState* row = TutorialDataManager::Instance().GetData(blockId, true)) {
            row->Completed = false;
        }
    }
}

void RaceTutorialController::AdvanceToState(const std::string& stateId) {
    TutorialController::AdvanceToState(stateId);
}

bool RaceTutorialController::PausesRace() const {
    return TutorialController::IsBattlePaused;
}
