// The bottom menu's navigation: panels by menu type, focus, history and overlaps, menu changes,
// panel shows and the back steps. The bar, the title strip and the fly icons are in
// BottomMenuPresentation.cpp.
#include "navigation/BottomMenuController.h"

#include <algorithm>
#include <memory>

#include "content/OrvLODManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "navigation/BottomMenuProviders.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/FrontEndChrome.h"
#include "navigation/MenuBaseScript.h"
#include "navigation/NavigationHooks.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "session/PlayerInfoScript.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {
// The screen framework asks the front end's chrome through this.
[[maybe_unused]] const bool chromeInstalled = FrontEndChrome::Install();

// Null when no screen manager exists, so callers test the result instead of creating a manager on
// the way.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}
UIScreen* TopScreen() {
    UIManager* screens = Screens();
    return screens ? screens->TopScreen() : nullptr;
}
using Sections = BottomMenuProviders;
// Whether the screen is the menu's own section screen.
bool IsSection(const UIScreen* screen, MenuType menu) {
    Sections::EnsureInstalled();
    return screen && Sections::isSectionScreen && Sections::isSectionScreen(screen, menu);
}
// Without a provider the answer is false, so a menu change goes on at once instead of waiting for
// something that cannot report.
bool AwaitsServer(MenuType menu) {
    Sections::EnsureInstalled();
    return Sections::awaitsServer && Sections::awaitsServer(menu);
}
// Guards the indexing of mMenus: a type passes only from 0 up to kMenuSlots - 1, negative values
// included in the check.
bool ValidSlot(MenuType type) {
    return int(type) >= 0 && int(type) < BottomMenuController::kMenuSlots;
}

// Real time held while a change waits on the server, so that a fast run's clock does not run
// ahead of the answer it waits for; let go on every way out.
class RealTimeHold {
public:
    // The holder's address is the key of the hold, so the destructor must pass the same pointer.
    // Copying is deleted because a second copy would release the same hold twice.
    explicit RealTimeHold(const void* holder) : holder_(holder) { Engine::Time::HoldRealTime(holder_, true); }
    ~RealTimeHold() { Engine::Time::HoldRealTime(holder_, false); }
    RealTimeHold(const RealTimeHold&) = delete;
    RealTimeHold& operator=(const RealTimeHold&) = delete;

private:
    const void* holder_;
};

// The dark panel of a change that waits for a named screen, given back on every way out.
class DarkPanel {
public:
    // shown_ is set only when the panel was really asked for, so a missing wait indicator or a
    // false argument leaves nothing to give back later.
    explicit DarkPanel(bool show) {
        if (show && KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->ShowDarkPanelWithoutInputlock();
            shown_ = true;
        }
    }
    ~DarkPanel() { Hide(); }
    DarkPanel(const DarkPanel&) = delete;
    DarkPanel& operator=(const DarkPanel&) = delete;
    // Can be called early and again from the destructor: the first call clears shown_, so the
    // second one does not hide a panel that someone else has put up since.
    void Hide() {
        if (shown_ && KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->HideDarkPanelWithoutInputlock();
        }
        shown_ = false;
    }

private:
    bool shown_ = false;
};

// Clears the change flag when the change routine ends, however it ends.
class ChangeInProgress {
public:
    // The owner must be alive here, since it is used unchecked. The destructor does check it,
    // because the routine can outlast the controller.
    explicit ChangeInProgress(Engine::Ref<BottomMenuController> owner) : owner_(std::move(owner)) {
        owner_->mMenuChangeInProgress = true;
    }
    ~ChangeInProgress() {
        if (owner_) {
            owner_->mMenuChangeInProgress = false;
        }
    }
    ChangeInProgress(const ChangeInProgress&) = delete;
    ChangeInProgress& operator=(const ChangeInProgress&) = delete;

private:
    Engine::Ref<BottomMenuController> owner_;
};
} // namespace

// --- wake-up ------------------------------------------------------------------------------------

