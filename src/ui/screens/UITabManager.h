// The tab bar of a screen: a row of tab buttons with at most one tab on. In its main mode the tab
// that is on has a page (a UITabScreen) made from the screen registry under a parent object,
// which is destroyed when another tab replaces it. Two further modes only switch the buttons and
// fire each tab's show and hide events, or an indexed callback, for screens that keep their own
// pages. A locked tab (a feature not open yet) refuses its click with the bottom menu's notice.
//
// The owning screen feeds the bar through IUITabController: each page's parameters, whether a
// tab may open or close, and the tab-change notifications. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"
#include "core/features/MenuType.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabScreen.h"

class GenericTabButtonScript;
class UITweenController;

// Implemented by the screen that owns a tab bar.
class IUITabController {
public:
    virtual ~IUITabController() = default;
    virtual UIScreen::InfoPtr GetScreenInfo(const std::string& tabScreenPrefabName) = 0;
    virtual bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) = 0;
    virtual bool CanTabBeClosed(int tabIndex, const std::string& tabScreenPrefabName) = 0;
    virtual void OnTabChangeStart() = 0;
    virtual void OnTabChanged() = 0;
};

class UITabManager : public Engine::Behaviour {
public:
    enum class TabSwitchingMethod { loadTabScreenPrefab = 0, persistentEvent = 1, indexedAction = 2 };

    class TabConfig {
    public:
        bool isOn = false;
        bool isEnables = true;
        bool isPreventSpawn = false;
        MenuType lockedFeatureByMenu = MenuType::None;
        Engine::Ref<UITweenController> setActiveTween;
        Engine::Ref<UITweenController> resetTween;
        std::string tabInstanceName;
        std::string tabLocString;
        std::shared_ptr<Engine::Sprite> tabSpriteIcon;
        Engine::Ref<GenericTabButtonScript> genericTabButtonScript;
        std::string tabScreenPrefabName;
        Engine::UIEvent<> showEvent;
        Engine::UIEvent<> hideEvent;

        UITabScreen* tabScreen() const { return tabScreen_.Get(); }
        void SetTabScreen(UITabScreen* page) { tabScreen_.Reset(page); }

    private:
        Engine::Ref<UITabScreen> tabScreen_;
    };
    using TabPtr = std::shared_ptr<TabConfig>;

    // A yes/no check raised to its listeners; the last listener's answer counts, and with no
    // listener there is no answer.
    class TabCheckEvent {
    public:
        using Check = std::function<bool(int tabIndex, const std::string& tabScreenPrefabName)>;
        Engine::SubscriptionToken Subscribe(Check check);
        bool Unsubscribe(Engine::SubscriptionToken token);
        std::optional<bool> Ask(int tabIndex, const std::string& tabScreenPrefabName) const;
        bool Empty() const { return checks_.empty(); }

    private:
        std::vector<std::pair<Engine::SubscriptionToken, Check>> checks_;
        Engine::SubscriptionToken lastToken_ = 0;
    };

    UITabManager() = default;
    // A copy owns copies of the tab records (their references point into the copied layout).
    UITabManager(const UITabManager& other);

    // --- settings -----------------------------------------------------------------------------
    TabSwitchingMethod tabSwitchingMethod = TabSwitchingMethod::loadTabScreenPrefab;
    bool dynamicallyGenerateTabButtons = false;
    std::string tabPrefabName = "frontEnd_generic_tab_button";
    Engine::Ref<Engine::GameObject> tabLayoutGroup;
    int OverrideInitialFontSize = -1;
    Engine::Vector2 StackPositionOffset{0, 0};
    bool allowNoTabOn = false;
    bool overlapTapSwitchTween = false;
    bool dontFireEventsOnLoad = false;
    Engine::Ref<Engine::Transform> tabScreenParent;
    bool isDivHigh = false;
    bool isDivLow = false;
    bool isColorized = false;
    Engine::Color bgColor;
    Engine::Color glowColor;
    Engine::Event<> onDynamicTabsGenerated;
    std::function<void(int)> onIndexedAction;
    std::vector<TabPtr> tabs;

