// The stack of screens of the whole UI. Callers ask for a screen by its registry short name with
// a ScreenInfo; the manager queues the request and, from its per-frame step, performs at most one
// queued push or pop at a time, each a routine that waits for the screen's own push or pop
// routine. It keeps one live instance per screen class, binds the back key to the top screen,
// tells screens when they gain and lose focus or are covered, calls every stacked screen's
// ManagedUpdate, and keeps the record of front-end screens that is replayed after a match.
//
// A scene-placed singleton that lives under the persistent root; main thread only.
#pragma once
#include <any>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/SceneFlowManager.h"
#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "ui/screens/UIScreen.h"

class UIManager : public OrvCore::Singleton<UIManager> {
public:
    static constexpr const char* kMainMenuRoot = "frontEnd_main_menu_root";

    struct QueuedScreen {
        Engine::Ref<UIScreen> screen;
        UIScreen::InfoPtr info;
        bool popIt = false;
    };
    struct ScreenStackInfo {
        std::string screenShortName;
        UIScreen::InfoPtr info;
    };
    using ScreenDelegate = Engine::Event<UIScreen*>;
    using ScreenQueuedDelegate = Engine::Event<std::type_index, bool>;

    // --- requests -------------------------------------------------------------------------------
    void QueuePush(const std::string& shortName, UIScreen::InfoPtr info = nullptr);
    // Queues the oldest pending push request (the completion of the top screen's losing focus).
    void QueuePushImmediate();
    UIScreen* QueuePop(bool overlapTransition = false);
    UIScreen* QueuePop(std::type_index type);
    template <class T> T* QueuePop() { return dynamic_cast<T*>(QueuePop(std::type_index(typeid(T)))); }
    void QueuePopToScreen(std::type_index type);
    template <class T> void QueuePopToScreen() { QueuePopToScreen(std::type_index(typeid(T))); }
    void QueuePopToClearStack();
    void ForceClearQueue();
    void ClearStackImmediate(OrvCore::SceneFlowManager::Scene scene);
    void WarmupScreen(const std::string& shortName);

