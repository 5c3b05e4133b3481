// The match modes that fill teams/'s slots; part of the composition root because it names them.
#include "teams/TeamsFeatureHooks.h"

#include <utility>

#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/screens/PreRaceController.h"
#include "services/ads/QFAdsPlacementType.h"

// Each slot gets a callable and nothing from modes/ is run here, so the race and basketball code
// is reached only when a slot is called. Running this again just assigns the same callables over
// the old ones.
void TeamsFeatureHooks::Install() {
    // The race the pre-match screen starts, without an advert placement.
    goToRace = [](MatchMode mode, const std::vector<CharacterPtr>& racers, InputLock::Scope lock) {
        // The lock arrives by value and is moved on, so it is handed to GoToBattle instead of
        // being kept here.
        PreRaceController::GoToBattle(mode, racers, QFAdsPlacementType::Invalid, std::move(lock));
    };
    opponentRacer = [](const QFOpponentCharacterData& character, int aiLevel) {
        return PreRaceController::BuildPVPOpponentRacer(character, aiLevel);
    };
    fillQuestOpponents = PreRaceController::FillQuestOpponents;
    // The two race objects are tested separately, so a call can fill the tap and turbo counts, the
    // finish times, both or neither. Figures that are not filled keep the defaults of RaceFigures.
    lastRaceFigures = [] {
        RaceFigures figures;
        if (BattleGameZU::HasInstance()) {
            const BattleGameZU* race = BattleGameZU::Instance();
            figures.qteMisses = race->GetNumQTEMisses();
            figures.qteGoods = race->GetNumQTEGoods();
            figures.qteGreats = race->GetNumQTEGreats();
            figures.turboUses = race->GetNumTurboUses();
        }
        if (ZUProto::RacingGame::HasInstance()) {
            const ZUProto::RacingGame* racing = ZUProto::RacingGame::Instance();
            // Index 0 is the player's finish time and index 1 the opponent's.
            figures.playerFinishSeconds = racing->GetRaceCompleteTime(0);
            figures.opponentFinishSeconds = racing->GetRaceCompleteTime(1);
        }
        return figures;
    };
    // The basketball mode's quest rows.
    asSportsQuest = [](const QuestData* quest) { return dynamic_cast<const SportsQuestData*>(quest); };
    sportsQuestRow = [](const SportsQuestData& quest) {
        // The row keeps a pointer to the quest, and its functions capture the quest by reference.
        // Nothing is copied, so the quest must outlive the row, and the data is read when a
        // function is called.
        return SportsQuestRow{&quest, [&quest] { return quest.TeamData(); },
                              [&quest] { return quest.Formation(); }, [&quest] { return quest.Costume(); },
                              [&quest](const std::vector<CharacterPtr>& characters) {
                                  quest.ApplyOverallRatingOverrides(characters);
                              }};
    };
}
