// The roster screen "frontEnd_roster_hub": a tab bar over two pages, the roster inventory and the
// parts cache (locked until the parts feature opens). The hub keeps its push info for its pages,
// counts both tabs' badges on each focus, fades to black when a portrait card leaves it for a
// superstar's hub and back from black on return, and holds the black-out scrim that hub uses.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "ui/screens/UIScreen.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"

class CharacterItem;
class UITabManager;

class WeaponItem;

class RosterHubController : public UIScreen, public IUITabController {
public:
    static constexpr const char* kShortName = "frontEnd_roster_hub";
    static constexpr const char* kInventoryTab = "frontEnd_roster_inventoryTabScreen";
    static constexpr const char* kWeaponTab = "frontEnd_roster_weaponTabScreen";

    Engine::Ref<UITabManager> tabManager;
    InfoPtr info;
    bool Initialized = false;
    bool isLostFocusToManage = false;
    Engine::Ref<UITweenController> normalIntroTween, normalOutroTween, introFromBlackTween, outroToBlackTween;
    Engine::Ref<Engine::GameObject> BlackOutScrim;

    static void PushRosterHub();
    static void PushRosterHub(InfoPtr info);
    static void OpenWeaponCachePopup(const std::shared_ptr<CharacterItem>& w, const std::shared_ptr<WeaponItem>& wi,
                                     WeaponCacheTabController::WeaponMenuMode mode);

    void LosingFocusToManage();
    bool IsBlackOutScrimVisible() const;
    void ShowBlackOutScrim();
    void HideBlackOutScrim();
    std::string GetScreenTitle() const;
    UITabManager* TabManager() const { return tabManager.Get(); }
    // The index of a page template: 1 for the parts page, 0 for any other.
    static int TabIndexOf(const std::string& pageName);

    // --- the tab bar's provider ---------------------------------------------------------------
    InfoPtr GetScreenInfo(const std::string& tabScreenPrefabName) override;
    bool CanTabBeOpened(int tabIndex, const std::string& tabScreenPrefabName) override;
    bool CanTabBeClosed(int, const std::string&) override { return true; }
    void OnTabChangeStart() override;
    void OnTabChanged() override {}

    // --- the screen -----------------------------------------------------------------------------
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr pushInfo) override;
    void PostPush() override;
    void PostTween() override;
    void CloseScreen() override;
    void OnFocus() override;
    void OnLostFocus() override;
    void Update() override;

    void OnClickInventoryTab();
    void OnClickWeaponTab();

private:
    void UseIntro(bool fromBlack);
};
