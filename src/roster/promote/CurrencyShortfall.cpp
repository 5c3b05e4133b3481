/*
 * Finds the first cost a player cannot meet and turns a short currency into one offer. The steps
 * are separate: a caller can hand the entry from CheckCurrencyResource on to
 * ShowCurrencyNotEnoughPopup, which asks OfferFor what to show. Balances are only read here; a
 * second attempt comes through the store watch or the repress callback.
 */
#include "roster/promote/CurrencyShortfall.h"

#include <utility>

#include "core/data/OrvLocalization.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "roster/promote/StorePurchaseObserver.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "store/CurrencyPrompts.h"
#include "store/FindItemController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"

namespace CurrencyShortfall {

// The result points into costs, so it holds only while that vector lives unchanged. Holding
// exactly the cost is enough: 50 of 50 passes, 49 of 50 is returned.
const ItemDataStrings* CheckCurrencyResource(const std::vector<ItemDataStrings>& costs,
                                             const QFResourceData& resources, bool skipShards) {
    for (const ItemDataStrings& cost : costs) {
        const CurrencyData* currency = cost.GetCurrencyData();
        if (!currency) {
            continue;
        }
        if (skipShards && currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            continue;
        }
        if (resources.GetCurrencyAmount(cost.CurrencyID()) < cost.CurrencyAmount()) {
            return &cost;
        }
    }
    return nullptr;
}

Offer OfferFor(std::string_view currencyID, int amount, const QFResourceData& resources) {
    if (currencyID == "SoftCurrency_Oil" || currencyID == "SoftCurrency_Supply") {
        const int capacity = resources.GetCurrencyCapacity(currencyID);
        // A cap of 1000 against an amount of 1500 ends in the toast. An amount of 1000 still fits
        // and falls through to Upsell, as neither id below matches.
        if (capacity >= 0 && capacity < amount) {
            return Offer::CapToast;
        }
    }
    if (currencyID == "SoftCurrency") {
        return Offer::SoftCurrencyPopup;
    }
    if (currencyID == "HardCurrency") {
        return Offer::HardCurrencyPopup;
    }
    return Offer::Upsell;
}

namespace {

// The low-balance notice naming the amount and the balance, with the way into the store where
// the store can open.
void NeedMoneyPopup(bool hard, int amount) {
    const std::string message = OrvCore::OrvLocalization::Get("!!NEED_MONEY_DESCRIPTION");
    const std::string title = OrvCore::OrvLocalization::Get("!!NEED_MONEY_TITLE");
    if (hard) {
        CurrencyPrompts::ShowNotEnoughHardCurrency(message, amount, true, title);
    } else {
        CurrencyPrompts::ShowNotEnoughSoftCurrency(message, amount, true, title);
    }
}

} // namespace

void ShowCurrencyNotEnoughPopup(ActivatePromoteController::Mode mode, const std::string& characterID,
                                const std::string& currencyID, int amount, std::function<void()> repress) {
    // Without player state no balance or cap can be read, so the offer is then the upsell,
    // whatever the currency.
    const QFResourceData* resources =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    const Offer offer = resources ? OfferFor(currencyID, amount, *resources) : Offer::Upsell;
    switch (offer) {
    case Offer::CapToast:
        OrvCore::ToastController::ShowSimpleText(
            OrvCore::OrvLocalization::Get("!!TOAST_UPSELL_FAILED_CURRENCY_MAX"));
        return;
    case Offer::SoftCurrencyPopup:
    case Offer::HardCurrencyPopup:
        // repress is not used on this path; the store watch started below takes over the return.
        NeedMoneyPopup(offer == Offer::HardCurrencyPopup, amount);
        // Once the player is back from the store with enough, the character's notice brings its
        // screen back.
        StorePurchaseObserver::StartStorePurchaseObserverForCharacterActivate(
            mode, characterID, ActivatePromoteController::kStoreWatchWait);
        return;
    case Offer::Upsell:
        // The upsell for exactly that currency and amount, confirmed by the player; a currency
        // nothing converts into is shown where it is found. Only a bought shortfall presses again.
        FindItemController::ShowUpsellAndFind(
            currencyID, amount, false,
            [repress = std::move(repress)](bool success) {
                if (success && repress) {
                    repress();
                }
            },
            true);
        return;
    }
}

std::string SignedGain(int value) {
    // to_string writes the minus sign itself, so a sign is added only from 0 upwards.
    return (value < 0 ? "" : "+") + std::to_string(value);
}

} // namespace CurrencyShortfall
