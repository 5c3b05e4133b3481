// The table "db_FormationBoosts.json": a formation's percentage buffs to offense, defense or both,
// for given roles of its own team or the opponent's, granted while the boost's condition holds.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "gear/parts/BuffData.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"

class FormationBoostData : public OrvCore::LoadableDataV2 {
public:
    enum class TargetTeamEnum { None = 0, Self = 1, Opp = 2 };
    enum class TargetStatTypeEnum { None = 0, Off = 1, Def = 2, Both = 3 };

    std::string id;
    std::optional<std::string> t;
    std::optional<std::vector<std::string>> r;
    std::optional<std::string> s;
    int e = 0;
    std::string c;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // Parsed on first read with letter case counting; None (with a "DATA ERROR") for a bad text.
    TargetTeamEnum TargetTeam() const;
    TargetStatTypeEnum TargetStatType() const;
    bool IsTargetingAllRoles() const;
    // The condition row; null with a "DATA ERROR" when it is missing.
    const FormationBoostConditionData* GetCondition() const;
    // A boost whose condition row is missing is not granted.
    bool IsConditionMet(const BoostConditionTeam& team) const;
    // The category rows of "r" (blank and missing IDs skipped, the missing ones logged).
    std::vector<const CharacterCategoryData*> GetTargetCharacterCategories() const;
    // The buff this boost gives: its ID, EffectAmount percent times effectivePercent.
    BuffData CreateBuffData(float effectivePercent) const;
    // "+10% <stat> <b>(role) </b> ": the amount times boostPercent, the stat and the roles.
    std::string ToString(float boostPercent = 1) const;

private:
    mutable std::optional<TargetTeamEnum> team_;
    mutable std::optional<TargetStatTypeEnum> stat_;
};

namespace FormationBoostDataExtensions {
BuffData::BuffEffectType GetBuffEffectType(FormationBoostData::TargetStatTypeEnum targetStatType);
}

inline void FromJson(const Engine::Json::Object& in, FormationBoostData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "t", row.t);
    OrvCore::JsonFields::Read(in, "r", row.r);
    OrvCore::JsonFields::Read(in, "s", row.s);
    OrvCore::JsonFields::Read(in, "e", row.e);
    OrvCore::JsonFields::Read(in, "c", row.c);
}
inline void ToJson(Engine::Json::Object& out, const FormationBoostData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "t", row.t);
    OrvCore::JsonFields::Write(out, "r", row.r);
    OrvCore::JsonFields::Write(out, "s", row.s);
    OrvCore::JsonFields::Write(out, "e", row.e);
    OrvCore::JsonFields::Write(out, "c", row.c);
}

class FormationBoostDataManager : public OrvCore::DataManagerV2<FormationBoostDataManager, FormationBoostData> {
public:
    FormationBoostDataManager() {
        AddDependency(CharacterCategoryDataManager::Instance());
        AddDependency(FormationBoostConditionDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FormationBoosts.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FormationBoostDataManager, FormationBoostData>;
extern template class OrvCore::DataManagerV2<FormationBoostDataManager, FormationBoostData>;
