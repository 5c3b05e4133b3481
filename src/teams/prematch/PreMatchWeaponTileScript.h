// The engine-part slot under a team slot of the pre-match screen: the slot character's engine part
// (a stock part shows the empty group, and on the player's side the add group), a lock while the
// parts menu is closed, and a tap that opens the screen's part flyout for the slot. On the PVP
// opponent's side a tap shows the part's tool tip instead.
#pragma once
#include <functional>
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class CharacterItem;
class WeaponItem;
class WeaponTileCell;
class WeaponTileScript;

class PreMatchWeaponTileScript : public Engine::Behaviour {
public:
    std::shared_ptr<CharacterItem> characterItem;
    std::shared_ptr<WeaponItem> weaponItem;
    Engine::Ref<WeaponTileScript> weaponTileScript;
    int slotIndex = -1;
    bool isPvpOpp = false;
    std::function<void(int)> actionSelect;
    // Set when the tile is a cell of a part-choice grid.
    std::function<void(WeaponTileScript*)> actionGridSelect;

    UIToolTipController::ConfigPtr toolTipConfig;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    Engine::Ref<Engine::Transform> attachRoot;
    Engine::Ref<Engine::GameObject> emptyGroup, selectedGroup, addGroup, lockGroup;

    void Populate(std::shared_ptr<CharacterItem> character, int slot, bool opponent, std::function<void(int)> select);
    // A cell of a part-choice grid. Given the list's cell of the part, the part tile shows that
    // cell, so the list's selection states are the tile's.
    void PopulateSelector(std::shared_ptr<WeaponItem> part, std::function<void(WeaponTileScript*)> gridSelect,
                          std::shared_ptr<WeaponTileCell> listCell = nullptr);
    void SetSelected(bool selected);
    bool IsLocked() const { return locked_; }

    // The part tile's tap (its argument is not read).
    void OnClickTile(WeaponTileScript* tile);
    void OnClickSelf() { OnClickTile(nullptr); }
    void OnClickSelect();
    void OnClickInfo();

private:
    void ShowTooltip();
    void MakePartTile();

    bool locked_ = false;
    std::shared_ptr<WeaponTileCell> listCell_;
};
