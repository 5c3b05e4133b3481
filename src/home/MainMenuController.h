// The front end's home screen. It is not a screen itself: once the session is ready it pushes the
// main-menu root, which calls back into it whenever the home gains or loses focus. It returns the
// player to where a match was started from, runs the notice pass once the home is idle and on top
// (the rank-up notice, the queued notices, the automatic character unlocks), keeps the selected
// racer on the stand, cycles the background colours while the home is on top, and computes the
// star progress of the campaign's circuit tiles.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "server/ServerCallbacks.h"
#include "navigation/HomeHooks.h"
#include "home/sidebar/SidebarButton.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "store/offers/CashContracts.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace OrvCore {
class RJServerOp;
}
class CashContractData;
class CharacterItem;
class OffersData;
class CircuitTileCell;
class QuestData;
class UITweenController;
enum class MenuType : int;

class MainMenuController : public OrvCore::Singleton<MainMenuController>, public HomeHooks::Home {
public:
    // The bound of the quest jump's wait for a top screen, in real seconds.
    static constexpr float GoToMapDirectlyAfterBattleForceEndDelay = 15.0f;
    // Seconds each colour tween gets, and the pause after the last one.
    static constexpr float kColorTweenSeconds = 3.0f;
    static constexpr float kColorCyclePauseSeconds = 7.0f;
    // Seconds after each unlock popup before the next.
    static constexpr float kUnlockPauseSeconds = 0.5f;

    // IsMainInitDone, QuestMapDirectJumpInProcess and mMenuJumpProcessed are declared with the side
    // of the home the features see (HomeHooks::Home).

    bool mPopulated = false;
    bool oldMainMenuHidden = false;
    // The home screen's background group, shown and hidden with the home panel.
    Engine::Ref<Engine::GameObject> bgGroupRoot;
    // Played in turn while the home is on top.
    std::vector<Engine::Ref<UITweenController>> BGColorTweens;
    bool BGColorIsAnimating = false;
    // The root is on top and the home object is active.
    bool mFocused = false;
    // "home ready" was told since the home last came on top.
    bool readyTold_ = false;
    // An event-end toast held back until the home's first fill.
    bool endToastPending_ = false;
    // The racer shown on the stand (the owned one, or one made from the selected id).
    std::shared_ptr<CharacterItem> mStandCharacter;

    bool isPopulated() const { return mPopulated; }

    // The event carousel is the home's HomeEventCarousel; these pass on to it.
    // Takes the first entry of that event off the carousel; nothing when none matches.
    void RemoveEventAdvertisement(const std::string& eventID) override;
    void RefreshEventAdvertisement();
    // Reloads the side-bar links and builds the carousel again on the next focused frame.
    void UpdateOffers(bool refreshCashContractInfo) override;
    // Controls (the developer tools, a wake from sleep) reach these by name.
    void ResetStatusAfterSleepMode() { UpdateOffers(false); }
    // Builds the carousel again when its bags are known.
    void RefreshEventCarousel();
    // Developer aid: the carousel's second tile ends that many seconds from now.
    void SetCountdownSec(double seconds);

    void Start() override;
    void Update() override;
    void OnDisable() override { mFocused = false; }
    // The badge listeners of the start-up go.
    void OnDestroy() override;

    // The city stands in for the home's art: the racer's stand and its drag area go.
    void HideOldMainMenu();
    void SetSSPreviewLightObject(bool on) override;
    // The drag area that turns the racer's stand.
    Engine::Ref<Engine::GameObject> characterRotateArea;

    // Called by the main-menu root and the home panel.
    void MenuShowFunc();
    // The mail, inventory and free-loot buttons show exactly while their features are unlocked.
    void UpdateFeatureLocking();
    // The home is on top, the focused menu plays no tween and no screen plays its outro.
    bool CanButtonClick() const;
    void OnEndDragAndRefresh();
    // The boosted-racers button shows while the boosts feature is open and a boost raises an owned
    // racer; its portraits cycle.
    void UpdateBoosted();
    void LoadCharacterModel();
    // The root lost the top: the stand's kart is let go, unless a character unlock popup shows.
    void FocusLost();
    void StopScrollCoroutine();

