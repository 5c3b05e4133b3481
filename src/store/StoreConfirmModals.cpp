#include "store/StoreConfirmModals.h"

#include <any>

#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/CurrencyDataManager.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/StorePackOfferPopup.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

std::string CurrencyNameOf(const std::string& id) {
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true);
    return row ? row->CurrencyName() : std::string();
}

bool IsBlankTitle(const std::string& title) { return title.empty() || title == "!!BLANK" || title == " "; }

template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key) {
    return StorePackOfferPopup::ReadParameter<T>(info, key);
}

} // namespace

void StoreConfirmModals::ShowSingleConvertConfirmModal(Callback cb, Engine::Object* cbParam, StoreData* data,
                                                       int toAmount, GetHCPurhcaseTexts getHCPurchaseTexts) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoMode, StoreConfirmMode::CONVERSION);
    info->Add(infoCallback, std::move(cb));
    info->Add(infoCallbackParams, Engine::Ref<Engine::Object>(cbParam));
    info->Add(infoStoreData, data);
    info->Add(infoToAmount, toAmount);
    info->Add(infoHCPurhcaseTexts, std::move(getHCPurchaseTexts));
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

std::string StoreConfirmModals::GetCurrencyConversionDescriptionText(const StoreData& data, int fromAmount,
                                                                     int toAmount) {
    std::string text = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERT_COMMON");
    Engine::ReplaceAll(text, "<currency_from_amount>", std::to_string(fromAmount));
    Engine::ReplaceAll(text, "<currency_to_amount>", std::to_string(toAmount));
    Engine::ReplaceAll(text, "<currency_from>", CurrencyNameOf(data.CurrencyConvertFrom));
    Engine::ReplaceAll(text, "<currency_to>", CurrencyNameOf(data.CurrencyConvertTo));
    return text;
}

Engine::Routine StoreConfirmModals::PushRoutine(InfoPtr info) {
    StoreConfirmMode mode = StoreConfirmMode::CONVERSION;
    Callback cb;
    Engine::Ref<Engine::Object> param;
    StoreData* row = nullptr;
    int amount = 0;
    GetHCPurhcaseTexts texts;
    if (info) {
        if (info->KeyExists(infoMode)) {
            mode = Read<StoreConfirmMode>(*info, infoMode);
        }
        cb = Read<Callback>(*info, infoCallback);
        param = Read<Engine::Ref<Engine::Object>>(*info, infoCallbackParams);
        row = Read<StoreData*>(*info, infoStoreData);
        if (row) {
            amount = row->CurrencyCountTo;
        }
        if (info->KeyExists(infoToAmount)) {
            amount = Read<int>(*info, infoToAmount);
        }
        texts = Read<GetHCPurhcaseTexts>(*info, infoHCPurhcaseTexts);
    }
    if (mode == StoreConfirmMode::CONVERSION) {
        FillConversion(std::move(cb), param.Get(), row, amount, std::move(texts));
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void StoreConfirmModals::FillConversion(Callback cb, Engine::Object* cbParam, StoreData* row, int amount,
                                        GetHCPurhcaseTexts texts) {
    callback = std::move(cb);
    callbackParam.Reset(cbParam);
    getHCPurchaseTexts = std::move(texts);
    storeData = row;
    decided = false;
    if (!row) {
        Engine::Debug::LogWarning("store detail: a conversion without its store row", this);
        return;
    }
    convertFromCost = row->GetFromAmount(amount);
    UIUtils::SetText(goldPriceText, StoreMain::PriceText(convertFromCost, row->CurrencyConvertFrom));
    UIUtils::SetText(GoldDescriptionText, GetCurrencyConversionDescriptionText(*row, convertFromCost, amount));
    UIUtils::SetText(val_GoldAmount, std::to_string(amount));
    titleShown = IsBlankTitle(row->Name) ? OrvCore::OrvLocalization::Get("!!BUY") : row->Name;
    SetTitle(titleShown, false, titleWidth, true);
    UIUtils::SetShown(GoldModalObject, true);
}

void StoreConfirmModals::PostTween() {
    PopupContentScreen::PostTween();
    UIUtils::SetShown(contentRootGold, true);
}

StoreTile* StoreConfirmModals::CurrentTile() const {
    return dynamic_cast<StoreTile*>(callbackParam.Get());
}

void StoreConfirmModals::OnClickGoldBuy() {
    if (!storeData || decided) {
        return;
    }
    const int balance = StoreMain::PlayerBalance(storeData->CurrencyConvertFrom);
    if (balance >= convertFromCost) {
        // The completion message waits for the server's answer (the store shows it).
        decided = true;
        StoreMain::RepopulateOnFocus(true);
        Callback cb = callback;
        if (cb) {
            cb(true, callbackParam.Get());
        }
        CloseScreen();
        return;
    }
    std::string title, body;
    std::string action = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERSION_ACTION");
    Engine::ReplaceAll(action, "<currency>", CurrencyNameOf(storeData->CurrencyConvertTo));
    if (getHCPurchaseTexts) {
        getHCPurchaseTexts(title, body, action);
    }
    if (IsBlankTitle(title)) {
        title = "!!BUY";
    }
    Engine::Ref<StoreConfirmModals> self(this);
    auto again = [self] {
        if (self) {
            self->OnClickGoldBuy();
        }
    };
    if (storeData->CurrencyConvertFrom == "SoftCurrency") {
        CurrencyPrompts::ShowSoftCurrencyPurchasePrompt(body, action, convertFromCost, again, true, title, {});
    } else if (storeData->CurrencyConvertFrom == "HardCurrency") {
        // The balance being short, the prompt opens the pack popup for the missing amount.
        CurrencyPrompts::ShowHardCurrencyPurchasePrompt(body, action, convertFromCost, again, title);
    }
    // Any other source currency: the tap has no effect. The modal stays open.
}

void StoreConfirmModals::OnClickGoldClose() {
    if (!decided) {
        decided = true;
        if (Callback cb = callback) {
            cb(false, callbackParam.Get());
        }
    }
    CloseScreen();
}