void BottomMenuController::Awake() {
    Singleton::Awake();
    isExpandLocked = false;
    // The slots must be filled before the lookups below, which find panels through GetMenuBase.
    CollectMenus();
    // History starts with a single entry holding Main. BackToPreviousMenu needs at least two
    // entries before it has anything to return to.
    MenuHistory.assign(1, {MenuType::Main});
    TopLayerMenues.clear();
    for (MenuType type : {MenuType::FightModal, MenuType::Main, MenuType::Roster, MenuType::Store,
                          MenuType::Gacha, MenuType::Alliance, MenuType::More, MenuType::Mailbox}) {
        MenuBaseScript* menu = GetMenuBase(type);
        if (menu) {
            menu->SetInheritedCount(0);
        }
        // A type without a panel still adds an empty reference. Those who walk the list check for
        // it, and IsTopLayerMenu never matches it because it first requires a real panel.
        TopLayerMenues.emplace_back(menu);
    }
    if (MenuBaseScript* main = GetMenuBase(MenuType::Main)) {
        // Builds the chat branch under Main: the chat panel first, then its four channel panels
        // below it. A missing panel just leaves its part of the branch out.
        main->AddSubMenu(MenuType::Alliance_Chat_InBottomMenu, true);
        if (MenuBaseScript* chat = GetMenuBase(MenuType::Alliance_Chat_InBottomMenu)) {
            for (MenuType sub :
                 {MenuType::Alliance_Chat_World_InBottomMenu, MenuType::Alliance_Chat_Alliance_InBottomMenu,
                  MenuType::Alliance_Chat_Private_InBottomMenu, MenuType::Alliance_Chat_Room_InBottomMenu}) {
                chat->AddSubMenu(sub, true);
            }
        }
    }
    mStatus = BottomMenuStatus::Show;
    UIUtils::SetText(MiniChatText, "");
    OverlapMenus.clear();
    InitStackSpawnerDict();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->StoreFirstPlayTime();
    }
}

void BottomMenuController::CollectMenus() {
    // Every panel on an active object, then the panels under each of them, inactive ones too.
    std::vector<MenuBaseScript*> found;
    // A nested active panel turns up twice, once by itself and once under its parent. Keeping it
    // once stops the slot pass from reporting a panel as its own double.
    auto add = [&found](MenuBaseScript* menu) {
        if (std::find(found.begin(), found.end(), menu) == found.end()) {
            found.push_back(menu);
        }
    };
    for (MenuBaseScript* menu : Engine::FindObjectsOfType<MenuBaseScript>(false)) {
        add(menu);
        for (MenuBaseScript* child : menu->GetComponentsInChildren<MenuBaseScript>(true)) {
            add(child);
        }
    }
    // All slots are emptied first, so a repeated collection neither keeps old panels nor warns
    // about them as doubles.
    for (auto& slot : mMenus) {
        slot.Reset();
    }
    for (MenuBaseScript* menu : found) {
        // A panel of no menu type (a panel placed in the front end for its own screen) is no menu
        // of the bar: it neither takes the empty slot nor has its hit testing switched off.
        if (menu->Type == MenuType::None) {
            continue;
        }
        if (!ValidSlot(menu->Type)) {
            Engine::Debug::LogWarning("A menu panel of no menu slot: " + menu->gameObject()->name, this);
            continue;
        }
        auto& slot = mMenus[std::size_t(menu->Type)];
        if (slot) {
            Engine::Debug::LogWarning(Engine::Format("You are overwriting existing menu. May be there is "
                                                     "double somewhere.\n\tmenu name [{0}]\tobject "
                                                     "name[{1}]\tother object name[{2}]",
                                                     MenuTypes::Name(menu->Type), menu->gameObject()->name,
                                                     slot->gameObject()->name));
        }
        // With two panels of one type the later one found takes the slot, after the warning has
        // named both.
        slot.Reset(menu);
        // Home and Main keep their hit testing. The other panels start without it, and
        // HandleButtonNavigation switches it on for the panel it goes to.
        if (menu->Type != MenuType::Home && menu->Type != MenuType::Main) {
            menu->EnableRaycaster(false);
        }
    }
}

void BottomMenuController::Start() {
    SubscribeBadges();
    if (UIManager* screens = Screens()) {
        Engine::Ref<BottomMenuController> self(this);
        // The token is kept for OnDestroy, and the checked reference covers a screen update that
        // arrives when the controller no longer exists.
        postUpdateToken_ = screens->onScreenPostUpdate.Subscribe([self](UIScreen* screen) {
            if (self) {
                self->OnScreenPostUpdateProcess(screen);
            }
        });
    }
}

void BottomMenuController::OnDisable() {
    // A change cut off by the deactivation must not leave every later change refused.
    mMenuChangeInProgress = false;
    Engine::Debug::LogWarning("EEE mChangeMenuRout cleared", this);
}

void BottomMenuController::OnDestroy() {
    // Passing null uses the detach path of SetChatScroller, which ends the loading subscription
    // along with the references to scroller and spinner.
    SetChatScroller(nullptr, nullptr);
    UnsubscribeBadges();
    // The screen manager may already be gone at this point, in which case there is no event left
    // to unsubscribe from.
    if (UIManager* screens = Screens()) {
        screens->onScreenPostUpdate.Unsubscribe(postUpdateToken_);
        screens->onScreenPopped.Unsubscribe(popCompleteToken_);
    }
    Singleton::OnDestroy();
}

