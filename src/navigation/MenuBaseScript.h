// A menu panel: a piece of the front-end scene that the bottom menu shows and hides by its menu
// type. It knows its parent menu, its sub-menus and its tabs, and plays two lists of tween groups
// to animate in and out. It tells the objects under it that it is initialised, shown or hidden by
// the named calls "MenuInitializeFunc", "MenuShowFunc" and "MenuHideFunc" (no receiver needed),
// records the navigation history through the bottom menu when shown, and answers the back key
// from the end of its show tween to the end of its hide tween.
//
// MenuButtonObject tags a button with the menu type it stands for.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Selectable.h"
#include "core/features/MenuType.h"
#include "ui/tweens/UITweenController.h"

class MenuBaseScript : public Engine::Behaviour {
public:
    static constexpr const char* kInitializeFunc = "MenuInitializeFunc";
    static constexpr const char* kShowFunc = "MenuShowFunc";
    static constexpr const char* kHideFunc = "MenuHideFunc";

    MenuType Type = MenuType::None;
    // When showing, asks the bottom menu's HideMenuIfShowing.
    bool mForceHideBottomMenu = false;
    // The explicit root of the panel's visible content.
    Engine::Ref<Engine::GameObject> mRootAssigned;
    // Entries may be empty; they are skipped.
    std::vector<Engine::Ref<UITweenController>> HideTweens;
    std::vector<Engine::Ref<UITweenController>> ShowTweens;
    bool mNeedInitialize = true;
    bool mAutoHideWhenParentHide = true;
    bool mTab = false;
    // Replaces the back step when set.
    std::function<void()> onBackButtonOverride;
    bool mActive = false;
    // Hide even when the root is inactive.
    bool mAlwaysPlayShowTween = false;
    std::vector<Engine::Ref<MenuBaseScript>> mSubMenues;
    std::vector<Engine::Ref<MenuBaseScript>> mTabMenues;
    MenuType ParentType = MenuType::None;
    // The sub-menu shown with the panel at a depth above 0.
    MenuType CurrentMenu = MenuType::Main;
    MenuType CurrentTabMenu = MenuType::None;
    // The show depth used when the panel is opened by force as a top-layer menu.
    int mShowInheritedCount = -1;

    MenuType menuType() const { return Type; }
    bool ForceHideBottomMenu() const { return mForceHideBottomMenu; }
    bool IsTabMenu() const { return mTab; }
    bool AutoHide() const { return mAutoHideWhenParentHide; }
    void SetAutoHide(bool autoHide) { mAutoHideWhenParentHide = autoHide; }
    bool AlwaysPlayShowTween() const { return mAlwaysPlayShowTween; }
    MenuType MenuParent() const { return ParentType; }
    void SetMenuParent(MenuType parent) { ParentType = parent; }
    MenuType GetCurrentTabMenu() const { return CurrentTabMenu; }
    int InheritedCount() const { return mShowInheritedCount; }
    void SetInheritedCount(int count) { mShowInheritedCount = count; }

    // The root, assigned root or first direct child named "..._Root" (else this object when its
    // own name ends so); resolved on first use.
    Engine::GameObject* Root();
    void ResolveRoot();
    void SetRoot(Engine::GameObject* root);
    // The root exists, is active in the hierarchy and the panel counts as shown.
    bool IsActive();
    // A show tween is playing.
    bool isShowing() const;
    // A show or hide tween is playing.
    bool CheckMenuTweenActivity() const;

    bool AddSubMenu(MenuType type, bool autoHide);
    bool RemoveSubMenu(MenuType type);
    bool AddTabMenu(MenuType type, bool defaultTab);
    bool RemoveTabMenu(MenuType type);

    void ShowMenuWithLayerDepth(int depth);
    // The forced open: the show tweens play whatever the root's state; no menu lock is kept.
    void ShowMenuWithLayerDepthForceTween(int depth);
    void ShowTabMenu();
    void Hide();
    // As Hide; the callback runs when the one hide tween group ends, or at once.
    void HideWithCallback(std::function<void()> callback);
    void HideChildren();
    void ForceShow();
    void ForceHide();
    void EnableRaycaster(bool enable);

    // Forwarders, so that buttons placed on a panel call the bottom menu directly.
    void SetMenuHistory(const std::string& menuName);
    void OnBackButton();
    void OnClickButton(const std::string& menuName);
    void ShowSingleMenuAndHideCurrentMenu(const std::string& menuName);
    void ShowSingleMenuOverlapOnExistingMenu(const std::string& menuName);
    void ShowSingleTabMenu(const std::string& menuName);
    void ShowIndependentMenu(const std::string& menuName);
    void BackToAboveLayerMenu();
    void BackToPreviousMenu();

    void Start() override;

private:
    // The bottom menu's panel of the type when the list does not link it yet; else none.
    static MenuBaseScript* LinkablePanel(const std::vector<Engine::Ref<MenuBaseScript>>& list, MenuType type);
    // Removes the bottom menu's panel of the type from the list; the panel, or none when not there.
    static MenuBaseScript* Unlink(std::vector<Engine::Ref<MenuBaseScript>>& list, MenuType type);
    void SendInitialize();
    void HideRecursive(const std::function<void()>* callback);
    void AddBackCall();
    void RemoveBackCall();
    Engine::Ref<Engine::GameObject> mRoot;
};

// A button that stands for a menu; tapping it asks the bottom menu for that menu.
class MenuButtonObject : public Engine::Behaviour {
public:
    MenuType Type = MenuType::None;
    Engine::Ref<Engine::Button> ButtonObject;

    // The button's object exists and is active in the scene hierarchy.
    bool IsObjectActive() const;
    // Asks the bottom menu to change to this button's menu.
    void OnClick();
};
