/*
 * Hosts the world tab at index 0 and the events tab at index 1, and keeps the title, currency bars
 * and badges in step with them. PushRoutine picks the opening tab from the push info before the
 * base class pushes the screen; PostPush then sets the title and bars, and OnFocus and Update
 * count the badges. The unlock setters store a request in the hub and either hand it to the open
 * events tab or switch to that tab, whose Populate collects it. ActiveTabIndex is the common test
 * for which tab is on.
 */
#include "events/playhub/PlayHubController.h"
#include "campaign/tiles/CircuitTileCell.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/playhub/PlayEventsTabScreen.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {
BottomMenuController* Bottom() {
    return BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
}
} // namespace

void PlayHubController::PushPlayHub() {
    if (UIManager::HasInstance()) {
        // The empty info has no DEFAULT_TAB, so PushRoutine falls back to tab 0.
        UIManager::Instance()->QueuePush(PREFAB_NAME, std::make_shared<ScreenInfo>());
    }
}

// The hub has to be the top screen. With another screen above it the result is null, as it is
// without a UI manager.
PlayHubController* PlayHubController::OpenHub() {
    return UIManager::HasInstance() ? dynamic_cast<PlayHubController*>(UIManager::Instance()->TopScreen()) : nullptr;
}

// The result is -1 while no tab is on; a tab with any name but the events tab's counts as 0.
int PlayHubController::ActiveTabIndex() const {
    if (!tabManager || !tabManager->onTab()) {
        return -1;
    }
    return tabManager->onTab()->tabScreenPrefabName == EVENTS_TAB_PREFAB_NAME ? 1 : 0;
}

PlayEventsTabScreen* PlayHubController::EventsTab() const {
    // The index comes from the tab's name and the cast looks at the screen object, so callers must
    // expect null even with the events tab on.
    return tabManager && ActiveTabIndex() == 1 ? dynamic_cast<PlayEventsTabScreen*>(tabManager->activeTabScreen())
                                               : nullptr;
}

LeagueData* PlayHubController::GetFocusLeague() const {
    PlayEventsTabScreen* tab = EventsTab();
    return tab ? tab->FocusLeague : nullptr;
}

void PlayHubController::SetFocusLeague(LeagueData* league) {
    if (PlayEventsTabScreen* tab = EventsTab()) {
        tab->SetFocusLeague(league);
    }
}

void PlayHubController::SetBookUnlockSequence(const std::string& bookId) {
    // The id is stored before the tab switch because PlayEventsTabScreen::Populate reads it from
    // the hub.
    unlockBookId = bookId;
    if (PlayEventsTabScreen* tab = EventsTab()) {
        tab->SetBookUnlockSequence(bookId);
    } else if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}

void PlayHubController::SetLeagueUnlockSequence(const std::string& leagueId) {
    unlockLeagueId = leagueId;
    if (PlayEventsTabScreen* tab = EventsTab()) {
        tab->SetLeagueUnlockSequence(leagueId);
    } else if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}

void PlayHubController::SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) {
    // The id and the difficulty are both set before the switch, as Populate takes them as a pair.
    unlockDifficultyLeagueId = leagueId;
    unlockDifficulty = difficulty;
    if (PlayEventsTabScreen* tab = EventsTab()) {
        tab->SetDifficultyUnlockSequence(leagueId, difficulty);
    } else if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}

std::string PlayHubController::GetScreenTitle() const {
    return UIPrefabs::GetTitle(tabManager ? tabManager->activeTabPrefabName() : std::string());
}

int PlayHubController::EventsBadgeCount() {
    // This is the same unlock test as in CanTabBeOpened, so a tab that refuses to open shows no
    // badge count.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions) || !LeagueDataManager::HasInstance()) {
        return 0;
    }
    int count = 0;
    for (LeagueData* league : LeagueDataManager::Instance().GetActiveEvents(true, true, {QuestLineEnum::Event})) {
        // A league counts when it is both active and new; null entries are skipped.
        if (league && league->Active() && league->IsNew()) {
            ++count;
        }
    }
    return count;
}

int PlayHubController::WorldBadgeCount() {
    // The PVP stack is the base, and each playable story that was never played adds one: a stack
    // of 2 with three such stories gives 5.
    int count = StackCountManager::Instance().Get(StackCountType::Stack_PVP);
    for (const auto& story : LeagueDataManager::GetSurvivorStoriesProgression()) {
        if (story->League && story->League->IsLeaguePlayable() && story->Progress.NeverPlayed) {
            ++count;
        }
    }
    return count;
}