    void CheckOnFocus();
    // The return after a match, by the scene flow's return location.
    void ProcessMenuJump();
    // Once per visit, when the notices have come.
    void PopulateIfReady();
    // Restarts the notice pass.
    void StartNoticeSequence() override;
    void CheckForUnlocks();
    // Jumps to the quest's league in the campaign (the given quest, else the quest of quickNav,
    // else the player's last active quest).
    Engine::Routine GoToMapDirectlyAfterBattle(const QuestData* quest, std::string quickNav,
                                               bool openPrepScreen);
    void OpenMapWithCoRoutine(const QuestData* quickNavQuest) override;
    void StartUnlockSequenceFromMap(MenuType menu);
    // Saves, fades to black and loads the battle scene.
    void LoadBattleScene();

    // Fills the cell's stars per difficulty and league, its unlock state, new-quest count and the
    // league that unlocks it.
    static void GetStarProgress(CircuitTileCell& cell, bool lifetime);

    // The live-event fetches, built and not executed, for the notice chain and the event screens.
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEvents(OrvCore::MessageCallback callback) override;
    std::shared_ptr<OrvCore::RJServerOp> GetRBEEventProgress(OrvCore::MessageCallback callback) override;
    static void OnGetRBEEventProgress(bool success, const Engine::Json::Object* data);

    // The events button: its badge shows while the events section is open and an event runs; its
    // icon cycles over the running events.
    Engine::Ref<SidebarRBEEventButton> rbeButton;
    Engine::Ref<SidebarBoostedButton> boostedButton;
    Engine::Ref<SidebarButton> mailButton;
    Engine::Ref<SidebarButton> inventoryButton;
    Engine::Ref<SidebarButton> rewardsButton;
    // The fixed side-bar link, placed on the home outside the link columns.
    Engine::Ref<SidebarLinkButton> sidebarLinkButton;
    // The home's link columns (plain links, then offers); made again from the table whenever the
    // offers change.
    std::vector<Engine::Ref<SidebarLinksColumn>> sidebarLinkColumns;
    void LoadSidebarLinkButtons();
    Engine::Ref<Engine::GameObject> rbeButtonStackSpawnerHolder;
    Engine::Ref<StackBubbleSpawner> rbeButtonStack;
    // The home's side buttons, shown while the home is on top.
    Engine::Ref<Engine::GameObject> sideButtonsRoot;
    void UpdateRBE() override;
    void OnClickRBE();
    // The missions screen, unless its menu is locked or it is open already.
    void OnClickMissions();
    // Opens the fixed side-bar link's target.
    void OnClickSidebarLink();
    // The bottom menu's faction entry, outside tutorials.
    void OnClickAlliance();
    // Opens the mail screen on the tab its unread rewards ask for.
    void OnClickMail();
    // The faction's chat for a member; the locked notice, or the prompt to join one, otherwise.
    void OnClickAllianceHelp();
    // The mail button shows while the mailbox menu is open; each focused frame.
    void UpdateMailButton();
    // The roster hub on its boosted racers.
    void OnClickBoosted();
    // The bottom bar's inventory, outside tutorials.
    void OnClickInventory();
    // Claims the daily loot token, outside tutorials.
    void OnClickReward();
    // The login calendar from the last day shown; nothing before the first day was shown or while
    // a tutorial runs.
    void OnClickDailyReward();

    // ---- the store at one offer (MainMenuStoreRoutines.cpp) ------------------------------------
    // Each holds the input lock while the bottom menu's focused menu plays a show or hide tween,
    // lets it go, then opens the store at the offer's confirmation (the two offer forms) or at the
    // bag's popup; with autoClickBuyButton (a link that asks to buy) it then presses the buy
    // button shown there. The routine ends when the store has done its part.
    Engine::RoutineHandle StartOpenStoreOfferPanelSequence(OffersData* offer, bool autoClickBuyButton);
    Engine::RoutineHandle StartOpenStoreHCPanelSequence(OffersData* offer, bool autoClickBuyButton);
    Engine::RoutineHandle StartOpenStoreOfferGrabBagPanelSequence(const std::string& grabbagID,
                                                                  bool autoClickBuyButton);

