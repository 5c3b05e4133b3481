#include "modes/racing/controller/RaceTutorial.h"

#include <utility>

#include "engine/util/Log.h"
#include "tutorial/TutorialController.h"

namespace {
std::unique_ptr<RaceTutorial>& Slot() {
    static std::unique_ptr<RaceTutorial> tutorial = std::make_unique<RaceTutorialStandIn>();
    return tutorial;
}
} // namespace

RaceTutorial& RaceTutorial::Current() {
    return *Slot();
}

void RaceTutorial::Install(std::unique_ptr<RaceTutorial> tutorial) {
    Slot() = tutorial ? std::move(tutorial) : std::make_unique<RaceTutorialStandIn>();
}

bool RaceTutorialStandIn::IsBlockActive(const std::string& blockId) const {
    return TutorialController::IsBlockActive(blockId) || TutorialController::sActiveBlock == blockId;
}

bool RaceTutorialStandIn::IsBlockComplete(const std::string& blockId) const {
    return TutorialController::IsBlockComplete(blockId);
}

bool RaceTutorialStandIn::IsTutorialComplete(const std::string& tutorialId) const {
    return TutorialController::IsTutorialComplete(tutorialId);
}

bool RaceTutorialStandIn::IsFirstRunComplete() const {
    return TutorialController::IsFTUEComplete();
}

void RaceTutorialStandIn::StartTutorial(const std::string& tutorialId) {
    Calls.push_back("start " + tutorialId);
    Engine::Debug::Log("race tutorial " + tutorialId);
}

void RaceTutorialStandIn::StartTutorialBlock(const std::string& blockId) {
    Calls.push_back("block " + blockId);
}

void RaceTutorialStandIn::ResetBlock(const std::string& blockId) {
    Calls.push_back("reset " + blockId);
}

void RaceTutorialStandIn::AdvanceToState(const std::string& stateId) {
    Calls.push_back("advance " + stateId);
}