// The tab is judged by its prefab name and the index is ignored. A refused events tab also shows
// the locked notice; other tabs may open.
bool PlayHubController::CanTabBeOpened(int, const std::string& tabScreenPrefabName) {
    if (tabScreenPrefabName == EVENTS_TAB_PREFAB_NAME &&
        !BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions)) {
        if (BottomMenuController* bottom = Bottom()) {
            bottom->HandleOnClickLockedMenu(MenuType::PVECircuitSelect_Missions);
        }
        return false;
    }
    return true;
}

void PlayHubController::OnTabChangeStart() {
    SetCurrencyBars();
    // With no tab on, the -1 becomes 0, so the world tab's button is chosen and a valid index is
    // stored.
    const int index = std::max(ActiveTabIndex(), 0);
    if (!info) {
        info = std::make_shared<ScreenInfo>();
    }
    // PushRoutine reads this same key, so a later push with this info opens the tab that was last
    // on.
    info->Set(DEFAULT_TAB, index);
    if (tabManager) {
        tabManager->switchTabButtons(index, false, false);
    }
}

void PlayHubController::SetCurrencyBars() const {
    const int tab = ActiveTabIndex();
    // Without an active tab the bars stay as they are, since neither tab's set would apply.
    if (tab < 0 || !TopMenuController::HasInstance()) {
        return;
    }
    const bool events = tab == 1;
    // The flags go by position. Those given as events or !events differ between the two tabs; the
    // constants are the same for both.
    TopMenuController::Instance()->SetCurrencyBars(false, false, events, true, !events, events, events, false, false,
                                                   "", events);
}

void PlayHubController::CheckStack() {
    if (!tabManager) {
        return;
    }
    // The tabs show "!" for something new; a count of 0 would still draw the "!" with the bang
    // allowed, so the bang is allowed only when there is something to count.
    const int world = WorldBadgeCount();
    const int events = EventsBadgeCount();
    // A world count of 3 passes 3 and true, and a count of 0 passes 0 and false.
    tabManager->SetStackCount(0, world, world > 0);
    tabManager->SetStackCount(1, events, events > 0);
}

void PlayHubController::Setup() {
    if (tabManager) {
        tabManager->SetDataProvider(this);
    }
}

Engine::Routine PlayHubController::PushRoutine(InfoPtr pushInfo) {
    // A null push info is replaced here, so the code below and the base class can rely on one.
    info = pushInfo ? pushInfo : std::make_shared<ScreenInfo>();
    int tab = 0;
    if (info->KeyExists(DEFAULT_TAB)) {
        try {
            // Get throws when the stored value has another type; tab then keeps its 0 and the push
            // goes on.
            tab = info->Get<int>(DEFAULT_TAB);
        } catch (const std::exception&) {
            Engine::Debug::LogError("play hub: \"default_tab\" is not a number; the world tab opens");
        }
    }
    // With two tabs, 0 and 1 are accepted, while -1 or 2 leaves the tab manager's own default in
    // place.
    if (tabManager && tab >= 0 && tab < tabManager->numTabs()) {
        tabManager->SetDefaultOnTab(tab);
    }
    // The member is passed on and not pushInfo, which may be null.
    co_await UIScreen::PushRoutine(info);
}

void PlayHubController::PostPush() {
    UIScreen::PostPush();
    if (BottomMenuController* bottom = Bottom()) {
        // The strip shows the text as given.
        bottom->SetTitle(OrvCore::OrvLocalization::Get(TitleKey()), true, true, false, false);
    }
    if (tabManager && tabManager->tabScreenParent) {
        tabManager->tabScreenParent->gameObject()->SetActive(true);
    }
    SetCurrencyBars();
}

void PlayHubController::OnFocus() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    if (tabManager) {
        tabManager->OnFocus();
    }
    UIScreen::OnFocus();
    // The badges are counted on every return to the hub, because leagues may have been played or
    // started since the last count.
    CheckStack();
    SetCurrencyBars();
}

void PlayHubController::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (tabManager) {
        tabManager->OnLostFocus();
    }
    // Clearing the flag makes Update count the badges once more when the tab next reports ready.
    Initialized = false;
}

void PlayHubController::Update() {
    // Update waits frame by frame for the tab to be ready, then counts once. The flag keeps the
    // walk over the leagues and stories from running each frame after that.
    if (Initialized || !tabManager || !tabManager->TabReady()) {
        return;
    }
    CheckStack();
    Initialized = true;
}

void PlayHubController::OnClickWorldTab() {
    if (tabManager) {
        tabManager->OnClickTab(0, false);
    }
}

void PlayHubController::OnClickEventsTab() {
    if (tabManager) {
        tabManager->OnClickTab(1, false);
    }
}
