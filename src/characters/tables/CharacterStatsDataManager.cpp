/*
 * Reads the stat rows and picks out the ones a display query may show; the query writes each value
 * into the picked row itself, so the pointers returned are the table's own rows.
 */
#include "characters/tables/CharacterStatsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterStatsDataManager, CharacterStatsData>;
template class OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData>;

#include "core/RJUtils.h"

// The base is built afresh instead of copied, so the ID has to be carried over by SetID, and a
// field added to the class stays at its default in copies until it is added here.
CharacterStatsData::CharacterStatsData(const CharacterStatsData& other)
    : OrvCore::LoadableData(), _DisplayName(other._DisplayName), _ForDisplay(other._ForDisplay),
      _MaxValue(other._MaxValue), _ToolTip(other._ToolTip) {
    SetID(other.ID());
    CurrentValue = other.CurrentValue;
}

void CharacterStatsData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    _StatsColumnName = RJUtils::LoadString(r, "StatsColumnName", "");
    _DisplayName = RJUtils::LoadString(r, "DisplayName", "");
    _ForDisplay = RJUtils::LoadBool(r, "ForDisplay", false);
    _MaxValue = RJUtils::LoadFloat(r, "MaxValue", 0.0f);
    _ToolTip = RJUtils::LoadString(r, "Tooltip", "");
}

std::vector<CharacterStatsData*> CharacterStatsDataManager::ShownRows() const {
    std::vector<CharacterStatsData*> out;
    for (CharacterStatsData* row : DatabaseArray) {
        // The first row of each non-empty ID owns it.
        if (row->ForDisplay() && !row->ID().empty() && FindKeyedRow(row->ID()) == row) {
            out.push_back(row);
        }
    }
    return out;
}