// --- queries ------------------------------------------------------------------------------------

MenuType BottomMenuController::GetCurrentMenu() const {
    // Overlaps lie over the focused panel, so the last one opened is the current menu. With focus
    // on Main and overlaps A then B, the result is B, and Main again once both are closed.
    return OverlapMenus.empty() ? CurrentForcusedMenu : OverlapMenus.back();
}

// Without player data everything counts as unlocked, so menus stay usable before a player record
// exists.
bool BottomMenuController::IsMenuUnlocked(MenuType type) {
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return true;
    }
    return PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(type);
}

MenuBaseScript* BottomMenuController::GetMenuBase(MenuType type) const {
    return ValidSlot(type) ? mMenus[std::size_t(type)].Get() : nullptr;
}

// Compares panels, not types, so a type whose slot is empty is never top layer, even if it is one
// of those listed at wake-up.
bool BottomMenuController::IsTopLayerMenu(MenuType type) const {
    MenuBaseScript* menu = GetMenuBase(type);
    return menu && std::any_of(TopLayerMenues.begin(), TopLayerMenues.end(),
                               [menu](const Engine::Ref<MenuBaseScript>& m) { return m.Get() == menu; });
}

// An unknown name becomes Main after a warning. Callers that pass names on therefore act on the
// Main menu for a misspelt one instead of failing.
MenuType BottomMenuController::GetMenuTypeFromString(const std::string& name) {
    if (auto type = MenuTypes::FromName(name)) {
        return *type;
    }
    Engine::Debug::LogWarning("MenuType is not CORRECT: " + name);
    return MenuType::Main;
}

const std::vector<MenuType>* BottomMenuController::GetMenuHistory(int index) const {
    return index >= 0 && index < int(MenuHistory.size()) ? &MenuHistory[std::size_t(index)] : nullptr;
}

std::string BottomMenuController::GetPrefabID(MenuType type) const {
    for (const auto& entry : DynamicPrefabs) {
        if (entry.menuType == type) {
            return entry.prefabID;
        }
    }
    return {};
}

// Ready means not in the middle of showing. A type without a panel counts as ready, since there is
// nothing to wait for, and an unknown name is judged by the home menu.
bool BottomMenuController::IsMenuReady(const std::string& name) const {
    auto type = MenuTypes::FromName(name);
    if (!type) {
        Engine::Debug::LogWarning("MenuType is not CORRECT.");
        type = mHOME_MENU;
    }
    MenuBaseScript* menu = GetMenuBase(*type);
    return !menu || !menu->isShowing();
}

bool BottomMenuController::IsAnimationActiveForCurrentFocusedMenu() const {
    if (CurrentForcusedMenu == MenuType::None) {
        return false;
    }
    MenuBaseScript* menu = GetMenuBase(CurrentForcusedMenu);
    return menu && menu->CheckMenuTweenActivity();
}

// --- menu change requests -------------------------------------------------------------------------

bool BottomMenuController::OnClickButton(MenuType type) {
    // The typed request goes through the menu's name, so it meets the same gates as a request made
    // by name. The result tells whether a change was started.
    return OnClickButtonScreenInfo(MenuTypes::Name(type), nullptr, {});
}

void BottomMenuController::OnClickButton(const std::string& name) {
    OnClickButtonScreenInfo(name, nullptr, {});
}

void BottomMenuController::OnClickButtonScreenInfo(MenuType type, UIScreen::InfoPtr inf,
                                                   const std::string& waitName) {
    OnClickButtonScreenInfo(MenuTypes::Name(type), std::move(inf), waitName);
}

// Three separate gates: a change routine still running, panels still playing their show tweens,
// and input locked by anyone. A request that meets one of them is dropped, not queued.
bool BottomMenuController::AcceptsMenuChange() const {
    return !mMenuChangeInProgress && !mMenuLocked && !InputLock::IsLocked();
}

