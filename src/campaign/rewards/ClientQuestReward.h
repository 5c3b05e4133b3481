// The bundle the client itself knows at the end of a match, which RewardManager::GetClientQuestReward
// makes the current bundle: for PVP the fame and rank points first among the base rewards and the
// last battle reward's other rewards, and on a win the battle's or the quest's XP.
#pragma once
#include "session/economy/RewardManager.h"

class QuestData;

namespace ClientQuestReward {

void Fill(RewardManager::QuestRewards& rewards, const QuestData* quest, bool won);
// Makes Fill the way RewardManager builds the client's bundle.
void Register();

} // namespace ClientQuestReward
