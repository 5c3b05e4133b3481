/*
 * Turns a superstar group and an owned-skin count into the boosts they earn. The lookup goes from
 * superstar group to skin boost group through SkinDataManager, then over the matching rows to
 * BoostDataManager, and it keeps no state besides the loaded rows.
 */
#include "crew/skins/SkinBoostsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinBoostsDataManager, SkinBoostsData>;
template class OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData>;

#include "core/RJUtils.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinDataManager.h"

void SkinBoostsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "id", ""));
    SkinBoostGroupID = RJUtils::LoadString(r, "SkinBoostGroupID", "");
    // A row without a count gets 1, which the default look alone already meets.
    SkinCount = RJUtils::LoadInt(r, "SkinCount", 1);
    BoostID = RJUtils::LoadString(r, "BoostID", "");
}

std::vector<SkinBoostsData*>
SkinBoostsDataManager::GetBoostsOfGivenBoostGroupID(std::string_view boostGroupID) const {
    std::vector<SkinBoostsData*> out;
    for (SkinBoostsData* row : DatabaseArray) {
        if (row->SkinBoostGroupID == boostGroupID) {
            out.push_back(row);
        }
    }
    return out;
}

std::vector<BoostData*> SkinBoostsDataManager::GetActiveSkinBoosts(std::string_view ssGroupID,
                                                                   int ownedSkins) const {
    std::vector<BoostData*> out;
    if (!SkinDataManager::HasInstance() || !BoostDataManager::HasInstance()) {
        return out;
    }
    const std::string boostGroup = SkinDataManager::Instance().GetSkinBoostGroupID(ssGroupID);
    // Stops here because rows that lack a SkinBoostGroupID load it as empty and would match an
    // empty group.
    if (boostGroup.empty()) {
        return out;
    }
    for (const SkinBoostsData* row : GetBoostsOfGivenBoostGroupID(boostGroup)) {
        // Thresholds add up: with rows at 1, 3 and 5, owning 3 skins gives the first two boosts.
        if (row->SkinCount <= ownedSkins) {
            if (BoostData* boost = BoostDataManager::Instance().GetData(row->BoostID, true)) {
                out.push_back(boost);
            }
        }
    }
    return out;
}
