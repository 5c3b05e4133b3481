// The table "db_SkinBoosts.json": for each skin boost group, the boosts a superstar earns by
// owning a number of its skins (the default look counts as one).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"

class BoostData;

class SkinBoostsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string SkinBoostGroupID;
    // Skins owned, the default look included, from which the boost applies.
    int SkinCount = 1;
    std::string BoostID;
};

class SkinBoostsDataManager : public OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData> {
public:
    // Every row of the skin boost group, in file order.
    std::vector<SkinBoostsData*> GetBoostsOfGivenBoostGroupID(std::string_view boostGroupID) const;
    // The boosts of a superstar of the group that owns ownedSkins skins (the default look
    // included), in row order. None when no skin row belongs to the group, whatever its group row
    // names; a row whose boost the boost table lacks gives nothing.
    std::vector<BoostData*> GetActiveSkinBoosts(std::string_view ssGroupID, int ownedSkins) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SkinBoosts.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinBoostsDataManager, SkinBoostsData>;
extern template class OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData>;
