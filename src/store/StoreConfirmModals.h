// The store's detail popup "frontEnd_store_detail". Its conversion panel shows what a conversion
// gives and what it costs; "BUY" hands the decision back to the caller, which asks the server.
// A player short of the source currency is led to the packs instead, and the modal stays open.
// Its offer panel shows an offer's texts, stock and countdown (closing the modal when the offer
// runs out), its package and first bonuses as two featured pairs, and the rest in a bonus grid.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "store/StoreMain.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/widgets/UIButtonArtSpawner.h"

class OffersData;
class RewardEntry;
class StoreData;
class StoreOfferBonusTile;
class StoreTile;

class StoreConfirmModals : public PopupContentScreen {
public:
    // One star per rarity level of a poster that recruits a character, copies of the star
    // template under the grid; the stars made before for the list go first. Nothing for other
    // items, or without the template or the grid.
    static void SetupPosterStars(const std::shared_ptr<RewardEntry>& entry, Engine::Image* starTemplate,
                                 Engine::GameObject* grid, std::vector<Engine::Ref<Engine::GameObject>>& stars);
    static void DestroyPosterStars(std::vector<Engine::Ref<Engine::GameObject>>& stars);
    static constexpr const char* kShortName = "frontEnd_store_detail";
    static constexpr const char* infoMode = "mode";
    static constexpr const char* infoCallback = "callback";
    static constexpr const char* infoCallbackParams = "callbackParams";
    static constexpr const char* infoStoreData = "storeData";
    static constexpr const char* infoToAmount = "toAmount";
    static constexpr const char* infoHCPurhcaseTexts = "HCPurhcaseTexts";
    static constexpr const char* infoOfferData = "offerData";
    static constexpr const char* infoTabType = "tabType";

    enum class StoreConfirmMode { OFFER = 0, CONVERSION = 1, LOOT = 2 };
    // What the decision hands back: the caller's object (a tile), or the offer the modal was
    // opened for. It reads as the object, so a callback may take an Engine::Object* alone.
    struct CallbackParam {
        Engine::Object* object = nullptr;
        OffersData* offer = nullptr;
        operator Engine::Object*() const { return object; }
    };
    using Callback = std::function<void(bool confirmed, const CallbackParam& param)>;
    // May replace the shortfall texts (title, body, action).
    using GetHCPurhcaseTexts = std::function<void(std::string& title, std::string& body, std::string& action)>;

    Engine::Ref<Engine::GameObject> GoldModalObject, contentRootGold;
    // The Cash panel, and the root that holds the three panels.
    Engine::Ref<Engine::GameObject> CashModalObject, ScreenMainRoot;
    Engine::Ref<Engine::TextLabel> GoldDescriptionText, val_GoldAmount;
    // The buy button's art: the cost against the balance, with the source currency's icon.
    Engine::Ref<UIButtonArtSpawner> goldButtonArt;
    // The target currency's skill, and the hint that the currency can also be found in play.
    Engine::Ref<Engine::GameObject> SkillParent, FindObject;
    Engine::Ref<Engine::TextLabel> SkillNameText, SkillDescriptionText;
    Engine::Ref<Engine::Image> GoldImage;
    // The offer panel.
    Engine::Ref<Engine::GameObject> OffersModalObject, contentRootOffers, offerTimerRoot, includesBonusContent,
        bonusItem1Root;
    Engine::Ref<Engine::TextLabel> OfferTimerText, OfferTitleText, OfferTaglineText, OfferDescriptionText,
        OfferLimitText;
    Engine::Ref<Engine::TextLabel> OfferFeatItem1Desc, OfferFeatItem1Count, OfferFeatItem2Desc, OfferFeatItem2Count;
    Engine::Ref<Engine::Image> OfferFeatItem1Image, OfferFeatItem2Image;
    Engine::Ref<Engine::Transform> BonusItemGrid;
    Engine::Ref<StoreOfferBonusTile> BonusItemPrefab;
    // The bonus grid's scroll view: it scrolls only when bonuses spill past the featured pairs.
    Engine::Ref<Engine::ScrollRect> OffersScrollRect;
    // The star template and the one star row the featured pairs share.
    Engine::Ref<Engine::Image> PosterStarImage;
    Engine::Ref<Engine::GameObject> PosterStarGrid;

