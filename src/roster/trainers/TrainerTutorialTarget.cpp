// The trainer list's target for the onboarding tutorial: a candidate of a given superstar group.
#include <string>

#include "characters/CharacterItem.h"
#include "engine/ui/Selectable.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"

// The groups text holds one id or two split at the first colon. "A:B" looks for A through the
// whole list before trying B; without a colon the whole text is the first id and the second is
// empty. The name is written on a hit alone, and null means no candidate matched.
Engine::GameObject* RosterSuperstarTrainersSelectController::GetOnBoardingTrainerTarget(const std::string& groups,
                                                                                        std::string& name) const {
    const std::size_t colon = groups.find(':');
    const std::string wanted[] = {groups.substr(0, colon),
                                  colon == std::string::npos ? std::string() : groups.substr(colon + 1)};
    for (const std::string& group : wanted) {
        if (group.empty()) {
            continue;
        }
        // Tiles and buttons are paired by index, so the search ends with the shorter list.
        for (std::size_t i = 0; i < trainerTileList.size() && i < candidateButtons.size(); ++i) {
            const auto& data = trainerTileList[i];
            if (data && data->wrestler && data->wrestler->SSGroupID == group && candidateButtons[i]) {
                name = data->wrestler->Name();
                return candidateButtons[i]->gameObject();
            }
        }
    }
    return nullptr;
}
