// The rows of the consumable flyout's owned list: a row of up to five owned consumables, and the
// "get more" row after them, which offers the consumables grab bag or else opens the store.
#pragma once
#include <array>
#include <functional>
#include <vector>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "teams/prematch/ConsumableTileScript.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class ConsumableData;

class ConsumableItemRow : public MultiViewScrollerData {
public:
    static constexpr int ItemCountInRow = 5;
    static constexpr const char* kCellTemplate = "frontEnd_consumable_inventory_row";
    std::string GetPrefabName() const override { return kCellTemplate; }
    std::vector<const ConsumableData*> Data;
    // Made when the row is first shown.
    std::vector<Engine::Ref<ConsumableTileScript>> Tiles;
};

class ConsumableItemGetMoreRow : public MultiViewScrollerData {
public:
    static constexpr const char* kCellTemplate = "frontEnd_consumable_get_more_row";
    std::string GetPrefabName() const override { return kCellTemplate; }
};

class ConsumableItemRowScript : public Engine::Behaviour {
public:
    // One anchor per tile.
    std::array<Engine::Ref<Engine::Transform>, ConsumableItemRow::ItemCountInRow> Parent;
    ConsumableItemRow* Cell = nullptr;

    void Populate(ConsumableItemRow* cell, const Engine::GameObject* tileTemplate,
                  ConsumableTileScript::CallbackDelegate callback);
    void RefreshIconState();
};

class ConsumableGetMoreRowScript : public Engine::Behaviour {
public:
    static constexpr const char* kOffersTab = "Offers";
    // Asks which bags are on sale; the consumables bag opens when it is, else the store's offers.
    void OnTapGetMore();
    // The answer's half, after the bags have come (or failed to).
    static void OnBagsAnswered(bool success);
};
