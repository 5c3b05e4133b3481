// The table "db_Costume.json": for each sports team, the uniform packages its players can wear and
// which of them is the team's default; and the costume that dresses a character.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class CharacterData;

class CostumeData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    // A character category of the team kind.
    std::string TeamID;
    // The uniform package that dresses the team.
    std::string PackageName;
    bool IsDefault = false;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, CostumeData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "tm", row.TeamID);
    OrvCore::JsonFields::Read(in, "pkg", row.PackageName);
    OrvCore::JsonFields::Read(in, "df", row.IsDefault);
}
inline void ToJson(Engine::Json::Object& out, const CostumeData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "tm", row.TeamID);
    OrvCore::JsonFields::Write(out, "pkg", row.PackageName);
    OrvCore::JsonFields::Write(out, "df", row.IsDefault);
}

class CostumeDataManager : public OrvCore::DataManagerV2<CostumeDataManager, CostumeData> {
public:
    // The first default row of the team in file order, or null.
    CostumeData* GetDefaultForTeam(const std::string& teamID);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Costume.json"); }
};

namespace CostumeDataExtensions {
// The group's costume; else (logged when the group names a missing row) the default of the
// character's team; else null, logged.
CostumeData* GetCostume(const CharacterData* characterData);
} // namespace CostumeDataExtensions

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CostumeDataManager, CostumeData>;
extern template class OrvCore::DataManagerV2<CostumeDataManager, CostumeData>;
