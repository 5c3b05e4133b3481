/*
 * Shows and hides menu panels as a tree of sub-menus and tabs, with the bottom menu as the
 * registry that turns a menu type into a panel. Showing goes down through the current sub-menu one
 * depth step at a time, and the panel where the depth reaches 0 records the history. Hiding
 * reaches all linked sub-menus and tabs. Both directions share the cached root and mActive, which
 * together decide whether a panel counts as shown. Start ties the back key to the finish events of
 * the tweens, and the remaining calls pass button taps on to the bottom menu.
 */
#include "navigation/MenuBaseScript.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "navigation/BottomMenuController.h"
#include "ui/tweens/EventDelegate.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/BackButtonManager.h"

namespace {
// Together with the panel pointer this names the back-key entry, so adding and removing must use
// the same text.
constexpr const char* kBackMethod = "OnBackButton";

// The size test must come first: for a shorter name the unsigned subtraction would wrap and
// compare would throw. "Home_Root" has 9 characters and the suffix 5, so the comparison starts at
// index 4. The match is case-sensitive, and a name that is just "_Root" passes.
bool EndsWithRoot(const std::string& name) {
    static constexpr std::string_view suffix = "_Root";
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives null while no bottom menu exists, so each caller tests the result before using it.
BottomMenuController* Bottom() {
    return BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
}

void PlayAll(const std::vector<Engine::Ref<UITweenController>>& tweens) {
    for (const auto& ref : tweens) {
        if (UITweenController* tween = ref.Get()) {
            tween->Play(true);
        }
    }
}

// An empty list, or one holding only empty entries, counts as not playing.
bool AnyPlaying(const std::vector<Engine::Ref<UITweenController>>& tweens) {
    return std::any_of(tweens.begin(), tweens.end(),
                       [](const Engine::Ref<UITweenController>& t) { return t && t->AnyTweenPlaying(); });
}

// The types that never answer the back key themselves.
bool WithoutBackHook(MenuType type) {
    switch (type) {
    case MenuType::Home:
    case MenuType::More:
    case MenuType::Main:
    case MenuType::Mailbox:
    case MenuType::Alliance_Chat_InBottomMenu:
    case MenuType::PVECylinderMap:
    case MenuType::Roster_SS:
        return true;
    // A type newly added to MenuType gets the back hook unless it is listed above.
    default:
        return false;
    }
}
} // namespace

// --- root ---------------------------------------------------------------------------------------

void MenuBaseScript::ResolveRoot() {
    // An assigned root wins over the name search, and among the children the first match in order
    // wins.
    if (mRootAssigned) {
        mRoot = mRootAssigned;
        return;
    }
    for (Engine::Transform* child : transform()->children()) {
        if (EndsWithRoot(child->gameObject()->name)) {
            mRoot.Reset(child->gameObject());
            return;
        }
    }
    // When nothing matches, mRoot stays empty and Root() searches again at each call. Such a panel
    // never counts as active, so a show at depth 0 or more replays its tweens, and a hide plays
    // them only with mAlwaysPlayShowTween set.
    if (EndsWithRoot(gameObject()->name)) {
        mRoot.Reset(gameObject());
    }
}

Engine::GameObject* MenuBaseScript::Root() {
    if (!mRoot) {
        ResolveRoot();
    }
    return mRoot.Get();
}

void MenuBaseScript::SetRoot(Engine::GameObject* root) {
    mRoot.Reset(root);
}

// Hiding clears mActive before the tweens start, so this is already false while the panel is still
// animating out.
bool MenuBaseScript::IsActive() {
    Engine::GameObject* root = Root();
    return root && root->activeInHierarchy() && mActive;
}

bool MenuBaseScript::isShowing() const {
    return AnyPlaying(ShowTweens);
}

bool MenuBaseScript::CheckMenuTweenActivity() const {
    return AnyPlaying(ShowTweens) || AnyPlaying(HideTweens);
}

// --- sub-menus and tabs ---------------------------------------------------------------------------

MenuBaseScript* MenuBaseScript::LinkablePanel(const std::vector<Engine::Ref<MenuBaseScript>>& list,
                                              MenuType type) {
    BottomMenuController* bottom = Bottom();
    MenuBaseScript* panel = bottom ? bottom->GetMenuBase(type) : nullptr;
    // A panel that is already linked is refused, so adding it twice returns false and leaves its
    // settings as they were.
    if (!panel || std::any_of(list.begin(), list.end(),
                              [panel](const Engine::Ref<MenuBaseScript>& m) { return m.Get() == panel; })) {
        return nullptr;
    }
    return panel;
}

MenuBaseScript* MenuBaseScript::Unlink(std::vector<Engine::Ref<MenuBaseScript>>& list, MenuType type) {
    BottomMenuController* bottom = Bottom();
    MenuBaseScript* panel = bottom ? bottom->GetMenuBase(type) : nullptr;
    auto it = std::find_if(list.begin(), list.end(), [panel](const Engine::Ref<MenuBaseScript>& m) {
        // Without the null test, an unknown type would match an empty entry in the list and erase
        // it.
        return panel && m.Get() == panel;
    });
    if (it == list.end()) {
        return nullptr;
    }
    list.erase(it);
    return panel;
}

bool MenuBaseScript::AddSubMenu(MenuType type, bool autoHide) {
    MenuBaseScript* sub = LinkablePanel(mSubMenues, type);
    if (!sub) {
        return false;
    }
    // The first sub-menu replaces whatever CurrentMenu held, including its default of Main. Adding
    // Roster and then Store to a fresh panel leaves CurrentMenu at Roster.
    if (mSubMenues.empty()) {
        CurrentMenu = sub->Type;
    }
    sub->SetAutoHide(autoHide);
    sub->ParentType = Type;
    mSubMenues.emplace_back(sub);
    if (CurrentMenu == MenuType::None) {
        CurrentMenu = sub->Type;
    }
    return true;
}

// Unlinking does not hide the panel, and its ParentType stays set.
bool MenuBaseScript::RemoveSubMenu(MenuType type) {
    return Unlink(mSubMenues, type) != nullptr;
}

bool MenuBaseScript::AddTabMenu(MenuType type, bool defaultTab) {
    MenuBaseScript* tab = LinkablePanel(mTabMenues, type);
    if (!tab) {
        return false;
    }
    tab->mTab = true;
    tab->ParentType = Type;
    mTabMenues.emplace_back(tab);
    // With no default tab CurrentTabMenu stays None, and then showing the parent opens no tab and
    // ShowTabMenu does not record which tab was chosen.
    if (defaultTab) {
        CurrentTabMenu = tab->Type;
    }
    return true;
}

bool MenuBaseScript::RemoveTabMenu(MenuType type) {
    MenuBaseScript* tab = Unlink(mTabMenues, type);
    if (tab) {
        tab->mTab = false;
    }
    return tab != nullptr;
}

// --- showing --------------------------------------------------------------------------------------

void MenuBaseScript::SendInitialize() {
    // Sent before the show message, and not again until something sets mNeedInitialize back to
    // true.
    if (mNeedInitialize) {
        gameObject()->SendMessage(kInitializeFunc);
        mNeedInitialize = false;
    }
}

// Depth counts the levels still to open. With 2, this panel, its current sub-menu and that one's
// current sub-menu open, and only the last, at depth 0, records history. A negative depth enables
// input, marks the panel active and initialises it, but plays and records nothing.
void MenuBaseScript::ShowMenuWithLayerDepth(int depth) {
    EnableRaycaster(true);
    mActive = true;
    Engine::GameObject* root = Root();
    SendInitialize();
    BottomMenuController* bottom = Bottom();
    // A panel whose root is already visible skips the tweens and the show message, yet still goes
    // on to its sub-menus or the history. A missing root counts as not visible.
    if (depth >= 0 && !(root && root->activeInHierarchy())) {
        PlayAll(ShowTweens);
        if (!ShowTweens.empty()) {
            if (bottom) {
                bottom->AddMenuToActiveMenuList(this);
            }
        } else {
            Engine::Debug::Log("There is no show tween hooked up.", this);
        }
        gameObject()->SendMessageToSelfAndChildren(kShowFunc);
    }
    if (depth > 0) {
        // Works on a copy, so that a show handler that links or unlinks panels cannot invalidate
        // the loop.
        const auto subs = mSubMenues;
        for (const auto& ref : subs) {
            if (ref && ref->Type == CurrentMenu) {
                ref->ShowMenuWithLayerDepth(depth - 1);
            }
        }
        return;
    }
    if (depth < 0) {
        return;
    }
    // With a current tab the history entry is the tab, not its parent. This holds even when
    // ShowTabMenu returns early because the tab is already active.
    MenuBaseScript* target = this;
    if (!mTabMenues.empty() && CurrentTabMenu != MenuType::None && bottom) {
        if (MenuBaseScript* tab = bottom->GetMenuBase(CurrentTabMenu)) {
            tab->ShowTabMenu();
            target = tab;
        }
    }
    if (bottom) {
        bottom->SetMenuHistory(target, false);
        if (mForceHideBottomMenu) {
            bottom->HideMenuIfShowing();
        }
    }
}

// Differs from the normal show in more than the tweens: the raycaster is left alone, the show
// message goes to this object only, no tab is opened, and the history at depth 0 names this panel
// itself.
void MenuBaseScript::ShowMenuWithLayerDepthForceTween(int depth) {
    mActive = true;
    // Called only to resolve and cache the root.
    Root();
    SendInitialize();
    BottomMenuController* bottom = Bottom();
    if (Type == MenuType::Main && depth == 0 && bottom) {
        bottom->ShowBottomMenuButtons();
    }
    if (depth >= 0) {
        PlayAll(ShowTweens);
        gameObject()->SendMessage(kShowFunc);
    }
    if (depth > 0) {
        const auto subs = mSubMenues;
        for (const auto& ref : subs) {
            if (ref && ref->Type == CurrentMenu) {
                ref->ShowMenuWithLayerDepthForceTween(depth - 1);
            }
        }
    } else if (depth == 0 && bottom) {
        bottom->SetMenuHistory(this, false);
        if (mForceHideBottomMenu) {
            bottom->HideMenuIfShowing();
        }
    }
}

void MenuBaseScript::ShowTabMenu() {
    // Stops a second tap on the open tab from hiding its siblings and recording history again.
    if (IsActive()) {
        return;
    }
    EnableRaycaster(true);
    BottomMenuController* bottom = Bottom();
    MenuBaseScript* parent = bottom ? bottom->GetMenuBase(ParentType) : nullptr;
    if (parent && !parent->mTabMenues.empty()) {
        const auto tabs = parent->mTabMenues;
        for (const auto& ref : tabs) {
            // Siblings close before this tab opens; those not active are skipped, so they get no
            // hide message.
            if (ref && ref.Get() != this && ref->IsActive()) {
                ref->Hide();
            }
        }
        // The parent remembers the tab only if it already had a current one, so None is kept.
        if (parent->CurrentTabMenu != MenuType::None) {
            parent->CurrentTabMenu = Type;
        }
    }
    ShowMenuWithLayerDepth(0);
}

// --- hiding ---------------------------------------------------------------------------------------

void MenuBaseScript::HideRecursive(const std::function<void()>* callback) {
    mActive = false;
    Engine::GameObject* root = Root();
    bool handed = false;
    // With an inactive root the message, tweens and raycaster change are skipped, but the children
    // below are still visited and marked inactive.
    if ((root && root->activeInHierarchy()) || mAlwaysPlayShowTween) {
        gameObject()->SendMessage(kHideFunc);
        // Despite the name, this also governs the panel's own tweens when Hide is called on it
        // directly.
        if (mAutoHideWhenParentHide) {
            if (!callback) {
                PlayAll(HideTweens);
            } else if (HideTweens.size() == 1 && HideTweens.front()) {
                HideTweens.front()->PlayWithCallback(*callback, true);
                handed = true;
            } else {
                Engine::Debug::LogError(
                    "TVW: ERROR! " + gameObject()->name + " has invalid Hide tweenControllers", this);
            }
        }
        EnableRaycaster(false);
    }
    const auto subs = mSubMenues;
    for (const auto& ref : subs) {
        if (ref) {
            ref->HideRecursive(nullptr);
        }
    }
    const auto tabs = mTabMenues;
    for (const auto& ref : tabs) {
        if (ref) {
            ref->HideRecursive(nullptr);
        }
    }
    // Reached when no tween took the callback, after the children have started hiding.
    if (callback && !handed && *callback) {
        (*callback)();
    }
}

void MenuBaseScript::Hide() {
    HideRecursive(nullptr);
}

void MenuBaseScript::HideWithCallback(std::function<void()> callback) {
    HideRecursive(&callback);
}

// The panel itself stays shown; its own mActive and tweens are untouched.
void MenuBaseScript::HideChildren() {
    const auto subs = mSubMenues;
    for (const auto& ref : subs) {
        if (ref) {
            ref->Hide();
        }
    }
    const auto tabs = mTabMenues;
    for (const auto& ref : tabs) {
        if (ref) {
            ref->Hide();
        }
    }
}

// Plays the animation alone: mActive, messages, raycaster and history do not change.
void MenuBaseScript::ForceShow() {
    PlayAll(ShowTweens);
}

void MenuBaseScript::ForceHide() {
    PlayAll(HideTweens);
}

void MenuBaseScript::EnableRaycaster(bool enable) {
    // A panel with no raycaster on its own object is left as it is.
    if (auto* raycaster = GetComponent<Engine::BaseRaycaster>()) {
        raycaster->SetEnabled(enable);
    }
}

// --- forwarders -------------------------------------------------------------------------------------

void MenuBaseScript::SetMenuHistory(const std::string& menuName) {
    const auto type = MenuTypes::FromName(menuName);
    // A name that matches no menu type is ignored.
    if (type && Bottom()) {
        Bottom()->SetMenuHistory(*type, false);
    }
}

void MenuBaseScript::OnBackButton() {
    if (onBackButtonOverride) {
        onBackButtonOverride();
    } else if (BottomMenuController* bottom = Bottom()) {
        bottom->BackToAboveLayerMenu();
    }
}

void MenuBaseScript::OnClickButton(const std::string& menuName) {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->OnClickButton(menuName);
    }
}

