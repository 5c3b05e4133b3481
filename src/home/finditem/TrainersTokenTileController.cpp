/*
 * Each Populate method stores where its reward comes from and writes the tile's wording and plate
 * colour through Show, and OnClickGo later turns the stored fields into one deep-link jump. The
 * wording is taken from the find dialogue's link data, so tile and dialogue read alike. A stored
 * quest takes precedence over a PVP source when the button is pressed.
 */
#include "home/finditem/TrainersTokenTileController.h"

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "home/finditem/FindDialogueLinks.h"
#include "roster/RosterFeatureHooks.h"

namespace {

// Runs during static initialisation, which binds the name "OnClickGo" to the method before a
// button can look it up. Nothing reads the constant; it exists so that the lambda is run.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<TrainersTokenTileController>("OnClickGo", &TrainersTokenTileController::OnClickGo);
    return true;
}();

// The find dialogue's links word these places the same way; their quest text is what the road
// tile shows.
struct RoadText : FindDialoguePVELinkData {
    using FindDialoguePVELinkData::FindDialoguePVELinkData;
    using FindDialoguePVELinkData::QuestText;
};

} // namespace

void TrainersTokenTileController::Show(const std::string& text, Engine::Color plate) {
    if (description) {
        description->SetText(text);
    }
    if (BGPlate) {
        BGPlate->SetColor(plate);
    }
}

void TrainersTokenTileController::PopulateTheRoadQuest(QuestData* source, int difficulty) {
    quest = source;
    pveDifficulty = difficulty;
    Show(RoadText(source, difficulty, {}).QuestText("!!TOKEN_REDIRECT_THE_ROAD"), BGColorRoad);
}

void TrainersTokenTileController::PopulateLTToursQuest(QuestData* source, int difficulty) {
    quest = source;
    pveDifficulty = difficulty;
    Show(FindDialogueLTPVELinkData(source, difficulty, {}).Description, BGColorLT);
}

void TrainersTokenTileController::PopulateFightCard(LeagueData* league, QuestData* source, int tier, int questIndex) {
    quest = source;
    // A missing league falls back to the quest's own; with neither, the field stays null and
    // OnClickGo uses the quest's league.
    fcLeague = league ? league : (source ? source->League() : nullptr);
    // Stored one higher than the argument: tier 0 is kept as 1, and OnClickGo subtracts 1 to pass
    // 0 on.
    fcTier = tier + 1;
    fcQuestIndex = questIndex;
    Show(FindDialogueFightCardLinkData(source, tier, {}).Description, BGColorFC);
}

void TrainersTokenTileController::PopulatePVP(const PVPMilestoneEntry* milestone) {
    pvpMilestone = milestone;
    RosterFeatureHooks::EnsureInstalled();
    // EnsureInstalled has to come before this test of the hook. Without a milestone or a hook the
    // fame point is -1.
    pvpFamePoint = milestone && RosterFeatureHooks::milestoneFame ? RosterFeatureHooks::milestoneFame(*milestone) : -1;
    Show(FindDialoguePVPLinkData(milestone).Description, BGColorPVP);
}

void TrainersTokenTileController::PopulatePVP(const PVPLeaderboardEntry* leaderboardEntry) {
    pvpLeaderboard = leaderboardEntry;
    RosterFeatureHooks::EnsureInstalled();
    pvpLeaderboardID = leaderboardEntry && RosterFeatureHooks::rewardLeague ? RosterFeatureHooks::rewardLeague(*leaderboardEntry)
                                                                              : std::string();
    Show(FindDialoguePVPLinkData(leaderboardEntry).Description, BGColorPVP);
}

void TrainersTokenTileController::OnClickGo() {
    if (!DeepLinkManager::HasInstance()) {
        return;
    }
    DeepLinkManager* links = DeepLinkManager::Instance();
    LeagueData* league = quest ? quest->League() : nullptr;
    // Tested before the plain quest case, because a fight card's quest is also a quest and would
    // otherwise take the campaign jump.
    if (quest && league && league->IsFightCard) {
        links->JumpToFightCardReward(fcLeague ? fcLeague : league, fcTier - 1, fcQuestIndex);
    } else if (quest) {
        // A quest without a league still jumps, with an empty league ID.
        links->JumpToPvELeague(league ? league->ID() : std::string(), quest->ID(), pveDifficulty, false, quest);
    } else if (pvpMilestone || pvpLeaderboard) {
        // One call serves both PVP kinds: a tile filled from a milestone has an empty league ID,
        // one filled from a leaderboard entry a fame point of -1.
        links->JumpToPvPTournament(std::nullopt, pvpLeaderboardID, pvpFamePoint);
    } else {
        return;
    }
    // Reached only after one of the jumps above has set the target; the last branch returns so
    // that no jump starts without one.
    links->StartDeepLinkJump(true);
}

std::string TrainersTokenTileController::GetDifficultyModeText(int difficulty) {
    return FindDialogueLinkData::GetDifficultyModeText(difficulty);
}

void TrainersTokenTileController::ConfigureMinWidth(float width) {
    gameObject()->GetOrAddComponent<Engine::LayoutElement>()->SetMinWidth(width);
}