// False covers a refused request as well as one handed over to a leave question or a name prompt.
// True means the change routine was started, not that the menu opened: a locked menu also returns
// true and gets its notice inside the routine.
bool BottomMenuController::OnClickButtonScreenInfo(const std::string& name, UIScreen::InfoPtr inf,
                                                   const std::string& waitName) {
    if (!AcceptsMenuChange()) {
        return false;
    }
    const MenuType target = GetMenuTypeFromString(name);
    Sections::EnsureInstalled();
    if (IsMenuUnlocked(target) && Screens() && Sections::holdMenuChange) {
        // A screen that asks the player before leaving: the change follows the confirmed leave.
        Engine::Ref<BottomMenuController> self(this);
        // Goes straight to the change routine instead of repeating the request, so the leave
        // question is not asked a second time. The name to wait for is not carried along.
        const auto change = [self](MenuType type, const UIScreen::InfoPtr& info) {
            if (self) {
                self->DoChangeMenuRout(type, info, {});
            }
        };
        // The info is passed on but not moved, because when nothing holds the change the same info
        // must still reach DoChangeMenuRout below.
        if (Sections::holdMenuChange(target, inf, change)) {
            return false;
        }
    }
    // Locked menus skip this prompt, so a player who cannot enter the hub sees the lock notice
    // rather than being asked for a name.
    if (IsMenuUnlocked(target) && target == MenuType::PVPHub && PlayerInfoScript::HasInstance() &&
        PlayerInfoScript::Instance()->SaveData.PlayerData &&
        PlayerInfoScript::Instance()->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        // A PVP hub needs a multiplayer name first; a chosen name repeats the request.
        Engine::Ref<BottomMenuController> self(this);
        NavigationHooks::EnsureInstalled();
        if (NavigationHooks::askPlayerName) {
            NavigationHooks::askPlayerName([self] {
                // The repeated request runs through all the gates again, and this time finds the
                // name filled in if one was stored.
                if (self) {
                    self->OnClickButton(std::string("PVPHub"));
                }
            });
        }
        return false;
    }
    DoChangeMenuRout(target, std::move(inf), waitName);
    return true;
}

void BottomMenuController::DisableGachaActorCam(bool closeIfGachaOnTop) {
    Sections::EnsureInstalled();
    if (Sections::hideLootStand) {
        Sections::hideLootStand(closeIfGachaOnTop);
    }
}

void BottomMenuController::DoChangeMenuRout(MenuType type, UIScreen::InfoPtr inf,
                                            const std::string& waitName) {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
    changeMenuRout_ = StartRoutine(DoMenuChange(type, std::move(inf), waitName), "DoMenuChange");
}

// True when the requested section is already on top, which ends the change before any screen is
// popped and pushed again. Types not listed here, Main among them, go on with the change.
bool BottomMenuController::CheckTopLevelButtonReClick(MenuType type) const {
    UIScreen* top = TopScreen();
    switch (type) {
    case MenuType::Roster:
    case MenuType::Store:
    case MenuType::No_Alliance:
    case MenuType::RBEEvent:
        return IsSection(top, type);
    case MenuType::Alliance:
        // The faction button stands for the faction home and, without a faction, the search.
        return IsSection(top, MenuType::Alliance) || IsSection(top, MenuType::No_Alliance);
    default:
        return false;
    }
}

