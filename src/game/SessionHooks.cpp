// The features and services that fill session/'s hooks; part of the composition root because it
// names them. Each registers its own piece.
#include "session/SessionHooks.h"

#include <string>
#include <vector>

#include "campaign/progress/PVEProgressMessages.h"
#include "campaign/rewards/ClientQuestReward.h"
#include "campaign/tables/QuestDataManager.h"
#include "city/CityFeatureUnlocks.h"
#include "city/jobs/JobHouseData.h"
#include "core/RJUtils.h"
#include "core/TextSplit.h"
#include "crew/boosts/LineupBoosts.h"
#include "engine/util/DateTime.h"
#include "crew/boosts/TrophyBoosts.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rewards/DailyRewardController.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "game/FeatureServerTransports.h"
#include "game/GameSessionServices.h"
#include "game/PartsCacheHooks.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "social/QFLocalNotificationManager.h"
#include "social/rankup/PlayerRankupController.h"
#include "roster/CharacterSelectController.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/promote/ActivatePromoteNoticeNode.h"
#include "roster/superstar/EvoSequenceController.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionServices.h"
#include "session/economy/EconomyMessages.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeManager.h"
#include "social/rankup/PlayerRankupController.h"
#include "store/FindItemController.h"
#include "store/StoreMain.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/OffersManager.h"
#include "teams/MatchMessages.h"
#include "tutorial/TutorialController.h"

