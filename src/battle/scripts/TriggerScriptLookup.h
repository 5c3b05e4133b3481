// Picks the trigger-script table that belongs to an ability: the passive table for passive
// items, the consumable table for consumables, the active table otherwise.
#pragma once
#include <string_view>

class AbilityItem;
class AbilityState;
class TriggerScriptData;

class TriggerScriptLookup {
public:
    // Nothing, without a message, for an id the table lacks.
    static TriggerScriptData* GetTriggerScript(std::string_view triggerScriptId, bool isPassive, bool isConsumable);
    static TriggerScriptData* GetTriggerScript(std::string_view triggerScriptId, const AbilityState* abilityState);
    // Without an item: a warning, then the active table.
    static TriggerScriptData* GetTriggerScript(std::string_view triggerScriptId, const AbilityItem* abilityItem);
    // The active, then the passive, then the consumable table; the error "Trigger script is not
    // found: <name>" when none has it.
    static TriggerScriptData* GetTriggerScriptSlow(std::string_view triggerName);
};
