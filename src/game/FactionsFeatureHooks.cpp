// The features that fill factions/'s slots; part of the composition root because it names them.
#include "factions/FactionsFeatureHooks.h"

#include <utility>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudPreMatch.h"
#include "fightcard/FightClubController.h"
#include "modes/racing/screens/PreRaceController.h"
#include "server/bus/KQMultiplayer.h"
#include "services/ads/QFAdsPlacementType.h"
#include "teams/BattleServerController.h"
#include "teams/MatchMessages.h"
#include "teams/healing/HealingManager.h"
#include "teams/prematch/PreMatchController.h"
#include "ui/screens/UIManager.h"

namespace {

// The pre-match screen if the UI manager has one; null without a manager or without that screen,
// so callers test the result before use.
PreMatchController* OpenPreMatch() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    return screens ? screens->TryGetScreen<PreMatchController>() : nullptr;
}

} // namespace

// Fills the slots that factions/ calls and also sets static hooks on
// GameAchievementDataDataManager. Most slots look up their manager or screen at the moment they
// are called, so the installation itself does not need those to exist yet.
void FactionsFeatureHooks::Install() {
    // The mission achievements.
    countAchievement = [](Achievement achievement) {
        if (!GameAchievementDataDataManager::HasInstance()) {
            return;
        }
        GameAchievementDataDataManager& achievements = GameAchievementDataDataManager::Instance();
        // One helped heal counts towards two conditions, the general one and the daily one, with 1
        // for each; joining a faction counts towards one.
        switch (achievement) {
        case Achievement::HealHelped:
            achievements.SetAchievement(AchievementConditionType::Heal_Help, 1);
            achievements.SetAchievement(AchievementConditionType::Daily_Heal_Help, 1);
            break;
        case Achievement::JoinedFaction:
            achievements.SetAchievement(AchievementConditionType::Join_Alliance, 1);
            break;
        }
    };
    // The faction the achievements' milestones are posted to: none outside a named faction.
    GameAchievementDataDataManager::PlayerFaction =
        []() -> std::optional<GameAchievementDataDataManager::FactionStanding> {
        const std::shared_ptr<AllianceData>& alliance = AllianceManager::Instance().PlayerAlliance;
        // A player can hold alliance data without a real alliance name, so a non-null pointer is
        // not enough to count as being in a named faction.
        if (!alliance || !alliance->hasRealAllianceName()) {
            return std::nullopt;
        }
        return GameAchievementDataDataManager::FactionStanding{alliance->Name, alliance->ID};
    };
    // The PVP leagues.
    ownPVPLeague = []() -> std::optional<std::string> {
        // The record is null while no tournament player data is held; the caller then gets none
        // rather than an empty league ID.
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        return record ? std::optional<std::string>(record->leagueID) : std::nullopt;
    };
    pvpLeagueName = [](const std::string& leagueId) -> std::optional<std::string> {
        const PVPLeaderboardData* row = PVPLeaderboardDataManager::HasInstance()
                                            ? PVPLeaderboardDataManager::Instance().GetData(leagueId, true)
                                            : nullptr;
        return row ? std::optional<std::string>(row->LeagueName) : std::nullopt;
    };
    // Hands back the tile's game object instead of the script, so the caller does not depend on
    // PVPLeagueTileScript. The result is null when no tile could be made.
    buildPVPLeagueTile = [](Engine::Transform* parent) -> Engine::GameObject* {
        PVPLeagueTileScript* tile = PVPScreens::MakeLeagueTile(parent);
        return tile ? tile->gameObject() : nullptr;
    };
    // Finds the tile script again from its holder and returns it as a plain Behaviour;
    // fillPVPLeagueTile casts it back to the tile type.
    pvpLeagueTileOf = [](Engine::GameObject* holder) -> Engine::Behaviour* {
        return holder ? holder->GetComponentInChildren<PVPLeagueTileScript>(true) : nullptr;
    };
    // Returns whether the tile was filled. Another faction member's or any other league needs a
    // leaderboard row, while the player's own tile is filled even without one.
    fillPVPLeagueTile = [](Engine::Behaviour* behaviour, const std::string& leagueId, bool own) {
        auto* tile = dynamic_cast<PVPLeagueTileScript*>(behaviour);
        const PVPLeaderboardData* row = PVPLeaderboardDataManager::HasInstance()
                                            ? PVPLeaderboardDataManager::Instance().GetData(leagueId, true)
                                            : nullptr;
        // With own set and no row the code goes on, and Populate receives a null row; with own
        // unset a missing row ends here and the tile is left untouched.
        if (!tile || (!row && !own)) {
            return false;
        }
        tile->Populate(row, own);
        // Set both ways, so a tile that showed the player's own league before loses the button
        // when it is refilled for another one.
        tile->LeaderboardButtonSetVisible(own);
        if (!own) {
            return true;
        }
        tile->PrizesButtonSetEnabled(true);
        const auto* bus =
            OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
        // Bus, entry, reward and list may each be missing. The rewards are then left as they are,
        // but the tile still counts as filled and true is returned.
        const auto& entry = bus ? bus->lastActiveTournamentEntry : nullptr;
        const PVPLeaderboardRewardData* rewards = entry ? entry->LeaderboardReward : nullptr;
        if (rewards && !rewards->LeaderboardEntries().empty()) {
            // The last entry of the record's league; the first when none names it.
            const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
            const auto& entries = rewards->LeaderboardEntries();
            // Starting at 0 gives the fallback, and the loop runs on after a match so that the
            // last one wins: for leagues A, B, A and a record in A, at ends as 2; for a record in
            // C, or no record, it stays 0.
            std::size_t at = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (record && entries[i].LeaderboardID == record->leagueID) {
                    at = i;
                }
            }
            tile->PopulateRewards(entries[at].RewardEntries);
        }
        return true;
    };
    // The team screens' heals.
    packsForFullHeal = HealingManager::GetTotalNumHealthPacksRequiredForFullHP;
    hardCurrencyForFullHeal = HealingManager::GetHCAmountRequiredForFullHP;
    healWithPacksAndHardCurrency = HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency;
    // The feud's pre-match screen and race.
    openFeudPreMatch = PreMatchController::OpenFactionFeudPrematch;
    // These hooks are set when the slot is called, not during Install. They give the pre-match
    // screen its teams, opponents and start, and the battle controller its damage source, all from
    // FactionFeudPreMatch.
    connectFeudPreMatch = [] {
        PreMatchController::FeudPlayerTeams = FactionFeudPreMatch::PlayerTeams;
        PreMatchController::FeudOpponents = FactionFeudPreMatch::OfferOpponents;
        PreMatchController::FeudStart = FactionFeudPreMatch::Start;
        BattleServerController::FeudDamage = FactionFeudPreMatch::TakeRaceDamage;
    };
    // Clears the screen's start flag; nothing happens when the pre-match screen is not there.
    freePreMatchStart = [] {
        if (PreMatchController* screen = OpenPreMatch()) {
            screen->mMatchStart = false;
        }
    };
    feudOpponentClaimed = [] {
        if (PreMatchController* screen = OpenPreMatch()) {
            screen->OnFeudOpponentClaimed();
        }
    };
    feudOwnClaimAnswered = [](bool success) {
        if (!UIManager::HasInstance()) {
            return;
        }
        // Walks the whole screen list rather than the top screen, so a lineup covered by another
        // screen still learns the answer. Lineups outside feud mode are passed over, as the claim
        // does not concern them.
        for (UIScreen* screen : UIManager::Instance()->ScreenList()) {
            if (auto* lineup = dynamic_cast<FightClubController*>(screen); lineup && lineup->IsFeudMode()) {
                lineup->OnClaimCallback(success);
            }
        }
    };
    redrawFeudLineup = [](UIScreen* top) {
        // The cast doubles as the check: a null screen or one of another type is ignored.
        if (auto* lineup = dynamic_cast<FightClubController*>(top)) {
            lineup->RedrawFactionFeudData();
        }
    };
    matchStartError = [](int errorCode) {
        OrvCore::MatchMessages::ProcessPVPMatchStartError(errorCode, nullptr);
    };
    lineupAutofill = [] {
        // Looks the lineup up among live objects, not through the UI manager; without one the
        // answer is false.
        const FightClubController* lineup = Engine::FindObjectOfType<FightClubController>();
        return lineup && lineup->IsAutofill();
    };
}
