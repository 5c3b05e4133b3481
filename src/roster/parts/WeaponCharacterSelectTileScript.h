// The superstar tile of the part cache's equip mode "frontEnd_weapon_character_select_tile": the
// racer's portrait card, the part in its Engine slot as a lite part tile that takes no taps, the
// arrows telling whether the focused part would raise or lower any of its moves, and the mark
// shown when that part is the one it already holds.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class WeaponCharacterSelectTileScript;
class WeaponItem;
class WrestlerTileScript;

class WeaponCharacterSelectTileCell : public MultiViewScrollerData {
public:
    enum class CharacterSelectState { WAIT = 0, DIFF_SWAP = 1, DIFF_EQUIP = 2, SELECT = 3 };

    WeaponCharacterSelectTileCell(std::shared_ptr<CharacterItem> character, int index)
        : Character(std::move(character)), Index(index) {}
    std::string GetPrefabName() const override { return "frontEnd_weapon_character_select_tile"; }

    std::shared_ptr<CharacterItem> Character;
    int Index = 0;
    std::function<void(WeaponCharacterSelectTileScript*)> OnTapCallback;
    // One per move of the racer, for the part named by compareWeaponUniqueID.
    std::vector<AbilityItem::AbilityPreviewState> changes;
    std::string compareWeaponUniqueID;
    CharacterSelectState State = CharacterSelectState::WAIT;
};

class WeaponCharacterSelectTileScript : public Engine::Behaviour {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_weapon_character_select_tile";
    static constexpr const char* kTemplatePath = "UI/Tiles/frontEnd_weapon_character_select_tile";

    static void RegisterTemplate();
    // A tile made from the registered template under parent; null without one.
    static WeaponCharacterSelectTileScript* Create(Engine::Transform* parent);

    // Fills the tile for the cell's racer, comparing its Engine-slot part with `part` when given.
    void Populate(std::shared_ptr<WeaponCharacterSelectTileCell> cell, std::shared_ptr<WeaponItem> part);
    // The tile's button: the cell's tap callback with this tile.
    void OnTap();

    std::shared_ptr<WeaponCharacterSelectTileCell> Cell;
    int Index = 0;
    std::shared_ptr<CharacterItem> Character;

    Engine::Ref<WrestlerTileScript> portraitTile;
    Engine::Ref<Engine::Transform> weaponAnchor;
    Engine::Ref<Engine::GameObject> selectionRoot;
    Engine::Ref<Engine::GameObject> arrowUp, arrowDown;
    Engine::Ref<Engine::Transform> toolTipAnchor;
    // The racer's name, level and power with the focused part.
    Engine::Ref<Engine::TextLabel> infoText;
};
