// The store's detail popup "frontEnd_store_detail". Its conversion panel shows what a conversion
// gives and what it costs; "BUY" hands the decision back to the caller, which asks the server.
// A player short of the source currency is led to the packs instead, and the modal stays open.
#pragma once
#include <functional>
#include <string>

#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"

class StoreData;
class StoreTile;

class StoreConfirmModals : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_store_detail";
    static constexpr const char* infoMode = "mode";
    static constexpr const char* infoCallback = "callback";
    static constexpr const char* infoCallbackParams = "callbackParams";
    static constexpr const char* infoStoreData = "storeData";
    static constexpr const char* infoToAmount = "toAmount";
    static constexpr const char* infoHCPurhcaseTexts = "HCPurhcaseTexts";

    enum class StoreConfirmMode { OFFER = 0, CONVERSION = 1, LOOT = 2 };
    using Callback = std::function<void(bool confirmed, Engine::Object* param)>;
    // May replace the shortfall texts (title, body, action).
    using GetHCPurhcaseTexts = std::function<void(std::string& title, std::string& body, std::string& action)>;

    Engine::Ref<Engine::GameObject> GoldModalObject, contentRootGold;
    Engine::Ref<Engine::TextLabel> GoldDescriptionText, val_GoldAmount, goldPriceText;

    static void ShowSingleConvertConfirmModal(Callback cb, Engine::Object* cbParam, StoreData* data, int toAmount,
                                              GetHCPurhcaseTexts getHCPurchaseTexts);
    // The localised description with the four amounts and names filled in.
    static std::string GetCurrencyConversionDescriptionText(const StoreData& data, int fromAmount, int toAmount);

    void OnClickGoldBuy();
    void OnClickGoldClose();
    int ConvertFromCost() const { return convertFromCost; }
    const std::string& TitleShown() const { return titleShown; }
    // The tile the modal was opened for, or null.
    StoreTile* CurrentTile() const;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostTween() override;

private:
    void FillConversion(Callback cb, Engine::Object* cbParam, StoreData* row, int amount, GetHCPurhcaseTexts texts);

    Callback callback;
    Engine::Ref<Engine::Object> callbackParam;
    StoreData* storeData = nullptr;
    int convertFromCost = 0;
    GetHCPurhcaseTexts getHCPurchaseTexts;
    std::string titleShown;
    bool decided = false;
};
