/*
 * Loads the cache steps and finds the smallest, the largest or the next limit by scanning the rows
 * at each call. Populate throws on a row it can't use.
 */
#include "gear/parts/WeaponCacheLimitDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
template class OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData>;

#include <algorithm>

#include "core/RJUtils.h"
#include "engine/Format.h"

void WeaponCacheLimitData::Populate(const Engine::Json::Object* object) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    // Both keys are checked before anything is stored, so a row lacking one throws with its fields
    // untouched.
    for (const char* key : {"lmt", "cost"}) {
        if (!row.contains(key)) {
            LogMissingRequiredField(key);
            throw OrvCore::KeyNotFoundException(std::string("a part cache step has no \"") + key + "\"");
        }
    }
    SetID(RJUtils::LoadString(row, "lmt", ""));
    // The limit is parsed from the ID, so a row's key and its Limit are the same number.
    if (!Engine::TryParseInt(ID(), Limit)) {
        throw OrvCore::FormatException("part cache limit \"" + ID() + "\" is not a whole number");
    }
    HCCost = RJUtils::LoadInt(row, "cost");
}

int WeaponCacheLimitDataManager::GetDefaultLimit() const {
    int smallest = 0;
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        // The first row seeds the minimum; comparing with the initial 0 would keep every positive
        // limit from winning.
        smallest = i == 0 ? DatabaseArray[i]->Limit : std::min(smallest, DatabaseArray[i]->Limit);
    }
    return smallest;
}

int WeaponCacheLimitDataManager::GetMaxLimit() const {
    int largest = 0;
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        largest = i == 0 ? DatabaseArray[i]->Limit : std::max(largest, DatabaseArray[i]->Limit);
    }
    return largest;
}

WeaponCacheLimitData* WeaponCacheLimitDataManager::GetNextCap(int cap) const {
    for (WeaponCacheLimitData* row : DatabaseArray) {
        // The scan stops at the first match, so rows must ascend for this to be the nearest step:
        // with 50, 75, 100, a cap of 60 gives 75 and a cap of 100 gives null.
        if (row->Limit > cap) {
            return row;
        }
    }
    return nullptr;
}