    // ---- cash contracts (MainMenuCashContracts.cpp), while gate_hc_contract is on ---------------
    // The contract check: the request for the player's contracts, built and not executed; on
    // success a held token starts its contract; the callback runs once when all of it is done. The
    // callbacks of checks that overlap are all kept and all run.
    std::shared_ptr<OrvCore::RJServerOp> CashContractCheck(std::function<void()> callback) override;
    void CashContractCheckMessageCallback(bool success);
    void CashContractTryAutoConsumeToken();
    void ConsumeCashContractToken(const std::string& contractCurrencyId);
    void ConsumeCashContractTokenMessageCallback(bool success);
    void TriggerCashContractCheckFinishedCallback();
    // With the home on top: the notice manager checks the contract again.
    static void RefreshCashContractInfo();
    // The contract screen in Buy mode for a proposal's active offer (or an offer's proposal).
    static void OpenContractBuyScreen(const QFCashContractOffers::ContractOffer& contractOffer,
                                      std::function<void(const std::any&)> callback, std::any callbackParam);
    static void OpenContractBuyScreen(OffersData& offer, std::function<void(const std::any&)> callback,
                                      std::any callbackParam);
    static void OpenContractBuyScreen(OffersData* offerData, const CashContractData* contractData,
                                      std::function<void(const std::any&)> callback, std::any callbackParam);
    // The contract bag button: the due drop, else the running contract, else a proposal (the sale
    // button's tap too).
    void OnClickContractBag();
    // Each focused frame while the gate is on: a running contract shows the bag button (its
    // countdown to the next drop, then "COLLECT!"), else a proposal shows the sale button (its
    // price label and time left); the gate off hides both.
    void UpdateCashContract();
    // The bag button's picture: the contract's attract icon when a drop is ready, else the first
    // drop's bag; only when the state changed, unless forced.
    void SwitchContractButtonState(bool isReady, bool force);
    Engine::Ref<Engine::GameObject> contractBagButton;
    Engine::Ref<Engine::TextLabel> contractBagLabel;
    Engine::Ref<Engine::Image> contractBagImage;
    // The bag's side button (its picture and ready state) and the sale's.
    Engine::Ref<SidebarContractButton> contractBag;
    Engine::Ref<SidebarButton> contractSale;
    // The glow over the bag button while a drop is ready.
    Engine::Ref<Engine::GameObject> contractBagReadyFX;
    Engine::Ref<Engine::GameObject> contractSaleButton;
    Engine::Ref<Engine::TextLabel> contractSaleLabel;
    Engine::Ref<Engine::Image> contractSaleImage;
    // The callbacks of the checks whose replies came and whose work has not finished yet.
    std::vector<std::function<void()>> CashContractCheckCallbacks;
    // Handed to the contract bag's reveal as "isTest".
    bool TestRevealContract = false;

private:
    Engine::Routine OpenStoreOfferPanelSequence(std::string offerId, bool autoClickBuyButton);
    Engine::Routine OpenStoreHCPanelSequence(std::string offerId, bool autoClickBuyButton);
    Engine::Routine OpenStoreOfferGrabBagPanelSequence(std::string grabbagID, bool autoClickBuyButton);
    // Holds the input lock while the bottom menu's focused menu animates.
    static Engine::Routine WaitForFocusedMenuTween();
    Engine::Routine StartUp();
    Engine::Routine ProcessNoticesQueue();
    Engine::Routine UnlockCharactersRoutine();
    Engine::Routine RankupNotification_Process();
    Engine::Routine BackgroundColorCycle();
    Engine::Routine GoBackToAboveScreenForUnlockSequence(MenuType menu);
    void StopColorCycle();
    // Re-pushes the saved front-end stack up to that screen (all of it for "").
    void RecoverScreens(const std::string& upTo);
    // Holds the home's waits back while the screen stack is being rebuilt, and no longer.
    Engine::Routine WaitForScreenRecovery();

    Engine::RoutineHandle CoNotices;
    Engine::RoutineHandle BGColorCoroutine;
    // The badge listeners of the mail and inventory buttons, and what was last told.
    Engine::SubscriptionToken mailBadgeToken_ = 0, inventoryBadgeToken_ = 0;
    bool badgesSubscribed_ = false;
    std::string shownButtons_;
    int toldMailBadge_ = -1, toldInventoryBadge_ = -1;
};
