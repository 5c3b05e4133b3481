/*
 * Finds a trigger script by ID in one of three tables that share a row type. The overloads narrow
 * from ability state to item to two flags, and the flags choose the table. The slow lookup needs
 * no ability and tries the tables in turn.
 */
#include "battle/scripts/TriggerScriptLookup.h"

#include <string>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/util/Log.h"

namespace {
// A table without an instance is treated like one that lacks the ID, so callers get null in both
// cases.
template <class Table> TriggerScriptData* Find(std::string_view id) {
    return Table::HasInstance() ? Table::Instance().GetData(id, true) : nullptr;
}
} // namespace

TriggerScriptData* TriggerScriptLookup::GetTriggerScript(std::string_view id, bool isPassive, bool isConsumable) {
    // Passive is tested first and wins if both flags are set; a miss does not move on to another
    // table.
    if (isPassive) {
        return Find<PassiveTriggerScriptDataManager>(id);
    }
    if (isConsumable) {
        return Find<ConsumableTriggerScriptDataManager>(id);
    }
    return Find<TriggerScriptDataManager>(id);
}

TriggerScriptData* TriggerScriptLookup::GetTriggerScript(std::string_view id, const AbilityState* abilityState) {
    // A null state and a state without an item both pass on a null item, which ends in the warning
    // and the active table.
    return GetTriggerScript(id, abilityState ? abilityState->Item.get() : static_cast<const AbilityItem*>(nullptr));
}

TriggerScriptData* TriggerScriptLookup::GetTriggerScript(std::string_view id, const AbilityItem* abilityItem) {
    if (!abilityItem) {
        Engine::Debug::LogWarning("ability item is null, assuming trigger script is not passive and not consumable.");
        return GetTriggerScript(id, false, false);
    }
    return GetTriggerScript(id, abilityItem->isPassive, abilityItem->isConsumable);
}

TriggerScriptData* TriggerScriptLookup::GetTriggerScriptSlow(std::string_view name) {
    // The order matters when tables share an ID: the active script hides the other two.
    if (TriggerScriptData* found = Find<TriggerScriptDataManager>(name)) {
        return found;
    }
    if (TriggerScriptData* found = Find<PassiveTriggerScriptDataManager>(name)) {
        return found;
    }
    if (TriggerScriptData* found = Find<ConsumableTriggerScriptDataManager>(name)) {
        return found;
    }
    Engine::Debug::LogError("Trigger script is not found: " + std::string(name));
    return nullptr;
}
