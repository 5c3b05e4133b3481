// The front end's navigation hub: it owns every menu panel by its menu type, knows which menu is
// focused, which menus overlap it and which the player has not unlocked, and carries out every
// menu change that the bottom buttons, the top bar, the home screen, redirects, deep links and the
// tutorial ask for. A change either shows a panel inside the home screen or pushes the screen its
// menu type maps to, first popping back to the home root. It also drives the bottom bar, the title
// strip that takes its place away from the hubs, and the fly icons that carry collected currency
// into the bar's counter, and keeps the badges of its buttons current from the badge counts.
//
// A scene-placed singleton; main thread only. Requests are serialised by the input lock and two
// flags: at most one menu change routine runs at a time (mMenuChangeInProgress), and no panel
// request is taken between an accepted one and the activity check that ends it (mMenuLocked).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Text.h"
#include "navigation/MenuBaseScript.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "core/features/MenuType.h"
#include "navigation/ResourceCounterBar.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIScreen.h"

class ChatEntryInfo;

class BottomMenuController : public OrvCore::Singleton<BottomMenuController> {
public:
    enum class BottomMenuStatus { Show = 0, Hide = 1, HideAll = 2 };
    enum class ChatTab { Global = 0, Alliance = 1 };
    enum class MapExperienceType { FactionXP = 0, Inventory = 1 };
    struct MenuTypePrefabs {
        MenuType menuType = MenuType::None;
        std::string prefabID;
    };

    static constexpr int MENU_HISTORY_RECORD_MAX = 20;
    static constexpr int kMenuSlots = int(MenuType::Menu_Count);
    // How long a change waits for the screen it named to reach the top (a bound of our own).
    static constexpr float kWaitForScreenSeconds = 15.0f;

    // --- navigation state -------------------------------------------------------------------------
    std::array<Engine::Ref<MenuBaseScript>, kMenuSlots> mMenus;
    // Fixed at wake-up; a place whose panel is missing stays empty.
    std::vector<Engine::Ref<MenuBaseScript>> TopLayerMenues;
    MenuType CurrentTopMenu = MenuType::Main;
    MenuType CurrentForcusedMenu = MenuType::Main;
    // Newest first; each entry a chain of menus from the root ancestor down to the menu shown.
    std::vector<std::vector<MenuType>> MenuHistory;
    int MenuHistoryID = 0;
    // Shown on top of the focused menu; the last one is in front.
    std::vector<MenuType> OverlapMenus;
    MenuType mHOME_MENU = MenuType::Main;
    // For a menu type, the screen short name to push.
    std::vector<MenuTypePrefabs> DynamicPrefabs;
    bool mMenuLocked = false;
    MenuType ActivatedMenu = MenuType::Main;
    std::vector<Engine::Ref<MenuBaseScript>> mActivatedMenus;
    bool mMenuChangeInProgress = false;
    MenuType temp_menu_type = MenuType::None;
    bool usingStackFlag = false;
    bool OverrideCurrentFocusedMenuForTopIcon = false;

    // --- presentation (bar, title strip, fly icons) ------------------------------------------------
    BottomMenuStatus mStatus = BottomMenuStatus::Show;
    Engine::Ref<UITweenController> HideTween, ShowTween;
    Engine::Ref<UITweenController> ShowBottomGradientTween, HideBottomGradientTween;
    // While set the bar cannot be shown (the evolution sequence holds it).
    bool isExpandLocked = false;
    Engine::Ref<Engine::GameObject> BattleButton;
    Engine::Ref<ResourceCounterBar> PVEResourceBar, PVPResourceBar;
    Engine::Ref<ResourceCounterBar> FlyIconTargetBar;
    Engine::Ref<Engine::GameObject> InventoryButton, TeamButton, newMissionIconDestination;
    // Section highlights: events hub, roster, home, faction, store.
    std::array<Engine::Ref<Engine::GameObject>, 5> ButtonSelectedRoots;
    Engine::Ref<Engine::TextLabel> val_Title;
    Engine::Ref<Engine::GameObject> backButton, titleBarMissionButton;
    Engine::Ref<UITweenController> ShowTitleBarTween, HideTitleBarTween, SwapOutTitleTween, SwapInTitleTween,
        SemiHideTitleTween, ShowSemiHidTitleTween;
    bool isShowingTitleBar = false;
    bool isSemiHidingTitleBar = false;
    std::string lastKnownTitle;
    Engine::Ref<UITweenController> ShowScrimTween, HideScrimTween;
    bool isScrimAnimating = false;
    bool notActuallyHome = false;
    // The campaign's reward fly-in and its parent; per MapExperienceType, the bar item a reward
    // flies to and the tweens that open and close it.
    Engine::Ref<Engine::GameObject> FactionXP_prefab, FactionXP_RootNode;
    std::array<Engine::Ref<Engine::GameObject>, 2> nodeMapExperienceTargetRoot;
    std::array<Engine::Ref<UITweenController>, 2> showMapExperienceTweens, hideMapExperienceTweens;
    Engine::Ref<Engine::GameObject> ButtonStackVfxPrefab;

