/*
 * Supplies RewardManager with two functions, one that adds a finished match's rewards to a bundle
 * and one that looks up the tutorial block of a quest; Register has to run before RewardManager
 * can call either. Fill only adds to the bundle it is given: PVP amounts come from the last battle
 * reward held by KQMultiplayer, other XP from the quest.
 */
#include "campaign/rewards/ClientQuestReward.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "campaign/rewards/QFBattleReward.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "battle/model/TutorialBlock.h"
#include "session/tutorial/TutorialHooks.h"
#include "gear/economy/RewardEntry.h"

namespace ClientQuestReward {

void Fill(RewardManager::QuestRewards& rewards, const QuestData* quest, bool won) {
    const bool pvp = PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.IsPVP();
    const auto& battle = OrvCore::KQMultiplayer::lastPVPBattleReward;
    if (pvp && battle) {
        const std::pair<const char*, int> points[] = {{"PVPFamePoint", battle->famepointdelta},
                                                      {"PVPRankPoint", battle->rankpointdelta}};
        // Each entry goes in at the front, so the later one ends up first: fame 10 and rank 5 on a
        // base list [A] give [rank 5, fame 10, A]. A negative change is added too; only zero is
        // left out.
        for (const auto& [currency, delta] : points) {
            if (delta == 0) {
                continue;
            }
            try {
                rewards.BaseRewards.insert(
                    rewards.BaseRewards.begin(),
                    std::make_shared<RewardEntry>(currency, delta, 0, 0, PosterUsageType::None, 0));
            } catch (const std::exception& e) {
                // A failed entry costs only its own currency: the loop goes on, and the other
                // rewards and the XP are still added.
                Engine::Debug::LogError(std::string("unable to add ") + currency + ": " + e.what());
            }
        }
        rewards.LootBoxRewards.insert(rewards.LootBoxRewards.end(), battle->otherRewards.begin(),
                                      battle->otherRewards.end());
    }
    if (won) {
        if (pvp) {
            // A PVP win does not fall back to the quest's XP: without a battle reward it adds 0.
            rewards.XP += battle ? battle->xp : 0;
        } else if (quest && quest->XPReward() >= 1) {
            rewards.XP += quest->XPReward();
        }
    }
}

std::optional<RewardManager::FTUEQuest> FindFTUEQuest(const std::string& questId) {
    const QuestData* quest = QuestDataManager::GetDataWithDifficulty(questId, 0);
    if (!quest || !MiscParams::HasInstance()) {
        return std::nullopt;
    }
    for (const std::string& blockId : MiscParams::FtueBlocks()) {
        const TutorialBlock* block = TutorialHooks::DefaultBlock(blockId);
        // The first matching block in list order wins.
        if (block && block->QuestID == questId) {
            RewardManager::FTUEQuest found{block->ID, quest->XPReward(), {}};
            if (const auto* drops = quest->GuaranteedDrops()) {
                found.guaranteed = *drops;
            }
            return found;
        }
    }
    return std::nullopt;
}

void Register() {
    RewardManager::RegisterClientQuestReward(&Fill);
    RewardManager::RegisterFTUEQuestFinder(&FindFTUEQuest);
}

} // namespace ClientQuestReward