void MenuBaseScript::ShowSingleMenuAndHideCurrentMenu(const std::string& menuName) {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->ShowSingleMenu(menuName, true, false);
    }
}

void MenuBaseScript::ShowSingleMenuOverlapOnExistingMenu(const std::string& menuName) {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->ShowSingleMenu(menuName, false, false);
    }
    // Runs after the other menu is shown, so this panel takes input whatever that call did to its
    // raycaster.
    EnableRaycaster(true);
}

void MenuBaseScript::ShowSingleTabMenu(const std::string& menuName) {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->ShowTabMenu(menuName);
    }
}

void MenuBaseScript::ShowIndependentMenu(const std::string& menuName) {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->ShowIndependentMenu(menuName);
    }
}

void MenuBaseScript::BackToAboveLayerMenu() {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->BackToAboveLayerMenu();
    }
}

void MenuBaseScript::BackToPreviousMenu() {
    if (BottomMenuController* bottom = Bottom()) {
        bottom->BackToPreviousMenu();
    }
}

// --- the back-key hook ------------------------------------------------------------------------------

void MenuBaseScript::AddBackCall() {
    // The callback tests this reference when the key is pressed, instead of relying on the raw
    // pointer.
    Engine::Ref<MenuBaseScript> self(this);
    BackButtonManager::AddBackCall({this, kBackMethod, [self] {
                                        if (self) {
                                            self->OnBackButton();
                                        }
                                    }});
}

