// The table "db_PassiveAbility.json": the passive moves, which act at a battle phase. The part
// effect table adds the passive abilities of its effects here once this table has read its file.
#pragma once
#include <string>
#include <string_view>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "core/data/DataManager.h"
#include "engine/util/Enum.h"

enum class AbilityBattlePhase { None = 0, BattleStart = 1, TurnStart = 2, TurnEnd = 3 };

template <> struct Engine::EnumTraits<AbilityBattlePhase> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<AbilityBattlePhase> members[] = {
        {"None", AbilityBattlePhase::None},
        {"BattleStart", AbilityBattlePhase::BattleStart},
        {"TurnStart", AbilityBattlePhase::TurnStart},
        {"TurnEnd", AbilityBattlePhase::TurnEnd},
    };
};

class PassiveAbilityData : public AbilityData {
public:
    // "bp": a phase's name or number; another text fails the row. Then the ability columns, and
    // the flags a passive cannot have are logged and cleared: pinning, an extra turn outside
    // TurnStart, defensive, a frozen pin meter.
    void Populate(const Engine::Json::Object* row) override;
    // The row of the trigger-script ID in the passive trigger table.
    TriggerScriptData* GetTriggerScriptData() const override;

    AbilityBattlePhase BattlePhase = AbilityBattlePhase::None;

protected:
    bool IsOwnField(std::string_view key) const override { return key == "bp"; }
};

class PassiveAbilityDataManager : public OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData> {
public:
    PassiveAbilityDataManager() { AddDependency(PassiveTriggerScriptDataManager::Instance()); }

    // Builds the passive ability of a part effect row ("ID" and "b4" the ID; "a2", "b5", "b6",
    // "bb", "bp" from the row's "e8", "e5", "e6", "e9", "e7" when present) and keys it by the ID:
    // it is found by ID, not when the rows are listed. An ID the table has already is logged and
    // left as it is.
    void AddDataRowFromWeaponEffect(std::string_view _ID, const Engine::Json::Object& row);
    // Sets the maximum level of the passive ability of that ID; nothing for an ID the table lacks.
    // The part effects keep their maximum on their own items instead (parts of different maxima
    // share one row), so no part changes the row through this.
    void OverwriteAbilityMaxLEvel(std::string_view _ID, int _levelMax);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PassiveAbility.json");
    }
    // The part effect table loads first: its passive abilities and their scripts join now.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PassiveAbilityDataManager, PassiveAbilityData>;
extern template class OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData>;
