/*
 * Reads consumable abilities as ordinary ability rows but forces each one to affect the whole
 * team, and finds their scripts in the consumable trigger table instead of another one.
 */
#include "battle/abilities/ConsumableAbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ConsumableAbilityDataManager, ConsumableAbilityData>;
template class OrvCore::DataManager<ConsumableAbilityDataManager, ConsumableAbilityData>;

#include "core/RJUtils.h"
#include "engine/util/Log.h"

void ConsumableAbilityData::Populate(const Engine::Json::Object* row) {
    AbilityData::Populate(row);
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    // Only a row that states "bb" as false is logged; a missing cell is accepted silently.
    if (cells.if_contains("bb") && !OrvCore::RJUtils::LoadBool(cells, "bb", true)) {
        Engine::Debug::LogError(
            "Consumable abilities must be TeamAttack, since they don't belong to any specific character.");
    }
    // Comes after the base Populate so that nothing read there can undo it.
    IsTeamEffect = true;
}

TriggerScriptData* ConsumableAbilityData::GetTriggerScriptData() const {
    if (TriggerScriptID().empty() || !ConsumableTriggerScriptDataManager::HasInstance()) {
        return nullptr;
    }
    return ConsumableTriggerScriptDataManager::Instance().GetData(TriggerScriptID(), true);
}
