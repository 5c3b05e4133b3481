/*
 * Fills the hooks through which the weapon cache tab and the city reach each other: the tab can
 * ask whether the limit's building stands and open it, and the city's upsell popup can call back
 * into the tab. The lambdas capture nothing and look up the city only when called.
 */
#include "game/PartsCacheHooks.h"

#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/views/CityView.h"
#include "roster/parts/WeaponCacheTabController.h"

namespace PartsCacheHooks {

namespace {
// The building whose levels raise the part cache limit.
constexpr const char* kCacheLimitBuilding = "BLD_Feature_CrewUpgrade";
} // namespace

void Install() {
    using Orv::GameFeatures::CityFeature;
    WeaponCacheTabController::City().hasCacheLimitBuilding = [] {
        CityFeature* city = CityFeature::Instance();
        if (!city) {
            return false;
        }
        for (const auto& house : city->city.jobHouses.JobHouses()) {
            // DataID is optional, so value_or lets a house without one be compared too; the first
            // match ends the search.
            if (house->DataID.value_or("") == kCacheLimitBuilding) {
                return true;
            }
        }
        return false;
    };
    WeaponCacheTabController::City().openCacheLimitBuilding = [] { CityView::DeeplinkToIncreasedResult("WeaponLimit"); };
    CityUpsellPopup::IncreaseCapHook() = [] { WeaponCacheTabController::IncreaseCapFromJobHouse(); };
}

} // namespace PartsCacheHooks
