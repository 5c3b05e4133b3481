// The features and services that fill session/'s hooks; part of the composition root because it
// names them. Each registers its own piece.
#include "session/SessionHooks.h"

#include "campaign/progress/PVEProgressMessages.h"
#include "city/CityFeatureUnlocks.h"
#include "core/RJUtils.h"
#include "campaign/rewards/ClientQuestReward.h"
#include "events/pvp/PVPHubController.h"
#include "events/rewards/DailyRewardController.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightCardTables.h"
#include "game/FeatureServerTransports.h"
#include "game/GameSessionServices.h"
#include "game/PartsCacheHooks.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "menus/rankup/PlayerRankupController.h"
#include "roster/CharacterSelectController.h"
#include "roster/promote/ActivatePromoteNoticeNode.h"
#include "roster/superstar/EvoSequenceController.h"
#include "session/SessionServices.h"
#include "session/economy/RewardEntry.h"
#include "store/StoreMain.h"
#include "session/player/QFPlayerData.h"
#include "store/offers/CashContractDataManager.h"
#include "teams/FormationDataManager.h"
#include "teams/LoadoutsFeature.h"
#include "social/GameNoticeManager.h"
#include "tutorial/TutorialController.h"

void SessionHooks::Install() {
    // Reward kinds.
    GachaPoolDataManager::RegisterRewardKind();
    FormationDataManager::RegisterRewardKind();
    QFResourceData::isGrabBagCurrency = [](std::string_view id) {
        return GrabBagDataManager::HasInstance() && GrabBagDataManager::Instance().GetGrabBagDataByCurrency(id);
    };
    // The notice kinds the features own.
    ActivatePromoteNoticeNode::RegisterKind();
    QFPlayerData::createReadyNotice = [](QFPlayerData::ReadyNoticeMode mode, const std::string& id, float wait) {
        ActivatePromoteNoticeNode::CreateActivatePromoteNotice(ActivatePromoteNoticeNode::Mode(int(mode)), id, wait);
    };
    RankupRewardNoticeNode::presenter = [](RankupRewardNoticeNode& notice) { PlayerRankupController::Show(notice); };
    RankupRewardNoticeNode::presentNow = [](int rank) {
        if (GameNoticeManager::HasInstance()) {
            GameNoticeManager::Instance()->ShowPlayerRankUpPopup(rank);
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
    // The fight card's ticket bank.
    QFResourceData::fightTicketBank = [] {
        const FightCardParamsDataManager& params = FightCardParamsDataManager::Instance();
        return QFResourceData::FightTicketBank{params.FightCardTicketMax,
                                               OrvCore::RJUtils::EpochTime(params.FightCardTicketRestoreDate())};
    };
    // The player section's feature members.
    FactionFeudManager::RegisterSavedTables();
    FactionFeudManager::RegisterPromotionRefresh();
    CashContractDataManager::RegisterPlayerLookup();
    // The after-login load steps and the match's client bundle.
    RegisterPVEProgressLoadStep();
    ClientQuestReward::Register();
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
    // The day's notice opens the login calendar.
    DailyRewardController::RegisterNoticeHook();
    // Menus that wait for a city building's level.
    CityFeatureUnlocks::Install();
    // The part cache's limit raised through the city.
    PartsCacheHooks::Install();
}
