// Where the game asks the player to make up for what a purchase lacks: the pay-or-upsell decision
// for a whole cost map, the conversions that buy the short currencies with gems, and the popup that
// offers them. It never spends the caller's cost: once the shortfall is bought it calls back and
// the caller pays.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/CurrencyAmountParser.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

class CurrencyData;
namespace Orv::Jobs {
class LatentJob;
}
namespace OrvCore {
class JobHouse;
}
namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
} // namespace Engine
class BuildingData;
class ItemTileScript;

class CityUpsellPopup : public PopupContentScreen {
public:
    static constexpr const char* kScreenName = "UI_FrontEnd_CityUpsell";
    static constexpr const char* infoLowCurrency = "infoLowCurrency";
    static constexpr const char* infoLowAmount = "infoLowAmount";
    static constexpr const char* infoCallback = "infoCallback";
    static constexpr const char* infoFromStore = "infoFromStore";
    static constexpr const char* infoShortCostsList = "infoShortCostsList";
    static constexpr const char* infoOverLimitID = "infoOverLimitID";
    static constexpr const char* infoOverLimitAmt = "infoOverLimitAmt";
    static constexpr const char* infoOverLimitIDCrew = "infoOverLimitIDCrew";
    static constexpr const char* infoBusyBuilder = "infoBusyBuilder";
    static constexpr const char* infoBuilderInfo = "infoBuilderInfo";
    static constexpr const char* infoNewJobTime = "infoNewJobTime";
    static constexpr const char* infoLatentJobData = "infoLatentJobData";
    static constexpr const char* infoJobHouse = "infoJobHouse";
    static constexpr const char* kSecondWorkerBoostID = "Boost_CityWorker_001";
    using Callback = std::function<void()>;
    // Currency id -> amount, in the order the caller listed them: the first short currency is the
    // one asked for first and the offer lists them in that order.
    using CostMap = CurrencyAmountMap;

    enum class PurchaseType { BuildersBusy = 0, NormalCurrency = 1, MultiCurrency = 2, OverLimit = 3 };
    static const char* ModeName(PurchaseType type);

    // The gem conversions that cover a cost map: one step per short currency other than gems, each
    // buying the whole cost rounded up to the row's packs. One conversion runs at a time. A refused
    // step ends the run (no callback) and leaves the index on it, so a new start resumes there and
    // never repeats a step that was paid.
    class MultiPurchaseProcess : public std::enable_shared_from_this<MultiPurchaseProcess> {
    public:
        struct Step {
            std::string storeID;
            std::string currency;
            int amount = 0;
            int price = 0;
            std::string priceCurrency;
        };
        MultiPurchaseProcess(const CostMap& costs, Callback callback);
        // Runs the remaining steps on the main thread's runner, so the run outlives the popup that
        // started it: the first step at once, each next one on the frame after the previous reply.
        // Ignored while a run is under way. With no steps it calls back at once.
        void Start();

        std::vector<Step> multiCallbacks;
        std::size_t mutliCallbackIndex = 0;
        bool isMakingPurchases = false;
        bool isWaitingForMultiCallback = false;
        Callback callback;
        int HCCost = 0;

    private:
        void RunStep();
        Engine::Routine Run();
        bool stepsFromRoutine = false;
    };

    // ---- the decision and the requests that raise the popup ----

    // In order: a cost over its cap raises only the over-limit popup; a build with no free builder
    // (or a second builder that ends first) offers the running build; a short currency the store
    // cannot convert into raises a notice; nothing short runs the callback; gems alone short offer
    // gems; else the short currencies are converted at once (when allowed and affordable) or offered.
    static void AttemptPurchase(Callback purchaseCallback, const CostMap& costs, bool requiresWorker = false,
                                int newJobTime = 0, bool autoPurchaseNonHCUpsells = false);
    // True (and the over-limit popup raised) when the cost cannot fit under the currency's cap.
    // A negative capacity means no cap; a player who holds the cost already is never over.
    static bool RaiseIfCostOverLimit(const std::string& currencyID, int itemCost, Callback callback);
    // Every short currency has a store row that converts into it; at the first without one the
    // notice names it and the answer is false.
    static bool PreCheckStoreData(const CostMap& shortCosts);
    static bool CheckForFreeWorker();
    // Seconds left on the timed second builder; 0 without one.
    static int GetSecondWorkerBoostTime();
    // The last running build job, or null.
    static Orv::Jobs::LatentJob* GetJobToSpeedUp();
    static void RaiseMultiUpsellPopup(const CostMap& shortCosts, Callback callback);
    static void RaiseUpsellOverLimitPopup(const std::string& currencyID, int targetAmt, Callback callback);
    static void RaiseUpsellBuilderPopup(Orv::Jobs::LatentJob* latentJob, Callback callback, int newJobTime,
                                        bool fromHud);
    // One currency and the amount needed (the target, not the difference). Gems go to the store's
    // pack offer for what is missing; any other currency to the popup.
    static void RaiseUpsellPopup(const std::string& lowCurrencyID, int lowCurrencyAmount, Callback callback,
                                 CityUpsellPopup* cityUpsellScreen = nullptr, bool isFromStore = false);
    // After the pack offer: calls back when the balance now covers the amount; else, under the input
    // lock, unwinds the pack offer on screen and offers again, so offers never stack.
    void ReRaiseStorePackPopup(const std::string& lowCurrencyID, int lowCurrencyAmount, Callback theCallback);
    // The busy-builders mode's offer for the new job, as the city's construction thresholds give
    // it for the job's length: gems converted into worker time (then a call back like any bought
    // shortfall), or a cash contract the player is offered.
    void OfferBuilderTime();

