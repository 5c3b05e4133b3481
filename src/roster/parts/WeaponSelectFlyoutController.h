// The panel that lists the parts a superstar can take and walks the player through equipping one.
// In list mode a first tap shows the comparison tool tip beside the tile, a second tap equips, and
// a part another superstar wears asks first. In grid mode (the template sets a grid) a tap equips
// at once (asking first when needed) or goes to the opener's compare action.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class MultiViewScrollerController;
class ScrollerDataBase;
class WeaponEquipConfirmTooltip;
class WeaponEquipTooltip;
class WeaponItem;
class WeaponTileCell;
class WeaponTileScript;

class WeaponSelectFlyoutController : public Engine::Behaviour {
public:
    using CallbackDelegate = std::function<void()>;
    using CellList = std::vector<std::shared_ptr<WeaponTileCell>>;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> requirementRoot;
    Engine::Ref<Engine::TextLabel> valRequirement;
    // List mode: the recycling list that shows the listed parts' cells. A panel without one puts a
    // plain tile per part under listContent.
    Engine::Ref<MultiViewScrollerController> mMultiScroller;
    Engine::Ref<Engine::Transform> listContent;
    // Both set: grid mode.
    Engine::Ref<Engine::GameObject> gridScroller;
    Engine::Ref<Engine::Transform> gridLayout;
    // A grid selector tile: each listed part gets a copy under the grid. Without it the grid holds
    // plain part tiles.
    Engine::Ref<Engine::GameObject> gridTilePrefab;
    Engine::Ref<Engine::GameObject> GetWeaponsButton;
    UIToolTipController::ConfigPtr tooltipEquipConfig, tooltipEquipConfirmConfig;
    Engine::Ref<Engine::GameObject> tooltipEquipPrefab, tooltipEquipConfirmPrefab;

    // ---- state ---------------------------------------------------------------------------------
    std::shared_ptr<CharacterItem> currentCharacter;
    std::shared_ptr<WeaponItem> currentWeapon;
    CellList mMasterList;
    CallbackDelegate OnSuccessCallback;
    UIToolTipController::ConfigPtr currentTooltipConfig;
    Engine::Ref<WeaponEquipTooltip> tooltipEquip;
    Engine::Ref<WeaponEquipConfirmTooltip> tooltipConfirm;
    // When set, grid taps go to it instead of equipping.
    std::function<void(WeaponTileScript*)> OnActionCompare;
    bool isGridMode = false;
    std::shared_ptr<WeaponItem> weaponEquipping;
    Engine::RoutineHandle switchingTileCo;
    // This panel holds one count of the input lock while it waits for a tool tip to go.
    bool isSwitchingLockActive = false;

    // ---- operations ----------------------------------------------------------------------------
    void Initialize(std::shared_ptr<CharacterItem> characterItem, std::shared_ptr<WeaponItem> current,
                    CallbackDelegate callback);
    // The list again, then the grid with its marks.
    void RefreshGird();
    void OnWeaponTileTapped(WeaponTileScript* tile);
    void OnTapGridTileCallback(WeaponTileScript* tileScript);
    void EquipConfirm();
    void CancelEquipButton() { CancelAndReSelect(true, true); }
    void CancelEquipTooltipBackground() { CancelAndReSelect(true, false); }
    void CancelAndReSelect(bool reselect, bool closeToolTip);
    void ClearAllSelectState();
    // The opener closes the panel: its tool tip goes without bringing a selection back.
    void Close();
    void OnTapGetMore();
    // The list's cells fill themselves through it: the cell's tile shows the record's part.
    void PopulateWeaponTile(Engine::GameObject* cell, ScrollerDataBase* record);
    // The tiles on view (list mode) of parts nobody wears.
    std::vector<Engine::GameObject*> GetNonEquippedWeaponTiles() const;
    Engine::GameObject* GetSelectedWeaponTile() const;
    WeaponTileScript* GetWeaponTile(const std::string& wuid) const;
    void WeaponEquipCallback(bool success);

    // The requirement line for listed levels lowest..highest: "<class>" replaced, and "<lv>" by
    // the level or the range when the gate applies.
    static std::string RequirementText(const std::string& className, bool levelGate, int lowest, int highest);

    void Update() override;
    // A switch stopped with the panel gives its lock count back.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateWeaponList();
    void PopulateGrid();
    void RefreshGridSelectors();
    void RebuildListTiles();
    void SwitchTileState(WeaponTileScript* tile);
    Engine::Routine SwitchTileStateSequence(Engine::Ref<WeaponTileScript> tile);
    void SwitchTileStateShow(WeaponTileScript* tile);
    void ReleaseSwitchLock();
    UIToolTipController* Tips() const;
    Engine::Transform* TileContainer() const;
    // The list mode tiles on view, or every plain tile without a recycling list.
    std::vector<WeaponTileScript*> ListTiles() const;
};
