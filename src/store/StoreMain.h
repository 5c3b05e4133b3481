// The store screen "frontEnd_store", the Store section of the bottom menu, with three tabs:
// Offers, Gold (conversions between in-game currencies) and Cash (currency packs). A tab is set up
// when it is selected: its tiles are built from the store table, and while that runs the screen
// holds one count of the input lock (none during the first-run tutorial), released on pop. A
// conversion tile opens the confirm modal; the server converts, and its answer rebuilds the tab.
#pragma once
#include <any>
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "engine/util/JsonFwd.h"
#include "store/StoreOfferTile.h"
#include "store/StoreAdTiles.h"
#include "store/StoreTiles.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class ScrollRect;
}
class OffersData;
class StoreData;
class UITabManager;
class UITweenController;

class StoreMain : public UIScreen {
public:
    // The cash pack's proposal as the store shows it or it is tapped ("offer").
    static void ReportCashTile(const StoreData& row, QFAnalyticsManager::ProposalActionType action, int order);
    // A conversion row's proposal report, in the store's context, with the texts it was shown with
    // when it was shown (its opening and its completion).
    static void ReportGoldProposal(const StoreData& row, QFAnalyticsManager::ProposalActionType action,
                                   int order, const std::string& transaction = {},
                                   const std::string& tagline = {}, const std::string& body = {});
    static constexpr const char* kShortName = "frontEnd_store";
    static constexpr const char* PREFAB_NAME = kShortName;
    static constexpr const char* kTabKey = "tab";
    static constexpr const char* kSortKey = "sortType";
    static constexpr int kTabCount = 3;
    enum class TabType { None = 0, Offers = 1, Gold = 2, Cash = 3 };
    enum class OfferSortType { Default = 0, WeaponFirst = 1 };

    // --- template ---------------------------------------------------------------------------------
    Engine::Ref<UITabManager> tabManager;
    // The screen's show is the base's IntroTween, played on post push; its end marks the screen
    // shown. The content fades out before another tab is set up and in once it is.
    Engine::Ref<UITweenController> AnimateContentInTween;
    Engine::Ref<UITweenController> AnimateContentOutTween;
    // One object per tab, in tab order, each holding its list at "Scroller/Content" under a
    // scroll view.
    std::array<Engine::Ref<Engine::GameObject>, kTabCount> ScrollerParentObjects;
    // Shown only while the store is open in the battle scene.
    std::vector<Engine::Ref<Engine::GameObject>> BattleSceneHeaderObjects;
    Engine::Ref<StoreCashTile> CashTilePrefab;
    Engine::Ref<StoreGoldTile> GoldTilePrefab;
    Engine::Ref<StoreOfferTile> GrabBagPrefab;
    Engine::Ref<StoreOfferTile> OffersTilePrefab;
    // Test switch: the Offers tab lists the table's bags without asking the server, and the bag
    // popup opened from a bag tile shows a local result. Cleared on pop.
    bool grabBagTest = false;
    // The Cash tab's advert tiles, under VideoOffersContainer when set, else the tab's list.
    Engine::Ref<StoreVideoTile> VideoOffersPrefab;
    Engine::Ref<StoreCompleteOfferTile> CompleteOffersPrefab;
    Engine::Ref<Engine::Transform> VideoOffersContainer;

