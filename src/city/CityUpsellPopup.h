// Where the game asks the player to make up for what a purchase lacks: the pay-or-upsell decision
// for a whole cost map and the requests that raise the popup. The popup screen itself comes with
// the city screens; builders and the automatic conversion come with the city's build jobs.
#pragma once
#include <functional>
#include <map>
#include <string>

class CityUpsellPopup {
public:
    static constexpr const char* kScreenName = "UI_FrontEnd_CityUpsell";
    static constexpr const char* infoLowCurrency = "infoLowCurrency";
    static constexpr const char* infoLowAmount = "infoLowAmount";
    static constexpr const char* infoCallback = "infoCallback";
    static constexpr const char* infoFromStore = "infoFromStore";
    static constexpr const char* infoShortCostsList = "infoShortCostsList";
    static constexpr const char* infoOverLimitID = "infoOverLimitID";
    static constexpr const char* infoOverLimitAmt = "infoOverLimitAmt";
    using Callback = std::function<void()>;
    // Currency id -> amount, in id order.
    using CostMap = std::map<std::string, int>;

    // Runs purchaseCallback at once when every cost is held; otherwise a cost over its currency's
    // cap raises only the over-limit popup, a currency the store cannot convert into raises a
    // notice, and any other shortfall is offered for purchase, the callback running once it has
    // been bought. The popups of the cap and of hard currency retry the whole decision.
    static void AttemptPurchase(Callback purchaseCallback, const CostMap& costs, bool requiresWorker = false,
                                int newJobTime = 0, bool autoPurchaseNonHCUpsells = false);
    // True (and the over-limit popup raised) when the cost cannot fit under the currency's cap.
    // A negative capacity means no cap; a player who holds the cost already is never over.
    static bool RaiseIfCostOverLimit(const std::string& currencyID, int itemCost, Callback callback);
    // Every short currency has a store row that converts into it; at the first without one the
    // notice names it and the answer is false.
    static bool PreCheckStoreData(const CostMap& shortCosts);
    static void RaiseMultiUpsellPopup(const CostMap& shortCosts, Callback callback);
    static void RaiseUpsellOverLimitPopup(const std::string& currencyID, int targetAmt, Callback callback);

    // Queues the popup for one currency and the amount needed (the target, not the difference).
    static void RaiseUpsellPopup(const std::string& lowCurrencyID, int lowCurrencyAmount, Callback callback,
                                 CityUpsellPopup* cityUpsellScreen = nullptr, bool isFromStore = false);
};
