/*
 * Holds the one tutorial object the race talks to and gives it a default that passes each question
 * and order on to TutorialHooks, keeping no state of its own.
 */
#include "modes/racing/controller/RaceTutorial.h"

#include <utility>

#include "session/tutorial/TutorialHooks.h"

namespace {
// Builds the default on first use and returns the pointer by reference, so that Install can
// replace what Current hands out.
std::unique_ptr<RaceTutorial>& Slot() {
    static std::unique_ptr<RaceTutorial> tutorial = std::make_unique<RaceTutorialController>();
    return tutorial;
}
} // namespace

RaceTutorial& RaceTutorial::Current() {
    return *Slot();
}

// Takes ownership and destroys the tutorial installed before, so references kept from an earlier
// Current() dangle. Null puts a fresh default back, which means Current() has an object to return.
void RaceTutorial::Install(std::unique_ptr<RaceTutorial> tutorial) {
    Slot() = tutorial ? std::move(tutorial) : std::make_unique<RaceTutorialController>();
}

bool RaceTutorialController::IsBlockActive(const std::string& blockId) const {
    // The first-run block's first row stays active across the load into the race.
    return TutorialHooks::IsBlockActive(blockId);
}

bool RaceTutorialController::IsBlockComplete(const std::string& blockId) const {
    return TutorialHooks::IsBlockComplete(blockId);
}

bool RaceTutorialController::IsTutorialComplete(const std::string& tutorialId) const {
    return TutorialHooks::IsTutorialComplete(tutorialId);
}

bool RaceTutorialController::IsFirstRunComplete() const {
    return TutorialHooks::IsFTUEComplete();
}

void RaceTutorialController::StartTutorial(const std::string& tutorialId) {
    TutorialHooks::StartTutorial(tutorialId);
}

void RaceTutorialController::StartTutorialBlock(const std::string& blockId) {
    TutorialHooks::StartTutorialBlock(blockId, false);
}

void RaceTutorialController::ResetBlock(const std::string& blockId) {
    TutorialHooks::ResetBlockAndStartRow(blockId);
}

void RaceTutorialController::AdvanceToState(const std::string& stateId) {
    TutorialHooks::AdvanceToState(stateId);
}

bool RaceTutorialController::PausesRace() const {
    return TutorialHooks::IsBattlePaused;
}
