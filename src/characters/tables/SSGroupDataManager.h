// The table "db_SSGroup.json". So far its rows read their ID and their default skin; the rest
// belongs to the characters.
#pragma once
#include <string_view>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/DataManager.h"

class SSGroupData : public OrvCore::LoadableData {
public:
    std::string DefaultSkinVisualID;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        DefaultSkinVisualID = OrvCore::DataTables::RowText(row, "DefaultSkin");
    }

    // The group's skin of that id, the default skin for an empty id; none without a match.
    SkinVisualData* GetSkinVisualData(std::string_view skinId) const;
};

class SSGroupDataManager : public OrvCore::DataManager<SSGroupDataManager, SSGroupData> {
public:
    SSGroupDataManager() { AddDependency(SkinVisualDataManager::Instance()); }

    // Releases the character bundles the groups' skins hold; nothing while the resource manager
    // does not read from bundles.
    void UnloadAllCharacterAssetBundles();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SSGroup.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
extern template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;
