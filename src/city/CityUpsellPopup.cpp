#include "city/CityUpsellPopup.h"

#include <memory>
#include <utility>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "session/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/popups/SimplePopupController.h"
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

namespace {

using Economy::Resources;

int Balance(const std::string& id) {
    QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(id) : 0;
}

void Push(UIScreen::InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(CityUpsellPopup::kScreenName, std::move(info));
    }
}

} // namespace

void CityUpsellPopup::AttemptPurchase(Callback purchaseCallback, const CostMap& costs, bool requiresWorker,
                                      int newJobTime, bool autoPurchaseNonHCUpsells) {
    (void)newJobTime;
    if (requiresWorker || autoPurchaseNonHCUpsells) {
        // No build job or conversion process exists yet; the currency checks below still hold.
        Engine::Debug::LogWarning("CityUpsellPopup: builders and automatic conversion are not offered here");
    }
    Callback retry = [purchaseCallback, costs] { AttemptPurchase(purchaseCallback, costs, false, 0, false); };
    for (const auto& [id, amount] : costs) {
        if (RaiseIfCostOverLimit(id, amount, retry)) {
            return;
        }
    }
    CostMap shortfall;
    for (const auto& [id, amount] : costs) {
        if (Balance(id) < amount) {
            shortfall.emplace(id, amount);
        }
    }
    if (!PreCheckStoreData(shortfall)) {
        return;
    }
    if (shortfall.empty()) {
        if (purchaseCallback) {
            purchaseCallback();
        }
        return;
    }
    if (shortfall.size() == 1 && shortfall.begin()->first == "HardCurrency") {
        RaiseUpsellPopup("HardCurrency", costs.at("HardCurrency"), std::move(retry), nullptr, false);
        return;
    }
    RaiseMultiUpsellPopup(costs, std::move(purchaseCallback));
}

bool CityUpsellPopup::RaiseIfCostOverLimit(const std::string& currencyID, int itemCost, Callback callback) {
    QFResourceData* resources = Resources();
    const int capacity = resources ? resources->GetCurrencyCapacity(currencyID) : -1;
    if (capacity >= 0 && capacity < itemCost && Balance(currencyID) < itemCost) {
        RaiseUpsellOverLimitPopup(currencyID, itemCost, std::move(callback));
        return true;
    }
    return false;
}

bool CityUpsellPopup::PreCheckStoreData(const CostMap& shortCosts) {
    for (const auto& [id, amount] : shortCosts) {
        (void)amount;
        if (MiscParams::HasInstance() && MiscParams::Instance().GetUpsellForCurrency(id)) {
            continue;
        }
        std::string notice = OrvCore::OrvLocalization::Get("!!UPSELL_CANNOT_UPSELL_CURRENCY");
        std::string name = id;
        if (const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true)) {
            name = row->CurrencyName();
        }
        if (const std::size_t at = notice.find("[0]"); at != std::string::npos) {
            notice.replace(at, 3, name);
        }
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowNotice(notice, 1.0f);
        }
        return false;
    }
    return true;
}

void CityUpsellPopup::RaiseMultiUpsellPopup(const CostMap& shortCosts, Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoShortCostsList, shortCosts);
    info->Add(infoCallback, std::move(callback));
    Push(std::move(info));
}

void CityUpsellPopup::RaiseUpsellOverLimitPopup(const std::string& currencyID, int targetAmt, Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoOverLimitID, currencyID);
    info->Add(infoOverLimitAmt, targetAmt);
    info->Add(infoCallback, std::move(callback));
    Push(std::move(info));
}
