#include "factions/feud/FactionFeudScoringDataManager.h"

#include "core/RJUtils.h"
#include "core/data/SharedRowIds.h"
#include "core/data/TableInstance.h"

void FactionFeudScoringData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Every column but the description is required: a row without one stops the table's parse.
    SetID(OrvCore::RJUtils::LoadString(r, "FactionFeudScoringID").value_or(""));
    InValue = OrvCore::RJUtils::LoadInt(r, "InValue");
    OutValue = OrvCore::RJUtils::LoadInt(r, "OutValue");
    Parameter = OrvCore::RJUtils::LoadString(r, "Parameter").value_or("");
    ParameterDescription = OrvCore::RJUtils::LoadString(r, "ParameterDescription", "");
}

namespace {
// Each group (ID) has a row per entry.
[[maybe_unused]] const bool sharesRowIds = OrvCore::AllowSharedRowIds("db_FactionWarsScoring.json");
} // namespace

template class OrvCore::DataManagerCore<FactionFeudScoringDataManager, FactionFeudScoringData>;
template class OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData>;
