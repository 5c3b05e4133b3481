// The play hub "frontEnd_playHub": the bottom bar's "Fight" screen, a tab bar over the world tab
// (PVP, the campaign, the survivor stories) and the events tab (the limited-time leagues). The hub
// chooses the tab that opens ("default_tab"), counts the two tabs' badges, sets the top bar's
// counters for the active tab and keeps the events tab locked until its menu opens.
#pragma once
#include <string>

#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"

class LeagueData;
class PlayEventsTabScreen;

class PlayHubController : public UIScreen, public IUITabController {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playHub";
    static constexpr const char* WORLD_TAB_PREFAB_NAME = "frontEnd_playWorldTabScreen";
    static constexpr const char* EVENTS_TAB_PREFAB_NAME = "frontEnd_playEventsTabScreen";
    static constexpr const char* DEFAULT_TAB = "default_tab";

    Engine::Ref<UITabManager> tabManager;
    InfoPtr info;
    bool Initialized = false;
    std::string unlockBookId;
    std::string unlockLeagueId;
    std::string unlockDifficultyLeagueId;
    int unlockDifficulty = -1;

    // Queues the hub on its world tab.
    static void PushPlayHub();
    // The hub on top of the screens; null when another screen is.
    static PlayHubController* OpenHub();

    // The events tab while it is the active one; null otherwise.
    PlayEventsTabScreen* EventsTab() const;
    LeagueData* GetFocusLeague() const;
    void SetFocusLeague(LeagueData* league);
    // Unlock requests for the events tab: passed on when it is active, else the hub switches to it.
    void SetBookUnlockSequence(const std::string& bookId);
    void SetLeagueUnlockSequence(const std::string& leagueId);
    void SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty);
    std::string GetScreenTitle() const;

    // The badges: the new limited-time leagues on the events tab (0 while its menu is locked),
    // the PVP badge and the never-played playable survivor stories on the world tab.
    static int EventsBadgeCount();
    static int WorldBadgeCount();

    // --- the tab bar's provider ---------------------------------------------------------------
    InfoPtr GetScreenInfo(const std::string&) override { return std::make_shared<ScreenInfo>(); }
    bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) override;
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override;
    void OnTabChanged() override {}

    // --- the screen -----------------------------------------------------------------------------
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr pushInfo) override;
    void PostPush() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;

    void OnClickWorldTab();
    void OnClickEventsTab();

protected:
    // 0 or 1 for the open tab (1 being the events tab), -1 before a tab opens.
    int ActiveTabIndex() const;
    virtual const char* TitleKey() const { return "NAV_TITLE_PLAY_HUB"; }
    virtual void SetCurrencyBars() const;
    virtual void CheckStack();
};