Engine::Routine BottomMenuController::DoMenuChange(MenuType type, UIScreen::InfoPtr inf,
                                                   std::string waitName) {
    Engine::Journey::Log("menu " + MenuTypes::Name(type));
    // Lives in the routine's frame, so the flag stays up across every wait below and falls on each
    // early return as well.
    ChangeInProgress running{Engine::Ref<BottomMenuController>(this)};
    if (type == MenuType::Main && GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    if (type != MenuType::Gacha) {
        DisableGachaActorCam(false);
    }
    // The lock is checked here too, and not just by the caller, because a confirmed leave starts
    // this routine directly.
    if (!IsMenuUnlocked(type)) {
        HandleOnClickLockedMenu(type);
        co_return;
    }
    if (CheckTopLevelButtonReClick(type)) {
        co_return;
    }
    if (type == MenuType::Alliance && AwaitsServer(type)) {
        // Until the server has said which faction the player is in, the empty record would send a
        // member to the search screen: the change waits for the answer with input held, as long
        // as the faction manager still awaits it, then goes on with what it knows.
        InputLock::Scope held;
        // Declared after the input scope, whose address is its key, so on the way out real time is
        // released first and the key is still valid then.
        RealTimeHold waiting(&held);
        co_await Engine::WaitUntil{[type] { return !AwaitsServer(type); }};
        // The wait can also end because the answer was lost. The change still goes on, and only
        // the log tells the two cases apart.
        if (Sections::serverAnswerLost && Sections::serverAnswerLost(type)) {
            Engine::Debug::LogWarning("The faction menu went on without the player's faction: no answer came", this);
        }
    }
    // Created after the early exits, so a locked or repeated menu never shows the dark panel.
    // Without a name to wait for it does nothing.
    DarkPanel shade(!waitName.empty());
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->UpdateTopIconSprite(type);
    }
    if (type == MenuType::Main && TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->HideTitleBar(true, MainMenuStackRoot::kShortName);
    }
    // Both members are the input of HandleButtonNavigation and must be set before it runs. The
    // stack is read only now, because the top screen can change during the server wait.
    usingStackFlag = !MainMenuStackRoot::isTop();
    temp_menu_type = type;
    if (usingStackFlag) {
        if (UIScreen* top = TopScreen()) {
            // The flag is shared with the callback, which the screen may run after this routine
            // has ended. A plain local would be gone by then.
            auto done = std::make_shared<bool>(false);
            top->OnMenuChange([done] { *done = true; });
            Engine::Ref<UIScreen> topRef(top);
            // Also ends when the screen itself disappears. Its callback could then never come, and
            // the change flag would stay up.
            Engine::WaitUntil tweenedOut{[done, topRef] { return *done || !topRef; }};
            co_await std::move(tweenedOut);
        }
    }
    HandleButtonNavigation(std::move(inf));
    if (waitName.empty()) {
        co_return;
    }
    // The wait for the named screen is bounded: a screen that never reaches the top must not
    // keep every later menu change refused.
    const std::string* name = &waitName;
    const float deadline = Engine::Time::realtimeSinceStartup() + kWaitForScreenSeconds;
    co_await Engine::WaitUntil{[name, deadline] {
        UIScreen* top = TopScreen();
        return (top && top->m_PrefabShortName == *name) || Engine::Time::realtimeSinceStartup() >= deadline;
    }};
    // The wait ends either on arrival or on the deadline, so the top screen is looked at again to
    // tell which. Giving up returns early, and the destructor of shade takes the dark panel down.
    UIScreen* reached = TopScreen();
    if (!reached || reached->m_PrefabShortName != waitName) {
        Engine::Debug::LogWarning(
            "The menu change to " + MenuTypes::Name(type) + " gave up waiting for " + waitName, this);
        co_return;
    }
    co_await Engine::WaitForSeconds{0.5f};
    Engine::Ref<UIScreen> screen(reached);
    Engine::WaitUntil introDone{[screen] { return !screen || !screen->AnyIntroFocusTweensPlaying(); }};
    co_await std::move(introDone);
    // Takes the panel down once the intro tweens have ended or the screen is gone.
    shade.Hide();
}

// Turns the target set by DoMenuChange into queued screen work: first the pop down to the main
// menu root, then the push of the section screen. The order matters, since the new screen has to
// land on the root and not be popped with the old ones.
void BottomMenuController::HandleButtonNavigation(UIScreen::InfoPtr inf) {
    const MenuType target = temp_menu_type;
    if (usingStackFlag) {
        if (OrvCore::OrvLODManager::IsLowEndDevice() && KQWaitIndicator::HasInstance() && Screens()) {
            KQWaitIndicator::Instance()->ShowWithoutInputlock();
            // Drops the subscription of an earlier change first. Otherwise its token would be
            // overwritten and that handler could no longer be removed.
            Screens()->onScreenPopped.Unsubscribe(popCompleteToken_);
            Engine::Ref<BottomMenuController> self(this);
            popCompleteToken_ = Screens()->onScreenPopped.Subscribe([self](UIScreen* screen) {
                if (self) {
                    self->RemoveWaitIndicatorOnPopComplete(screen);
                }
            });
        }
        if (UIManager* screens = Screens()) {
            screens->QueuePopToScreen<MainMenuStackRoot>();
        }
    }
    // This lock is short: CheckActivatedMenuActivity recomputes it and clears it when no panel is
    // in the active list.
    mMenuLocked = true;
    ActivatedMenu = target;
    // With focus on Main and Main as the target, the pop queued above already leads back to the
    // root, so there is no panel to switch and no screen to push.
    if (target == CurrentForcusedMenu) {
        return;
    }
    if (MenuBaseScript* focused = GetMenuBase(CurrentForcusedMenu)) {
        focused->EnableRaycaster(false);
    }
    if (MenuBaseScript* menu = GetMenuBase(target)) {
        menu->EnableRaycaster(true);
    }
    // The target is kept in ActivatedMenu and does not become the focus. After opening the store
    // from Main, for instance, the focus is still Main, which is what lets the next request for
    // Main end at the check above.
    if (GetCurrentMenu() != MenuType::Main) {
        CurrentForcusedMenu = MenuType::Main;
    }
    std::string screenName;
    // The loop runs to the end, so with several entries for one type the last one gives the name.
    for (const auto& entry : DynamicPrefabs) {
        if (entry.menuType == target) {
            screenName = entry.prefabID;
        }
    }
    Sections::EnsureInstalled();
    if (Sections::sectionScreenName) {
        // A player without a faction lands on the search screen instead of a faction home.
        screenName = Sections::sectionScreenName(target, screenName);
    }
    // A menu without a section screen ends here, with its panel and focus changes already made.
    if (screenName.empty()) {
        return;
    }
    // The preparation below writes into the info, so one must exist even when the caller passed
    // none.
    if (!inf) {
        inf = std::make_shared<UIScreen::ScreenInfo>();
    }
    // The store opens on its offers, the roster on the whole roster.
    if (Sections::prepareSectionPush) {
        Sections::prepareSectionPush(target, *inf);
    }
    if (UIManager* screens = Screens()) {
        screens->QueuePush(screenName, std::move(inf));
    }
}

