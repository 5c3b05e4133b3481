// Two small views of one superstar's part outside the part cache: the superstar hub's parts tab,
// which shows the part in the Engine slot with its effect lines, opens the part select flyout to
// equip or swap it and leads into the part cache; and the tool-tip body with a part's name and
// effect lines.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class UITweenController;
class WeaponItem;
class WeaponSelectFlyoutController;

namespace RosterWeaponLayout {
constexpr const char* kTabPath = "UI/FrontEnd/Roster/RosterWeaponTab";
constexpr const char* kTooltipPath = "UI/Tooltips/RosterWeaponTooltip";
// The tab's, the tool tip's and the select flyout's templates.
void RegisterTemplates();
} // namespace RosterWeaponLayout

class RosterWeaponController : public UITabScreen {
public:
    // The hub's parts page.
    static constexpr const char* kShortName = "frontEnd_roster_ss_weapon_tab";
    static constexpr const char* infoCharacter = "infoCharacter";
    static constexpr float kLockedNoticeSeconds = 1.5f;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> valWeaponName;
    Engine::Ref<Engine::TextLabel> valEffectList;
    // One per effect row; rows beyond them get no line.
    std::vector<Engine::Ref<Engine::TextLabel>> valEffects;
    Engine::Ref<Engine::Transform> tileAnchor;
    Engine::Ref<UITweenController> showFlyoutTween, hideFlyoutTween;
    Engine::Ref<Engine::GameObject> goNoWeaponGroup, goWeaponGroup;
    std::vector<Engine::Ref<Engine::GameObject>> hideWhenFlyoutOpen;
    Engine::Ref<Engine::GameObject> confirmButton;
    Engine::Color colEnable = Engine::Color::white();
    Engine::Color colDisable = Engine::Color(0.5f, 0.5f, 0.5f);
    Engine::Ref<WeaponSelectFlyoutController> flyoutController;

    // ---- state ---------------------------------------------------------------------------------
    std::shared_ptr<CharacterItem> currentCharacter;
    std::shared_ptr<WeaponItem> currentWeapon;
    std::shared_ptr<WeaponItem> displayedWeapon;
    bool showingFlyout = false;
    bool flyoutAnimating = false;

    void Populate(UIScreen::InfoPtr info) override;
    bool CloseScreen() override;
    void UpdateCurrentWeaponInfo();
    void OnTapManageAll();
    void OnTapImprove();
    void OnTapEquip();
    void OnTapSwap();
    void OnOpenFlyout();
    void OnCloseFlyout();
    void OnClickConfirm() { OnCloseFlyout(); }
    void WeaponEquipCallback();
    void ProcessEquipCancel();
    std::vector<Engine::GameObject*> GetNonEquippedWeaponTiles() const;
    Engine::GameObject* GetSelectedWeaponTile() const;

    void Update() override;
};

class RosterWeaponTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* INFO_WEAPON = "info_Weapon";

    Engine::Ref<Engine::Transform> lineRoot;
    // Inactive; each effect line is a copy of it.
    Engine::Ref<Engine::GameObject> lineTemplate;
    Engine::Ref<Engine::TextLabel> valName;

    static void CreateWeaponTooltip(const UIToolTipController::ConfigPtr& config,
                                    const Engine::GameObject* tooltipTemplate, Engine::GameObject* target,
                                    std::shared_ptr<WeaponItem> part);
    void Populate(UIScreen::InfoPtr info) override;
};
