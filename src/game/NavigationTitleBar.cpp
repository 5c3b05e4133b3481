// The features behind the title strip's providers: the titles that are data of their screens,
// the campaign map's league and the city's builders. Part of the composition root because it
// names them.
#include "navigation/TitleBarProviders.h"

#include <algorithm>
#include <memory>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "city/CityFeature.h"
#include "city/InventoryController.h"
#include "city/views/WorkerStatusTooltip.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Unicode.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightClubController.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {

// The PVP season's title: the tournament the server clock stands in; only between tournaments
// does it say that none runs.
std::string SeasonTitle() {
    const std::shared_ptr<PVPTournamentEntry> tournament = PVPHubController::CurrentTournament();
    const bool running = tournament && tournament->GetSecondsUntilTournamentStart() <= 0 &&
                         tournament->GetSecondsUntilTournamentEnd() > 0;
    return running && !tournament->TournamentName.empty() ? tournament->TournamentName
                                                          : std::string("!!NO_ACTIVE_TOURN_TITLE");
}

// The pre-match screen is titled by the match it sets up.
std::string PreMatchTitle() {
    if (!PlayerInfoScript::HasInstance()) {
        return "!!PREMATCH_FIGHT";
    }
    const GameStateData& match = PlayerInfoScript::Instance()->StateData;
    if (match.IsPVP()) {
        return SeasonTitle();
    }
    if (match.IsPVERetry) {
        return "!!BUTTON_GET_REVENGE";
    }
    if (match.IsFactionFeud()) {
        const auto& rival = FactionFeudManager::Instance().curOpponentMatchup;
        return rival ? rival->factionName : std::string("!!FF_FEUDS");
    }
    if (const QuestData* quest = match.CurrentActiveQuest()) {
        return quest->LevelNo() + " - " +
               OrvCore::OrvLocalization::Get(Engine::Unicode::ToUpper(quest->LevelName()));
    }
    return "!!PREMATCH_FIGHT";
}

// The faction screens are titled by whether the player has a faction of their own.
bool FactionMember() {
    return AllianceManager::Instance().PlayerAlliance &&
           AllianceManager::Instance().PlayerAlliance->hasRealAllianceName();
}

// The league the campaign map would show: the mode select's focused one.
LeagueData* MapLeague() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    ModeSelectPVEController* modes = screens ? screens->TryGetScreen<ModeSelectPVEController>() : nullptr;
    return modes ? modes->CurrentLeague() : nullptr;
}

using Title = std::optional<std::string>;

} // namespace

