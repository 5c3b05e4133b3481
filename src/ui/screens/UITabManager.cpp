/*
 * Keeps a row of tabs and moves the selection between them in the way tabSwitchingMethod picks:
 * loading a page per tab, firing show and hide events, or calling an indexed action. With pages, a
 * click goes through OpenTab or CloseTab to ChangeOnTab, which sends the old page out and has
 * InstantiateOnTab build the new one; in the other two modes it goes to switchTabButtons. A
 * provider bound by SetDataProvider can refuse changes and supplies page data. Start makes the
 * first selection, and Update completes a page whose parent was inactive.
 */
#include "ui/screens/UITabManager.h"

#include <charconv>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonScript.h"

namespace {

void PlayTween(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play(true);
    }
}

} // namespace

// --- check events ------------------------------------------------------------------------------

Engine::SubscriptionToken UITabManager::TabCheckEvent::Subscribe(Check check) {
    checks_.emplace_back(++lastToken_, std::move(check));
    return lastToken_;
}

bool UITabManager::TabCheckEvent::Unsubscribe(Engine::SubscriptionToken token) {
    for (auto it = checks_.begin(); it != checks_.end(); ++it) {
        if (it->first == token) {
            checks_.erase(it);
            return true;
        }
    }
    return false;
}

// The last check that answers wins: true then false gives false. A check that throws is logged and
// leaves the earlier answer standing. With no answer at all the result is empty, which the callers
// read as permission. Iterating over a copy lets a check subscribe or unsubscribe while it runs.
std::optional<bool> UITabManager::TabCheckEvent::Ask(int tabIndex,
                                                     const std::string& tabScreenPrefabName) const {
    std::optional<bool> answer;
    const auto snapshot = checks_;
    for (const auto& [token, check] : snapshot) {
        try {
            answer = check(tabIndex, tabScreenPrefabName);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
    return answer;
}

// --- copying and the provider ------------------------------------------------------------------

UITabManager::UITabManager(const UITabManager& other)
    : Behaviour(other), tabSwitchingMethod(other.tabSwitchingMethod),
      dynamicallyGenerateTabButtons(other.dynamicallyGenerateTabButtons), tabPrefabName(other.tabPrefabName),
      tabLayoutGroup(other.tabLayoutGroup), OverrideInitialFontSize(other.OverrideInitialFontSize),
      StackPositionOffset(other.StackPositionOffset), allowNoTabOn(other.allowNoTabOn),
      overlapTapSwitchTween(other.overlapTapSwitchTween), dontFireEventsOnLoad(other.dontFireEventsOnLoad),
      tabScreenParent(other.tabScreenParent), isDivHigh(other.isDivHigh), isDivLow(other.isDivLow),
      isColorized(other.isColorized), bgColor(other.bgColor), glowColor(other.glowColor),
      onIndexedAction(other.onIndexedAction), InitialStacks(other.InitialStacks) {
    // The settings only: live pages, the provider and the run-time listeners stay with the original.
    tabs.reserve(other.tabs.size());
    // Empty slots are copied as empty so that indices still match the original. Each config is
    // cloned, because sharing the pointer would let one manager's isOn or page change the other's.
    for (const auto& tab : other.tabs) {
        if (!tab) {
            tabs.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<TabConfig>(*tab);
        copy->SetTabScreen(nullptr);
        tabs.push_back(std::move(copy));
    }
}

// A provider that is an engine object reads as null once destroyed, although the raw pointer is
// still stored; use this accessor before calling it.
IUITabController* UITabManager::dataProvider() const {
    if (providerIsObject_ && providerLife_.expired()) {
        return nullptr;
    }
    return _DataProvider;
}

void UITabManager::UnbindProvider() {
    CanTabBeOpened.Unsubscribe(openToken_);
    CanTabBeClosed.Unsubscribe(closeToken_);
    OnTabChangeStart.Unsubscribe(startToken_);
    OnTabChanged.Unsubscribe(changedToken_);
    openToken_ = closeToken_ = startToken_ = changedToken_ = 0;
    _DataProvider = nullptr;
    providerLife_.reset();
    providerIsObject_ = false;
}

void UITabManager::SetDataProvider(IUITabController* provider) {
    // The second test matters when a provider has died and a new one sits at the same address: the
    // pointers match but dataProvider() gives null, so the binding is made afresh.
    if (provider == _DataProvider && provider == dataProvider()) {
        return;
    }
    UnbindProvider();
    if (!provider) {
        return;
    }
    _DataProvider = provider;
    std::weak_ptr<Engine::LifeState> life;
    // A provider that is not an engine object has no life to watch. It is called without a check,
    // so it must outlive the binding or be replaced first.
    if (auto* object = dynamic_cast<Engine::Object*>(provider)) {
        providerIsObject_ = true;
        life = object->Life();
        providerLife_ = life;
    }
    const bool isObject = providerIsObject_;
    // A provider that is an engine object is not called once it has been destroyed.
    auto alive = [life, isObject] { return !isObject || !life.expired(); };
    // A destroyed provider no longer has a say, so its check answers true and the tab may change.
    openToken_ = CanTabBeOpened.Subscribe([provider, alive](int index, const std::string& name) {
        return alive() ? provider->CanTabBeOpened(index, name) : true;
    });
    closeToken_ = CanTabBeClosed.Subscribe([provider, alive](int index, const std::string& name) {
        return alive() ? provider->CanTabBeClosed(index, name) : true;
    });
    startToken_ = OnTabChangeStart.Subscribe([provider, alive] {
        if (alive()) {
            provider->OnTabChangeStart();
        }
    });
    changedToken_ = OnTabChanged.Subscribe([provider, alive] {
        if (alive()) {
            provider->OnTabChanged();
        }
    });
}

// --- queries -------------------------------------------------------------------------------------

int UITabManager::IndexOf(const TabConfig* tab) const {
    if (!tab) {
        return -1;
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].get() == tab) {
            return int(i);
        }
    }
    return -1;
}

UITabManager::TabConfig* UITabManager::TabAt(int index) const {
    return index >= 0 && index < int(tabs.size()) ? tabs[std::size_t(index)].get() : nullptr;
}

bool UITabManager::IsLocked(const TabConfig& tab) const {
    if (tab.lockedFeatureByMenu == MenuType::None) {
        return false;
    }
    return !ScreenChrome::Current().IsMenuUnlocked(tab.lockedFeatureByMenu);
}

UITabScreen* UITabManager::activeTabScreen() const {
    return _OnTab ? _OnTab->tabScreen() : nullptr;
}

std::string UITabManager::activeTabPrefabName() const {
    return _OnTab ? _OnTab->tabScreenPrefabName : std::string();
}

// Covers the page on its way out as well as the active one. OpenTab and CloseTab refuse to act
// while this is true, so transitions do not pile up.
bool UITabManager::AnyTweenPlaying() const {
    if (prevTabScreen && prevTabScreen->AnyTweenPlaying()) {
        return true;
    }
    UITabScreen* page = activeTabScreen();
    return page && page->AnyTweenPlaying();
}

// --- tab data ------------------------------------------------------------------------------------

void UITabManager::CreateTabData(int numTotal, int index, bool isOn, bool isEnables, bool isPreventSpawn,
                                 const std::string& tabLocString) {
    // A total that differs from the current size discards every tab. Filling three tabs takes
    // three calls with numTotal 3 and indices 0, 1 and 2; a later call with 4 empties all slots
    // and fills just its own.
    if (numTotal != int(tabs.size())) {
        tabs.assign(std::size_t(numTotal > 0 ? numTotal : 0), nullptr);
    }
    if (index < 0 || index >= int(tabs.size())) {
        return;
    }
    auto tab = std::make_shared<TabConfig>();
    tab->isOn = isOn;
    tab->isEnables = isEnables;
    tab->isPreventSpawn = isPreventSpawn;
    tab->tabLocString = tabLocString;
    tabs[std::size_t(index)] = std::move(tab);
}

// An index out of range leaves the flags alone here, whereas SetOnTab would match no tab and
// switch them all off.
void UITabManager::SetDefaultOnTab(int index) {
    if (index < 0 || index >= int(tabs.size())) {
        return;
    }
    SetOnTab(index);
}

void UITabManager::SetOnTab(int _tabNumber) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i]) {
            tabs[i]->isOn = int(i) == _tabNumber;
        }
    }
}

