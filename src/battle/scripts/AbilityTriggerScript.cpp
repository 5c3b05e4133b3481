/*
 * Keeps the table of script factories and the base behaviour that effect scripts inherit.
 * GetTriggerScript makes a script from the class name in its row and attaches the row and item.
 * Calls with a parameter record are then flattened into a keyed map and passed to the map forms,
 * whose defaults answer unless a subclass overrides one of the two. TriggerWithCallback wraps a
 * trigger so that the completion callback also runs after a data error.
 */
#include "battle/scripts/AbilityTriggerScript.h"

#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/util/Log.h"

namespace {
// Built on first use, so a registration made during static initialisation of another source file
// still finds the map. The transparent comparator lets the lookups take a string_view without
// building a string.
std::map<std::string, AbilityTriggerScriptRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, AbilityTriggerScriptRegistry::Factory, std::less<>> factories;
    return factories;
}
} // namespace

void AbilityTriggerScriptRegistry::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

void AbilityTriggerScriptRegistry::Unregister(std::string_view name) {
    if (const auto at = Factories().find(name); at != Factories().end()) {
        Factories().erase(at);
    }
}

bool AbilityTriggerScriptRegistry::Has(std::string_view name) {
    return Factories().find(name) != Factories().end();
}

std::unique_ptr<AbilityTriggerScript> AbilityTriggerScriptRegistry::Create(std::string_view name) {
    const auto at = Factories().find(name);
    // An empty factory counts as no class here, because calling an empty std::function would
    // throw.
    if (at == Factories().end() || !at->second) {
        return nullptr;
    }
    return at->second();
}

Engine::Behaviour* AbilityTriggerScript::CoroutineRunner() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
}

std::function<void()> AbilityTriggerScript::ParameterValues::TakeCallback() {
    std::function<void()> taken = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly; otherwise
    // a second take could return a callback again.
    callback = nullptr;
    return taken;
}

void AbilityTriggerScript::ParameterValues::ProcessCallback() {
    if (std::function<void()> taken = TakeCallback()) {
        taken();
    }
}

// Keys count from 1 while the arrays count from 0, so vals[0] becomes "val1" and vals[5] "val6".
// The name and instructions go in as optional strings, which ReadValue unwraps. The callback is
// left out, so a script that sees just the map cannot defer it.
AbilityTriggerScript::ParameterMap AbilityTriggerScript::ParameterValues::ToMap() const {
    ParameterMap map;
    for (std::size_t k = 0; k < vals.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        map["val" + n] = vals[k];
        map["TriggerMinVal" + n] = minVals[k];
        map["TriggerMaxVal" + n] = maxVals[k];
    }
    map["AbilityName"] = abilityName;
    map["Instructions"] = instructions;
    map["AbilityState"] = abilityState;
    map["TriggerType"] = triggerType;
    map["Secondly"] = secondly;
    if (extraParams) {
        for (const auto& [key, value] : *extraParams) {
            map[key] = value;
        }
    }
    return map;
}

// The map lives for this one call: what a script writes into it does not reach the record.
void AbilityTriggerScript::Trigger(ParameterValues& values) {
    ParameterMap map = values.ToMap();
    Trigger(map);
}

int AbilityTriggerScript::CalcPriority(ParameterValues& values) {
    ParameterMap map = values.ToMap();
    return CalcPriority(map);
}

bool AbilityTriggerScript::CanUse(ParameterValues& values) {
    ParameterMap map = values.ToMap();
    return CanUse(map);
}

bool AbilityTriggerScript::CanSwitchTargets(ParameterValues& values) {
    ParameterMap map = values.ToMap();
    return CanSwitchTargets(map);
}

void AbilityTriggerScript::Trigger(ParameterMap&) {
    Engine::Debug::LogError("Trigger() not implemented.");
}

int AbilityTriggerScript::CalcPriority(ParameterMap&) {
    return 0;
}

bool AbilityTriggerScript::CanUse(ParameterMap&) {
    return true;
}

bool AbilityTriggerScript::CanSwitchTargets(ParameterMap&) {
    return true;
}

std::unique_ptr<AbilityTriggerScript> AbilityTriggerScript::GetTriggerScript(const TriggerScriptData& triggerScriptData,
                                                                             AbilityItem* item) {
    const std::string& name = triggerScriptData.TriggerScript();
    if (name.empty()) {
        return nullptr;
    }
    std::unique_ptr<AbilityTriggerScript> script = AbilityTriggerScriptRegistry::Create(name);
    if (!script) {
        Engine::Debug::LogError("AbilityTriggerScript \"" + name + "\" not defined in code!");
        return nullptr;
    }
    // The script borrows the row and the item, so both must outlive it; the caller owns the script
    // alone.
    script->triggerScriptData = &triggerScriptData;
    script->abilityItem = item;
    return script;
}

// True means that no DataError came out, not that the effect has finished: a script that took the
// callback is still running, and ProcessCallback then does nothing. Other exceptions pass through
// without running the callback.
bool AbilityTriggerScript::TriggerWithCallback(ParameterValues& values) {
    try {
        Trigger(values);
    } catch (const DataError& error) {
        const std::string name = triggerScriptData ? triggerScriptData->TriggerScript() : std::string("?");
        Engine::Debug::LogError("DATA ERROR: AbilityTriggerScript " + name + ": " + error.what());
        values.ProcessCallback();
        if (HandBackHook) {
            HandBackHook(values.triggerType);
        }
        return false;
    }
    values.ProcessCallback();
    return true;
}

bool AbilityTriggerScript::IsBoostableAbility(ScriptTriggerType triggerType) {
    return triggerType == ScriptTriggerType::ActiveAbility || triggerType == ScriptTriggerType::PassiveAbility;
}

bool AbilityTriggerScript::ShouldChangeGameState(ScriptTriggerType triggerType) {
    return triggerType != ScriptTriggerType::Countdown && triggerType != ScriptTriggerType::Trap;
}

std::optional<int> AbilityTriggerScript::BattleGame_ApplyDamage(PlayerState* attackingPlayer, PlayerState* targetPlayer,
                                                                int damage, bool, bool, bool) {
    if (ApplyDamageHook) {
        return ApplyDamageHook(attackingPlayer, targetPlayer, damage);
    }
    Engine::Debug::LogError("Need a replacement for QFGame.ApplyDamage()");
    return std::nullopt;
}

// A three-way result, not a less-than test: a sort predicate must compare it with 0, since -1 and
// 1 both convert to true. Priorities 30 and 10 give -1, so the 30 comes first.
int AbilityTriggerScript::CompareSortItems(const SortItem& i1, const SortItem& i2) {
    if (i1.priority > i2.priority) {
        return -1;
    }
    return i1.priority < i2.priority ? 1 : 0;
}
