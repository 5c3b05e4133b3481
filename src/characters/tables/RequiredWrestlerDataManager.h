// The table "db_RequiredWrestlers.json": the superstar groups, and which of their bundles, that the
// connect scene always loads.
#pragma once
#include "characters/tables/CharacterDataManager.h"
#include "content/bundles/BundleTypes.h"
#include "core/data/DataManager.h"

class CharacterData;

class RequiredWrestlerData : public OrvCore::LoadableData {
public:
    OrvCore::AssetBundleAssetType AssetBundleType = OrvCore::AssetBundleAssetType::None;
    OrvCore::ODBPackageType ODBType = OrvCore::ODBPackageType::NONE;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "WrestlerIDPrefix"));
        AssetBundleType = OrvCore::AssetBundleAssetTypeFromName(OrvCore::DataTables::RowText(row, "BundleType"));
        ODBType = OrvCore::PackageTypeOf(AssetBundleType);
    }
};

class RequiredWrestlerDataManager
    : public OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData> {
public:
    RequiredWrestlerDataManager() { AddDependency(CharacterDataManager::Instance()); }

    // Whether some row asks for the character bundle of that character's superstar group.
    bool IsRequiredWrestler(const std::string& ssGroupId) const;
    // The same for a character row, through its superstar group; a character whose group is not
    // in the group table has no group id and is not required.
    bool IsRequiredWrestler(const CharacterData& character) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RequiredWrestlers.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RequiredWrestlerDataManager, RequiredWrestlerData>;
extern template class OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData>;
