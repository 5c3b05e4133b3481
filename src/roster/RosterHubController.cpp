/*
 * Runs the roster screen from push to close. A push queues the screen with an info bag, and
 * PushRoutine reads the wanted tab from that bag, checks it and hands it to the tab bar before the
 * base push runs. The tab bar then asks the hub back, as its provider, for the bag and for leave
 * to open a page. Focus and loss of focus swap the tweens and reset the badge flag, and Update
 * polls until the bar is ready and fills the badges once. Setup also gives the portrait cards
 * static hooks, through which they reach the hub or the active inventory page.
 */
#include "roster/RosterHubController.h"

#include "core/StackCountManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "navigation/BottomMenuController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

void DefaultBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// The popup, the tab bar's question and the push share this one test, so they agree on when the
// parts page is open to the player.
bool PartsUnlocked() {
    return BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons);
}

// Tells the player why the page stays shut. Without a bottom menu nothing is shown, but the
// callers still refuse the page.
void LockedNotice() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Roster_Weapons);
    }
}

// The cards ask the hub through these; they answer no once no hub is there.
void InstallCardHooks() {
    // The hooks are static and capture nothing: each looks up the top screen or active page when
    // called. Installing them again for another hub changes nothing, and none can hold a pointer
    // to a hub that has gone.
    WrestlerTileScript::RosterHubOnTop = [] {
        return UIManager::HasInstance() &&
               dynamic_cast<RosterHubController*>(UIManager::Instance()->TopScreen()) != nullptr;
    };
    WrestlerTileScript::RosterHubLosingFocus = [] {
        if (!UIManager::HasInstance()) {
            return;
        }
        if (auto* hub = dynamic_cast<RosterHubController*>(UIManager::Instance()->TopScreen())) {
            hub->LosingFocusToManage();
        }
    };
    // An empty optional means that no inventory page is active, which a card can tell apart from a
    // real sort type.
    WrestlerTileScript::RosterPrimarySort = []() -> std::optional<SortTypeEnum> {
        RosterInventoryController* page = RosterInventoryController::ActivePage();
        return page ? std::optional<SortTypeEnum>(page->GetPrimarySort()) : std::nullopt;
    };
    WrestlerTileScript::RosterInDefenceSelect = [] {
        RosterInventoryController* page = RosterInventoryController::ActivePage();
        return page && page->GetCurrentInventoryMode() == RosterInventoryController::MenuMode::PVP_DefenseSelect;
    };
}

} // namespace

void RosterHubController::PushRosterHub() {
    PushRosterHub(std::make_shared<ScreenInfo>());
}

void RosterHubController::PushRosterHub(InfoPtr pushInfo) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, std::move(pushInfo));
    }
}

void RosterHubController::OpenWeaponCachePopup(const std::shared_ptr<CharacterItem>& w,
                                               const std::shared_ptr<WeaponItem>& wi,
                                               WeaponCacheTabController::WeaponMenuMode mode) {
    // Tested before the bag is built, so a locked feature gives the notice in place of a push.
    if (!PartsUnlocked()) {
        LockedNotice();
        return;
    }
    auto pushInfo = std::make_shared<ScreenInfo>();
    pushInfo->Add("focusedCharacter", w);
    pushInfo->Add("equippedWeapon", wi);
    pushInfo->Add("startMode", mode);
    // Must go in as an int, since PushRoutine reads it back with Get<int>; 1 is the parts page, as
    // in TabIndexOf.
    pushInfo->Add("default_tab", 1);
    PushRosterHub(std::move(pushInfo));
}

// These numbers must follow the order in which BuildHub adds its tabs: inventory first, parts
// second.
int RosterHubController::TabIndexOf(const std::string& pageName) {
    return pageName == kWeaponTab ? 1 : 0;
}

void RosterHubController::LosingFocusToManage() {
    // Stays set until the next OnFocus, which reads it to choose the intro from black and then
    // clears it.
    isLostFocusToManage = true;
    // The hub's outro is the animation of losing focus to the next screen; a pop shows none.
    if (outroToBlackTween) {
        LostFocusTween = outroToBlackTween;
    }
}

bool RosterHubController::IsBlackOutScrimVisible() const {
    return BlackOutScrim && BlackOutScrim->activeSelf();
}

void RosterHubController::ShowBlackOutScrim() {
    if (BlackOutScrim) {
        BlackOutScrim->SetActive(true);
    }
}

void RosterHubController::HideBlackOutScrim() {
    if (BlackOutScrim) {
        BlackOutScrim->SetActive(false);
    }
}

// Looks the title up by the active page's template name. A missing tab bar or an unlisted page
// gives an empty title, and find keeps the lookup from adding an entry.
std::string RosterHubController::GetScreenTitle() const {
    const std::string page = tabManager ? tabManager->activeTabPrefabName() : std::string();
    auto it = UIPrefabs::Titles.find(page);
    return it == UIPrefabs::Titles.end() ? std::string() : it->second;
}

// Both pages get the same shared bag whatever name is asked for, so the values from
// OpenWeaponCachePopup reach the parts page through it.
UIScreen::InfoPtr RosterHubController::GetScreenInfo(const std::string&) {
    return info;
}

bool RosterHubController::CanTabBeOpened(int, const std::string& tabScreenPrefabName) {
    if (tabScreenPrefabName == kWeaponTab && !PartsUnlocked()) {
        LockedNotice();
        return false;
    }
    return true;
}

