// The feature locks of the player section: which front-end menus the player's buildings or rank
// have opened.
#include "core/data/OrvLocalization.h"
#include "engine/util/Text.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionHooks.h"
#include "session/player/FeatureUnlockHook.h"
#include "session/player/QFPlayerData.h"

bool QFPlayerData::IsFeatureUnlocked(MenuType menuType, std::string& requirement) const {
    requirement.clear();
    SessionHooks::EnsureInstalled();
    if (FeatureUnlockHook::buildingRequirement) {
        if (auto verdict = FeatureUnlockHook::buildingRequirement(menuType)) {
            requirement = std::move(verdict->requirement);
            return verdict->unlocked;
        }
    }
    // Without the rank thresholds there is no rank to hold a menu back.
    RefreshRankXpData();
    if (!RankTable() || !PlayerRankRewardsDataManager::HasInstance()) {
        return true;
    }
    const int needed = PlayerRankRewardsDataManager::Instance().GetModeUnlockedLevel(menuType);
    if (RankXpLevelData.mCurrentLevel >= needed) {
        return true;
    }
    requirement = OrvCore::OrvLocalization::Get("!!RANK_REQUIRED");
    Engine::ReplaceAll(requirement, "<val1>", std::to_string(needed));
    return false;
}

bool QFPlayerData::IsFeatureUnlocked(MenuType menuType) const {
    std::string ignored;
    return IsFeatureUnlocked(menuType, ignored);
}