    // --- queries ------------------------------------------------------------------------------------
    MenuType GetCurrentMenu() const;
    MenuType GetCurrentTopMenu() const { return CurrentTopMenu; }
    bool MenuLocked() const { return mMenuLocked; }
    bool IsMenuChanging() const { return mMenuChangeInProgress; }
    // False while a menu change would be refused: one runs, a panel is activating, input is locked.
    bool AcceptsMenuChange() const;
    BottomMenuStatus CheckMenuStatus() const { return mStatus; }
    // The player's feature lock for the menu; open while no player data has loaded.
    static bool IsMenuUnlocked(MenuType type);
    MenuBaseScript* GetMenuBase(MenuType type) const;
    bool IsTopLayerMenu(MenuType type) const;
    // The menu of exactly that member name; any other name logs a warning and answers Main.
    static MenuType GetMenuTypeFromString(const std::string& name);
    int GetHistoryCount() const { return int(MenuHistory.size()); }
    const std::vector<MenuType>* GetMenuHistory(int index) const;
    // The screen short name of the first entry for the menu; empty when none.
    std::string GetPrefabID(MenuType type) const;
    bool IsMenuReady(const std::string& name) const;
    bool IsAnimationActiveForCurrentFocusedMenu() const;
    MenuBaseScript* Debug_GetCurrentScreenInfo() const { return GetMenuBase(CurrentForcusedMenu); }

    // --- commands -------------------------------------------------------------------------------------
    bool OnClickButton(MenuType type);
    void OnClickButton(const std::string& name);
    // Asks for a menu change; false when refused (a change runs, a panel is activating, input is
    // locked) or handed to a detour.
    bool OnClickButtonScreenInfo(const std::string& name, UIScreen::InfoPtr inf, const std::string& waitName);
    void OnClickButtonScreenInfo(MenuType type, UIScreen::InfoPtr inf, const std::string& waitName);
    void BackToHomeMenu() { OnClickButton(mHOME_MENU); }
    void DoChangeMenuRout(MenuType type, UIScreen::InfoPtr inf, const std::string& waitName);
    // Hides the gacha detail screen's racer stand: wherever that screen is open with the flag,
    // else only while it is the top screen.
    void DisableGachaActorCam(bool closeIfGachaOnTop);
    void ShowSingleMenu(const std::string& name, bool hideCurrent, bool ignoreInputLock);
    void ShowSingleMenu(MenuType type, bool hideCurrent);
    void ShowSingleMenuAndHideCurrentMenu(const std::string& name) { ShowSingleMenu(name, true, false); }
    void ShowSingleMenuAndHideCurrentMenu(MenuType type) { ShowSingleMenu(type, true); }
    void ShowSingleMenuOverlapOnExistingMenu(const std::string& name) { ShowSingleMenu(name, false, false); }
    void ShowSingleMenuOverlapOnExistingMenu(MenuType type) { ShowSingleMenu(type, false); }
    bool ShowIndependentMenu(const std::string& name) {
        return ShowIndependentMenu(GetMenuTypeFromString(name));
    }
    bool ShowIndependentMenu(MenuType type);
    void ShowTabMenu(const std::string& name) { ShowTabMenu(GetMenuTypeFromString(name)); }
    void ShowTabMenu(MenuType type);
    void MenuForceOpen(const std::string& name) { MenuForceOpen(GetMenuTypeFromString(name)); }
    void MenuForceOpen(MenuType type);
    bool HideMenu(MenuType type);
    void HideMenu(const std::string& name);
    void SetMenuHistory(MenuBaseScript* menu, bool force);
    void SetMenuHistory(MenuType type, bool force);
    void BackToAboveLayerMenu();
    void BackToPreviousMenu();
    void HandleBackButtonStack();
    void HandleBackButtonTransition() {}
    void HideMenuIfShowing() {}
    void RevertCurrentFocusedToMain() { CurrentForcusedMenu = MenuType::Main; }
    void HandleOnClickLockedMenu(MenuType type);
    void HandleLockedMenu(MenuType type) { HandleOnClickLockedMenu(type); }
    // Shows the text as the locked-feature notice, with the error sound.
    void HandleOnClickLockedMenu(const std::string& message);
    void OnClickAllianceMenu();
    void DeepLinkToPVPHub();
    void AddMenuToActiveMenuList(MenuBaseScript* menu);

