// The table "db_SkinVisual.json". So far its rows read their ID, the bundle group and model name
// that name their on-demand bundles, and hold the bundles loaded for them; the rest belongs to the
// character visuals.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "content/bundles/BundleTypes.h"
#include "core/data/DataManager.h"
#include "engine/Bundle.h"

class SkinVisualData : public OrvCore::LoadableData {
public:
    // The bundle group ("brawlers") and the model name ("kit") of the skin's character bundle.
    std::string Group;
    std::string Prefab;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "a0"));
        Group = OrvCore::DataTables::RowText(row, "Group");
        Prefab = OrvCore::DataTables::RowText(row, "Prefab");
    }

    // The skin's bundle of that package type; empty for a type the skin has no bundle of.
    std::string GetODBAssetBundleName(OrvCore::ODBPackageType type) const;
    // Keeps a loaded bundle for the package type (a later one of the same type replaces it).
    void CacheBundleToDict(OrvCore::ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle);
    // The bundle kept for the type, or none.
    std::shared_ptr<Engine::AssetBundle> GetODBPackage(OrvCore::ODBPackageType type) const;
    // Hands every kept bundle back to the bundle manager and forgets them.
    void UnloadCachedBundles();

private:
    std::map<OrvCore::ODBPackageType, std::shared_ptr<Engine::AssetBundle>> bundles_;
};

class SkinVisualDataManager : public OrvCore::DataManager<SkinVisualDataManager, SkinVisualData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SkinVisual.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
extern template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;
