// Front-end menus that a building's level opens: a building row whose "UnlockFeature" result
// names a menu makes that menu wait until the city holds the building at the row's level.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "core/features/MenuType.h"
#include "session/player/FeatureUnlockHook.h"

namespace OrvCore {
class IJobHouseDataManager;
class JobHouseList;
} // namespace OrvCore

class CityFeatureUnlocks {
public:
    // None when no building row unlocks the menu: the rank rule decides it then. The table is read
    // once it has rows; an empty table is read again on the next call.
    std::optional<FeatureUnlockHook::Verdict> Check(MenuType menuType, const OrvCore::JobHouseList& houses,
                                                    const OrvCore::IJobHouseDataManager& table);
    // The player section's building requirement cache: built from the table once it has rows.
    void CacheUnlockFeatureRequirements(const OrvCore::IJobHouseDataManager& table);
    // Fills the player section's hook with the running city's answer.
    static void Install();

private:
    struct Requirement {
        std::string bid;
        int lvl = 0;
        std::string nm;
    };
    // Menu name -> the building row that unlocks it, the last row in table order winning. Copies,
    // so a reloaded table leaves nothing dangling.
    std::optional<std::map<std::string, Requirement>> cache_;
};