void TitleBarProviders::Install() {
    titles["frontEnd_allianceMain"] = [](UIScreen*) -> Title {
        return FactionMember() ? "!!ALLIANCE_YOURFACTION" : "!!ALLIANCE_JOINTHISFACTION";
    };
    titles[GachaDetailController::PREFAB_NAME] = [](UIScreen* top) -> Title {
        // The details of a loot event are titled by the event; a nameless one by the loot section.
        const auto* details = dynamic_cast<const GachaDetailController*>(top);
        const GachaEventStatus* status = details ? details->GetSelectedGacha() : nullptr;
        const std::string event = status && status->Event ? status->Event->Name() : std::string();
        return event.empty() || event == "!!BLANK" || event == " " ? OrvCore::OrvLocalization::Get("!!BUTTON_GACHA")
                                                                  : event;
    };
    titles["frontEnd_preMatch"] = [](UIScreen*) -> Title { return PreMatchTitle(); };
    titles["frontEnd_pvp_hub"] = [](UIScreen*) -> Title { return SeasonTitle(); };
    titles[FightClubController::PREFAB_NAME] = [](UIScreen* top) -> Title {
        // The lineup of a card is titled by the card's league.
        const auto* lineup = dynamic_cast<const FightClubController*>(top);
        const FightCard* card = lineup ? lineup->currentFightCard.get() : nullptr;
        if (card && card->League) {
            return card->League->Name();
        }
        return std::nullopt;
    };
    titles[FightCardHubScreen::PREFAB_NAME] = [](UIScreen* top) -> Title {
        // A card's hub is titled by the card's league, as it sets on the bottom strip itself.
        const auto* hub = dynamic_cast<const FightCardHubScreen*>(top);
        const FightCard* card = hub ? hub->currentFightCard.get() : nullptr;
        if (card && card->League) {
            return card->League->Name();
        }
        return std::nullopt;
    };
    titles[PlayHubStandaloneScreen::PREFAB_NAME] = [](UIScreen* top) -> Title {
        // A basketball game's hub is titled by the game's league, as it sets on the bottom strip.
        const auto* hub = dynamic_cast<const PlayHubStandaloneScreen*>(top);
        const std::string league = hub && hub->hostsPreMatchTab ? hub->LeagueTitle() : std::string();
        return league.empty() ? std::nullopt : Title(league);
    };
    titles["frontEnd_factionFeud"] = [](UIScreen*) -> Title {
        const FactionFeudManager& feud = FactionFeudManager::Instance();
        if (feud.curFactionFeud && !feud.curFactionFeud->Name().empty()) {
            return feud.curState == FactionFeudManager::State::Brawling ? "!!FF_BRAWL2" : feud.curFactionFeud->Name();
        }
        return std::nullopt;
    };
    titles["frontEnd_allianceCreate"] = [](UIScreen*) -> Title {
        return OrvCore::OrvLocalization::Get(FactionMember() ? "!!NAV_TITLE_ALLIANCE_EDIT"
                                                             : "!!NAV_TITLE_ALLIANCE_CREATE");
    };
    titles[InventoryController::kShortName] = [](UIScreen* top) -> Title {
        const auto* inventory = dynamic_cast<const InventoryController*>(top);
        return inventory ? inventory->InventoryTitle : std::string();
    };
    titles[RosterHubController::kShortName] = [](UIScreen* top) -> Title {
        // Picking a racer for a match: the roster's inventory tab in its select mode.
        const auto* hub = dynamic_cast<const RosterHubController*>(top);
        const UITabManager* tabs = hub ? hub->TabManager() : nullptr;
        const auto* page = tabs ? dynamic_cast<const RosterInventoryController*>(tabs->activeTabScreen()) : nullptr;
        if (page && page->GetCurrentInventoryMode() == RosterInventoryController::MenuMode::WrestlerSelect) {
            return "!!PVP_SELECT_SUPERSTAR";
        }
        return std::nullopt;
    };

    mapLeagueNotNormal = []() -> std::optional<bool> {
        const LeagueData* league = MapLeague();
        if (!league) {
            return std::nullopt;
        }
        QFPlayerData* player =
            PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
        return player && player->GetBookDifficulty(league) != 0;
    };
    mapLeagueStars = [](int difficulty) -> std::optional<StarTally> {
        const LeagueData* league = MapLeague();
        if (!league || !PlayerInfoScript::HasInstance()) {
            return std::nullopt;
        }
        QFPVEProgressionData& progression = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
        int stars = 0;
        for (const QuestData* quest : league->Quests) {
            int star = 0;
            if (quest && progression.GetQuestStarCount(difficulty, quest, star)) {
                stars += std::max(star, 0);
            }
        }
        return StarTally{stars, 3 * int(league->Quests.size())};
    };

    cityWorkers = []() -> std::optional<Workers> {
        using Orv::GameFeatures::CityFeature;
        if (!CityFeature::HasInstance()) {
            return std::nullopt;
        }
        CityFeature* city = CityFeature::Instance();
        Workers workers;
        workers.jobs = city->city.jobHouses.GetBuildJobs();
        const Orv::Jobs::Time now = OrvCore::RJClockUtils::ServerTimeUtc();
        std::stable_sort(workers.jobs.begin(), workers.jobs.end(),
                         [&now](const Orv::Jobs::BuildJob* a, const Orv::Jobs::BuildJob* b) {
                             return a->GetRemainingSeconds(now) < b->GetRemainingSeconds(now);
                         });
        for (const Orv::Jobs::BuildJob* job : workers.jobs) {
            workers.progress.push_back(job->GetProgress(now));
        }
        workers.concurrencyLimit = city->GetBuildJobConcurrencyLimit();
        return workers;
    };
    workerTooltipTemplate = []() -> const Engine::GameObject* { return WorkerStatusTooltip::Template(); };
    setWorkerTooltipJobs = [](UIScreen::ScreenInfo& info, const std::vector<Orv::Jobs::BuildJob*>& jobs) {
        info.Set(WorkerStatusTooltip::infoJobList, jobs);
    };
}
