// The features that fill fightcard/'s slots; part of the composition root because it names them.
#include "fightcard/FightCardFeatureHooks.h"

#include <utility>

#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "modes/racing/screens/PreRaceController.h"
#include "teams/MatchMessages.h"
#include "teams/ResurrectionPopup.h"
#include "teams/healing/HealingManager.h"
#include "teams/screens/TeamsController.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "ui/screens/UIManager.h"

void FightCardFeatureHooks::Install() {
    // The team screens' heals.
    packsForFullHeal = HealingManager::GetTotalNumHealthPacksRequiredForFullHP;
    packsToBuyForFullHeal = HealingManager::GetNumHealthPacksNeedingToBePurchasedForFullHP;
    hardCurrencyForFullHeal = HealingManager::GetHCAmountRequiredForFullHP;
    healCharacter = [](const CharacterPtr& character, bool buyMissingPacks,
                       OrvCore::MessageCallback callback) {
        if (buyMissingPacks) {
            HealingManager::HealWrestlerWithHealthPacksAndHardCurrency(character, std::move(callback));
        } else {
            HealingManager::HealWrestlerWithHealthPacks(character, std::move(callback));
        }
    };
    healCharacters = [](const std::vector<CharacterPtr>& characters, bool buyMissingPacks,
                        OrvCore::MessageCallback callback) {
        if (buyMissingPacks) {
            HealingManager::HealWrestlerListWithHealthPacksAndHardCurrency(characters, std::move(callback));
        } else {
            HealingManager::HealWrestlerListWithHealthPacks(characters, std::move(callback));
        }
    };
    // The card's race, team screens and popups.
    pushCardRace = [](QuestData* quest) {
        if (UIManager::HasInstance()) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Set(PreRaceController::kGameModeKey, MatchMode::FC);
            info->Set(PreRaceController::kQuestDataKey, quest);
            UIManager::Instance()->QueuePush(PreRaceController::kShortName, info);
        }
    };
    pushTeams = TeamsController::PushTeams;
    raiseSimulation = SimulationPopupScreen::RaiseFightCardSimulation;
    showClassAdvantagePopup = [] {
        RPSPopupController::RegisterTemplate();
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush(RPSPopupController::prefabName);
        }
    };
    keepEarnedFactionXP = OrvCore::MatchMessages::KeepEarnedFactionXP;
    // The mode's play hub.
    pushPlayHub = [](MatchMode mode, const std::shared_ptr<FightCard>& card) {
        PlayHubStandaloneScreen::PushPlayHubStandalone(mode, card);
    };
    registerPlayHub = PlayHubStandaloneScreen::RegisterTemplate;
    opponentTeam = [](const QuestData* quest) -> OpponentTeam {
        const auto* sports = dynamic_cast<const SportsQuestData*>(quest);
        return sports ? OpponentTeam{sports->TeamData(), sports->Formation(), sports->Costume()}
                      : OpponentTeam{};
    };
}
