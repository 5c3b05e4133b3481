// The grab-bag popup "frontEnd_grabBag": one bag with its pictures, name, description, the tag
// line of its pull counts, one tile per display group of its pools, the stock left, a countdown
// and the buttons that buy or open it, with a warning when opening would overflow a currency's
// storage. Buying and opening ask the server; its open reply is merged per item and revealed:
// the bag drops, opens, and a results frame lists what came out. Nothing changes locally before
// the server answers.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/InsertionMap.h"
#include "core/analytics/QFAdsPlacementType.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/screens/GrabBagModalTileScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
struct AudioClip;
class AudioMixer;
class AudioSource;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class GrabBagOpenData;
class QFAnalyticsTransaction;
class ResourceCounterBar;
class RewardEntry;

class GrabBagModalScript : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_grabBag";
    static constexpr int MAX_OPEN_ALL = 100;
    static constexpr int MAX_BUY_ALL = 100;
    // The link tile the popup's "get more" roads list; loaded before the popup shows.
    static constexpr const char* kFindItemTilePrefab = "frontEnd_find_item_tile";
    // Push parameters.
    static constexpr const char* infoGrabBag = "grabbag";
    static constexpr const char* infoIsTest = "isTest";
    static constexpr const char* infoGrabBagMode = "grabbag_mode";
    static constexpr const char* infoCustomDescOnBottom = "custom_desc_bottom";
    static constexpr const char* infoGrabBagRewardAvailable = "grabbag_reward_available";
    static constexpr const char* infoGrabBagRewardProgress = "grabbag_progress";
    static constexpr const char* infoGrabBagAutoClaim = "grabbag_auto_claim";
    static constexpr const char* infoAdPlacementType = "ad_placement_type";

    enum class GrabBagMode : int { Store = 0, MissionReward = 1, InfoView = 2, CashContractBag = 3, RewardedVideoBag = 4 };

    // --- template ---------------------------------------------------------------------------------
    Engine::Ref<UIButtonArt> offerButtonArt;
    Engine::Ref<UIButtonArt> offerAllButtonArt;
    Engine::Ref<UIButtonArt> openButtonArt;
    Engine::Ref<UIButtonArt> openAllButtonArt;
    Engine::Ref<Engine::TextLabel> Tagline;
    Engine::Ref<Engine::TextLabel> NumAvailable;
    Engine::Ref<Engine::TextLabel> TimerText;
    Engine::Ref<Engine::TextLabel> DescriptionText;
    Engine::Ref<Engine::TextLabel> lblCustomDescBottom;
    Engine::Ref<Engine::TextLabel> val_WarningMessage;
    Engine::Ref<Engine::TextLabel> val_ResultsWarningMessage;
    Engine::Ref<Engine::TextLabel> resultsTitle;
    Engine::Ref<Engine::GameObject> CurrencyCounter;
    Engine::Ref<ResourceCounterBar> CurrencyBar;
    Engine::Ref<Engine::GameObject> warningRoot;
    Engine::Ref<Engine::GameObject> warningButtonBGRoot;
    Engine::Ref<Engine::GameObject> resultsWarningRoot;
    Engine::Ref<Engine::GameObject> resultsWarningButtonBGRoot;
    Engine::Ref<Engine::GameObject> NumAvailableObject;
    Engine::Ref<Engine::GameObject> TimerObject;
    Engine::Ref<Engine::Transform> TileRoot;
    Engine::Ref<GrabBagModalTileScript> TilePrefab;
    Engine::Ref<Engine::Transform> RewardTileRoot;
    Engine::Ref<Engine::GameObject> mainRoot;
    Engine::Ref<Engine::GameObject> resultsRoot;
    // Where each reveal's results frame is made, around resultsRoot.
    Engine::Ref<Engine::GameObject> resultsFrameRoot;
    Engine::Ref<PopupFrameController> resultsPopupFrame;
    Engine::Ref<Engine::Image> BGImage;
    Engine::Ref<Engine::Image> BagImage;
    Engine::Ref<Engine::Image> BagImageOpen;
    Engine::Ref<Engine::Image> img_WarningIcon;
    Engine::Ref<Engine::Image> img_ResultsWarningIcon;
    Engine::Ref<UITweenController> BagDropTween;
    Engine::Ref<UITweenController> BagOpenTween;
    Engine::Ref<UITweenController> BagResetTween;
    Engine::Ref<UIButtonArt> resultsContinueButton;
    // Heard once the results are listed.
    std::shared_ptr<Engine::AudioClip> BagOpenSound;
    // The popup's own source unless the template names another; it plays through the bundles'
    // mixer when content comes from bundles.
    Engine::Ref<Engine::AudioSource> audioSource;
    const Engine::AudioMixer* masterMixer = nullptr;
    // A shortfall shows a plain message instead of an upsell.
    bool mIsAltCurrency = false;

    // --- state ------------------------------------------------------------------------------------
    GrabBagMode mMode = GrabBagMode::Store;
    bool MissionReward_CanClaim = false;
    bool MissionReward_AutoClaim = false;
    int MissionReward_Progress = 0;
    std::shared_ptr<GrabBagInfo> mGrabBag;
    std::vector<GrabBagInfo::PoolGroup> mGrabBagPools;
    bool mIsTest = false;
    bool mIsToastLocked = false;
    std::string mCustomDescriptionBottom;
    bool mIsOpening = false;
    // In the contract mode: the server granted the claimed drop, whose bag the reveal shows.
    bool mContractRevealed = false;
    int buyAllAmount = 1;
    int numBagsToOpenAll = 1;
    // Per watched currency, the most one bag can give of it, in the order the groups named them:
    // the warning names the first that overflows.
    using OverflowMap = OrvCore::InsertionMap<std::string, int>;
    OverflowMap overFlows;
    bool fire_analytics = false;
    std::string isShowingCurrencyID;
    std::vector<Engine::Ref<GrabBagModalTileScript>> poolTiles;

    // --- buttons ------------------------------------------------------------------------------------
    void OnClickBuy();
    void OnClickBuyAll();
    void DoConfirmBuyAll();
    void OnClickOpen();
    void OnClickOpenAll();
    void OnClickResultsBack();
    // The contract mode's open: the claim of the running contract's due drop.
    void ClaimContractBag();
    // The claim's answer: a granted drop holds the toasts back until the popup is popped.
    void CashContractBagOpenCallback(bool success);

    // --- display ------------------------------------------------------------------------------------
    void RefreshDisplay();
    void ShowCurrencyFullWarning(const OverflowMap& flows);
    void ShowMainCurrencyCounters(const std::string& currencyID);
    void RefreshMainCurrencyCounters() { ShowMainCurrencyCounters(isShowingCurrencyID); }
    void SetBG();

    // The warning's key for the balances (currency -> balance, capacity; a capacity below 0 is no
    // maximum), the most one bag gives of each and the bags held; empty when nothing overflows.
    struct Storage {
        int balance = 0;
        int capacity = -1;
    };
    static std::string OverflowKey(const OverflowMap& flows, const std::map<std::string, Storage>& storage,
                                   int bagsHeld, std::string& chosen);
    // The tag line with its two pull counts; one number when they are equal.
    static std::string TagLine(const std::string& format, int minCount, int maxCount);
    // The rewards of an open reply: one per drawn item that an item table knows, as does the item it
    // was converted to, if any.
    static std::vector<std::shared_ptr<RewardEntry>> RewardsOf(const std::vector<std::shared_ptr<GrabBagOpenData>>& items);
    // Merged by item id, in order of first appearance, the amounts added up.
    static std::vector<std::shared_ptr<RewardEntry>> MergeRewards(const std::vector<std::shared_ptr<RewardEntry>>& rewards);

    // --- screen ---------------------------------------------------------------------------------------
    void Awake() override;
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;
    void OnLostFocus() override;
    // The popup's input raycaster: on while it has the focus.
    void SetRaycasterEnabled(bool enabled);
    void OnDestroy() override;
    std::string GetAnalyticsProdID() override;

    // A mission reward bag's draw: reported by its first item and revealed.
    void OnRequestMissionRewardBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems,
                                               const std::shared_ptr<QFAnalyticsTransaction>& transaction);
    void OnRequestBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems,
                                  const std::vector<std::string>& storageLimitIds,
                                  const std::shared_ptr<QFAnalyticsTransaction>& transaction);
    // The advert mode: the video's reward (a token of the bag's currency) has come; the bag opens.
    void OnAdvertVideoRewardsEarned();
    // Opens the popup in its advert mode on the bag bought with that currency; false when no bag
    // row names it.
    static bool OpenAdvertBag(const std::string& currencyId, QFAdsPlacementType placement);
    // Queues the screen for one bag of that row as the bag on offer (the upsell bag a level or a
    // move upgrade names); false when the row or the screen manager is missing.
    static bool ShowUpsellBag(const std::string& bagId);

private:
    GrabBag* TheBag() const;
    void GetAndOpenFunction(bool isBuy, int amountToBuy);
    void TestReveal();
    void GenerateTileODL(const GrabBagInfo::PoolGroup& data, const std::string& onDemandLoosePath,
                         const std::string& overrideTitle);
    Engine::Routine DoReveal(std::vector<std::shared_ptr<RewardEntry>> rewards);
    Engine::Routine CountdownRoutine();
    void ReShowBasicFrame();
    void Unsubscribe();
    int Held() const;

    // The results button's name: back when a storage is full.
    std::string mResultsButtonName = "!!BUTTON_OK";
    Engine::SubscriptionToken mOpenSubscription = 0;
    bool mSubscribed = false;
    QFAdsPlacementType mAdsPlacementType = QFAdsPlacementType::Invalid;
    Engine::SubscriptionToken mAdvertSubscription = 0;
    bool mAdvertSubscribed = false;
    Engine::SubscriptionToken mMissionSubscription = 0;
    bool mMissionSubscribed = false;
    Engine::RoutineHandle mTimerUpdateRout;
};
