/*
 * Reads the rarity band and level cap of each character group and answers whether a group may
 * appear at a given rarity. The manager's base templates are instantiated here because the header
 * declares them extern.
 */
#include "events/pvp/PVPBotConfigDataManager.h"

#include "core/RJUtilsRecords.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPBotConfigDataManager, PVPBotConfigData>;
template class OrvCore::DataManager<PVPBotConfigDataManager, PVPBotConfigData>;

void PVPBotConfigData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    const auto id = OrvCore::RJRecordUtils::LoadString(cells, "SSGroupID");
    if (!id) {
        throw OrvCore::KeyNotFoundException("missing SSGroupID");
    }
    SetID(*id);
    RarityMin = OrvCore::RJRecordUtils::LoadInt(cells, "MinRarity");
    RarityMax = OrvCore::RJRecordUtils::LoadInt(cells, "MaxRarity");
    MaxLevel = OrvCore::RJRecordUtils::LoadInt(cells, "MaxLevel");
}

bool PVPBotConfigDataManager::IsValidForPVP(std::string_view ssGroupID, int rarity) {
    const PVPBotConfigData* row = GetData(ssGroupID, true);
    // Both ends of the band count: 2 to 4 admits 2 and 4 but not 5. MaxLevel plays no part.
    return row && row->RarityMin <= rarity && rarity <= row->RarityMax;
}
