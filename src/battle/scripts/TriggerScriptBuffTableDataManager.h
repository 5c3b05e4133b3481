// The table "db_AbilityTriggerBuffTable.json": per script class (or the "default" row), the buff
// effect types that improve the script and which of its values names the target gem colour and
// the gem modifier. Ability descriptions list the boosts that apply from it.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/data/DataManager.h"
#include "gear/parts/BuffData.h"

class TriggerScriptBuffTableData : public OrvCore::LoadableData {
public:
    // "a0", "a1": value keys ("min1".."max6"), unset when empty; "b0".."b6": effect types by name
    // or number. A "b7" cell or a name that is no effect type fails the row.
    void Populate(const Engine::Json::Object* row) override;

    std::optional<std::string> gem;
    std::optional<std::string> mod_gem;
    std::array<BuffData::BuffEffectType, 7> type{};
};

class TriggerScriptBuffTableDataManager
    : public OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityTriggerBuffTable.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
extern template class OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