void BottomMenuController::RemoveWaitIndicatorOnPopComplete(UIScreen* screen) {
    (void)screen;
    UIManager* screens = Screens();
    // Runs for each popped screen and does nothing until the root lies directly under the top one.
    // Then it hides the indicator and removes itself, so later pops by other code do not hide an
    // indicator they did not raise.
    if (screens && dynamic_cast<MainMenuStackRoot*>(screens->UnderTopScreen())) {
        if (KQWaitIndicator::HasInstance()) {
            KQWaitIndicator::Instance()->HideWithoutInputlock();
        }
        screens->onScreenPopped.Unsubscribe(popCompleteToken_);
        popCompleteToken_ = 0;
    }
}

// --- panel shows ------------------------------------------------------------------------------------

void BottomMenuController::ShowSingleMenu(const std::string& name, bool hideCurrent, bool ignoreInputLock) {
    // ignoreInputLock looks past the input lock only. The menu lock refuses the show in either
    // case.
    if (mMenuLocked || (!ignoreInputLock && InputLock::IsLocked())) {
        return;
    }
    const MenuType target = GetMenuTypeFromString(name);
    if (target == CurrentForcusedMenu) {
        return;
    }
    if (!IsMenuUnlocked(target)) {
        HandleOnClickLockedMenu(target);
        return;
    }
    mMenuLocked = true;
    ActivatedMenu = target;
    MenuBaseScript* menu = GetMenuBase(target);
    if (!menu) {
        return; // the lock lifts at the next activity check
    }
    // Hidden only after the target's panel is known to exist, so a request for a missing panel
    // leaves the current one on screen.
    if (hideCurrent && CurrentForcusedMenu != MenuType::None) {
        HideMenu(CurrentForcusedMenu);
    }
    menu->ShowMenuWithLayerDepth(0);
}

void BottomMenuController::ShowSingleMenu(MenuType type, bool hideCurrent) {
    ShowSingleMenu(MenuTypes::Name(type), hideCurrent, false);
}

// Opens a panel over the current one without moving the focus. Asking for the overlap already in
// front is refused, so a double press does not stack it twice.
bool BottomMenuController::ShowIndependentMenu(MenuType type) {
    if (mMenuLocked || InputLock::IsLocked()) {
        return false;
    }
    if (!OverlapMenus.empty() && OverlapMenus.back() == type) {
        return false;
    }
    if (!IsMenuUnlocked(type)) {
        HandleOnClickLockedMenu(type);
        return false;
    }
    mMenuLocked = true;
    ActivatedMenu = type;
    if (MenuBaseScript* menu = GetMenuBase(type)) {
        menu->ForceShow();
    }
    // Recorded even when the type has no panel. HideFrontOverlap allows for that and removes the
    // entry all the same.
    OverlapMenus.push_back(type);
    return true;
}

void BottomMenuController::ShowTabMenu(MenuType type) {
    if (mMenuLocked || InputLock::IsLocked()) {
        return;
    }
    if (!IsMenuUnlocked(type)) {
        HandleOnClickLockedMenu(type);
        return;
    }
    // The panel is looked up before the lock is taken, so a missing one leaves the menu state
    // untouched.
    MenuBaseScript* menu = GetMenuBase(type);
    if (!menu) {
        return;
    }
    mMenuLocked = true;
    ActivatedMenu = type;
    if (menu->IsTabMenu()) {
        menu->ShowTabMenu();
    } else {
        Engine::Debug::LogWarning(
            "Woops. This is probably NOT a Tab menu. Please check menu setting. Anyway I will try "
            "to show as regular menu.",
            this);
        menu->ShowMenuWithLayerDepth(0);
    }
}

