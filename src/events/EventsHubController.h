// The events hub "UI_FrontEnd_Events_Hub": the play hub's frame over the rules-based events
// (tab 0) and the same events tab as the play hub's (tab 1). Beside its tabs it differs from the
// play hub in its title, in leaving the currency bars alone, in locking tab 0 behind the events
// menu and in its badges. The bottom menu shows over it and highlights its first button.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "events/playhub/PlayHubController.h"
#include "ui/screens/UITabScreen.h"

class RBEEventData;
class RBEEventListTileScript;

class EventsHubController : public PlayHubController {
public:
    static constexpr const char* PREFAB_NAME = "UI_FrontEnd_Events_Hub";
    static constexpr const char* RBE_TAB_PREFAB_NAME = "UI_FrontEnd_Events_RBE_TabScreen";
    static constexpr const char* TITLE = "!!NAV_TITLE_EVENT_HUB";

    // Queues the events hub on its rules-based events tab.
    static void PushEventHub();
    // Queue the play hub on its events tab and on its world tab.
    static void PushEventHub_Events();
    static void PushEventHub_RBE();

    // The badges: the rules-based events' count on tab 0; on tab 1 the new fight cards (none
    // while that feature is not built) and the new limited-time leagues, 0 while its menu is
    // locked.
    static int RBEBadgeCount();
    // The new fight cards and the new limited-time leagues; 0 while the events menu is locked.
    static int EventsTabBadgeCount();

    bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) override;
    void OnFocus() override;

protected:
    const char* TitleKey() const override { return TITLE; }
    void SetCurrencyBars() const override {}
    void CheckStack() override;
};

// Tab 0: the running rules-based events, fetched afresh when the tab opens and only redrawn from
// the last records on a later focus.
class EventsRBETabScreen : public UITabScreen {
public:
    Engine::Ref<Engine::GameObject> scrollContent;
    Engine::Ref<RBEEventListTileScript> scrollListTilePrefab;
    Engine::Ref<Engine::GameObject> lbl_NoRBEMessage;
    std::vector<Engine::Ref<RBEEventListTileScript>> mTiles;

    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;
    void OnLostFocus() override {}
    // Fetches every event's progress, then builds the tiles.
    void RefreshDataAndPopulate();
    void PopulateRBEList() { RefreshDataAndPopulate(); }
    // One tile per event the manager holds, in its order; the no-event text when there is none.
    void BuildList();
    RBEEventListTileScript* GetEventTile(const std::string& eventID) const;
    static void ShowRBEEventDetail(const std::shared_ptr<RBEEventData>& event);
};

// The same tab under another name, for a template that places the events a second time.
class EventsTourneyTabScreen : public EventsRBETabScreen {};

// A marker that object templates of the hubs may carry; it holds nothing and does nothing.
class LadderUIController : public Engine::Behaviour {};