// Writes the current tab's index back into the shared bag, so default_tab follows the player's
// changes and does not stay at the tab first asked for. With no tab on, the index is 0.
void RosterHubController::OnTabChangeStart() {
    if (!tabManager) {
        return;
    }
    const int index = tabManager->onTab() ? TabIndexOf(tabManager->onTab()->tabScreenPrefabName) : 0;
    if (!info) {
        info = std::make_shared<ScreenInfo>();
    }
    info->Set("default_tab", index);
    tabManager->switchTabButtons(index, true, true);
}

void RosterHubController::Setup() {
    InstallCardHooks();
    if (tabManager) {
        tabManager->SetDataProvider(this);
    }
}

Engine::Routine RosterHubController::PushRoutine(InfoPtr pushInfo) {
    DefaultBackground();
    info = pushInfo ? pushInfo : std::make_shared<ScreenInfo>();
    int tab = 0;
    if (info->KeyExists("default_tab")) {
        try {
            tab = info->Get<int>("default_tab");
        } catch (const std::exception&) {
            Engine::Debug::LogError("roster hub: \"default_tab\" is not a number; the inventory opens");
        }
    }
    // Other numbers, such as -1 or 2, fall back to the inventory, so the bar gets an index it has.
    if (tab != 0 && tab != 1) {
        tab = 0;
    }
    // A locked parts feature keeps the player on the inventory, with the notice.
    if (tab == 1 && !PartsUnlocked()) {
        LockedNotice();
        tab = 0;
    }
    if (tabManager) {
        // A bar that is ready opens the tab at once; otherwise the choice is left with it as the
        // default for when it is.
        if (tabManager->TabReady()) {
            tabManager->OpenTab(tab, info, false);
            tabManager->RefreshActiveTab();
        } else {
            tabManager->SetDefaultOnTab(tab);
        }
    }
    if (PlayerInfoScript::HasInstance()) {
        if (QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get()) {
            player->CheckForUnlockableParts();
        }
    }
    // Passes on info, not pushInfo: pushInfo may be null, while info was given an empty bag in
    // that case.
    co_await UIScreen::PushRoutine(info);
}

void RosterHubController::PostPush() {
    // The base step shows the title bar with the hub's registry title, "NAV_TITLE_ROSTER".
    UIScreen::PostPush();
    // The page opens once the hub is on show (its tab bar waits for an active page parent).
    if (tabManager && tabManager->tabScreenParent) {
        tabManager->tabScreenParent->gameObject()->SetActive(true);
    }
}

void RosterHubController::PostTween() {
    UIScreen::PostTween();
    HideBlackOutScrim();
}

// The active page is asked first, and its false keeps the hub open. With no page the hub closes
// directly.
void RosterHubController::CloseScreen() {
    UITabScreen* page = tabManager ? tabManager->activeTabScreen() : nullptr;
    if (page && !page->CloseScreen()) {
        return;
    }
    UIScreen::CloseScreen();
}

// Falls back to the normal intro when the one from black is not set. If that is missing too, the
// current tweens stay.
void RosterHubController::UseIntro(bool fromBlack) {
    UITweenController* intro = fromBlack && introFromBlackTween ? introFromBlackTween.Get() : normalIntroTween.Get();
    if (intro) {
        IntroTween.Reset(intro);
        FocusTween.Reset(intro);
    }
}

void RosterHubController::OnFocus() {
    // Picked ahead of the base step and cleared straight after: one return from a superstar's hub
    // uses the black intro, and the next plain focus uses the normal one.
    UseIntro(isLostFocusToManage);
    isLostFocusToManage = false;
    DefaultBackground();
    // The base step retitles the bar from the hub's registry title, as after the push.
    UIScreen::OnFocus();
    HideBlackOutScrim();
    if (tabManager) {
        tabManager->OnFocus();
    }
}

void RosterHubController::OnLostFocus() {
    if (normalOutroTween) {
        LostFocusTween = normalOutroTween;
    }
    UIScreen::OnLostFocus();
    if (tabManager) {
        tabManager->OnLostFocus();
    }
    // Lets Update count the badges again after the hub has been away.
    Initialized = false;
}

void RosterHubController::Update() {
    if (Initialized || !tabManager || !tabManager->TabReady()) {
        return;
    }
    // The stack counts are brought up to date before they are read below; without resources the
    // last known counts are shown.
    if (QFResourceData* resources = Economy::Resources()) {
        resources->UpdateHangerStackCount();
        resources->UpdateWeaponStackCount();
    }
    StackCountManager& counts = StackCountManager::Instance();
    // The tabs show "!" for something new; a count of 0 would still draw the "!" with the bang
    // allowed, so the bang is allowed only when there is something to count.
    const int roster = counts.Get(StackCountType::Stack_Roster);
    const int weapons = counts.Get(StackCountType::Stack_Weapons);
    tabManager->SetStackCount(0, roster, roster > 0);
    tabManager->SetStackCount(1, weapons, weapons > 0);
    Initialized = true;
}

void RosterHubController::OnClickInventoryTab() {
    if (tabManager) {
        tabManager->OnClickTab(0, false);
    }
}

void RosterHubController::OnClickWeaponTab() {
    if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}
