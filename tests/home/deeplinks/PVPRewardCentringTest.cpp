// A link to a PVP reward centres its list on the reward's cell: the league's tile in the league
// rewards; in the fame track the milestone above the one of those fame points, so both show. A
// league or milestone the tournament does not have centres nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "support/TableRows.h"
#include "ui/tweens/UITweenController.h"

namespace {

TEST(PVPRewardCentring, APresentLeagueOrMilestoneIsCentredAndAnAbsentOneIsNot) {
    Engine::Testing::World world;
    PVPLeaderboardRewardData leagues;
    leagues.Entries.resize(3);
    leagues.Entries[0].LeaderboardID = "Bronze";
    leagues.Entries[1].LeaderboardID = "Silver";
    leagues.Entries[2].LeaderboardID = "Gold";
    PVPMilestoneRewardData fame;
    fame.AddMilestoneEntry({100, {}});
    fame.AddMilestoneEntry({250, {}});
    // A tournament names its league reward table, which must exist with its league.
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1", "LeagueName": "Bronze"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "R1"})").as_object());
    tournament->LeaderboardReward = &leagues;
    tournament->MilestoneReward = &fame;
    PVPHubController::Instance().ActiveTournament = tournament;

    Engine::GameObject* object = Engine::GameObject::Create("Rewards");
    auto* rewards = object->AddComponent<PVPLeaderboardRewardController>();
    auto* milestones = object->AddComponent<PVPMilestoneRewardController>();
    // An empty list has no cell to centre.
    EXPECT_FALSE(rewards->StartCenteringCell("Silver"));
    EXPECT_FALSE(milestones->StartCenteringCell(250));
    // The list shows the best league first.
    for (auto it = leagues.Entries.rbegin(); it != leagues.Entries.rend(); ++it) {
        auto cell = std::make_shared<PVPLeaderboardRewardTileCell>();
        cell->Entry = std::make_shared<const PVPLeaderboardEntry>(*it);
        rewards->mEntryCellList.push_back(cell);
    }
    // The list shows the highest milestone first.
    for (int i = 1; i >= 0; --i) {
        auto cell = std::make_shared<PVPMilestoneRewardTileCell>();
        cell->index = i;
        cell->Entry = &fame.MilestoneEntries[std::size_t(i)];
        milestones->mEntryCellList.push_back(cell);
    }

    const struct {
        const char* league;
        bool centred;
        int index; // the list shows the highest league first
    } leagueCases[] = {{"Gold", true, 0}, {"Bronze", true, 1}, {"Platinum", false, 1}}; // the tile before the league's
    for (const auto& c : leagueCases) {
        EXPECT_EQ(rewards->StartCenteringCell(c.league), c.centred) << c.league;
        EXPECT_EQ(rewards->centeredIndex, c.index) << c.league;
    }
    const struct {
        int fame;
        bool centred;
        int index;
    } fameCases[] = {{250, true, 1}, {100, true, 1}, {175, false, 1}}; // 100 brings 250 into view too
    for (const auto& c : fameCases) {
        EXPECT_EQ(milestones->StartCenteringCell(c.fame), c.centred) << c.fame;
        EXPECT_EQ(milestones->centredIndex, c.index) << c.fame;
    }
    PVPHubController::Instance().ActiveTournament.reset();
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
}

} // namespace
