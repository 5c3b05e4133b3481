#include "modes/basketball/hud/BattleHudControllerVRN.h"

#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "teams/PostMatchUtils.h"
#include "teams/QuestTeamMatchupFeature.h"

namespace {

enum Step { kWaitResult = 0, kStandings = 1, kButtons = 2, kDone = 3 };

const QuestData* PlayedQuest() {
    if (const QuestData* quest = PostMatchUtils::MatchQuest()) {
        return quest;
    }
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return info ? info->StateData.CurrentActiveQuest() : nullptr;
}

} // namespace

void BattleHudGameEndView::Populate(const TeamEntry& user, const TeamEntry& opponent) {
    RememberStoreStandings();
    // A tie is a defeat.
    isVictory = user.score > opponent.score;
    playerTeamID = playerTeamID.empty() ? user.teamID : playerTeamID;
    opponentTeamID = opponent.teamID;
    if (titleText) {
        titleText->SetText(isVictory ? OrvCore::OrvLocalization::Get("!!BATTLE_VICTORY", "VICTORY")
                                     : OrvCore::OrvLocalization::Get("!!BATTLE_DEFEAT", "DEFEAT"));
    }
    if (userScoreText) {
        userScoreText->SetText(user.name + " " + std::to_string(user.score));
    }
    if (opponentScoreText) {
        opponentScoreText->SetText(opponent.name + " " + std::to_string(opponent.score));
    }
    step_ = kWaitResult;
    waitedForResult_ = 0.0f;
    Engine::Journey::Log("basketball end view " + std::to_string(user.score) + "-" + std::to_string(opponent.score));
}

void BattleHudGameEndView::RememberStoreStandings() {
    records.clear();
    isLeadingQuest = true;
    const QuestData* quest = PlayedQuest();
    const LeagueData* league = quest ? quest->League() : nullptr;
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!quest || !league || league->IsFightCard || !info || !info->SaveData.PlayerData ||
        !Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance()) {
        return;
    }
    const int difficulty = quest->Difficulty();
    int total = 0;
    int completed = 0;
    info->SaveData.PVEProgressionData.GetLeagueQuestCompletedRate(difficulty, league, total, completed);
    std::vector<bool> playerWins;
    for (const int stars : info->SaveData.PVEProgressionData.GetLeagueStarCounts(difficulty, league)) {
        playerWins.push_back(stars > 0);
    }
    playerTeamID = info->SaveData.PlayerData->FavoriteCharacterCategoryId.value_or("");
    const int bits = Orv::GameFeatures::QuestTeamMatchupFeature::Instance()->GetOrCreateWinnerBits(league->ID());
    records = QuestTeamMatchupDataManager::Instance().GetTeamWinLossRecords(league->ID(), playerTeamID, completed,
                                                                             &playerWins, bits);
    // A replay of an earlier game changes its result instead of adding a game.
    const SportsQuestData* current = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    isLeadingQuest = !current || current->ID() == quest->ID();
}

void BattleHudGameEndView::Update() {
    switch (step_) {
    case kWaitResult: {
        if (PostMatchUtils::resultErrorCode) {
            // A refused end: the way out must not wait on anything.
            step_ = kButtons;
            return;
        }
        if (!PostMatchUtils::resultReceived) {
            // An answer that never comes must not keep the player in the match.
            waitedForResult_ += Engine::Time::unscaledDeltaTime();
            if (waitedForResult_ >= kResultPatienceSeconds) {
                step_ = kButtons;
            }
            return;
        }
        std::string line = "basketball end rewards";
        std::string shown;
        if (isVictory) {
            if (const auto& rewards = RewardManager::CurrentQuestRewards()) {
                line += " xp=" + std::to_string(rewards->XP);
                shown = "XP " + std::to_string(rewards->XP);
                std::string entries;
                for (const std::shared_ptr<RewardEntry>& entry : rewards->GetAllRewards()) {
                    if (!entry) {
                        continue;
                    }
                    entries += (entries.empty() ? "" : ",") + entry->GetItemID() + ":" +
                               std::to_string(entry->GetItemCount());
                    shown += "   " + entry->GetItemName() + " " + std::to_string(entry->GetItemCount());
                }
                if (!entries.empty()) {
                    line += " " + entries;
                }
                Engine::Journey::Log(line);
            }
        }
        if (rewardsText) {
            rewardsText->SetText(shown);
        }
        step_ = kStandings;
        if (standingChangeDisplay && !records.empty()) {
            standingChangeDisplay->ShowChange(isVictory, isLeadingQuest, records, playerTeamID, opponentTeamID,
                                              [this] { step_ = kButtons; });
        } else {
            step_ = kButtons;
        }
        return;
    }
    case kButtons:
        step_ = kDone;
        if (continueButton) {
            continueButton->gameObject()->SetActive(true);
        }
        Engine::Journey::Log("basketball end buttons");
        return;
    default: return;
    }
}