// Opens a panel without asking the menu lock, the input lock or the unlock state. A top layer
// panel first has all top layer panels hidden, itself included, and then shows at its inherited
// depth. Any other panel shows at depth 0 and hides nothing.
void BottomMenuController::MenuForceOpen(MenuType type) {
    MenuBaseScript* menu = GetMenuBase(type);
    if (!menu) {
        return;
    }
    int depth = 0;
    if (IsTopLayerMenu(type)) {
        CurrentTopMenu = type;
        for (const auto& top : TopLayerMenues) {
            if (top) {
                top->Hide();
            }
        }
        depth = menu->InheritedCount();
    }
    menu->ShowMenuWithLayerDepthForceTween(depth);
}

// False means that the type has no panel, not that the panel was already hidden.
bool BottomMenuController::HideMenu(MenuType type) {
    MenuBaseScript* menu = GetMenuBase(type);
    if (!menu) {
        return false;
    }
    menu->Hide();
    return true;
}

void BottomMenuController::HideMenu(const std::string& name) {
    const MenuType type = GetMenuTypeFromString(name);
    if (type != MenuType::None) {
        HideMenu(type);
    }
}

// --- history --------------------------------------------------------------------------------------------

void BottomMenuController::SetMenuHistory(MenuBaseScript* menu, bool force) {
    if (!menu) {
        return;
    }
    // Room is made before the insert, so the history does not grow past its maximum. The newest
    // entry is at the front, which makes the one dropped from the back the oldest.
    while (int(MenuHistory.size()) >= MENU_HISTORY_RECORD_MAX) {
        MenuHistory.pop_back();
    }
    // The walk goes from the panel up to its root and inserts at the front, so the chain reads
    // from root to panel. For C under B under A it becomes A, B, C and C gets the focus. With B
    // inactive and force off it is A, C.
    std::vector<MenuType> chain;
    // A walk bounded by the slot count, so a loop of parent links cannot hang it.
    MenuBaseScript* at = menu;
    for (int steps = 0; at && steps < kMenuSlots; ++steps) {
        if (force || at->IsActive()) {
            chain.insert(chain.begin(), at->Type);
        }
        at = GetMenuBase(at->ParentType);
    }
    MenuHistory.insert(MenuHistory.begin(), chain);
    // An empty chain is still recorded but changes neither the focus nor the count.
    // BackToPreviousMenu reads such an entry as the home menu.
    if (!chain.empty()) {
        ++MenuHistoryID;
        CurrentForcusedMenu = chain.back();
    }
}

void BottomMenuController::SetMenuHistory(MenuType type, bool force) {
    if (MenuBaseScript* menu = GetMenuBase(type)) {
        SetMenuHistory(menu, force);
    }
}

// --- back steps -------------------------------------------------------------------------------------------

void BottomMenuController::HideFrontOverlap() {
    // There must be at least one overlap, since back() on an empty list is undefined.
    // BackStepRefusedOrOverlapClosed checks this before calling.
    if (MenuBaseScript* menu = GetMenuBase(OverlapMenus.back())) {
        menu->ForceHide();
    }
    OverlapMenus.pop_back();
}

// True tells the caller to stop: either a lock refuses the step, or the step was spent on closing
// the front overlap. Each press closes one overlap before any menu below it moves.
bool BottomMenuController::BackStepRefusedOrOverlapClosed() {
    if (mMenuLocked || InputLock::IsLocked()) {
        return true;
    }
    if (!OverlapMenus.empty()) {
        HideFrontOverlap();
        return true;
    }
    return false;
}

void BottomMenuController::BackToAboveLayerMenu() {
    if (BackStepRefusedOrOverlapClosed()) {
        return;
    }
    if (CurrentForcusedMenu == MenuType::Main) {
        return;
    }
    if (!IsTopLayerMenu(CurrentForcusedMenu)) {
        MenuBaseScript* focused = GetMenuBase(CurrentForcusedMenu);
        MenuType parent = focused ? focused->ParentType : MenuType::None;
        // A tab menu with no tab selected goes one level higher, to the parent of its parent. For
        // a tab menu T under H under Main, the step leads to Main instead of H.
        if (focused && focused->IsTabMenu() && focused->GetCurrentTabMenu() == MenuType::None) {
            MenuBaseScript* holder = GetMenuBase(parent);
            parent = holder ? holder->ParentType : MenuType::None;
        }
        if (GetMenuBase(parent)) {
            ShowSingleMenu(MenuTypes::Name(parent), true, false);
            return;
        }
    }
    // Reached by top layer menus and by panels whose parent has no panel of its own. Both go home
    // through a full menu change.
    OnClickButton(mHOME_MENU);
}

