// The message bus's handlers of the campaign progress: the full tree of a fetch (GET_PVE_PROGRESS)
// and of a league-reward claim (CLAIM_LEAGUE_REWARDS), and the refetch after a paid replay-limit
// refresh (REFRESH_PVE_LIMIT_BY_HC). Later replies that carry a partial tree (the end of a race, a
// simulation) merge it with MergePartialTree.
#pragma once
#include <memory>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace OrvCore {
class KQMultiplayer;
}
class QFPVEProgressionData;
class RewardEntry;

void RegisterCampaignHandlers(OrvCore::KQMultiplayer& bus);
// Makes the progress fetch the session's after-login load step of the progress.
void RegisterPVEProgressLoadStep();

namespace PVEProgressMessages {

// The live campaign progress, or null before the saved-state holder exists.
QFPVEProgressionData* Progress();
// Replaces the progress from a full tree; a payload that is not an object (a text, null) is
// logged and leaves the progress as it was. True when it was applied.
bool ReplaceFromFullTree(const Engine::Json::Value* tree, const char* what);
// Merges a partial tree into the progress, with the same check.
bool MergePartialTree(const Engine::Json::Value* tree, const char* what);
// The rewards of a league claim: a list of JSON texts, each one reward; one that cannot be read is
// reported ("Bad gacha reward: " and its text) and skipped. Anything but a list gives none.
std::vector<std::shared_ptr<RewardEntry>> ReadClaimedRewards(const Engine::Json::Value* list);

} // namespace PVEProgressMessages
