#include "store/FindItemController.h"

#include <utility>

#include "city/CityUpsellPopup.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/RewardEntry.h"

void FindItemController::ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item) {
    if (OnFind) {
        OnFind(key, item);
        return;
    }
    Engine::Debug::LogWarning("find item: no find dialogue for [" + (item ? item->GetItemID() : std::string()) + "]");
}

void FindItemController::ShowUpsellAndFind(const std::string& currencyID, int amount, bool, bool,
                                           Finished finished) {
    const QFResourceData* resources = Economy::Resources();
    if (amount <= 0 || (resources && resources->GetCurrencyAmount(currencyID) >= amount)) {
        if (finished) {
            finished(true);
        }
        return;
    }
    CityUpsellPopup::AttemptPurchase(
        [finished = std::move(finished)] {
            if (finished) {
                finished(true);
            }
        },
        {{currencyID, amount}});
}
