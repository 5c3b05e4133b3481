// What the navigation hub asks of the features it navigates to, without naming them: the home
// screen under the stack root, the city behind it, the tutorial, the deep-link walker, the store's
// tabs and the play shortcuts of the top bar. Each slot starts empty, and then the hub does what it
// does without that feature (no home panel, no city, no tutorial running, no store to open). The
// composition root fills them (src/game/NavigationHooks.cpp); every reader calls EnsureInstalled
// first, so the game and every test program see the same hub.
#pragma once
#include <functional>
#include <string>

class MenuBaseScript;
namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

class NavigationHooks {
public:
    // --- the home screen under the stack root ---------------------------------------------------
    // The home's menu panel and its background group; null without a home screen.
    static inline std::function<MenuBaseScript*()> homePanel;
    static inline std::function<Engine::GameObject*()> homeBackground;
    // The old home menu gives way to the city.
    static inline std::function<void()> hideOldHomeMenu;
    // The root was pushed: the home refreshes its boosts and its racer.
    static inline std::function<void()> homePushed;
    // The root took focus: the home shows its menu and refreshes (its notices too).
    static inline std::function<void()> homeFocused;
    static inline std::function<void()> homeFocusLost;
    // The home's notices are fetched again.
    static inline std::function<void()> refreshHomeNotices;

    // --- the city -------------------------------------------------------------------------------------
    // The city's scene, loaded under the home; empty without the city.
    static inline std::function<std::string()> citySceneName;
    // The city's canvas follows the home screen.
    static inline std::function<void(bool)> showCityCanvas;
    // The city's camera: whether one runs, whether it draws, and the world camera rewards fly from.
    static inline std::function<bool()> cityCameraPresent;
    static inline std::function<bool()> cityCameraEnabled;
    static inline std::function<void(bool)> setCityCameraEnabled;
    static inline std::function<Engine::Camera*()> cityWorldCamera;
    // Whether the city runs, whether a job house's upgrade can be started and paid for now, and
    // the build menu.
    static inline std::function<bool()> cityPresent;
    static inline std::function<bool()> cityUpgradeReady;
    static inline std::function<void()> openCityBuildMenu;

    // --- the tutorial ---------------------------------------------------------------------------------
    static inline std::function<bool()> tutorialPresent;
    static inline std::function<bool()> firstRunTutorialComplete;
    static inline std::function<bool()> anyTutorialActive;
    static inline std::function<void(Engine::GameObject*)> keepTouchableDuringTutorial;
    // Asks the player for a multiplayer name (a cancel allowed); onNamed runs once one is taken.
    static inline std::function<void(std::function<void()> onNamed)> askPlayerName;

    // --- deep links -----------------------------------------------------------------------------------
    static inline std::function<bool()> deepLinkJumpActive;
    // Walks to the PVP tournament.
    static inline std::function<void()> jumpToPVPTournament;

    // --- the store ------------------------------------------------------------------------------------
    // Opens the store at the tab of that name (case ignored), or that tab of the store on top;
    // false when no store tab is named so.
    static inline std::function<bool(const std::string& tab)> openStoreTab;

    // --- the top bar's shortcuts ----------------------------------------------------------------------
    // The PVP entry (it fetches the tournament, the name and the record before its hub opens).
    static inline std::function<void()> openPVPHub;
    // The campaign's mode select screen, pushed without a focus league.
    static inline std::function<void()> pushPVEModes;
    // The player's own profile.
    static inline std::function<void()> openPlayerProfile;
    // The current fight cards that are new and not yet joined.
    static inline std::function<int()> newFightCardCount;

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            // Set first: a filler that reads a slot finds the install under way, not a loop.
            installed = true;
            Install();
        }
    }

private:
    static void Install();
};
