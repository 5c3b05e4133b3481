// A race tutorial for tests: answers from the tutorial controller and writes the race's calls
// down instead of starting anything.
#pragma once
#include <string>
#include <vector>

#include "modes/racing/controller/RaceTutorial.h"

class RecordingRaceTutorial : public RaceTutorialController {
public:
    void StartTutorial(const std::string& tutorialId) override { Calls.push_back("start " + tutorialId); }
    void StartTutorialBlock(const std::string& blockId) override { Calls.push_back("block " + blockId); }
    void ResetBlock(const std::string& blockId) override { Calls.push_back("reset " + blockId); }
    void AdvanceToState(const std::string& stateId) override { Calls.push_back("advance " + stateId); }
    bool PausesRace() const override { return Pauses; }
    bool IsBlockActive(const std::string& blockId) const override {
        for (const std::string& active : ActiveBlocks) {
            if (active == blockId) {
                return true;
            }
        }
        return RaceTutorialController::IsBlockActive(blockId);
    }

    // Blocks answered as active on top of the tutorial controller's own.
    std::vector<std::string> ActiveBlocks;

    // Whether a tutorial step holds the battle paused.
    bool Pauses = false;

    // "start <id>", "block <id>", "reset <block>", "advance <state>", in call order.
    std::vector<std::string> Calls;
};