    // The offer modal for an offer tile (its dates give the countdown), or for an offer alone.
    static void Show(StoreMain::TabType tabType, Callback cb, StoreTile* cbParam);
    static void Show(StoreMain::TabType tabType, Callback cb, OffersData* offer);

    static void ShowSingleConvertConfirmModal(Callback cb, Engine::Object* cbParam, StoreData* data, int toAmount,
                                              GetHCPurhcaseTexts getHCPurchaseTexts);
    // The localised description with the four amounts and names filled in.
    static std::string GetCurrencyConversionDescriptionText(const StoreData& data, int fromAmount, int toAmount);

    void OnClickGoldBuy();
    void OnClickGoldClose();
    void OnClickOffersClose();
    void OnTap(int slotIndex);
    void OnTapSlot0() { OnTap(0); }
    void OnTapSlot1() { OnTap(1); }
    OffersData* ShownOffer() const { return offersData; }
    const std::vector<Engine::Ref<Engine::GameObject>>& PosterStars() const { return posterStarImages; }
    CallbackParam DecisionParam() const { return {callbackParam.Get(), callbackOffer_}; }
    std::string GetAnalyticsProdID() override { return prod_id; }
    // The offer's first and remaining seconds between the tile's dates, -1 each without them.
    void GetOfferTimes(int& timeInitial, int& timeRemaining) const;
    // Shows exactly the panel of the tab (Offers, Gold, Cash) and the root holding the panels.
    void SetTabVisibility(StoreMain::TabType tabType);
    // Hides the root holding the panels.
    void HideDoneCallback();
    // Closes the modal once it is the top screen: a prompt standing over it goes first.
    void ProcessBack();
    const std::array<std::shared_ptr<RewardEntry>, 2>& FeaturedSlots() const { return RewardsForFeaturedSlots; }
    const std::vector<Engine::Ref<StoreOfferBonusTile>>& BonusTiles() const { return bonusTiles; }
    int ConvertFromCost() const { return convertFromCost; }
    const std::string& TitleShown() const { return titleShown; }
    // The tile the modal was opened for, or null.
    StoreTile* CurrentTile() const;

    void Awake() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void PostTween() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillConversion(Callback cb, Engine::Object* cbParam, StoreData* row, int amount, GetHCPurhcaseTexts texts);
    void FillOffer(Callback cb, Engine::Object* cbParam, OffersData* offer);
    void ShowFeatured(int pair, const std::shared_ptr<RewardEntry>& entry);
    void UpdateOfferTimerText();
    void ShowStockLine(const OffersData& offer);
    // Points the modal at the offers table's current row of its offer; false once the table no
    // longer holds it, the modal then closing as by its close button.
    bool FollowOffer();
    Engine::Routine BackWhenOnTop();
    // Holds one count of the input lock until the frame after the filling.
    Engine::Routine ScrollToTop();
    // The order every report of this modal carries: the tile's place, -1 without a tile.
    int Order() const;
    void ReportOffer(QFAnalyticsManager::ProposalActionType action) const;

    // Offers, Gold and Cash panels, in the order of the tabs after None.
    std::array<Engine::Ref<Engine::GameObject>, 3> modalRoots;
    // The filled panel's content, shown once the intro tween is done.
    Engine::Ref<Engine::GameObject> contentRootToShow;
    StoreMain::TabType currentTabType = StoreMain::TabType::None;
    Callback callback;
    Engine::Ref<Engine::Object> callbackParam;
    // Set when the modal was opened for an offer alone: the decision hands the offer back.
    OffersData* callbackOffer_ = nullptr;
    std::string prod_id;
    bool waitingToClose_ = false;
    bool scrollLockHeld_ = false;
    std::vector<Engine::Ref<Engine::GameObject>> posterStarImages;
    StoreData* storeData = nullptr;
    int convertFromCost = 0;
    GetHCPurhcaseTexts getHCPurchaseTexts;
    std::string titleShown;
    bool decided = false;
    StoreConfirmMode mode_ = StoreConfirmMode::CONVERSION;
    OffersData* offersData = nullptr;
    // A new offers list from the server replaces every row: the modal finds its offer again by id.
    std::string offerID_;
    std::optional<Engine::DateTime> offerStartDate;
    std::optional<Engine::DateTime> offerEndDate;
    std::array<std::shared_ptr<RewardEntry>, 2> RewardsForFeaturedSlots;
    std::vector<Engine::Ref<StoreOfferBonusTile>> bonusTiles;
    StoreTile::ImageSizes originalImageSizes;
};