    // --- queries ----------------------------------------------------------------------------------
    UIScreen* TopScreen() const { return GetScreen(0); }
    UIScreen* PendingTopScreen() const { return GetScreen(1); }
    UIScreen* UnderTopScreen() const { return GetScreen(1); }
    UIScreen* UnderFullScreen() const;
    UIScreen* UnderTargetScreen(const std::string& shortName) const;
    UIScreen* GetNonOverlayPopupTopScreen() const;
    UIScreen* GetScreen(int index) const;
    UIScreen* GetScreen(const std::string& shortName) const;
    template <class T> T* GetScreen() const {
        auto it = cache.find(std::type_index(typeid(T)));
        return it == cache.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
    template <class T> T* TryGetScreen() const {
        T* screen = GetScreen<T>();
        return screen && screen->HasBeenSetup ? screen : nullptr;
    }
    UIScreen* GetScreenPrefab(const std::string& shortName);
    UIScreen* GetScreenToPush() const { return screenToPush.Get(); }
    bool IsRepeatScreen(const std::string& shortName) const;
    std::vector<UIScreen*> ScreenList() const;
    int ScreenCount() const { return int(pseudoStack.size()); }
    int QueueCount() const { return m_InitDone ? int(queue.size()) : 0; }
    bool HasUnprocesssedScreens() const { return QueueCount() > 0; }
    bool isScreenBusy() const { return isScreenBusy_; }
    bool isOutroTweenActive() const { return OutroTweenActive; }
    static bool InitDone() { return m_InitDone; }
    bool MenuRecoveryInProgress() const { return bMenuRecoveryInProgress; }
    bool IsScreenCachingDone() const { return screensAreCached; }
    // The top screen and the one under it, each null when missing.
    std::array<UIScreen*, 2> GetTopScreenDelta() const { return {TopScreen(), UnderTopScreen()}; }
    const std::vector<ScreenStackInfo>& FrontEndRecord() const { return frontEndScreenStack; }
    const std::vector<ScreenStackInfo>& SavedFrontEndRecord() const { return savedFrontEndScreenStack; }

    // --- other operations -----------------------------------------------------------------------
    // Loads the registry ("prefabs_ui.json" in the packed "Prefabs" folder) once.
    void Init();
    void RecoverPreviousScreens(const std::string& shortName);
    void StopRecoverPreviousScreens();
    void SetCallbackWhenMenuClosed(const std::string& shortName, std::function<void()> callback);
    void CacheScreens();
    // The campaign's mode select in the front-end record opens on this league when it is restored
    // (the topmost such entry; the league is stored as the screen reads it).
    void UpdateFocusLeagueInStack(std::any league);
    // In the front end only: shows or hides the top screen's object, or the main menu's when the
    // main-menu root is on top or nothing is stacked.
    void DisplayCurrentScreen(bool show);
    // The main menu's object; the menus fill it. Unset or null, there is none to show.
    static inline std::function<Engine::GameObject*()> mainMenuObject;
    // Once the top screen with this name is settled and no tutorial runs, asks the tutorial's
    // trigger modules to check it. A new check replaces a running one.
    void StartTutorialTriggerCheck_Sequence(const std::string& _targetScreenName);
    // What the trigger check runs once the named screen has settled on top with no tutorial
    // running: the tutorial's screen triggers, set by the tutorial at start-up. Unset: nothing.
    using ScreenTriggerHook = std::function<void(const std::string& screenName)>;
    static void SetScreenTriggerHook(ScreenTriggerHook hook);

    ScreenQueuedDelegate onScreenQueued;
    ScreenDelegate onScreenPushed;
    ScreenDelegate onScreenPostPushed;
    ScreenDelegate onScreenPopped;
    ScreenDelegate onScreenPostUpdate;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine PerformPush(QueuedScreen request);
    Engine::Routine PerformPop(QueuedScreen request);
    Engine::Routine RecoverRoutine(std::string shortName);
    // OnShowByOtherScreen on each screen from index `from` down, up to and including the first
    // that is not an overlay popup; the bottom screen only when includeBottom.
    void ShowUnderOverlays(int from, bool includeBottom);
    void ForEachCached(const std::function<void(UIScreen&)>& visit);
    void RemoveFromStack(UIScreen* screen);
    bool QueueRefersTo(const UIScreen* screen) const;

    std::vector<Engine::Ref<UIScreen>> pseudoStack;
    std::deque<QueuedScreen> queue;
    std::unordered_map<std::type_index, Engine::Ref<UIScreen>> cache;
    std::unordered_map<std::string, Engine::Ref<UIScreen>> m_CacheByPrefabShortName;
    bool screensAreCached = false;
    bool isScreenBusy_ = false;
    // The screen a pop is taking off; it stays on the stack until the pop's listeners have run.
    Engine::Ref<UIScreen> popping_;
    std::size_t PendingPops() const;
    std::vector<ScreenStackInfo> frontEndScreenStack;      // back = top
    std::vector<ScreenStackInfo> savedFrontEndScreenStack; // back = top
    bool OutroTweenActive = false;
    static inline bool m_InitDone = false;
    // Push requests waiting for the top screen's losing-focus transition, oldest first. A queue
    // rather than one slot, so that a second request in the same frame does not replace the first.
    std::deque<QueuedScreen> pendingPushes;
    Engine::Ref<UIScreen> screenToPush;
    Engine::RoutineHandle performing;
    bool bMenuRecoveryInProgress = false;
    Engine::RoutineHandle coRecoverPreviousScreens;
    Engine::RoutineHandle coTutorialTriggerCheck;
    Engine::Routine TutorialTriggerCheckRoutine(std::string targetScreenName);
    Engine::SubscriptionToken sceneLoadedToken_ = 0;
};
