#include "store/FindItemController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "city/CityUpsellPopup.h"
#include "core/OrvLogger.h"
#include "core/data/OrvLocalization.h"
#include "core/data/MiscParams.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "menus/finditem/FindDialogueLinks.h"
#include "menus/finditem/RewardRedirectList.h"
#include "menus/navigation/BottomMenuController.h"
#include "menus/redirects/Redirect.h"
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
    // Nothing sells this currency for gems: the dialogue shows where it is earned, and its caller
    // hears false when the player leaves it.
    if (!MiscParams::HasInstance() || !MiscParams::Instance().GetUpsellForCurrency(currencyID)) {
        std::shared_ptr<RewardEntry> entry;
        try {
            entry = std::make_shared<RewardEntry>(currencyID, amount, 0);
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("find item: unknown item " + currencyID + ": " + e.what());
        }
        if (!entry || !UIManager::HasInstance()) {
            if (finished) {
                finished(false);
            }
            return;
        }
        if (OnFind) {
            OnFind(targetCurrency, entry);
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(targetCurrency, entry);
        if (finished) {
            info->Add(finishCallback, std::move(finished));
        }
        UIManager::Instance()->QueuePush(kShortName, info);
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
        noRedirect = Read<bool>(*info, infoNoRedirectSection, false);
    }
    Populate();
    co_await PopupContentScreen::PushRoutine(info);
}

void FindItemController::PostPush() {
    StartRoutine(PostPushWhenListed());
}

Engine::Routine FindItemController::PostPushWhenListed() {
    // The popup finishes opening once the where-to-get list is ready.
    while (isWaitingOnRedirectLink) {
        co_await Engine::NextFrame{};
    }
    if (targetItem) {
        const int links = redirectList ? redirectList->LINK_COUNT() : 0;
        Engine::Journey::Log("finditem open " + targetItem->GetItemID() + " owned " +
                             std::to_string(OwnCount(*targetItem)) + " links " + std::to_string(links));
        if (redirectList) {
            for (const auto& link : redirectList->Entries()) {
                Engine::Journey::Log(std::string("finditem link ") + FindDialogueLinkData::KindName(link->LinkType) + " " +
                                     (link->redirect ? link->redirect->Target() : std::string("-")));
            }
        }
    }
    PopupContentScreen::PostPush();
}

void FindItemController::OnFocus() {
    Describe(true);
    PopupContentScreen::OnFocus();
}

void FindItemController::CloseScreen() {
    if (Finished done = std::exchange(OnFinishConvert, nullptr)) {
        done(false);
    }
    PopupContentScreen::CloseScreen();
}

int FindItemController::OwnCount(const RewardEntry& item) {
    const QFResourceData* resources = Economy::Resources();
    const std::string id = item.GetItemID();
    if (item.ItemRewarded && item.ItemRewarded->Weapon) {
        return resources ? resources->GetWeaponAmount(id) : 0;
    }
    return Balance(id) + (id == kCityWorkerBoost ? 1 : 0);
}

int FindItemController::HealthPackCapIncrease(float ratio) {
    if (!(ratio > 0.0f)) {
        Engine::Debug::LogWarning("find item: the health pack bank ratio is not positive; the increase shows 0");
        return 0;
    }
    return static_cast<int>(1.0f / ratio);
}

void FindItemController::Populate() {
    selectedTabIndex = 0;
    UIUtils::SetShown(Convert_Root, false);
    if (!BottomMenuController::IsMenuUnlocked(MenuType::FindMenu)) {
        noRedirect = true;
    }
    UIUtils::SetShown(redirectRoot, !noRedirect);
    UIUtils::SetShown(ItemNotAvailObject, false);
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

void FindItemController::Describe(bool keepPosition) {
    if (!targetItem) {
        return;
    }
    UIUtils::SetText(val_ItemName, targetItem->GetItemName());
    std::string description = targetItem->ItemRewarded ? targetItem->ItemRewarded->GetItemDescription() : std::string();
    if (targetItem->GetItemID() == "HealthPack") {
        const float ratio = MiscParams::HasInstance() ? MiscParams::HealthPackBankRatio() : 0.0f;
        const int increase = HealthPackCapIncrease(ratio);
        const CurrencyData* row = CurrencyDataManager::Instance().GetData("HealthPack", true);
        const QFResourceData* resources = Economy::Resources();
        description = OrvCore::OrvLocalization::Get("!!CURRENCY_HEALTHPACK_DESC");
        Engine::ReplaceAll(description, "<heal_value>", std::to_string(MiscParams::HealthPackHealAmount()));
        Engine::ReplaceAll(description, "<regenerate_duration>",
                           std::to_string(row ? row->RegenerationTimeInMin() : 0) +
                               OrvCore::OrvLocalization::Get("!!MIN_ABBREV"));
        Engine::ReplaceAll(description, "<current_max_cap>",
                           std::to_string(resources ? resources->GetHealthPackCapacity() : 0));
        Engine::ReplaceAll(description, "<max_cap>",
                           std::to_string(MiscParams::HasInstance() ? MiscParams::HealthPackBankMax() : 0));
        Engine::ReplaceAll(description, "<cap_increase>", std::to_string(increase));
        Engine::ReplaceAll(description, "<cap_increase_base>",
                           std::to_string(ratio > 0.0f ? static_cast<int>((1.0f / ratio) * ratio) : 0));
    }
    UIUtils::SetText(val_ItemDesc, description);
    UIUtils::SetText(val_OwnCount, "x" + std::to_string(OwnCount(*targetItem)));
    // The list fills only where it is shown: a hidden one would never finish.
    if (redirectList && !noRedirect) {
        redirectList->Populate(targetItem->GetItemID(), keepPosition);
        isWaitingOnRedirectLink = true;
        StopRoutine(listWait_);
        listWait_ = StartRoutine(ListWait());
    }
}

Engine::Routine FindItemController::ListWait() {
    while (redirectList && redirectList->IsPopulating()) {
        co_await Engine::NextFrame{};
    }
    const int links = redirectList ? redirectList->LINK_COUNT() : 0;
    UIUtils::SetShown(ItemNotAvailObject, links == 0);
    UIUtils::SetShown(redirectRoot, !noRedirect && (links > 0 || conversions.empty()));
    isWaitingOnRedirectLink = false;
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