    // --- events and state ---------------------------------------------------------------------
    TabCheckEvent CanTabBeOpened;
    TabCheckEvent CanTabBeClosed;
    Engine::Event<> OnTabChangeStart;
    Engine::Event<> OnTabChanged;
    Engine::Ref<UITabScreen> prevTabScreen;
    UIScreen::InfoPtr tabScreenInfo;
    bool shouldFireEvents = false;
    int lastKnownSelectedTabIndex = -1;
    // Badges for buttons not made yet: a count as decimal text, or "!".
    std::map<int, std::string> InitialStacks;
    bool needToInstantiateTab = false;

    // --- properties ---------------------------------------------------------------------------
    IUITabController* dataProvider() const;
    // Rebinds the four events to the new provider; the same provider again changes nothing.
    void SetDataProvider(IUITabController* provider);
    bool TabReady() const { return _TabReady; }
    int numTabs() const { return int(tabs.size()); }
    int tabCount() const { return int(tabs.size()); }
    const TabPtr& onTab() const { return _OnTab; }
    // The onTab setter: the tab that is on becomes tab (none for no tab); nothing when it is
    // already the one that is on.
    void ChangeOnTab(const TabPtr& tab);
    UITabScreen* activeTabScreen() const;
    std::string activeTabPrefabName() const;

    // --- operations ---------------------------------------------------------------------------
    void CreateTabData(int numTotal, int index, bool isOn, bool isEnables, bool isPreventSpawn,
                       const std::string& tabLocString);
    void ClickTab(int index) { OnClickTab(index, false); }
    void OnClickTab(int index, bool suppressEvent);
    void OpenTab(int index, UIScreen::InfoPtr overrideInfo, bool forceOpen);
    void OpenTab(const std::string& tabScreenPrefabName, UIScreen::InfoPtr overrideInfo, bool forceOpen);
    void CloseTab(bool forceClose);
    void ForceCloseTab() { CloseTab(true); }
    void RefreshActiveTab();
    bool AnyTweenPlaying() const;
    // Index -1: no tab.
    void switchTabButtons(int index, bool suppressEvent, bool forceSwitch);
    void OnFocus();
    void OnLostFocus();
    void SetDefaultOnTab(int index);
    void SetOnTab(int _tabNumber);
    void SetPreventSpawnFlag(int _index, bool _notSpawn);
    void SetStackCount(int tabIndex, int newCount, bool showBang);
    void ChangeButtonText(int tabIndex, const std::string& newButtonText, const std::string& newPrependText,
                          const std::string& newAppendText);
    // The page of the screen's tab bar when it is of class Page; none at any missing step.
    template <class Screen, class Page> static Page* GetActiveTab();
    // Closes the top screen when it is a Screen (or derived from one); any other top is left.
    template <class Screen> static void CloseParentScreen();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The position of a tab record in tabs, -1 when it is none or not there.
    int IndexOf(const TabConfig* tab) const;
    TabConfig* TabAt(int index) const;
    bool IsLocked(const TabConfig& tab) const;
    void InstantiateOnTab();
    Engine::Routine GenerateTabButtons();
    void UnbindProvider();

    bool _TabReady = false;
    TabPtr _OnTab;
    IUITabController* _DataProvider = nullptr;
    // The provider's life when it is an engine object: a destroyed provider counts as none.
    std::weak_ptr<Engine::LifeState> providerLife_;
    bool providerIsObject_ = false;
    Engine::SubscriptionToken openToken_ = 0, closeToken_ = 0, startToken_ = 0, changedToken_ = 0;
};

template <class Screen, class Page> Page* UITabManager::GetActiveTab() {
    if (!UIManager::HasInstance()) {
        return nullptr;
    }
    Screen* screen = UIManager::Instance()->TryGetScreen<Screen>();
    if (!screen) {
        return nullptr;
    }
    // A screen may hold several tab bars (a hub's button bar beside its page tabs): the page is
    // whichever bar has it open.
    for (UITabManager* manager : screen->template GetComponentsInChildren<UITabManager>(true)) {
        if (Page* page = manager ? dynamic_cast<Page*>(manager->activeTabScreen()) : nullptr) {
            return page;
        }
    }
    return nullptr;
}

template <class Screen> void UITabManager::CloseParentScreen() {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (auto* top = dynamic_cast<Screen*>(UIManager::Instance()->TopScreen())) {
        top->CloseScreen();
    }
}