    // The notice shown last, and how many were shown.
    const std::string& lastLockedNotice() const { return lastLockedNotice_; }
    int lockedNoticeCount() const { return lockedNoticeCount_; }

    // --- presentation ---------------------------------------------------------------------------------
    void ShowBottomMenuButtons();
    void HideBottomMenuButtons();
    void UpdateBottomButtonsState();
    bool IsShowingBottomMenu() const;
    void SetMenuStatus(BottomMenuStatus status, std::function<void()> callback = nullptr,
                       bool playSound = true);
    void LockExpandButton(bool locked) { isExpandLocked = locked; }
    void SetTitle(const std::string& title, bool showBackButton, bool showMissionsButton, bool hideTopBar,
                  bool semiHide);
    void SetTitleAfterSwap(const std::string& title, bool showBackButton, bool showMissionsButton);
    void ShowTitleBar();
    void HideTitleBar();
    void ShowBottomGradient();
    void HideBottomGradient();
    // Flies collected currency into the bar's fly-icon counter; a running flight is stopped first.
    void StartFlyIcon(MenuType type, const std::string& currencyID, Engine::GameObject* source,
                      int startingCount, const std::string& sourceText, int iconCount,
                      std::function<void()> onComplete);
    bool IsFlyingIcons() const { return bool(flyIconCo); }
    void OnScreenPostUpdateProcess(UIScreen* screen);
    void RevealCityCam(bool show);
    void DelayBrightenGlobalBG();
    // Flies faction XP from the campaign into the bar's faction-XP item after a 1 s wait.
    void CreateMapExpPresentation(int amount);
    // World position of the item (zero without one).
    Engine::Vector3 GetMapExpMenuItemPosition(MapExperienceType type) const;
    // While the bar is not shown, the item slides in for a flight and out again after it.
    void OpenMapExpMenuItem(MapExperienceType type);
    void CloseMapExpMenuItem(MapExperienceType type);
    // The badge effect on a button, drawn on the particle canvas.
    void ButtonStackVFX(Engine::GameObject* button);

    // --- badges and the chat entry --------------------------------------------------------------------
    // Each menu button's badge spawner (set by the layout); the first of a menu type is kept.
    std::vector<std::pair<MenuType, Engine::Ref<StackBubbleSpawner>>> stackSpawners;
    std::map<MenuType, Engine::Ref<StackBubbleSpawner>> stackSpawnerDict;
    Engine::Ref<StackBubbleSpawner> missionStackSpawner_1, missionStackSpawner_2;
    Engine::Ref<Engine::TextLabel> ChatStack, helpNotificationCountBadgeLabel, MiniChatText;
    Engine::Ref<Engine::GameObject> helpNotificationCountBadge, ChatButton, MiniChatRoot;
    // Whether the chat window asked for the faction help count in this visit (it asks once a visit).
    bool chatHelpCountAsked = false;
    // The chat window's root, built once with the menu and kept for the whole visit, and the tweens
    // that show and hide it; the chat screen shell plays them around the window.
    Engine::Ref<Engine::GameObject> ChatRoot;
    Engine::Ref<UITweenController> ShowChatTween, HideChatTween;
    int lastKnownLTEcount = 0;
    int lastKnownPVPcount = 0;
    float timeTillUpdateLootStackCount = 0;
    static constexpr float kLootStackRefreshSeconds = 60.0f;

