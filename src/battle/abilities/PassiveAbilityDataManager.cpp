/*
 * Loads passive abilities, strips the flags a passive may not have, and takes in further passives
 * built from part effect rows. PostLoad asks the part effect table to hand over its rows, and
 * AddDataRowFromWeaponEffect renames their cells to ability columns and runs them through the same
 * Populate, so both sources obey the same limits.
 */
#include "battle/abilities/PassiveAbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PassiveAbilityDataManager, PassiveAbilityData>;
template class OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData>;

#include <memory>
#include <utility>

#include "core/RJUtils.h"
#include "engine/util/Log.h"
#include "battle/abilities/WeaponAbilityData.h"
#include "gear/parts/WeaponEffectDataManager.h"

void PassiveAbilityData::Populate(const Engine::Json::Object* row) {
    // The phase has to be known before the extra-turn check below, which depends on it.
    BattlePhase = OrvCore::RJUtils::LoadEnum<AbilityBattlePhase>(OrvCore::DataTables::RowOrEmpty(row), "bp",
                                                                 AbilityBattlePhase::None);
    AbilityData::Populate(row);
    if (AutomaticPin) {
        Engine::Debug::LogError("Passive abilities cannot pin");
        AutomaticPin = false;
    }
    // A row with an extra turn keeps it at TurnStart; at TurnEnd, or with no "bp" cell (None), it
    // is logged and cleared.
    if (ExtraTurn && BattlePhase != AbilityBattlePhase::TurnStart) {
        Engine::Debug::LogError("Passive abilities cannot grant extra turns unless the BattlePhase is TurnStart");
        ExtraTurn = false;
    }
    if (Defensive) {
        Engine::Debug::LogError("Passive abilities cannot be defensive");
        Defensive = false;
    }
    if (FreezePinMeter) {
        Engine::Debug::LogError("Passive abilities cannot freeze pin meter.");
        FreezePinMeter = false;
    }
}

TriggerScriptData* PassiveAbilityData::GetTriggerScriptData() const {
    if (TriggerScriptID().empty() || !PassiveTriggerScriptDataManager::HasInstance()) {
        return nullptr;
    }
    return PassiveTriggerScriptDataManager::Instance().GetData(TriggerScriptID(), true);
}

void PassiveAbilityDataManager::AddDataRowFromWeaponEffect(std::string_view _ID,
                                                           const Engine::Json::Object& row) {
    // Checked before anything is built, so the row already keyed stays in place and pointers to it
    // remain good.
    if (IsKeyed(_ID)) {
        Engine::Debug::LogError("DATA ERROR : There is Duplicated For PassiveAbility from Weapon. ID [" +
                                std::string(_ID) + "]");
        return;
    }
    Engine::Json::Object made;
    made["ID"] = _ID;
    made["b4"] = _ID;
    // Each pair is target column first, source cell second: the effect's "e7" becomes "bp", the
    // battle phase.
    static constexpr std::pair<const char*, const char*> kCopied[] = {
        {"a2", "e8"}, {"b5", "e5"}, {"b6", "e6"}, {"bb", "e9"}, {"bp", "e7"}};
    for (const auto& [to, from] : kCopied) {
        // A cell the effect lacks is left out of the made row, so Populate falls back to its own
        // default for it.
        if (const Engine::Json::Value* value = row.if_contains(from)) {
            made[to] = *value;
        }
    }
    auto ability = std::make_unique<WeaponAbilityData>();
    ability->SetParent(this);
    try {
        ability->Populate(&made);
    } catch (const std::exception& error) {
        OrvCore::DataTables::LogRowError(FilePath(), DatabaseArray.size(), _ID, error);
        // The error is logged with the row's ID and passed on to the caller; the half-read ability
        // is freed by its unique_ptr and never keyed.
        throw;
    }
    // Ownership moves to the table only after Populate has succeeded.
    KeepAndKeyRow(std::move(ability));
}

void PassiveAbilityDataManager::PostLoad() {
    // The table's own PostLoad runs first, before the part effects add their rows.
    DataManager::PostLoad();
    if (WeaponEffectDataManager::HasInstance()) {
        WeaponEffectDataManager::Instance().GivePassiveRows();
    }
}

void PassiveAbilityDataManager::OverwriteAbilityMaxLEvel(std::string_view _ID, int _levelMax) {
    // Changes the shared row itself, so everything that reads this ability's maximum from the row
    // sees the new value.
    if (PassiveAbilityData* row = GetData(_ID, true)) {
        row->SetMaxLevel(_levelMax);
    }
}
