#include "city/CityUpsellPopup.h"

#include <memory>
#include <utility>

#include "ui/screens/UIManager.h"

void CityUpsellPopup::RaiseUpsellPopup(const std::string& lowCurrencyID, int lowCurrencyAmount,
                                       Callback callback, CityUpsellPopup* cityUpsellScreen,
                                       bool isFromStore) {
    (void)cityUpsellScreen;
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoLowCurrency, lowCurrencyID);
    info->Add(infoLowAmount, lowCurrencyAmount);
    info->Add(infoCallback, std::move(callback));
    info->Add(infoFromStore, isFromStore);
    UIManager::Instance()->QueuePush(kScreenName, info);
}
