// Where the screens send a player who lacks an item. Covering a currency shortage answers at once
// when the amount is held and otherwise offers the purchase; the dialogue that lists where an item
// is earned is not built yet, so a find request is handed to whoever fills OnFind and logged.
#pragma once
#include <functional>
#include <memory>
#include <string>

class RewardEntry;

class FindItemController {
public:
    static constexpr const char* kShortName = "frontEnd_find_item";
    static constexpr const char* targetCurrency = "target_currency";
    using Finished = std::function<void(bool success)>;

    // The find dialogue's stand-in: receives the key and the item.
    static inline std::function<void(const std::string& key, const std::shared_ptr<RewardEntry>& item)> OnFind;

    // Where to find one item.
    static void ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item);
    // Covers amount of the currency: finished(true) at once when it is held, else once the
    // purchase offer has bought the shortfall. exactConversion and confirm are the dialogue's.
    static void ShowUpsellAndFind(const std::string& currencyID, int amount, bool exactConversion, bool confirm,
                                  Finished finished);
};
