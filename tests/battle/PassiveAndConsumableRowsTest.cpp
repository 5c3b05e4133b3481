// Passive and consumable ability rows: the corrections their reading makes.
#include <gtest/gtest.h>

#include <string>

#include "../support/TableRows.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "engine/util/Log.h"

namespace {

// Loads small JSON tables into the passive and consumable ability managers and checks what each
// reading keeps, corrects and logs. The managers are shared singletons, so a test first reloads
// the trigger script table its abilities point into, then starts a log capture, then reloads the
// ability table. The rows are read back by ID, and the captured log shows which corrections were
// reported.
TEST(PassiveAbilityRows, FlagsAPassiveCannotHaveAreLoggedAndCleared) {
    TableRows::Reload(PassiveTriggerScriptDataManager::Instance(), R"([{"ID": "PT_Grit", "a0": "Grit"}])");
    Engine::LogCapture log;
    // Late and Early carry the same b9 flag and differ in phase, so the pair shows that the flag
    // survives with TurnStart and is cleared with TurnEnd. Bad gives its phase as the number 1,
    // which reads as BattleStart.
    TableRows::Reload(PassiveAbilityDataManager::Instance(), R"([
      {"ID": "Late", "bp": "TurnEnd", "b9": "true", "b4": "PT_Grit"},
      {"ID": "Early", "bp": "TurnStart", "b9": "true"},
      {"ID": "Plain"},
      {"ID": "Bad", "bp": "1", "c0": "true", "b7": "true", "ba": "true"}])");
    auto& table = PassiveAbilityDataManager::Instance();
    const PassiveAbilityData* late = table.GetData("Late");
    EXPECT_FALSE(late->ExtraTurn);
    EXPECT_EQ(late->BattlePhase, AbilityBattlePhase::TurnEnd);
    EXPECT_NE(late->GetTriggerScriptData(), nullptr) << "found in the passive trigger table";
    EXPECT_TRUE(
        log.Contains("Passive abilities cannot grant extra turns unless the BattlePhase is TurnStart"));
    EXPECT_TRUE(table.GetData("Early")->ExtraTurn);
    EXPECT_EQ(table.GetData("Plain")->BattlePhase, AbilityBattlePhase::None);
    const PassiveAbilityData* bad = table.GetData("Bad");
    EXPECT_EQ(bad->BattlePhase, AbilityBattlePhase::BattleStart);
    EXPECT_FALSE(bad->AutomaticPin || bad->Defensive || bad->FreezePinMeter);
    for (const char* line : {"Passive abilities cannot pin", "Passive abilities cannot be defensive",
                             "Passive abilities cannot freeze pin meter."}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    EXPECT_FALSE(log.Contains("bp")) << "the phase column is the row's own";

    // A maximum level set over the row's own; an ID the table lacks changes nothing.
    EXPECT_EQ(table.GetData("Plain")->MaxLevel(), 2);
    table.OverwriteAbilityMaxLEvel("Plain", 7);
    table.OverwriteAbilityMaxLEvel("Nope", 7);
    EXPECT_EQ(table.GetData("Plain")->MaxLevel(), 7);
    EXPECT_EQ(table.GetData("Late")->MaxLevel(), 2);
    // Setting a level for an unknown ID must not create a row, so the lookup still finds nothing.
    EXPECT_EQ(table.GetData("Nope", true), nullptr);
}

TEST(ConsumableAbilityRows, EveryConsumableActsOnATeam) {
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                      R"([{"ID": "CT_Fill", "a0": "FillAbility"}])");
    Engine::LogCapture log;
    TableRows::Reload(ConsumableAbilityDataManager::Instance(),
                      R"([{"ID": "Single", "bb": "false", "b4": "CT_Fill"}, {"ID": "Unsaid"}])");
    auto& table = ConsumableAbilityDataManager::Instance();
    EXPECT_TRUE(table.GetData("Single")->IsTeamEffect);
    EXPECT_TRUE(table.GetData("Unsaid")->IsTeamEffect);
    // Two rows end up as team effects but one error is logged: Single said false and was
    // corrected, while Unsaid left the column out and takes the value silently.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(
        "Consumable abilities must be TeamAttack, since they don't belong to any specific character."));
    EXPECT_NE(table.GetData("Single")->GetTriggerScriptData(), nullptr)
        << "found in the consumable trigger table";
}

} // namespace
