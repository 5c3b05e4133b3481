/*
 * Queues the two hub screens, counts what is new for the tab badges and fills the rules-based
 * events tab. Each push goes through one helper that names a screen and, for the play hub, the tab
 * to start on. The hub adds its own title, lock rule and badges on top of the play hub's
 * behaviour. The events tab first fetches progress and builds its tiles in the callback; a later
 * focus only asks the existing tiles to draw again.
 */
#include "events/EventsHubController.h"

#include <memory>

#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "events/rbe/RBEEventListController.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "events/rbe/RBEManager.h"
#include "navigation/BottomMenuController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {

// A tab below 0 leaves DEFAULT_TAB out of the screen's info, so the events hub is pushed without a
// tab choice, while the play hub gets 0 or 1. Without a UI manager the request is dropped, not
// kept for later.
void Queue(const char* screen, int tab) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (tab >= 0) {
        info->Set(PlayHubController::DEFAULT_TAB, tab);
    }
    UIManager::Instance()->QueuePush(screen, info);
}

} // namespace

void EventsHubController::PushEventHub() {
    Queue(PREFAB_NAME, -1);
}

void EventsHubController::PushEventHub_Events() {
    Queue(PlayHubController::PREFAB_NAME, 1);
}

void EventsHubController::PushEventHub_RBE() {
    Queue(PlayHubController::PREFAB_NAME, 0);
}

int EventsHubController::RBEBadgeCount() {
    return RBEManager::Instance().GetCurrentRBEStackCount();
}

// Adds the new fight cards to the inherited EventsBadgeCount. A missing fight card feature or
// manager just contributes nothing: with no cards and 2 from EventsBadgeCount the badge is 2. The
// lock test comes first, so a locked menu hides both parts.
int EventsHubController::EventsTabBadgeCount() {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions)) {
        return 0;
    }
    int count = 0;
    if (auto* feature = Orv::GameFeatures::FightCardFeature::Instance(); feature && feature->Manager) {
        for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
            if (card && card->IsNew()) {
                ++count;
            }
        }
    }
    return count + EventsBadgeCount();
}

// The lock is tied to the tab's prefab name, not its index. A refused tab still answers the tap,
// through the bottom menu's handling of locked entries, when that menu exists.
bool EventsHubController::CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) {
    if (tabScreenPrefabName == RBE_TAB_PREFAB_NAME && !BottomMenuController::IsMenuUnlocked(MenuType::RBEEvent)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::RBEEvent);
        }
        return false;
    }
    return PlayHubController::CanTabBeOpened(tabIndex, tabScreenPrefabName);
}

void EventsHubController::OnFocus() {
    PlayHubController::OnFocus();
    if (BottomMenuController::HasInstance()) {
        // The strip shows the text as given.
        BottomMenuController::Instance()->SetTitle(OrvCore::OrvLocalization::Get(TITLE), true, true, false,
                                                   false);
    }
}

void EventsHubController::CheckStack() {
    if (!tabManager) {
        return;
    }
    // The tabs show "!" for something new; a count of 0 would still draw the "!" with the bang
    // allowed, so the bang is allowed only when there is something to count.
    const int rbe = RBEBadgeCount();
    const int events = EventsTabBadgeCount();
    tabManager->SetStackCount(0, rbe, rbe > 0);
    tabManager->SetStackCount(1, events, events > 0);
}

// ---- the rules-based events tab ------------------------------------------------------------------

void EventsRBETabScreen::Populate(UIScreen::InfoPtr) {
    RefreshDataAndPopulate();
}

void EventsRBETabScreen::OnFocus() {
    UITabScreen::OnFocus();
    for (const auto& tile : mTiles) {
        if (tile) {
            tile->Populate(nullptr);
        }
    }
}

// The reply may come after the tab is gone, so the callback holds a reference it can test instead
// of a bare this.
void EventsRBETabScreen::RefreshDataAndPopulate() {
    Engine::Ref<EventsRBETabScreen> self(this);
    RBEEventListController::FetchEveryProgress([self] {
        if (self) {
            self->BuildList();
        }
    });
}

void EventsRBETabScreen::BuildList() {
    RBEEventListController::PopulateTiles(scrollContent, scrollListTilePrefab, mTiles);
    // Must follow PopulateTiles, because the no-event text depends on the refilled mTiles.
    UIUtils::SetShown(lbl_NoRBEMessage, mTiles.empty());
}

RBEEventListTileScript* EventsRBETabScreen::GetEventTile(const std::string& eventID) const {
    return RBEEventListController::FindTile(mTiles, eventID);
}

void EventsRBETabScreen::ShowRBEEventDetail(const std::shared_ptr<RBEEventData>& event) {
    RBEEventListController::ShowRBEEventDetail(event, nullptr, MenuType::RBEEvent_Detail);
}
