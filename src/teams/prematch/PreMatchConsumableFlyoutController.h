// The consumable flyout of the pre-match screen: the three battle slots (one being edited), the
// description of the edited slot's consumable, and every owned consumable in rows of five, the
// most held first, ending with the "get more" row. A tap on an owned one puts it in the edited
// slot; the choice is the saved selection itself, so it outlives the screen.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "ui/lists/ScrollerController.h"
#include "teams/prematch/ConsumablesWrestlerItemScript.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class ConsumableData;

class PreMatchConsumableFlyoutController : public Engine::Behaviour {
public:
    static constexpr int kSlots = 3;

    std::array<Engine::Ref<ConsumableTileScript>, kSlots> EquippedConsumableTiles;
    int selectedIndex = 0;
    std::vector<std::shared_ptr<ScrollerDataBase>> mRowList;

    Engine::Ref<Engine::GameObject> equipGrid;
    Engine::Ref<Engine::GameObject> tileTemplate;
    // The owned list: a scrolling list of the rows (their cell templates are named by the records),
    // so any number of rows stays inside it and the get-more row is reached by scrolling.
    Engine::Ref<MultiViewScrollerController> mMultiScroller;
    Engine::Ref<Engine::Image> descriptionImage;
    Engine::Ref<Engine::TextLabel> nameLabel, descriptionLabel, ownedLabel;
    // The team's entries, in slot order, where the screen's racer slots are while the flyout is
    // open: the moves a consumable works with stay in sight.
    std::vector<Engine::Ref<ConsumablesWrestlerItemScript>> teamEntries;
    // Told after a tap changed the selection.
    std::function<void()> onSelectionChanged;

    void Populate();
    // One entry per team slot (an empty slot shows the mystery portrait, faded); entries beyond
    // the team hide.
    void PopulateTeamEntries(const std::vector<std::shared_ptr<CharacterItem>>& team);
    void RefreshCurrentItems();
    void RefreshSelectedItem();
    void ResetDescription();
    void RefreshAllItemState();
    // The row of the selection's entry at slot; none beyond the list, for a placeholder or an id
    // that names no row.
    const ConsumableData* GetConsumableID(int slot) const;
    void OnTapEquippedItem(ConsumableTileScript* tile);
    void OnTapInventoryItem(ConsumableTileScript* tile);
    // Tells the player, by popup, why a consumable just taken would not help in the coming match.
    void WarnIfUseless(const ConsumableData& consumable);
    void AddItemRow(std::vector<const ConsumableData*> items);
    void PopulateConsumableItemRow(Engine::GameObject* cell, ScrollerDataBase* record);

    // The owned consumables with their amounts, the most held first (table order among equals).
    static std::vector<std::pair<const ConsumableData*, int>> OwnedList();
    // Scrolls the owned list so that the row holding the consumable is shown; its tile, or none
    // when no row lists it.
    ConsumableTileScript* ShowInventoryTile(const std::string& consumableId);
};