void UITabManager::SetPreventSpawnFlag(int _index, bool _notSpawn) {
    if (TabConfig* tab = TabAt(_index)) {
        tab->isPreventSpawn = _notSpawn;
    }
}

void UITabManager::SetStackCount(int tabIndex, int newCount, bool showBang) {
    TabConfig* tab = TabAt(tabIndex);
    if (!tab) {
        return;
    }
    // Before the button exists the count is kept as text, 5 as "5" and a bang as "!", which drops
    // the number. GenerateTabButtons passes it back through this method once the button is there.
    if (!tab->genericTabButtonScript) {
        InitialStacks[tabIndex] = showBang ? "!" : std::to_string(newCount);
        return;
    }
    if (StackPositionOffset != Engine::Vector2{0, 0}) {
        tab->genericTabButtonScript->UpdateStackPositionOffset(StackPositionOffset);
    }
    tab->genericTabButtonScript->UpdateStackCount(newCount, showBang);
}

void UITabManager::ChangeButtonText(int tabIndex, const std::string& newButtonText,
                                    const std::string& newPrependText, const std::string& newAppendText) {
    TabConfig* tab = TabAt(tabIndex);
    if (!tab) {
        return;
    }
    // The text is stored even without a button, so one generated later picks it up; the prepended
    // and appended parts reach only a button that already exists.
    tab->tabLocString = newButtonText;
    if (tab->genericTabButtonScript) {
        tab->genericTabButtonScript->ChangeButtonText(newButtonText, newPrependText, newAppendText);
    }
}