    void InitStackSpawnerDict();
    StackBubbleSpawner* GetStackIndexFromMenuType(MenuType type) const;
    void UpdateStackCount(MenuType type, int count);
    // The count a menu's badge was last given; none before the first.
    std::optional<int> ShownStackCount(MenuType type) const;
    void OnRosterStackCountChanged(int count);
    void OnLootStackCountChanged(int count);
    void OnPVPStackCountChanged(int count);
    void OnBattleStackCountChanged(int count);
    void UpdateBattleStackCount(int limitedTimeCount, int pvpCount);
    void OnEventsStackCountChanged(int count);
    void OnStoreOfferStackCountChanged(int count);
    void OnFormationStackChanged(int count);
    // The formation badge: marked while any owned character has something to do (gear, parts,
    // promotion); on enable and from the roster's inventory.
    void UpdateCharactersActionable();
    void OnAllianceStackCountChanged(int count);
    // The faction badge after a feud update: its own count stays, and an untold feud start marks
    // it while that count is 0.
    void OnFactionFeudUpdate();
    void OnGlobalChatStackCountChanged(int count);
    void OnMissionStackCountChanged(int count);
    void UpdateLootStackCount(float deltaSeconds);
    // The faction help count: without a faction chat channel there are no help requests, so the
    // count is 0 and its badge hidden.
    // Once a second: requests expire on the clock, not by a message.
    void UpdateAllianceHelpRemaining(float deltaSeconds);
    float timeTillUpdateAllianceHelp = 0;
    // The chat button: hidden, and a tap refused with a log line, until the chat's global room
    // runs; then it opens the chat screen "frontEnd_chat" with its two push parameters. A player
    // without a name is asked for one first (a cancel opens nothing), and the chat opens once the
    // name is taken.
    void ShowChatMenu();
    // Over the home the home's panel gives way to the chat.
    void ShowChatMenu(bool hideBottomOnClose, ChatTab tab);
    // Closes the chat screen when it is set up.
    void HideChatWindow();
    bool IsChatMenuActive() const;
    // Whether the chat's global room runs (filled by the chat feature; none: no chat).
    static inline std::function<bool()> chatRoomOpen;
    // The chat list whose paging shows the loading spinner; the chat window hands over its list
    // and spinner when it starts, and a later window's replace them.
    Engine::Ref<Engine::Component> chatScrollerController;
    Engine::Ref<Engine::GameObject> Spinner_Root;
    void SetChatScroller(Engine::Component* scroller, Engine::GameObject* spinner);
    void SetLoadingSpinnerActive(bool active);
    // Shows the mini chat and the chat button (the chat feature calls it once its channel runs).
    void SetChatEntryShown(bool shown);
    bool IsChatEntryShown() const { return chatEntryShown_; }
    // The mini chat: the global channel's newest line, "<sender>: <text>", a blocked sender's text
    // masked; a line of a sender blocked when it comes is not shown.
    std::shared_ptr<ChatEntryInfo> miniChatEntry;
    void SetMiniChat(std::shared_ptr<ChatEntryInfo> entry);
    void OnGlobalChatClear();
    void OnGlobalChatAdd(std::shared_ptr<ChatEntryInfo> entry, int direction);
    void UpdateMiniChatOnBlockChange(const std::string& userId);

    // --- lifecycle --------------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The faction badges last written to the journey log.
    int loggedAllianceChat_ = 0, loggedAllianceHelp_ = 0;
    Engine::Routine DoMenuChange(MenuType type, UIScreen::InfoPtr inf, std::string waitName);
    void HandleButtonNavigation(UIScreen::InfoPtr inf);
    void RemoveWaitIndicatorOnPopComplete(UIScreen* screen);
    bool CheckTopLevelButtonReClick(MenuType type) const;
    void CollectMenus();
    void CheckActivatedMenuActivity();
    void SetEnergyBars();
    void PlayTitleStrip(const Engine::Ref<UITweenController>& tween, bool showing);
    void HideFrontOverlap();
    // The common start of the back steps: true when refused (a panel activates, input is locked)
    // or when closing the front overlap was the step.
    bool BackStepRefusedOrOverlapClosed();
    Engine::Routine FlyIconSeq(MenuType type, std::string currencyID, Engine::Ref<Engine::GameObject> source,
                               int startingCount, std::string sourceText, int iconCount,
                               std::function<void()> onComplete);
    Engine::Routine RevealCityCamSeq(bool show);

    std::string lastLockedNotice_;
    int lockedNoticeCount_ = 0;
    Engine::RoutineHandle changeMenuRout_;
    Engine::RoutineHandle flyIconCo;
    Engine::RoutineHandle RevealCityCamCo;
    Engine::SubscriptionToken popCompleteToken_ = 0;
    Engine::SubscriptionToken postUpdateToken_ = 0;

    void SubscribeBadges();
    void UnsubscribeBadges();
    std::vector<std::pair<int, Engine::SubscriptionToken>> badgeTokens_;
    // The new-skin count, the global chat's clear and add, the block list's block and unblock.
    Engine::SubscriptionToken newSkinToken_ = 0, chatClearToken_ = 0, chatAddToken_ = 0, blockToken_ = 0,
                              unblockToken_ = 0, feudUpdateToken_ = 0, chatLoadToken_ = 0;
    // The player data whose block list is listened to (a new login brings another).
    const void* blockSource_ = nullptr;
    std::map<MenuType, int> shownCounts_;
    bool chatEntryShown_ = false;
};