void SessionHooks::Install() {
    // Reward kinds.
    GachaPoolDataManager::RegisterRewardKind();
    FormationDataManager::RegisterRewardKind();
    // Where a locked formation is given: the rank rewards, then the city's build jobs.
    FormationDataManager::RegisterUnlockSources({
        .levelWithReward = [](const std::string& id) {
            return PlayerRankRewardsDataManager::HasInstance()
                       ? PlayerRankRewardsDataManager::Instance().GetLevelWithReward(id)
                       : -1;
        },
        .buildingWithReward = [](const std::string& id) -> std::optional<FormationDataManager::UnlockBuilding> {
            const OrvCore::JobHouseData* row =
                BuildingDataManager::HasInstance() ? BuildingDataManager::Instance().GetWithBuildReward(id) : nullptr;
            if (!row) {
                return std::nullopt;
            }
            return FormationDataManager::UnlockBuilding{row->Name(), row->Level()};
        },
    });
    PlayerInfoScript::lastTournamentLeague = []() -> std::optional<std::string> {
        const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
        return record ? std::optional<std::string>(record->leagueID) : std::nullopt;
    };
    QFResourceData::isGrabBagCurrency = [](std::string_view id) {
        return GrabBagDataManager::HasInstance() && GrabBagDataManager::Instance().GetGrabBagDataByCurrency(id);
    };
    // The notice kinds the features own.
    ActivatePromoteNoticeNode::RegisterKind();
    QFPlayerData::createReadyNotice = [](QFPlayerData::ReadyNoticeMode mode, const std::string& id, float wait) {
        ActivatePromoteNoticeNode::CreateActivatePromoteNotice(ActivatePromoteNoticeNode::Mode(int(mode)), id, wait);
    };
    RankupRewardNoticeNode::presenter = [](RankupRewardNoticeNode& notice) { PlayerRankupController::Show(notice); };
    RankupRewardNoticeNode::presentNow = [] {
        if (GameNoticeManager::HasInstance()) {
            GameNoticeManager::Instance()->ShowPlayerRankUpPopup();
        }
    };
    // The presentations that follow an activation or a promotion.
    EvoSequenceController::RegisterEconomyHooks();
    // What the loot boxes on offer can drop, for the roster's ways to a racer (a test's own kept).
    if (!CharacterSelectUtils::AvailableLootEvents) {
        CharacterSelectUtils::AvailableLootEvents = [] {
            std::vector<std::pair<std::string, std::vector<std::string>>> events;
            for (const GachaEventStatus& status : GachaMainController::GetAvailableLootEvents(false)) {
                if (!status.Event || !status.Event->WeightTable()) {
                    continue;
                }
                std::vector<std::string> items;
                for (const auto& reward : status.Event->WeightTable()->AllPossibleRewards()) {
                    if (reward) {
                        items.push_back(reward->GetItemID());
                    }
                }
                events.emplace_back(status.Event->ID(), std::move(items));
            }
            return events;
        };
    }
    // The running gacha events and grab bags, for the loot and inventory counts.
    QFResourceData::currentGachaEventPulls = [] {
        std::vector<std::pair<std::string, int>> pulls;
        if (GachaEventDataManager::HasInstance()) {
            for (const GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
                if (status.Event) {
                    pulls.emplace_back(status.Event->ID(), GachaEventDataManager::GetFreeLootCount(&status));
                }
            }
        }
        return pulls;
    };
    QFResourceData::currentGrabBagCurrencies = [] {
        std::vector<std::string> currencies;
        if (!GrabBagDataManager::HasInstance()) {
            return currencies;
        }
        for (const GrabBagData* bag : GrabBagManager::Instance().GetCurrentGrabBagsLocal()) {
            if (bag && bag->Curency) {
                currencies.push_back(bag->Curency->ID());
            }
        }
        return currencies;
    };
    // The owned characters' all-healed reminder goes to the notifications.
    QFResourceData::scheduleFullHealthNotification = [](int secondsFromNow) {
        if (QFLocalNotificationManager* notifications =
                QFLocalNotificationManager::GetInstance(false, false)) {
            notifications->ScheduleFullHealthAll(secondsFromNow);
        }
    };
    // The feuds' ends, for the reminder that a feud is over: each row's end as Unix seconds, in
    // table order (the scheduler drops the ends that have passed).
    QFLocalNotificationManager::feudEndTimes = [] {
        std::vector<long long> ends;
        if (FactionFeudDataManager::HasInstance()) {
            const Engine::DateTime epoch(1970, 1, 1);
            for (const FactionFeudData* row : FactionFeudDataManager::Instance().GetDatabase()) {
                if (row) {
                    ends.push_back(static_cast<long long>((row->endTime - epoch).TotalSeconds()));
                }
            }
        }
        return ends;
    };
    // The fight card's ticket bank.
    QFResourceData::fightTicketBank = [] {
        const FightCardParamsDataManager& params = FightCardParamsDataManager::Instance();
        return QFResourceData::FightTicketBank{params.FightCardTicketMax,
                                               OrvCore::RJUtils::EpochTime(params.FightCardTicketRestoreDate())};
    };
    // The player section's feature members.
    FactionFeudManager::RegisterSavedTables();
    FactionFeudManager::RegisterPromotionRefresh();
    Economy::refreshFightCardCharacters = [] {
        if (Orv::GameFeatures::FightCardFeature::HasInstance()) {
            if (auto* feature = Orv::GameFeatures::FightCardFeature::Instance(); feature && feature->Manager) {
                feature->Manager->RefreshWrestlerListInFightCards();
            }
        }
    };
    CashContractDataManager::RegisterPlayerLookup();
    // The after-login load steps and the match's client bundle.
    RegisterPVEProgressLoadStep();
    ClientQuestReward::Register();
    // A match's faction XP counts only for a member whose faction can still level up.
    OrvCore::MatchMessages::playerFactionCanLevel = [] {
        const auto& alliance = AllianceManager::Instance().PlayerAlliance;
        return alliance && !alliance->ID.empty() && alliance->ID != AllianceData::EMPTY_ID && alliance->XPtoNext >= 1;
    };
    // The PVP teams.
    PVPHubController::RegisterPVPDataSender();
    Orv::GameFeatures::FormationsFeature::RegisterPVPLoadouts();
    // The loadout features' requests.
    GameFeatureTransports::Install();
    // The platform services.
    SessionServices::Install(&GameSessionServices());
    // The report of a conversion the server made.
    StoreMain::RegisterEconomyHooks();
    // The daily loot token waits for the end of the first-time experience.
    QFPlayerData::FTUECompleteCheck = [] { return TutorialController::IsFTUEComplete(); };
    // The offers may depend on the adverts the network can fill.
    QFPlayerData::refreshOffersAndDisplays = [] { OffersManager::UpdateOffersAndDisplays(); };
    // So may the player's offer groups and advert placements.
    GameSegmentationManager::updateOffersAndDisplays = [] { OffersManager::UpdateOffersAndDisplays(); };
    // The formations badge counts the formations owned.
    QFPlayerData::formationsOwnedCount = [] {
        const auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
        return formations ? int(formations->FormationsOwned.Items.size()) : 0;
    };
    // The day's notice opens the login calendar.
    DailyRewardController::RegisterNoticeHook();
    // Menus that wait for a city building's level.
    CityFeatureUnlocks::Install();
    // The trophy of the player's faction names the boosts it grants, separated by ';'.
    TrophyBoosts::playerTrophyBoostIds = [] {
        std::vector<std::string> ids;
        const auto& faction = AllianceManager::Instance().PlayerAlliance;
        if (!faction || !faction->hasRealAllianceName() || faction->FactionFeudTrophy.empty() ||
            !FactionFeudTrophyDataManager::HasInstance()) {
            return ids;
        }
        if (const FactionFeudTrophyData* trophy =
                FactionFeudTrophyDataManager::Instance().GetData(faction->FactionFeudTrophy, true)) {
            for (std::string& id : OrvCore::SplitAll(trophy->trophyBoost, ';')) {
                if (!id.empty()) {
                    ids.push_back(std::move(id));
                }
            }
        }
        return ids;
    };
    // The fight card of the league being played and the feud's roster and tokens grant the boosts
    // of the slots a superstar fills and of the tokens its faction holds.
    LineupBoosts::currentFightCard = []() -> std::optional<LineupBoosts::FightCardLineup> {
        PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        QuestData* quest = info ? info->StateData.CurrentActiveQuest() : nullptr;
        Orv::GameFeatures::FightCardFeature* feature = Orv::GameFeatures::FightCardFeature::HasInstance()
                                                           ? Orv::GameFeatures::FightCardFeature::Instance()
                                                           : nullptr;
        FightCard* card = quest && feature && feature->Manager
                              ? feature->Manager->GetFightCardOfLeagueID(quest->LeagueID())
                              : nullptr;
        if (!card) {
            return std::nullopt;
        }
        LineupBoosts::FightCardLineup lineup;
        for (const FightCardSlotTemplateData* slot : card->Slots) {
            lineup.slots.push_back(slot ? LineupBoosts::Slot{slot->Slots, slot->BonusIDs}
                                        : LineupBoosts::Slot{});
        }
        lineup.characters = card->Characters();
        return lineup;
    };
    LineupBoosts::currentFeudRoster = []() -> std::optional<LineupBoosts::FeudRoster> {
        const FactionFeudManager& feud = FactionFeudManager::Instance();
        if (!feud.curFactionFeud || !feud.curPlayerRoster) {
            return std::nullopt;
        }
        LineupBoosts::FeudRoster roster;
        for (const FightCardSlotTemplateData* slot : feud.curFactionFeud->slots) {
            roster.slots.push_back(slot ? LineupBoosts::Slot{slot->Slots, slot->BonusIDs}
                                        : LineupBoosts::Slot{});
        }
        roster.lineups = feud.curPlayerRoster->wrestlerTeams;
        return roster;
    };
    LineupBoosts::feudTokens = [](bool opponent) -> std::optional<std::map<std::string, int>> {
        const FactionFeudManager& feud = FactionFeudManager::Instance();
        const std::optional<FactionFeudMatchup>& matchup =
            opponent ? feud.curOpponentMatchup : feud.curAllianceMatchup;
        return matchup ? matchup->activeBoosts : std::nullopt;
    };
    // The roster's find controls open the find-item screen on the items they name (a test's own
    // kept).
    if (!RosterSuperstarXPSpinner::ShowUpsellAndFind) {
        RosterSuperstarXPSpinner::ShowUpsellAndFind = [](const RosterSuperstarXPSpinner::FindItemRequest& request) {
            auto entry = [](const std::string& id, int amount) -> std::shared_ptr<RewardEntry> {
                try {
                    return std::make_shared<RewardEntry>(id, amount, 0, -1, PosterUsageType::None, 0, false);
                } catch (const std::exception& error) {
                    Engine::Debug::LogError("DATA ERROR: the find-item screen has no item " + id + ": " + error.what());
                    return nullptr;
                }
            };
            auto parameters = std::make_shared<UIScreen::ScreenInfo>();
            if (!request.targetCurrencyList.empty()) {
                std::vector<std::shared_ptr<RewardEntry>> list;
                for (const std::string& id : request.targetCurrencyList) {
                    if (auto item = entry(id, 0)) {
                        list.push_back(std::move(item));
                    }
                }
                parameters->Add(FindItemController::targetCurrencyList, std::move(list));
            }
            auto target = entry(request.targetCurrency, request.targetAmount);
            if (!target) {
                return;
            }
            parameters->Add(FindItemController::targetCurrency, std::move(target));
            parameters->Add(FindItemController::infoNoRedirectSection, false);
            FindItemController::ShowUpsellAndFind(std::move(parameters));
        };
    }
    // The part cache's limit raised through the city.
    PartsCacheHooks::Install();
}