// --- clicks, opening and closing ------------------------------------------------------------------

void UITabManager::OnClickTab(int index, bool suppressEvent) {
    TabConfig* tab = TabAt(index);
    if (!tab) {
        return;
    }
    if (!tab->isEnables) {
        ScreenChrome::Current().ShowLockedNotice("!!ROSTER_SEC_COMING_SOON");
        return;
    }
    if (IsLocked(*tab)) {
        ScreenChrome::Current().ShowLockedMenuNotice(tab->lockedFeatureByMenu);
        return;
    }
    switch (tabSwitchingMethod) {
    case TabSwitchingMethod::loadTabScreenPrefab:
        // Tabs are compared by page name, not index: clicking the open tab, or another with the
        // same page name, asks to close it, which CloseTab refuses unless allowNoTabOn is set.
        if (!_OnTab || tab->tabScreenPrefabName != _OnTab->tabScreenPrefabName) {
            OpenTab(index, nullptr, false);
        } else {
            CloseTab(false);
        }
        break;
    case TabSwitchingMethod::persistentEvent:
        switchTabButtons(index, suppressEvent, false);
        break;
    case TabSwitchingMethod::indexedAction:
        // The action runs before the buttons switch, so it is called even if switchTabButtons then
        // refuses the change.
        if (onIndexedAction) {
            onIndexedAction(index);
        }
        switchTabButtons(index, suppressEvent, false);
        break;
    }
}

// forceOpen skips the CanTabBeOpened checks but not the wait for running transitions. Enabled and
// locked states are tested in OnClickTab, not here, so a direct call can open such a tab.
void UITabManager::OpenTab(int index, UIScreen::InfoPtr overrideInfo, bool forceOpen) {
    TabConfig* tab = TabAt(index);
    if (!tab || AnyTweenPlaying()) {
        return;
    }
    if (!forceOpen && !CanTabBeOpened.Ask(index, tab->tabScreenPrefabName).value_or(true)) {
        return;
    }
    if (_OnTab.get() == tab) {
        return;
    }
    // Stored before the change because InstantiateOnTab reads it, possibly much later when the old
    // page's outro has to end first.
    tabScreenInfo = std::move(overrideInfo);
    ChangeOnTab(tabs[std::size_t(index)]);
}

