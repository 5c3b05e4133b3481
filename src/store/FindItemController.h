// Where the screens send a player who lacks an item: the popup "frontEnd_find_item". It names
// the item and how many the player owns, lists where more can be earned (the where-to-get list,
// each place one tap away) and offers the conversions of hard currency it was pushed with, one
// after another; once the last is done its caller hears whether it went through. A dialogue left
// by its frame tells its caller false. The popup finishes opening only once the list is ready.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "navigation/HomeHooks.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Transform;
}
class CharacterItem;
class RewardEntry;
class StoreData;

// One tab of the dialogue's row of items: the item's tile and the frame that marks the tab chosen.
class FindItemItemTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> ItemAttachPoint;
    Engine::Ref<Engine::GameObject> SelectedRoot;
    Engine::Ref<ItemTileScript> attachedItem;
    bool isSelected = false;

    // A tab with its frame and attach point under parent, made in code like the link tiles.
    static FindItemItemTile* Create(Engine::Transform* parent, int index, float x, float size);
    void SelectItem();
    void UnselectItem();
    // A generic item tile under the attach point, kept; null without the tile template.
    ItemTileScript* AttachItem();
};

class FindItemController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_find_item";
    static constexpr const char* targetCurrency = "target_currency";
    // The push keys of the conversion road.
    static constexpr const char* targetCurrencyList = "target_currencyList";
    static constexpr const char* convertCosts = "convert_costs";
    static constexpr const char* finishCallback = "finish_callback";
    static constexpr const char* skipCurrencyConvert = "skip_currencyConvert";
    static constexpr const char* storeIndexKey = "store_index";
    static constexpr const char* infoNoRedirectSection = "item_NO_redirect";
    // The character the caller is dealing with: kept, not shown.
    static constexpr const char* infoCurrentWrestler = "current_wrestler";
    // The boost whose own count includes the one the player always has.
    static constexpr const char* kCityWorkerBoost = "Boost_CityWorker_001";
    using Finished = std::function<void(bool success)>;

    // One planned conversion: the row that performs it and how much of its currency to obtain.
    struct FindUpsellConversion {
        StoreData* storeData = nullptr;
        int amountNeeded = 0;
        std::shared_ptr<RewardEntry> rewardEntry;
        std::string currencyId;
        bool operator==(const FindUpsellConversion&) const = default;
    };
    // The conversions the player is asked to confirm, and who hears the result.
    struct FindRequest {
        std::vector<FindUpsellConversion> conversions;
        bool skipConvert = false;
        int storeIndex = -1;
        Finished finished;
    };

    // Told of every item the dialogue is asked to show, before it is queued.
    static inline std::function<void(const std::string& key, const std::shared_ptr<RewardEntry>& item)> OnFind;

    // Queues the dialogue with the one item under key.
    static void ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item);
    // Queues the dialogue with these push parameters as they are.
    static void ShowUpsellAndFind(UIScreen::InfoPtr parameters);
    // The currency upsell for amountCost of the currency: onFinish(true) at once when it is held;
    // else the shortfall is converted (whole packages unless convertExactAmount), at once or after
    // the player confirms it here; a currency that nothing converts into is shown where it is
    // found and onFinish hears false.
    static void ShowUpsellAndFind(const std::string& currencyId, int amountCost, bool convertExactAmount,
                                  Finished onFinish, bool showConfirmation);
    // The same for one store package, whose conversion its caller performs.
    static void ShowUpsellAndFind(StoreData* package, int amountCost, Finished onFinish,
                                  bool showConfirmation, int storeIndex);
    // The same for several costs (currency id, amount), in their order.
    static void ShowUpsellAndFind(const std::vector<std::pair<std::string, int>>& costs,
                                  bool convertExactAmount, Finished onFinish, bool showConfirmation);
    // Queues the find-item screen with the conversions to confirm under the push keys above.
    static void ShowConversions(FindRequest request);
    // Shows where the currencies that cannot be converted are found.
    static void ShowWhereToFind(const std::vector<std::shared_ptr<RewardEntry>>& missing);

    // --- the screen -----------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_ItemName, val_OwnCount, val_ItemDesc, ConvertDescription, convertPriceLabel,
        val_OwnLabel, val_EffectList;
    Engine::Ref<Engine::GameObject> Convert_Root, ItemNotAvailObject, redirectRoot;
    // The one item's tile, or the row of tabs when several items are shown.
    Engine::Ref<Engine::GameObject> SingleItemAttachPoint, ItemGrid_Root;
    // A car part's effect lines, and the button to the parts cache.
    Engine::Ref<Engine::GameObject> weaponDescRoot, ButtonWeaponCache;
    // Buttons a dialogue's layout may hold besides; absent ones are skipped.
    Engine::Ref<Engine::GameObject> ButtonGoRoster, ButtonGoLoot, UnavailableGO, ButtonGetMore, ButtonFind;
    // The conversion's target tile inside the conversion panel, and the buy button's icon of the
    // currency it spends.
    Engine::Ref<Engine::GameObject> convertItemTileRoot;
    Engine::Ref<Engine::Image> convertCurrencyIcon;
    // The row of tabs scrolls sideways; the start tab's place in it, 0 to 1.
    Engine::Ref<Engine::ScrollRect> itemScroller;
    float scrollPos = 0;
    std::shared_ptr<CharacterItem> mCurrentWrestler;
    std::vector<Engine::Ref<FindItemItemTile>> itemTileHolders;
    std::vector<Engine::Ref<ItemTileScript>> itemTiles;
    Engine::Ref<HomeHooks::RedirectList> redirectList;
    // The where-to-get section stays hidden.
    bool noRedirect = false;
    bool isWaitingOnRedirectLink = false;

    std::shared_ptr<RewardEntry> targetItem;
    std::vector<std::shared_ptr<RewardEntry>> targetItemsList;
    std::vector<FindUpsellConversion> conversions;
    Finished OnFinishConvert;
    // The conversion is confirmed here but performed by the caller.
    bool skipConvert = false;
    int storeIndex = -1;
    int selectedTabIndex = 0;
    // Pushed with more than one conversion.
    bool multiConvert = false;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    // Left without a conversion: the caller hears false, once, since a caller waiting on the
    // dialogue's result would otherwise wait for ever.
    void CloseScreen() override;
    // The count shown beside the item: owned parts for a car part, else the balance (one more for
    // the city-worker boost).
    static int OwnCount(const RewardEntry& item);
    // The health pack's bank increase, the whole part of 1 / ratio; 0 (logged) for a ratio that
    // is not positive, which would otherwise divide by zero.
    static int HealthPackCapIncrease(float ratio);
    // The conversion shown: a player short of gems is offered the packs, else it goes out.
    void OnClickConvert();
    // A tab of the row: its item is described and its conversion shown.
    void OnClickItemAsTab(Engine::GameObject* tile);
    // Opens the parts cache on its main page.
    void OnClickWeaponChache();
    // Hides the go-to, unavailable, get-more and find buttons that are present.
    void ClearAllButtons();
    // What the conversion of index costs in its source currency.
    static int ConvertCost(const FindUpsellConversion& conversion);

private:
    void Populate();
    void Describe(bool keepPosition = false);
    Engine::Routine ListWait();
    Engine::Routine PostPushWhenListed();
    Engine::RoutineHandle listWait_;
    void UpdateConvertDisplay(int index);
    void ConvertCurrency(const FindUpsellConversion& conversion);
    // A single conversion's purchase prompt waits for a store pack offer on screen to close.
    Engine::Routine ShowHardCurrencyPromptWhenFree(std::function<void()> prompt);
    Engine::RoutineHandle hardCurrencyPrompt_;
    void MakeTabs();
    void SelectTab(int index);
    // Puts the tab row at scrollPos, and again once the row is on screen (a layout pass before
    // would move it).
    Engine::Routine ScrollToPosition();
    Engine::RoutineHandle scroll_;
    // Drops a conversion that went through and shows the next; nothing with fewer than two.
    void FinishConvert(const FindUpsellConversion& conversion);
};
