// Where the screens send a player who lacks an item. Covering a currency shortage answers at once
// when the amount is held and otherwise offers the purchase; the dialogue that lists where an item
// is earned is not built yet, so a find request is handed to whoever fills OnFind and logged.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RewardEntry;
class StoreData;

class FindItemController {
public:
    static constexpr const char* kShortName = "frontEnd_find_item";
    static constexpr const char* targetCurrency = "target_currency";
    // The push keys of the conversion road.
    static constexpr const char* targetCurrencyList = "target_currencyList";
    static constexpr const char* convertCosts = "convert_costs";
    static constexpr const char* finishCallback = "finish_callback";
    static constexpr const char* skipCurrencyConvert = "skip_currencyConvert";
    static constexpr const char* storeIndexKey = "store_index";
    using Finished = std::function<void(bool success)>;

    // One planned conversion: the row that performs it and how much of its currency to obtain.
    struct FindUpsellConversion {
        StoreData* storeData = nullptr;
        int amountNeeded = 0;
        std::shared_ptr<RewardEntry> rewardEntry;
        std::string currencyId;
    };
    // The conversions the player is asked to confirm, and who hears the result.
    struct FindRequest {
        std::vector<FindUpsellConversion> conversions;
        bool skipConvert = false;
        int storeIndex = -1;
        Finished finished;
    };

    // The find dialogue's stand-in: receives the key and the item.
    static inline std::function<void(const std::string& key, const std::shared_ptr<RewardEntry>& item)> OnFind;

    // Where to find one item.
    static void ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item);
    // Covers amount of the currency: finished(true) at once when it is held, else once the
    // purchase offer has bought the shortfall. Without confirm the shortfall is converted at once
    // (whole packages unless exactConversion), and finished hears whether everything is covered.
    static void ShowUpsellAndFind(const std::string& currencyID, int amount, bool exactConversion, bool confirm,
                                  Finished finished);
    // Queues the find-item screen with the conversions to confirm under the push keys above.
    static void ShowConversions(FindRequest request);
    // Shows where the currencies that cannot be converted are found.
    static void ShowWhereToFind(const std::vector<std::shared_ptr<RewardEntry>>& missing);
};
