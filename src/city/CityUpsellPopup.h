// Where the game asks the player to make up for what a purchase lacks. So far only the request to
// raise the popup for one short currency; the popup screen comes with the city screens.
#pragma once
#include <functional>
#include <string>

class CityUpsellPopup {
public:
    static constexpr const char* kScreenName = "UI_FrontEnd_CityUpsell";
    static constexpr const char* infoLowCurrency = "infoLowCurrency";
    static constexpr const char* infoLowAmount = "infoLowAmount";
    static constexpr const char* infoCallback = "infoCallback";
    static constexpr const char* infoFromStore = "infoFromStore";
    using Callback = std::function<void()>;

    // Queues the popup for one currency and the amount needed (the target, not the difference).
    static void RaiseUpsellPopup(const std::string& lowCurrencyID, int lowCurrencyAmount, Callback callback,
                                 CityUpsellPopup* cityUpsellScreen = nullptr, bool isFromStore = false);
};
