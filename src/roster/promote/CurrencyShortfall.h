// What the promote and activate screens do when the player cannot pay: find the first cost short
// in list order, then decide how to offer the rest (the cap toast, the store's currency popups or
// the upsell). Both screens share it so their checks cannot drift apart.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "roster/promote/ActivatePromoteController.h"

class ItemDataStrings;
class QFResourceData;

namespace CurrencyShortfall {

// The first entry of costs that the player holds less of, in list order, or null. An entry whose
// currency row is missing is skipped; so is a character-shard entry when skipShards is set.
const ItemDataStrings* CheckCurrencyResource(const std::vector<ItemDataStrings>& costs,
                                             const QFResourceData& resources, bool skipShards = false);

enum class Offer {
    // A capped soft currency whose cap is below the amount: buying more cannot help.
    CapToast,
    SoftCurrencyPopup,
    HardCurrencyPopup,
    Upsell,
};

// How a shortage of amount in the currency is offered. A capacity of -1 means the currency has no
// cap, so it never ends in the cap toast.
Offer OfferFor(std::string_view currencyID, int amount, const QFResourceData& resources);

// Shows the offer for the short cost of the character's activation or promotion (mode). The coin
// and gem popups lead to the store, so a store watch for the character starts with them; repress
// runs when the upsell of any other currency has bought the shortfall, so the caller can press its
// button again.
void ShowCurrencyNotEnoughPopup(ActivatePromoteController::Mode mode, const std::string& characterID,
                                const std::string& currencyID, int amount, std::function<void()> repress);

// A gain as the screens write it: "+3", "-3", "+0".
std::string SignedGain(int value);

} // namespace CurrencyShortfall
