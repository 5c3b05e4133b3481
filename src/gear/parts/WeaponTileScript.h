// The part tile "frontEnd_weapon_tile" that every screen showing a part builds: the part's icon
// and, outside lite mode, its rarity, its class and the marks its list cell asks for (selected,
// new, favourite, equipped, better or worse than a compared part). Level, power and tier stay
// hidden on it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class UITweenController;
class WeaponItem;
class WeaponTileScript;

// The list cell of one part tile.
class WeaponTileCell : public MultiViewScrollerData {
public:
    enum class SelectState { WAIT = 0, EQUIP = 1, CONFIRM = 2, UPSELL = 3 };

    WeaponTileCell(std::shared_ptr<WeaponItem> item, int index)
        : weaponItem(std::move(item)), weaponIndex(index) {}
    std::string GetPrefabName() const override { return "frontEnd_weapon_tile"; }

    std::shared_ptr<WeaponItem> weaponItem;
    int weaponIndex = 0;
    bool Selected = false;
    bool newItem = false;
    bool Equipped = false;
    bool Favorite = false;
    bool ShowDeltaUp = false;
    bool ShowDeltaDown = false;
    std::function<void(WeaponTileScript*)> OnTapCallback;
    SelectState State = SelectState::WAIT;
};

class WeaponTileScript : public Engine::Behaviour {
public:
    enum class TileState { NORMAL = 0, TRANSITION = 1 };

    static constexpr const char* PREFAB_NAME = "frontEnd_weapon_tile";
    static constexpr const char* kTemplatePath = "UI/Tiles/frontEnd_weapon_tile";

    // A tile made from the registered template under parent; null without one.
    static WeaponTileScript* CreateWeaponTile(Engine::Transform* parent);
    void Populate(std::shared_ptr<WeaponTileCell> cell, bool isLiteMode);
    void SetNewLabel(bool on);
    // The stock label in place of the level text, or the reverse.
    void SetStockLabel(bool on);
    // Writes the cell's selection and shows its mark.
    void SetSelected(bool on);
    void ToggleSelect();
    void UpdateFavorite();
    void UpdateDelta();
    void UpdataEquippedCharacter();
    // The hidden buttons a cell's state offers: equip (or confirm) and upsell, brought in and out
    // by their tweens.
    void ShowEquipButton();
    void ShowUpsellButton(const std::string& text);
    void HideButton();
    void HiddenButtonTweenDone();
    void Update() override;
    // The up or down arrow of this part's power against another's; none for a negative power.
    void UpdatePowerDelta(int comparePower);
    // The tile's button: the cell's tap callback with this tile.
    void OnTap();

    std::shared_ptr<WeaponTileCell> Cell;
    int weaponIndex = 0;
    std::shared_ptr<WeaponItem> weaponItem;

    Engine::Ref<Engine::Image> img_Weapon;
    Engine::Ref<Engine::TextLabel> val_Rarity;
    Engine::Ref<Engine::Image> img_Class;
    Engine::Ref<Engine::TextLabel> val_Level;
    Engine::Ref<Engine::GameObject> powerGroup;
    Engine::Ref<Engine::Image> img_Tier;
    Engine::Ref<Engine::GameObject> newLabel;
    Engine::Ref<Engine::GameObject> portraitRoot;
    Engine::Ref<Engine::GameObject> equippedMark;
    Engine::Ref<Engine::GameObject> selectedMark;
    Engine::Ref<Engine::GameObject> favoriteMark;
    Engine::Ref<Engine::GameObject> arrowUp, arrowDown;
    Engine::Ref<Engine::GameObject> stockLabel;
    Engine::Ref<Engine::GameObject> equipButtonArt, upsellButtonArt;
    // Where a tool tip about the part points: the comparison is shown at the attach point, and a
    // tip that follows the tile as it scrolls is kept at the root. Unset, the tile itself.
    Engine::Ref<Engine::GameObject> tooltipRoot, tooltipAttachPoint;
    Engine::Ref<Engine::TextLabel> upsellButtonName;
    Engine::Ref<UITweenController> showButtonsTween, hideButtonsTween;
    bool useHiddenButtons = true;
    bool hiddenButtonsShown = false;
    TileState State = TileState::NORMAL;

private:
    void PlayButtonsTween(UITweenController* tween);
};