    // ---- the screen ----
    static void RegisterTemplate();

    Engine::Ref<Engine::TextLabel> val_UpsellMessage, val_Items, val_OverLimitCounter, val_BuildingMessage,
        val_progTimer, val_Price;
    Engine::Ref<Engine::GameObject> ItemRoot, OverLimitRoot, BuildingRoot, ButtonBarRoot, WorkerCashContractRoot;
    Engine::Ref<Engine::TextLabel> val_CashContractTitle;
    Engine::Ref<Engine::Button> PurchaseButton, RouteButton, ExpandInventoryButton, FinishButton;
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillRect;
    // The item tiles: the first at ItemAttachPoint, further ones copies of it under the grid.
    Engine::Ref<Engine::GameObject> ItemAttachPoint, ItemAttachPointGrid;
    std::vector<Engine::Ref<ItemTileScript>> itemTiles;
    Engine::Ref<Engine::Image> img_PurchaseIcon, img_Building, img_OverLimitIcon, img_CashContractIcon;
    std::shared_ptr<Engine::Sprite> overLimitCrewSprite;
    Engine::Ref<Engine::GameObject> ProgressBarRoot;
    Engine::Ref<UITweenController> WorkerIdleTween;
    // Builder time bought for the new job, with its own button and price.
    Engine::Ref<Engine::GameObject> WorkerConversionRoot;
    Engine::Ref<Engine::Button> PurchaseWorkerButton;
    Engine::Ref<Engine::Image> img_PurchaseWorkerIcon;
    Engine::Ref<Engine::TextLabel> val_WorkerPrice, val_2ndWorkerTime;

    PurchaseType purchaseType = PurchaseType::NormalCurrency;
    CostMap shortCosts;
    const CurrencyData* lowCurrency = nullptr;
    int lowAmount = 0;
    bool isBusyBuilder = false;
    bool isBuilderInfo = false;
    int newJobTime = 0;
    Orv::Jobs::LatentJob* latentJob = nullptr;
    OrvCore::JobHouse* jobHouse = nullptr;
    // The next level's row of the building under construction.
    const BuildingData* buildingData = nullptr;
    bool isFromStore = false;
    Callback callback;
    std::string purchaseCurrency;
    int purchaseCurrencyCost = 0;
    Callback softCurrencyPurchaseCallback;
    std::string purchaseWorkerCurrency;
    int purchaseWorkerCurrencyCost = 0;
    Callback workerCurrencyPurchaseCallback;
    Callback routeCallback;
    std::string cashContractOfferID;
    std::shared_ptr<MultiPurchaseProcess> multiPurchaseProcess;
    std::string overLimitID;
    int overLimitAmt = 0;
    float progressTotalTime = 0;
    float progressCurrentTime = 0;
    bool closeOnFocus = false;
    bool hasFocus = false;
    bool fireCallBackOnDisable = false;
    // The running job's speed-up has become free: the purchase button finishes it.
    bool isFinishOnPurchase = false;
    bool validData = true;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;
    void OnDisable() override;

    void OnClickPurchase();
    void OnClickFinish();
    void OnClickBuyBuilder();
    void OnClickRoute();
    void OnClickCashContract();
    // The part cache's limit is raised by a city building; the parts roster knows which and fills this.
    static std::function<void()>& IncreaseCapHook();
    void OnTapIncreaseCap();
    void StartProgress(float seconds, float duration);
    void CloseOnFocus() { closeOnFocus = true; }

    // Reads the push's parameters and picks the mode; false (and the warning) when they name none.
    bool ReadInfo(const UIScreen::ScreenInfo& info);

private:
    // Pays at once when the balance covers the cost; otherwise offers the missing currency and
    // runs retry again once it is bought.
    void PayOrOffer(const std::string& currency, int cost, const Callback& pay, void (CityUpsellPopup::*retry)());
    void SetupNormalCurrency();
    void SetupMultiCurrency();
    void SetupOverLimit();
    void SetupBuilders();
    void OnConversionReply(bool success, const std::string& currency, int amount, int price,
                           const std::string& priceCurrency);
    void ShowPrice(const std::string& buttonKey);
    void ShowItemTile(const std::string& currency, int amount);
    Engine::Routine ReRaiseRoutine(std::string lowCurrencyID, int lowCurrencyAmount, Callback theCallback);
    Engine::RoutineHandle reRaiseRoutine;
    // The currency whose icon the purchase button shows.
    std::string priceIconCurrency;
    void UpdateProgress();
    void UpdateSpeedUpPrice();
};
