// The city, events and roster pieces that fill store/'s slots; part of the composition root because it
// names them.
#include "store/StoreFeatureHooks.h"

#include "city/CityUpsellPopup.h"
#include "city/InventoryModalsScript.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "home/HomeEventCarousel.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/tiles/ItemManager.h"

// Fills the store's slots with calls into the city, events and roster code, so the store can open
// their popups and read their rows without naming them. All but one are functions that find their
// target when called; the roster hub's screen name is a plain value, set once here. Where a
// manager or table may not be ready, the function does nothing or returns null, so callers must
// check returned pointers.
void StoreFeatureHooks::Install() {
    // The main menu.
    startAdvertLoadRetry = [] {
        if (HomeEventCarousel::HasInstance()) {
            HomeEventCarousel::Instance()->StartAdvertLoadRetryCoroutine();
        }
    };
    // The city.
    attemptCityPurchase = [](std::function<void()> bought, const std::string& currencyID, int amount) {
        // The price is passed as a collection with a single currency and amount pair, and the
        // callback is moved because this function has no further use for it.
        CityUpsellPopup::AttemptPurchase(std::move(bought), {{currencyID, amount}});
    };
    showReward = [](const std::shared_ptr<RewardEntry>& entry, bool noButtons) {
        InventoryModalsScript::ShowReward(entry, noButtons);
    };
    showLoot = [](const CurrencyData* loot, int amount, bool noButtons, bool bonus, const std::string& bonusDescription) {
        InventoryModalsScript::ShowLoot(loot, amount, noButtons, bonus, bonusDescription);
    };

    // The events.
    carouselRow = [](const std::string& carouselID) -> const EventCarouselData* {
        EventCarouselDataManager& table = EventCarouselDataManager::Instance();
        // Until the table has loaded, the answer is null without a lookup, so a caller cannot tell
        // an unloaded table from an unknown id.
        return table.IsLoaded() ? table.GetData(carouselID, true) : nullptr;
    };
    carouselRowTexts = [](const EventCarouselData& row, std::string& title, std::string& description) {
        // Both strings belong to the caller and are overwritten, whatever they held before.
        title = row.Title;
        description = row.Description;
    };

    // The roster.
    populateItemPanel = [](Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                           PosterTileMode posterMode, CurrencyTileScript::TileMode currencyMode, bool isGachaReveal,
                           bool showInventoryPopup) -> Engine::GameObject* {
        // Without an item manager no panel is made, and null tells the caller there is no object
        // to place or change.
        if (!ItemManager::HasInstance()) {
            return nullptr;
        }
        return ItemManager::Instance()->PopulateItemPanel(parent, reward, posterMode, currencyMode, isGachaReveal,
                                                          showInventoryPopup);
    };
    showPosterDetails = [](PosterData* poster) { PosterManagementController::ShowPosterDetailsPopup(poster); };
    rosterHubScreen = RosterHubController::kShortName;
    openWeaponCache = [] {
        RosterHubController::OpenWeaponCachePopup(nullptr, nullptr, WeaponCacheTabController::WeaponMenuMode::MAIN);
    };
}