void MenuBaseScript::RemoveBackCall() {
    BackButtonManager::RemoveBackCall(this, kBackMethod);
}

void MenuBaseScript::Start() {
    const bool hasShow = !ShowTweens.empty() && ShowTweens.front();
    const bool hasHide = !HideTweens.empty() && HideTweens.front();
    // Both first groups are required, because the show one adds the back call and the hide one
    // removes it. Later groups in the lists do not affect the hook.
    if (!WithoutBackHook(Type) && hasShow && hasHide) {
        EventDelegate::Add(&ShowTweens.front()->OnFinished,
                           EventDelegate::Callback(this, &MenuBaseScript::AddBackCall, "AddBackCall"));
        EventDelegate::Add(&HideTweens.front()->OnFinished,
                           EventDelegate::Callback(this, &MenuBaseScript::RemoveBackCall, "RemoveBackCall"));
    }
    // The main panel counts as shown from the start, without a show call.
    if (Type == MenuType::Main) {
        mActive = true;
    }
}

// --- MenuButtonObject -------------------------------------------------------------------------------

bool MenuButtonObject::IsObjectActive() const {
    return ButtonObject && ButtonObject->gameObject()->activeInHierarchy();
}

void MenuButtonObject::OnClick() {
    // The tap does nothing while there is no bottom menu.
    if (BottomMenuController* bottom = Bottom()) {
        bottom->OnClickButton(Type);
    }
}
