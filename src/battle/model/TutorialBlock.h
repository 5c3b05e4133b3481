// One variant of a tutorial block, as the tutorial table keeps it; the match state names the block
// it plays, so the row stands below both.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct TutorialBlock {
    std::string ID;
    std::optional<std::vector<std::string>> PrerequisiteBlocks;
    std::string QuestID;
    std::string StartState;
    bool Completed = false;
    std::string PlayerLocation;
};