void UITabManager::OpenTab(const std::string& tabScreenPrefabName, UIScreen::InfoPtr overrideInfo,
                           bool forceOpen) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i] && tabs[i]->tabScreenPrefabName == tabScreenPrefabName) {
            OpenTab(int(i), std::move(overrideInfo), forceOpen);
            return;
        }
    }
}

// forceClose skips the checks, but it cannot override allowNoTabOn or a running transition.
void UITabManager::CloseTab(bool forceClose) {
    if (!allowNoTabOn || AnyTweenPlaying() || !_OnTab) {
        return;
    }
    if (!forceClose &&
        !CanTabBeClosed.Ask(IndexOf(_OnTab.get()), _OnTab->tabScreenPrefabName).value_or(true)) {
        return;
    }
    ChangeOnTab(nullptr);
}

void UITabManager::RefreshActiveTab() {
    UITabScreen* page = activeTabScreen();
    if (!page) {
        return;
    }
    // Fills the existing page with newly fetched data without repeating Setup or Intro; with no
    // provider the page is populated with null.
    IUITabController* provider = dataProvider();
    page->Populate(provider ? provider->GetScreenInfo(_OnTab->tabScreenPrefabName) : nullptr);
}

void UITabManager::OnFocus() {
    if (UITabScreen* page = activeTabScreen()) {
        page->OnFocus();
    }
}

void UITabManager::OnLostFocus() {
    if (UITabScreen* page = activeTabScreen()) {
        page->OnLostFocus();
    }
}

// --- the buttons ----------------------------------------------------------------------------------

void UITabManager::switchTabButtons(int index, bool suppressEvent, bool forceSwitch) {
    // Index -1 stands for no selection and skips the per-tab checks. With tab 1 selected, index 2
    // selects tab 2, deselects tab 1 and resets the rest. Index 2 again, if allowNoTabOn is set,
    // deselects tab 2 and stores -1; otherwise nothing happens.
    if (index < -1 || index >= int(tabs.size())) {
        return;
    }
    if (index != -1) {
        TabConfig* target = TabAt(index);
        if (!target) {
            return;
        }
        if (!forceSwitch && !CanTabBeOpened.Ask(index, target->tabScreenPrefabName).value_or(true)) {
            return;
        }
        if (IsLocked(*target)) {
            return;
        }
    }
    // Forgetting the selection makes a repeated index count as a new one. It also means that the
    // tab selected before gets its reset tween, not the deselect tween or hide event.
    if (forceSwitch) {
        lastKnownSelectedTabIndex = -1;
    }
    bool switchingOff = false;
    if (index == lastKnownSelectedTabIndex) {
        if (!allowNoTabOn) {
            return;
        }
        switchingOff = true;
    }
    const bool fireEvents = tabSwitchingMethod == TabSwitchingMethod::persistentEvent && !suppressEvent;
    // The selected tab and the one that loses the selection: their transition (the button's, or
    // the tab's own without a button), the particle mask, and the show or hide events.
    auto mark = [fireEvents](TabConfig& tab, bool selected) {
        if (GenericTabButtonScript* button = tab.genericTabButtonScript.Get()) {
            PlayTween(selected ? button->SelectTween : button->DeselectTween);
            if (button->particleMask) {
                button->particleMask->SetActive(selected);
            }
        } else {
            PlayTween(selected ? tab.setActiveTween : tab.resetTween);
        }
        if (fireEvents) {
            (selected ? tab.showEvent : tab.hideEvent).Invoke();
        }
    };
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        TabConfig* tab = tabs[i].get();
        if (!tab) {
            continue;
        }
        if (!switchingOff && int(i) == index) {
            mark(*tab, true);
        } else if (int(i) == lastKnownSelectedTabIndex) {
            mark(*tab, false);
        } else {
            GenericTabButtonScript* button = tab->genericTabButtonScript.Get();
            PlayTween(button ? button->ResetTween : tab->resetTween);
        }
    }
    lastKnownSelectedTabIndex = switchingOff ? -1 : index;
    if (UIToolTipController::HasInstance() && UIToolTipController::Instance()->IsActiveNotClosing()) {
        UIToolTipController::Instance()->OnClickClose();
    }
}

