#include "gear/parts/WeaponCacheLimitDataManager.h"

#include <optional>

#include "core/data/TableInstance.h"
#include "engine/Format.h"

template class OrvCore::DataManagerCore<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
template class OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData>;

int WeaponCacheLimitDataManager::GetDefaultLimit() {
    if (!HasInstance()) {
        return 0;
    }
    std::optional<int> smallest;
    for (const WeaponCacheLimitData* row : Instance().GetDatabase()) {
        int limit = 0;
        if (row && Engine::TryParseInt(row->ID(), limit) && (!smallest || limit < *smallest)) {
            smallest = limit;
        }
    }
    return smallest.value_or(0);
}
