/*
 * Parses a trophy row into its id, boost text and art path.
 */
#include "factions/feud/FactionFeudTrophyDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

void FactionFeudTrophyData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(OrvCore::RJUtils::LoadString(r, "TrophyID").value_or(""));
    trophyBoost = OrvCore::RJUtils::LoadString(r, "TrophyBoost").value_or("");
    const std::string art = OrvCore::RJUtils::LoadString(r, "TrophyArt", "");
    // A missing name stays empty instead of becoming the bare folder, since callers skip only an
    // empty path; "cup" would give "UI/FactionFeuds/cup".
    trophyArt = art.empty() ? std::string() : "UI/FactionFeuds/" + art;
}

template class OrvCore::DataManagerCore<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
template class OrvCore::DataManager<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
