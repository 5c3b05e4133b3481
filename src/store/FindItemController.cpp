#include "store/FindItemController.h"

#include <utility>

#include "city/CityUpsellPopup.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/RewardEntry.h"
#include "store/UpsellUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

void FindItemController::ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item) {
    if (OnFind) {
        OnFind(key, item);
        return;
    }
    Engine::Debug::LogWarning("find item: no find dialogue for [" + (item ? item->GetItemID() : std::string()) + "]");
}

void FindItemController::ShowUpsellAndFind(const std::string& currencyID, int amount, bool exactConversion,
                                           bool confirm, Finished finished) {
    const QFResourceData* resources = Economy::Resources();
    if (amount <= 0 || (resources && resources->GetCurrencyAmount(currencyID) >= amount)) {
        if (finished) {
            finished(true);
        }
        return;
    }
    if (!confirm) {
        std::make_shared<UpsellUtils>(currencyID, amount, exactConversion)->Start(std::move(finished), false);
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

void FindItemController::ShowConversions(FindRequest request) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (request.finished) {
        info->Add(finishCallback, request.finished);
    }
    if (request.skipConvert) {
        info->Add(skipCurrencyConvert, true);
    }
    info->Add(storeIndexKey, request.storeIndex);
    if (request.conversions.size() == 1) {
        info->Add(targetCurrency, request.conversions.front().rewardEntry);
    } else {
        std::vector<std::shared_ptr<RewardEntry>> entries;
        for (const FindUpsellConversion& conversion : request.conversions) {
            if (conversion.rewardEntry) {
                entries.push_back(conversion.rewardEntry);
            }
        }
        info->Add(targetCurrencyList, std::move(entries));
    }
    info->Add(convertCosts, std::move(request.conversions));
    if (!UIManager::HasInstance()) {
        // Nobody can confirm: refused, so the caller is not left waiting.
        Engine::Debug::LogWarning("find item: no screens to confirm a conversion on");
        if (request.finished) {
            request.finished(false);
        }
        return;
    }
    UIManager::Instance()->QueuePush(kShortName, info);
}

void FindItemController::ShowWhereToFind(const std::vector<std::shared_ptr<RewardEntry>>& missing) {
    if (missing.size() == 1) {
        ShowUpsellAndFind(targetCurrency, missing.front());
        return;
    }
    for (const std::shared_ptr<RewardEntry>& entry : missing) {
        ShowUpsellAndFind(targetCurrencyList, entry);
    }
}
