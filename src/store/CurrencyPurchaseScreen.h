// The currency purchase screen: the player's coin and gem balances and one tile per conversion row
// marked for the store, at the row's own fixed amounts. A tap checks the balance, asks to confirm
// and asks the server to convert; the server changes the balances. Two forms share the contents:
// a panel placed in a scene (shown by its bottom-menu panel or a direct call, also over a race),
// and a screen of the stack pushed with optional parameters. Each show rebuilds the tiles.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

class CurrencyPurchaseScreen;
class CurrencyPurchaseScreenTVW;

// Every tile of the screen.
class CurrencyPurchaseTile : public Engine::Behaviour {};

// What a store tile sells.
enum class StoreItemTypeEnum { None = 0, Conversion = 1 };

// One conversion row: what it gives and what it costs, and its bonus.
class CurrencyPurchaseStoreTile : public CurrencyPurchaseTile {
public:
    Engine::Ref<Engine::TextLabel> currencyCountLabel, packageCostLabel, bonusLabel;
    Engine::Ref<Engine::GameObject> saleRoot, discountRoot, popularChoiceRoot, bonusRoot;
    Engine::Ref<Engine::Image> packageImage;
    Engine::Ref<Engine::Button> button;

    int itemIndex = 0;
    std::string packageID;
    std::string packageImageFilename;
    // The cost as the tile shows it: "<amount> <currency name>".
    std::string formattedPrice;
    bool popularChoice = false;
    StoreItemTypeEnum ItemType = StoreItemTypeEnum::None;
    Engine::Ref<CurrencyPurchaseScreen> screen;
    Engine::Ref<CurrencyPurchaseScreenTVW> screenTVW;

    void SetupForConversionItem(CurrencyPurchaseScreen* owner, int index, const std::string& id,
                                const std::string& imageName, int toAmount, int fromAmount,
                                const std::string& fromCurrencyID, float bonus, const std::string& toCurrencyID);
    void SetupForConversionItemTVW(CurrencyPurchaseScreenTVW* owner, int index, const std::string& id,
                                   const std::string& imageName, int toAmount, int fromAmount,
                                   const std::string& fromCurrencyID, float bonus, const std::string& toCurrencyID);
    // Shows the bonus text for a bonus above 0; otherwise the bonus part stays as the template has it.
    void UpdateConversionBonus(float bonus);
    // Hands the tap to the owning screen.
    void ConversionTileClicked();

private:
    void Fill(int index, const std::string& id, const std::string& imageName, int toAmount, int fromAmount,
              const std::string& fromCurrencyID, float bonus, const std::string& toCurrencyID);
};

// The video and offer-wall tiles, shown for the Store placement. The button is live while the
// advert is loaded (and the player may see adverts); neither tile looks at the segment's
// placements or the reward cooldown.
class CurrencyPurchaseAdTile : public CurrencyPurchaseTile {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Button> button;

    // The template's button calls it (by name).
    virtual void TileClicked() {}
    virtual void Setup();
    void EnableButton(bool b);
    void Start() override { Setup(); }
};

class CurrencyPurchaseVideoTile : public CurrencyPurchaseAdTile {
public:
    void TileClicked() override;
    void Setup() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void UpdateVideoButton();

private:
    Engine::SubscriptionToken loadStateToken_{};
};

class CurrencyPurchaseOfferTile : public CurrencyPurchaseAdTile {
public:
    void TileClicked() override;
    void Setup() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateOfferButton();

private:
    Engine::SubscriptionToken loadStateToken_{};
};

// What both forms hold and do: the balances, the tiles and the conversion tap.
class CurrencyPurchaseContents {
public:
    Engine::Ref<Engine::TextLabel> titleLabel, softCurrencyLabel, hardCurrencyLabel;
    Engine::Ref<CurrencyPurchaseStoreTile> conversionItemPrefab;
    Engine::Ref<CurrencyPurchaseVideoTile> videoItemPrefab;
    Engine::Ref<CurrencyPurchaseOfferTile> offerItemPrefab;
    Engine::Ref<Engine::Transform> storeItemListRoot, offerItemListRoot;
    Engine::Ref<UITweenController> showTween, hideTween;
    Engine::Ref<Engine::GameObject> backButton_FrontEnd, backButton_BattleScene, RootObject;
    // The tiles of the last fill, in making order.
    std::vector<Engine::Ref<CurrencyPurchaseTile>> tiles;
    bool mShownAsOverlap = false;
    bool destroyWhenHidden = false;
    std::function<void()> doneCallback;

    virtual ~CurrencyPurchaseContents();

    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The bottom-menu panel's messages.
    void MenuShowFunc() { Show(); }
    void MenuHideFunc() {}
    // The back button used in a race.
    void OnBackBattleSceneClicked() { Hide(); }

    // Writes the player's soft and hard currency balances.
    void SetupUIElements();
    // The balances as the labels show them, as a journey line.
    void LogBalances() const;
    // The tap on a conversion tile: too little of the source currency is a message and the error
    // sound; otherwise a prompt whose yes asks the server to convert the tile's row.
    void OnCurrencyConvertTileClicked(CurrencyPurchaseStoreTile* tile);
    bool IsStoreMenuActive() const;

    // The prompt's name of a currency: "HardCurrency" reads the text of "!!CURRENCY_HARD".
    static std::string ConversionCurrencyName(const std::string& currencyID);

protected:
    // Destroys the tiles of the last fill, writes the balances and makes one tile per marked
    // conversion row, in file order; its tiles point back to the panel or to the stack screen.
    void FillContents(CurrencyPurchaseScreen* panel, CurrencyPurchaseScreenTVW* stacked);
    // The show's settings, then the back button of the scene shown.
    void BeginShow(bool destroy, std::function<void()> done);
    // The hide animation, then hideDone (at once without one).
    void PlayHide(std::function<void()> hideDone);
    // The done callback; whether the screen is to go once hidden.
    bool RunDoneCallback();
    // The object the screen lives on, to guard callbacks.
    virtual Engine::Object* Owner() = 0;
    // Stops refreshing the balances on a granted advert reward: from the hide on, and while disabled.
    void StopListening();

private:
    Engine::SubscriptionToken rewardsToken_{};
};

class CurrencyPurchaseScreen : public OrvCore::Singleton<CurrencyPurchaseScreen>, public CurrencyPurchaseContents {
public:
    // Shown over another menu: the device's back key closes it.
    void Show() override;
    void Show(bool destroyWhenHidden, std::function<void()> doneCallback);
    // Refills the contents without the rest of the show.
    void InitScreen();
    void Hide() override;
    void HideDone();
    void OnClickBack();

    void Update() override;
    void OnDisable() override { StopListening(); }

protected:
    Engine::Object* Owner() override { return this; }

private:
    Engine::Routine FillRoutine();
};

class CurrencyPurchaseScreenTVW : public UIScreen, public CurrencyPurchaseContents {
public:
    static constexpr const char* kShortName = "frontEnd_currency_purchase";
    static constexpr const char* infoDestroyWhenHidden = "destroyWhenHidden";
    static constexpr const char* infoCallback = "callback";
    static constexpr const char* infoIsOverlay = "isOverlay";

    // false while the contents are being filled.
    bool initialized = false;

    void Show() override;
    void Show(bool destroyWhenHidden, std::function<void()> doneCallback);
    void InitScreen();
    void Hide() override;
    void HideDone();
    void OnClickBack();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void OnDisable() override { StopListening(); }

protected:
    Engine::Object* Owner() override { return this; }

private:
    Engine::Routine FillRoutine();
};
