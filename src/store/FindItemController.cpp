#include "store/FindItemController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "city/CityUpsellPopup.h"
#include "core/OrvLogger.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/RewardEntry.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "store/UpsellUtils.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

int Balance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

std::string CurrencyNameOf(const std::string& currencyId) {
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(currencyId, true);
    return row ? row->CurrencyName() : std::string();
}

template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key, T fallback) {
    if (!info.KeyExists(key)) {
        return fallback;
    }
    try {
        return info.Get<T>(key);
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogWarning(std::string("find item: the push parameter \"") + key + "\" is of the wrong kind");
        return fallback;
    }
}

} // namespace

void FindItemController::ShowUpsellAndFind(const std::string& key, const std::shared_ptr<RewardEntry>& item) {
    if (OnFind) {
        OnFind(key, item);
    }
    if (key.empty() || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (key == targetCurrencyList) {
        info->Add(key, std::vector<std::shared_ptr<RewardEntry>>{item});
    } else {
        info->Add(key, item);
    }
    UIManager::Instance()->QueuePush(kShortName, info);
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
    if (OnFind) {
        for (const std::shared_ptr<RewardEntry>& entry : missing) {
            OnFind(targetCurrencyList, entry);
        }
    }
    // One dialogue with the items as its row.
    if (!missing.empty() && UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(targetCurrencyList, missing);
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

// --- the screen -------------------------------------------------------------------------------------------

Engine::Routine FindItemController::PushRoutine(InfoPtr info) {
    if (info) {
        targetItem = Read<std::shared_ptr<RewardEntry>>(*info, targetCurrency, nullptr);
        targetItemsList = Read<std::vector<std::shared_ptr<RewardEntry>>>(*info, targetCurrencyList, {});
        conversions = Read<std::vector<FindUpsellConversion>>(*info, convertCosts, {});
        OnFinishConvert = Read<Finished>(*info, finishCallback, nullptr);
        skipConvert = Read<bool>(*info, skipCurrencyConvert, false);
        storeIndex = Read<int>(*info, storeIndexKey, -1);
    }
    Populate();
    co_await PopupContentScreen::PushRoutine(info);
}

void FindItemController::Populate() {
    selectedTabIndex = 0;
    UIUtils::SetShown(Convert_Root, false);
    if (!targetItem && !targetItemsList.empty()) {
        targetItem = targetItemsList.front();
    }
    if (!targetItem && conversions.empty()) {
        UIUtils::SetText(val_ItemName, std::string());
        UIUtils::SetText(val_OwnCount, std::string());
        SetTitle(OrvCore::OrvLocalization::Get("!!FIND_IT_INFORMATION"), false, -1, false);
        CloseScreen();
        return;
    }
    Describe();
    UpdateConvertDisplay(0);
    SetTitle(OrvCore::OrvLocalization::Get("!!FIND_IT_INFORMATION"), false, -1, false);
}

void FindItemController::Describe() {
    if (!targetItem) {
        return;
    }
    UIUtils::SetText(val_ItemName, targetItem->GetItemName());
    UIUtils::SetText(val_OwnCount, "x" + std::to_string(Balance(targetItem->GetItemID())));
}

int FindItemController::ConvertCost(const FindUpsellConversion& conversion) {
    return conversion.storeData ? conversion.storeData->GetFromAmount(conversion.amountNeeded) : 0;
}

void FindItemController::UpdateConvertDisplay(int index) {
    if (conversions.empty() || index < 0 || index >= int(conversions.size())) {
        UIUtils::SetShown(Convert_Root, false);
        return;
    }
    const FindUpsellConversion& c = conversions[std::size_t(index)];
    UIUtils::SetShown(Convert_Root, true);
    const int cost = ConvertCost(c);
    std::string text = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERT_FIND");
    Engine::ReplaceAll(text, "<currency_from_amount>", std::to_string(cost));
    Engine::ReplaceAll(text, "<currency_to_amount>", std::to_string(c.amountNeeded));
    Engine::ReplaceAll(text, "<currency_from>", c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertFrom) : "");
    Engine::ReplaceAll(text, "<currency_to>", c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertTo) : "");
    UIUtils::SetText(ConvertDescription, text);
    UIUtils::SetText(convertPriceLabel, UIButtonArt::FormatPriceText(cost, Balance("HardCurrency")));
}

void FindItemController::OnClickConvert() {
    const int index = conversions.size() > 1 ? selectedTabIndex : 0;
    if (index < 0 || index >= int(conversions.size())) {
        return;
    }
    const FindUpsellConversion c = conversions[std::size_t(index)];
    const int cost = ConvertCost(c);
    if (Balance("HardCurrency") < cost) {
        std::string action = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERSION_ACTION");
        std::string target = c.storeData ? CurrencyNameOf(c.storeData->CurrencyConvertTo) : std::string();
        if (target.empty() && c.storeData && conversions.size() == 1) {
            target = c.storeData->Name;
        }
        Engine::ReplaceAll(action, "<currency>", target);
        Engine::Ref<FindItemController> self(this);
        CurrencyPrompts::ShowHardCurrencyPurchasePrompt(
            {}, action, cost,
            [self] {
                if (self) {
                    self->OnClickConvert();
                }
            },
            "!!BUY");
        return;
    }
    ConvertCurrency(c);
}

void FindItemController::ConvertCurrency(const FindUpsellConversion& c) {
    const std::size_t count = conversions.size();
    Engine::Ref<FindItemController> self(this);
    const auto finish = [self, count](bool success) {
        if (!self || count != 1) {
            return;
        }
        // The caller hears once, from the last conversion, and the dialogue goes.
        if (Finished done = std::exchange(self->OnFinishConvert, nullptr)) {
            done(success);
        }
        self->CloseScreen();
    };
    if (skipConvert) {
        FinishConvert(c);
        finish(true);
        return;
    }
    if (!c.storeData) {
        return;
    }
    UpsellUtils::Send(c.storeData->ID(), c.amountNeeded, [self, c, finish](bool success) {
        if (!self) {
            return;
        }
        if (success) {
            self->FinishConvert(c);
        } else {
            OrvDebug::LogCriticalError("convert currency Fail");
        }
        finish(success);
    });
}

void FindItemController::FinishConvert(const FindUpsellConversion&) {
    if (conversions.size() < 2) {
        return;
    }
    const std::size_t index = std::size_t(std::clamp(selectedTabIndex, 0, int(conversions.size()) - 1));
    const std::shared_ptr<RewardEntry> done = conversions[index].rewardEntry;
    conversions.erase(conversions.begin() + std::ptrdiff_t(index));
    std::erase(targetItemsList, done);
    targetItem = !targetItemsList.empty() ? targetItemsList.front()
                 : !conversions.empty()    ? conversions.front().rewardEntry
                                           : nullptr;
    selectedTabIndex = 0;
    Describe();
    UpdateConvertDisplay(selectedTabIndex);
}