Engine::Routine UITabManager::GenerateTabButtons() {
    // Waiting for the end of the frame lets tabs, texts and stack counts set during it go into the
    // buttons.
    co_await Engine::WaitForEndOfFrame();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        TabConfig* tab = tabs[i].get();
        if (!tab || tab->isPreventSpawn) {
            continue;
        }
        const int position = int(i);
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(tabPrefabName);
        if (!prefab) {
            Engine::Debug::LogError("UIPrefabs.GetPrefab(tabPrefabName) == null for prefab: " + tabPrefabName,
                                    this);
            continue;
        }
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(tabLayoutGroup.Get(), prefab);
        auto* button = copy ? copy->GetComponent<GenericTabButtonScript>() : nullptr;
        tab->genericTabButtonScript.Reset(button);
        if (!button) {
            continue;
        }
        button->PopulateTabButton(OrvCore::OrvLocalization::Get(tab->tabLocString), tab->isOn, position,
                                  OverrideInitialFontSize, 0, "null", "null", tab->tabSpriteIcon);
        button->AddClickListener(this);
        if (!tab->tabInstanceName.empty()) {
            copy->name = tab->tabInstanceName;
        }
        if (isDivHigh || isDivLow) {
            button->SetDiv(isDivHigh, isDivLow);
        }
        if (isColorized) {
            button->Colorize(bgColor, glowColor);
        }
        // The button is now assigned, so SetStackCount updates it instead of storing the value
        // again. from_chars leaves count at 0 when the text does not start with a number.
        if (auto it = InitialStacks.find(position); it != InitialStacks.end()) {
            const std::string value = it->second;
            if (value == "!") {
                SetStackCount(position, 0, true);
            } else {
                int count = 0;
                std::from_chars(value.data(), value.data() + value.size(), count);
                SetStackCount(position, count, false);
            }
        }
    }
    co_await Engine::WaitForEndOfFrame();
    _TabReady = true;
    onDynamicTabsGenerated.Invoke();
}

// --- the tab that is on ---------------------------------------------------------------------------

void UITabManager::ChangeOnTab(const TabPtr& tab) {
    if (tab == _OnTab) {
        return;
    }
    // The old config is held by shared pointer, so it outlives the outro even if tabs is rebuilt
    // meanwhile. _OnTab changes before OnTabChangeStart fires, so listeners already see the new
    // tab.
    TabPtr old = _OnTab;
    _OnTab = tab;
    switch (tabSwitchingMethod) {
    case TabSwitchingMethod::loadTabScreenPrefab: {
        prevTabScreen.Reset(old ? old->tabScreen() : nullptr);
        OnTabChangeStart.Invoke();
        UITabScreen* leaving = prevTabScreen.Get();
        if (!leaving) {
            InstantiateOnTab();
            break;
        }
        Engine::Ref<UITabManager> self(this);
        Engine::Ref<UITabScreen> leavingRef(leaving);
        const bool overlap = overlapTapSwitchTween;
        // The page is destroyed at the end of its outro: its tab forgets it then, so that opening
        // the tab again makes a new page.
        auto forget = [self, leavingRef, old] {
            // Each reference is cleared only if it still names the leaving page, so a page made or
            // set as leaving in the meantime is kept.
            if (old && old->tabScreen() == leavingRef.Get()) {
                old->SetTabScreen(nullptr);
            }
            if (self && self->prevTabScreen.Get() == leavingRef.Get()) {
                self->prevTabScreen.Reset();
            }
        };
        // With overlap the new page is built while the old one leaves. Otherwise it is built in
        // the outro's callback, for whichever tab is on at that moment.
        if (overlap) {
            leaving->Outro(forget);
            InstantiateOnTab();
        } else {
            leaving->Outro([self, forget] {
                forget();
                if (self) {
                    self->InstantiateOnTab();
                }
            });
        }
        break;
    }
    case TabSwitchingMethod::persistentEvent:
        // Closing passes a null tab, for which IndexOf gives -1, the "no selection" index.
        // shouldFireEvents can silence the first change after Start and is then set for the later
        // ones.
        switchTabButtons(IndexOf(_OnTab.get()), !shouldFireEvents, false);
        shouldFireEvents = true;
        break;
    case TabSwitchingMethod::indexedAction:
        break;
    }
}