void BottomMenuController::BackToPreviousMenu() {
    if (BackStepRefusedOrOverlapClosed()) {
        return;
    }
    if (CurrentForcusedMenu != MenuType::None) {
        HideMenu(CurrentForcusedMenu);
    }
    if (MenuHistory.size() < 2) {
        return;
    }
    const int historyId = MenuHistoryID;
    // Entry 0 is the current menu, so entry 1 is the previous one. It is copied because recording
    // history inserts at the front and would shift what a reference points to.
    std::vector<MenuType> entry = MenuHistory[1];
    if (entry.empty()) {
        entry.push_back(mHOME_MENU);
    }
    for (MenuType type : entry) {
        MenuBaseScript* menu = GetMenuBase(type);
        // Panels of the chain that are still active are left alone, so a shared parent is not
        // shown a second time.
        if (menu && !menu->IsActive()) {
            // The hide just played may hold the input lock for its tween: the show looks past
            // the lock instead of clearing every holder's count.
            ShowSingleMenu(MenuTypes::Name(type), false, true);
        }
    }
    // Records the return only if none of the shows has done so. If the count was 7 and is still 7,
    // the last menu of the chain is recorded here. If it is 8 already, a second record would put
    // the same step in the history twice.
    if (MenuHistoryID == historyId) {
        SetMenuHistory(entry.back(), false);
    }
}

// Pops a single screen and leaves the panel history as it is, unlike the two back steps above.
void BottomMenuController::HandleBackButtonStack() {
    if (UIManager* screens = Screens()) {
        screens->QueuePop(false);
    }
    OverrideCurrentFocusedMenuForTopIcon = false;
}

// --- locked notices -----------------------------------------------------------------------------------

void BottomMenuController::HandleOnClickLockedMenu(MenuType type) {
    // IsFeatureUnlocked is called here for the requirement text it writes, and its result is not
    // used. Without player data the notice still goes out, with the text left as it was created.
    std::string requirement;
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(type, requirement);
    }
    HandleOnClickLockedMenu(requirement);
}

void BottomMenuController::HandleOnClickLockedMenu(const std::string& message) {
    // The text and the count are kept before the popup is tried, so they record the notice even
    // when no popup controller exists. The error sound plays in both cases.
    lastLockedNotice_ = message;
    ++lockedNoticeCount_;
    Engine::Debug::Log("locked feature notice: " + message, this);
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(message, 1.0f);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

void BottomMenuController::OnClickAllianceMenu() {
    // Opens the faction menu, not a "coming soon" notice: the faction screens' join answers, the
    // events' join button and the board's faction button all come through here to reach the
    // faction menu. The rank lock and the choice between the faction home and the search screen
    // are the faction menu's own.
    OnClickButtonScreenInfo(MenuType::Alliance, nullptr, {});
}

void BottomMenuController::DeepLinkToPVPHub() {
    NavigationHooks::EnsureInstalled();
    if (NavigationHooks::jumpToPVPTournament) {
        NavigationHooks::jumpToPVPTournament();
    }
}

// Each panel is listed once, compared by pointer. As long as a panel is in this list the menu lock
// stays on, so adding one here is what makes a lock last beyond the next check.
void BottomMenuController::AddMenuToActiveMenuList(MenuBaseScript* menu) {
    if (menu && std::none_of(mActivatedMenus.begin(), mActivatedMenus.end(),
                             [menu](const Engine::Ref<MenuBaseScript>& m) { return m.Get() == menu; })) {
        mActivatedMenus.emplace_back(menu);
    }
}

// --- the per-frame step ---------------------------------------------------------------------------------

void BottomMenuController::CheckActivatedMenuActivity() {
    // A panel leaves the list once one of its show tweens has stopped; empty entries are skipped,
    // and a panel with none left holds nothing.
    std::erase_if(mActivatedMenus, [](const Engine::Ref<MenuBaseScript>& ref) {
        // A destroyed panel must leave the list too, or its entry would keep the menu locked for
        // good.
        if (!ref) {
            return true;
        }
        bool any = false;
        for (const auto& tween : ref->ShowTweens) {
            if (tween) {
                any = true;
                // One stopped tween is enough. Of two show tweens, with one still playing and one
                // finished, the panel is removed and no longer holds the lock.
                if (!tween->AnyTweenPlaying()) {
                    return true;
                }
            }
        }
        return !any;
    });
    // The lock is derived anew from the list on each check. A show that set it but never added a
    // panel is therefore unlocked here, which also frees the menu after a request for a type
    // without a panel.
    mMenuLocked = !mActivatedMenus.empty();
}

void BottomMenuController::Update() {
    CheckActivatedMenuActivity();
    UpdateLootStackCount(Engine::Time::deltaTime());
    UpdateAllianceHelpRemaining(Engine::Time::deltaTime());
}