    // --- static entry points -------------------------------------------------------------------------
    // The store screen is on top.
    static bool IsStoreMenuActive();
    // A store screen is anywhere on the stack.
    static bool IsStoreMenuActiveInTheBackground();
    static StoreMain* GetStoreScreen();
    // Opens the store through the bottom menu at the tab, with the offer order.
    static void Show(TabType tab, OfferSortType sort);
    // The offer's confirmation for the Offers tab, open store or not; a contract offer opens the
    // contract screen, whose start leads to the confirmation.
    static void StartConfirmPurchaseOfferSequence(OffersData* offer);
    // The popup of a bag the grab-bag manager holds on offer; nothing for any other bag.
    static void StartGrabBagOfferSequence(const std::string& grabbagID);
    // The two entries as routines that end once what they opened is on top.
    static Engine::Routine ConfirmPurchaseOfferSequence(std::string offerId);
    static Engine::Routine GrabBagOfferSequence(std::string grabbagID);
    // The contract buy screen's start: the purchase confirmation of the offer row it is given.
    static void OfferConfirmModalCallback(const std::any& offer);
    // The store is shown on top with that tab set up. Bounded by kOpenSeconds of real time.
    static Engine::Routine OpenTabSequence(TabType tab);
    // For each store row whose ProductID_Google is the package, in table order: once the screen
    // is set up, the conversion tile of the current tab that shows the row is tapped; rows
    // without a tile there are passed over.
    Engine::Routine ConfirmPurchasePackageCoroutine(std::string packageID);
    static constexpr float kOpenSeconds = 15.0f;
    // Switches an open store to the tab of that name (case ignored); without a store nothing.
    static void OpenTab(const std::string& tabName);
    static void RepopulateOnFocus(bool flag);
    // The time left to endDate on the server clock, in its parts; whether any is left.
    static bool GetTimeLeft(const Engine::DateTime& endDate, int& days, int& hours, int& minutes, int& seconds);
    // The seconds (with their fraction) to an offer's end on the server clock; whether any are
    // left. A magnet offer past its end counts to the end of its own time from when it was seen.
    static bool GetTimeLeft(const OffersData* offer, double& seconds);
    // The offer's confirmation on the Offers tab; false (and nothing opened) for an unknown offer,
    // one out of stock or one whose package the store does not hold.
    static bool OpenOfferModal(const std::string& offerId);
    // The price of a conversion as its buttons show it, against the player's balance.
    static std::string PriceText(int cost, const std::string& currencyId);
    // The player's balance of a currency (0 without a player).
    static int PlayerBalance(const std::string& currencyId);
    // The offers badge: the offers table's count.
    static int GetNewOfferStackCount(int location = 0);
    // Puts the sprite on the image and fits the image to it inside the box the template laid out:
    // the longer side keeps the box's length. The box is the image's size before its first fitting,
    // kept in originalImageSizes (when given), so fitting again never shrinks it.
    static void SetSprite(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite,
                          StoreTile::ImageSizes* originalImageSizes);
    // Starts load on the image; once the art has arrived, fits what the image shows.
    static void LoadSpriteToImage(Engine::Image* image, const StoreTile::LoadSpriteFunction& load,
                                  StoreTile::ImageSizes* originalImageSizes);

    // --- tabs ----------------------------------------------------------------------------------------
    // By name or number, case ignored; a text that names no tab selects none.
    void OnClickTab(const std::string& name);
    void OnClickOffersTab() { OnClickTab("Offers"); }
    void OnClickGoldTab() { OnClickTab("Gold"); }
    void OnClickCashTab() { OnClickTab("Cash"); }
    void SelectTab(TabType type, bool selectCashTabIfEmpty);
    void SetupUIElements(bool resetListToTop);
    void UpdateNewOfferStack();
    bool IsShown() const { return screenShown; }
    bool IsScrollingToTop() const { return scrollingToTop; }
    // The tab's list and its scroll view, once the tab has been set up.
    Engine::Transform* ContentRoot(TabType tab) const;
    Engine::ScrollRect* ScrollView(TabType tab) const;
    TabType currentTab() const { return currentTabType; }
    bool IsSettingUpTab() const { return settingUpTab; }
    // The screen is shown and the tab's tiles are built.
    bool IsTabReady(TabType tab) const {
        return screenShown && !settingUpTab && currentTabType == tab && setupTabType == tab;
    }
    // The tab's tiles that still exist, in list order (an offer tile whose time ran out has gone).
    std::vector<StoreTile*> TabTiles(TabType tab) const;
    // The currency-pack tiles the tab shows; they leave the tab's list once the currency offers
    // are laid out above them.
    std::vector<StoreCashTile*> PackTiles(TabType tab) const;

    // --- grab bags ---------------------------------------------------------------------------------------
    // Brings the bag tiles of the Offers tab in line with the bags on offer; removeOnly takes
    // tiles away without making new ones.
    void RefreshGrabBagTiles(bool foreceRepopulate, bool removeOnly);
    const std::vector<Engine::Ref<StoreOfferTile>>& GrabBagTiles() const { return mGrabBagTiles; }
    void OnProcessGrabBagTile(StoreTile* tile);

    // --- offers -------------------------------------------------------------------------------------------
    // An offer row with the dates it had when it qualified.
    struct ActiveOfferInfo {
        OffersData* offersData = nullptr;
        // A new offers list replaces every row: the entry finds its row again by this id.
        std::string offerId;
        std::optional<Engine::DateTime> startDate;
        std::optional<Engine::DateTime> endDate;
    };
    const std::vector<ActiveOfferInfo>& ActiveOffers() const { return activeOffers; }
    const std::vector<ActiveOfferInfo>& ActiveHCOffers() const { return activeHCOffers; }
    // The packs the Cash tab hides because a currency offer's package replaces them.
    const std::vector<std::string>& ReplacedHCPackages() const { return ReplaceHCPackagesIds; }
    // An offer tile's impression as it was reported: the tile's place and the times of the dates
    // the tile was given (-1 for a time they leave open).
    struct OfferImpression {
        std::string offerId;
        int order = 0;
        int timeInitial = -1;
        int timeRemaining = -1;
    };
    static constexpr std::size_t kKeptOfferImpressions = 64;
    // The latest impressions of this screen's offer tiles, oldest first (tests, developer tools).
    const std::deque<OfferImpression>& OfferImpressions() const { return offerImpressions; }
    void OnProcessOfferTile(StoreTile* tile);
    // The confirmation of an offer the Offers tab lists (by its tile when it has one); false, with
    // a journey line, for an offer it does not list.
    bool OpenOfferConfirmation(const std::string& offerId);

