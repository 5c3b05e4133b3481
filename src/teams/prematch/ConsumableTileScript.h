// One consumable tile: a battle slot of the pre-match screen and its flyout (EquipSlot), or an
// entry of the flyout's owned list (PrepInventory). It shows the consumable's icon, name and the
// amount the mode counts, the plus mark of an empty slot, and the selected look of the one tile
// all tiles share as selected.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class ConsumableData;
class UITweenController;

enum class ConsumableTileMode { BattleHud = 0, Battle = 1, EquipSlot = 2, PrepDisplay = 3, PrepInventory = 4 };

class ConsumableTileScript : public Engine::Behaviour {
public:
    using CallbackDelegate = std::function<void(ConsumableTileScript*)>;

    ConsumableTileMode TileMode = ConsumableTileMode::EquipSlot;
    int SlotNum = 0;
    const ConsumableData* Consumable = nullptr;
    int EquipAmount = 0;
    // Set by the owner; replaces the default tap handling.
    CallbackDelegate OnTapCallback;
    bool IsSelected = false;
    OrvCore::OrvSoundPlayer::Clip clickSound;

    // The one selected tile of the run. Held weakly: a tile destroyed with its screen reads as none.
    static inline Engine::Ref<ConsumableTileScript> SelectedTile;
    static inline int SelectedSlot = 0;

    Engine::Ref<Engine::Image> mainIcon;
    Engine::Ref<Engine::TextLabel> nameLabel;
    Engine::Ref<Engine::GameObject> quantityFrame;
    std::vector<Engine::Ref<Engine::TextLabel>> amountLabels;
    std::vector<Engine::Ref<Engine::Image>> effectIcons;
    Engine::Ref<Engine::GameObject> equippedMark, selectedSlotMark, plusIcon, greyOverlay;
    // The selected tile plays its selected look, then loops its selected tween while it stays
    // selected; losing the selection stops the loop and plays the unselected look.
    Engine::Ref<UITweenController> SetSelectedTween, SetUnselectedTween, QuickPulseTween, LoopingSelectedTween;

    void Populate(const ConsumableData* data, ConsumableTileMode tileMode, int slotNum, bool isSelected);
    void RefreshIconState();
    // The selection holds this tile's consumable.
    bool IsEquipped() const;
    void OnClickConsumable();
    void OnClickConsumableDefault();
    void SetTileGrayedOut();
    void SetTileNotGrayed();
    // The selected look's end: the loop starts when the tile is still the selected one.
    void PlayAnimIfSelected();
    // The image shows the effect icon of the consumable's ability; no sprite when it names none.
    void LoadGemSprites(Engine::Image* image);
    void PlayUseAnimation() {}

    // The amount a tile in the mode shows of a consumable the player holds owned of.
    static int ShownAmount(ConsumableTileMode mode, int owned, int previous);
    // How many of the consumable the player holds.
    static int OwnedOf(const ConsumableData& row);
};
