// The campaign map's side bar as a screen of its own ("frontEnd_pve_sidebar"): the links scheduled
// for the map in a column of three places rotating further links through them, set lower while
// the fight-club lineup is up, and a followed link's reward flown into the top bar's hard-currency
// counter when its popup closes. No flow pushes it; it works wherever it is pushed.
#pragma once
#include "engine/objects/Object.h"
#include "ui/screens/StackBaseController.h"
#include "ui/screens/UIScreen.h"

class SidebarLinkButton;
class SidebarLinksColumn;

class PVESidebarController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_pve_sidebar";
    static constexpr const char* kTemplatePath = "UI/Campaign/PVESidebar";
    // How far the column moves down while the fight-club lineup is set up.
    static constexpr float kFightClubOffset = -28;

    // The link button placed with the screen, outside the column; hidden at set-up.
    Engine::Ref<SidebarLinkButton> sidebarLinkButton;
    // The column of the map's links (its buttons, places, rotation and sparkles).
    Engine::Ref<SidebarLinksColumn> SidebarLinkParent;
    Engine::Ref<Engine::GameObject> SidebarOffset;

    static void RegisterTemplate();

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    // Makes the column's buttons anew, places the column and plays the intro.
    void Init();
    void UpdateOffset();
    // The placed button's link; a reward of 1 waits for its popup to close.
    void OnClickSidebarLink();
    void ResetLinkData();
    void OnPopupClose();
    int RewardAmount() const;
};

// The campaign map's classes that keep their names for the objects that refer to them; the map
// is not part of this client.
class PVEMapNodeRewardTileScript : public Engine::Behaviour {};
class PVEMapNodeTileScript : public Engine::Behaviour {};
class PVEMapPath : public Engine::Behaviour {};
class PVEMapPathGizmo : public Engine::Behaviour {};
class PVEMapScript : public Engine::Behaviour {};
class PVEQuestInfoTileScript : public UIScreen {
public:
    void Setup() override {}
};
// The map's cylinder and its bottom-menu section.
class MapCylinderController : public Engine::Behaviour {};
class MapCylinderStackController : public StackBaseController {
public:
    void Setup() override {}
};