    // --- conversions -------------------------------------------------------------------------------------
    void OnCurrencyConvertTileClicked(StoreTile* tile);
    void CurrencyConvertConfirmModalCallback(bool confirmed, Engine::Object* param);
    // Reports a conversion the server made (the items of its reply) as a completed proposal of
    // its store row, ordered by the tile the confirm modal shows, if one is open.
    static void ReportConversion(const std::vector<std::string>& items);
    // Fills the session's conversion report, unless a test filled it already.
    static void RegisterEconomyHooks();

    // --- life cycle -----------------------------------------------------------------------------------------
    void Setup() override;
    void Start() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void PostPush() override;
    void PostTween() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetupTab(bool selectCashTabIfEmpty, bool resetListToTop);
    Engine::Routine SetupRoutine(bool selectCashTabIfEmpty, bool resetListToTop);
    Engine::Routine InitRoutine();
    // Finds the tab's list and scroll view once; the list.
    Engine::Transform* ListRoot(int index);
    void FinishSetup(bool resetListToTop);
    void Finish();
    Engine::Routine ScrollToTopRoutine();
    void SetInputLocked(bool locked, float delay);
    Engine::Routine InputLockRoutine(bool locked, float delay);
    void DestroyTabTiles(int index);
    int AddCurrencyConversionItems(int index);
    int AddCurrencyPackItems(int index, bool featuredOnly);
    // The video and offer-wall tiles, when the segment has the Store placement active.
    void AddAdvertTiles(int index);
    void StopListeningForRewards();
    void OnCurrencyConversionCompleted(bool success, const Engine::Json::Object* data, std::string packageId);

    // Whether any offer qualified (the tab then unlocks input a second later).
    bool FillOffers(int index);
    // Takes every tile out of the tab's list, destroying the offer tiles among them.
    void ClearOfferTiles(int index);
    // The currency offers above the packs, in the offers' own order.
    void AddHCOfferTiles(int index);
    // Points the offer lists at the offers table's current rows, dropping offers it no longer holds.
    void RefreshActiveOffers();
    void AddOffersTile(OffersData* offer, std::optional<Engine::DateTime> startDate,
                       std::optional<Engine::DateTime> endDate, int offerPlace, int index);
    void QueueGrabBagRemoval(StoreOfferTile* tile);
    Engine::Routine GrabBagRemoveRoutine();
    void DestroyGrabBagTiles();

    std::vector<ActiveOfferInfo> activeOffers;
    std::vector<ActiveOfferInfo> activeHCOffers;
    std::deque<OfferImpression> offerImpressions;
    std::vector<std::string> ReplaceHCPackagesIds;
    std::vector<Engine::Ref<StoreOfferTile>> mGrabBagTiles;
    std::vector<Engine::Ref<StoreOfferTile>> mGrabBagRemoves;
    Engine::RoutineHandle mGrabBagRemoveRout;
    TabType currentTabType = TabType::None;
    TabType setupTabType = TabType::None;
    bool initialized = false;
    bool screenShown = false;
    bool settingUpTab = false;
    bool rePopulateOffers = true;
    int defaultTabSafetyCheck = -1;
    OfferSortType sortType = OfferSortType::Default;
    bool mInputLocked = false;
    bool showingNoProductMessage = false;
    bool scrollingToTop = false;
    std::array<Engine::Ref<Engine::Transform>, kTabCount> contentRoots;
    std::array<Engine::Ref<Engine::ScrollRect>, kTabCount> scrollRects;
    // Weak: an offer tile destroys itself when its offer runs out, so an entry may be dead.
    std::array<std::vector<Engine::Ref<StoreTile>>, kTabCount> tiles;
    std::array<std::vector<Engine::Ref<StoreCashTile>>, kTabCount> packTiles;
    Engine::RoutineHandle setupRoutine;
    Engine::RoutineHandle lockRoutine;
    Engine::RoutineHandle scrollRoutine;
    Engine::SubscriptionToken rewardsToken_{};
};

template <> struct Engine::EnumTraits<StoreMain::TabType> {
    using T = StoreMain::TabType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None}, {"Offers", T::Offers}, {"Gold", T::Gold}, {"Cash", T::Cash}};
};
