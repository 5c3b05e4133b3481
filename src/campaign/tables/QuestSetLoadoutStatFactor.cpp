// The fighters' view of a quest's set loadout: the stat factors a computer opponent is scaled by.
#include <optional>

#include "battle/model/PlayerState.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"

std::optional<float> PlayerStateHooks::QuestSetLoadoutStatFactor(const QuestData& quest, int stat) {
    const QuestLoadoutData* loadout = quest.SetLoadout();
    if (!loadout) {
        return std::nullopt;
    }
    return loadout->GetAIStatsFactor(stat);
}