void UITabManager::InstantiateOnTab() {
    if (_OnTab && !_OnTab->tabScreen()) {
        // Under an inactive parent the page is postponed: Update tries again each frame, and
        // OnTabChanged waits as well. tabScreenInfo is kept for that later attempt.
        if (!tabScreenParent || !tabScreenParent->gameObject()->activeInHierarchy()) {
            needToInstantiateTab = true;
            return;
        }
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(_OnTab->tabScreenPrefabName);
        Engine::GameObject* copy =
            prefab ? ScenicExtensions::InstantiateAsChild(tabScreenParent.Get(), prefab) : nullptr;
        if (!copy) {
            Engine::Debug::LogError("UITabManager: no tab page template for " + _OnTab->tabScreenPrefabName,
                                    this);
        } else {
            if (copy->transform()->localScale() == Engine::Vector3{0, 0, 0}) {
                copy->transform()->SetLocalScale({1, 1, 1});
            }
            auto* page = copy->GetComponent<UITabScreen>();
            _OnTab->SetTabScreen(page);
            if (page) {
                // The page is set up, then filled, then shown, so its intro starts with data in
                // place. Info given to OpenTab wins over the provider's and is cleared after use,
                // so it does not leak into the next tab.
                page->Setup();
                UIScreen::InfoPtr info = tabScreenInfo;
                if (!info) {
                    if (IUITabController* provider = dataProvider()) {
                        info = provider->GetScreenInfo(_OnTab->tabScreenPrefabName);
                    }
                }
                page->Populate(info);
                tabScreenInfo.reset();
                page->Intro();
            }
        }
    }
    if (!dontFireEventsOnLoad) {
        OnTabChanged.Invoke();
    }
}

// --- lifecycle ------------------------------------------------------------------------------------

void UITabManager::Start() {
    // Must come before ChangeOnTab below, which reads the flag for the first selection.
    shouldFireEvents = !dontFireEventsOnLoad;
    if (dynamicallyGenerateTabButtons) {
        StartRoutine(GenerateTabButtons(), "GenerateTabButtons");
    } else {
        _TabReady = true;
    }
    // The first tab flagged on wins and later flags are cleared: off, on, on opens index 1 and
    // switches index 2 off.
    bool found = false;
    for (const auto& tab : tabs) {
        if (!tab || !tab->isOn) {
            continue;
        }
        if (!found) {
            found = true;
            ChangeOnTab(tab);
        } else {
            tab->isOn = false;
        }
    }
    // With no tab flagged and none allowed to be missing, the first non-empty slot is opened.
    if (!_OnTab && !allowNoTabOn) {
        for (const auto& tab : tabs) {
            if (tab) {
                ChangeOnTab(tab);
                break;
            }
        }
    }
}

void UITabManager::Update() {
    if (needToInstantiateTab) {
        // Cleared before the call, because InstantiateOnTab sets it again when the parent is still
        // inactive; clearing it afterwards would lose that retry.
        needToInstantiateTab = false;
        InstantiateOnTab();
    }
}

// Drops the subscriptions that hold the raw provider pointer together with the binding itself.
void UITabManager::OnDestroy() {
    UnbindProvider();
}
