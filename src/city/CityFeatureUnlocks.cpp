/*
 * Answers whether a front-end menu must wait for a building. Install puts a lambda into the player
 * section's hook; each call finds the running city and passes its houses and building table to
 * Check. Check builds a map from menu name to requirement the first time the table has rows, then
 * compares the level needed with the highest one held.
 */
#include "city/CityFeatureUnlocks.h"

#include "city/CityFeature.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobHouseList.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Text.h"

std::optional<FeatureUnlockHook::Verdict> CityFeatureUnlocks::Check(MenuType menuType,
                                                                    const OrvCore::JobHouseList& houses,
                                                                    const OrvCore::IJobHouseDataManager& table) {
    if (!cache_) {
        CacheUnlockFeatureRequirements(table);
    }
    if (!cache_) {
        return std::nullopt;
    }
    const auto found = cache_->find(MenuTypes::Name(menuType));
    if (found == cache_->end()) {
        return std::nullopt;
    }
    const Requirement& needed = found->second;
    FeatureUnlockHook::Verdict verdict;
    // A row at level 3 keeps the menu locked while the highest such building is level 2, and stops
    // doing so at 3.
    if (houses.GetHighestLevel(needed.bid) < needed.lvl) {
        verdict.unlocked = false;
        verdict.requirement = OrvCore::OrvLocalization::Get("!!BUILDING_REQUIRED");
        Engine::ReplaceAll(verdict.requirement, "<name>", OrvCore::OrvLocalization::Get(needed.nm));
        Engine::ReplaceAll(verdict.requirement, "<level>", std::to_string(needed.lvl));
    }
    return verdict;
}

void CityFeatureUnlocks::CacheUnlockFeatureRequirements(const OrvCore::IJobHouseDataManager& table) {
    if (table.RowCount() == 0) {
        return; // tried again on the next check
    }
    // Engaged before the loop, so a table whose rows unlock no menu still leaves an empty map
    // behind and is not read again on each check.
    cache_.emplace();
    for (std::size_t i = 0; i < table.RowCount(); ++i) {
        const OrvCore::JobHouseData* row = table.RowAt(i);
        for (const auto& [feature, amount] :
             row->GetResultItems(OrvCore::JobHouseData::ResultType::UnlockFeature)) {
            (*cache_)[feature] = Requirement{row->bid, row->lvl, row->nm};
        }
    }
}

void CityFeatureUnlocks::Install() {
    FeatureUnlockHook::buildingRequirement = [](MenuType menuType) -> std::optional<FeatureUnlockHook::Verdict> {
        using Orv::GameFeatures::CityFeature;
        CityFeature* city = CityFeature::Instance();
        // A city that is switched off holds no buildings; it must not lock menus it cannot open.
        if (!city || !city->IsFeatureActive() || !city->city.jobHouses.jobHouseDataManager) {
            return std::nullopt;
        }
        return city->featureUnlocks.Check(menuType, city->city.jobHouses, *city->city.jobHouses.jobHouseDataManager);
    };
}
