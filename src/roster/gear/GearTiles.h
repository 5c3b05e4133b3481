// The two tiles the gear popups fill: an ingredient of a recipe (its stock against the amount,
// tappable to open it when short) and a gear item of a craft chain or of the equip-all list.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "roster/gear/GearEquipController.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class GearSlot;
class ItemTileScript;
class RewardEntry;
class UITweenController;

// The item tile a gear tile shows: the item and an amount under parent, replacing what was there;
// tappable (onTap) only when onTap is given. Null for an item that names no row.
ItemTileScript* ShowGearItemTile(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& entry,
                                 std::function<void()> onTap);
// The entry of an item and an amount; null for an item that names no row.
std::shared_ptr<RewardEntry> GearRewardEntry(const std::string& currency, int amount);

class RosterSuperstarGearCraftTileScript : public Engine::Behaviour {
public:
    std::string currency;
    int amount = 0;
    int stock = 0;
    GearEquipController::RecipeGearItem gearAsRecipeItem;
    // The item with the player's balance as its amount.
    std::shared_ptr<RewardEntry> gearAsReward;
    bool tappable = false;
    Engine::Ref<Engine::TextLabel> ownLabel;
    Engine::Ref<Engine::Transform> itemArea;
    Engine::Ref<ItemTileScript> itemTile;
    // The item tile opens the ingredient when it is short; these two find it or craft it.
    Engine::Ref<Engine::Button> findButton, craftButton;
    // Played on this tile by the equip popup's craft animation.
    Engine::Ref<UITweenController> craftEffectTween;

    // A tile under parent, built in code, its buttons bound to itself.
    static RosterSuperstarGearCraftTileScript* Create(Engine::Transform* parent, Engine::Vector2 at);
    void Init(const std::string& inputCurrency, int inputAmount);
    void UpdateGearImage(int balance);
    void ExploreGear();
    void OnTapFind();
    void OnTapCraft();
    // "<#ff0000>Own: <nobr>1 / 2</nobr></color>" and its green twin.
    static std::string OwnText(int stock, int amount);
};

class RosterSuperstarGearTileScript : public Engine::Behaviour {
public:
    std::string currencyID;
    int layer_index = 0;
    bool current_target = false;
    int amtNeeded = 0;
    bool isClickable = false;
    std::shared_ptr<CharacterItem> wrestlerItem;
    const GearSlot* gearSlot = nullptr;
    int targetIndex = -1;
    Engine::Ref<Engine::TextLabel> nameLabel, ownLabel, statsLabel;
    Engine::Ref<Engine::GameObject> arrow;
    Engine::Ref<Engine::Button> button;
    // Played when the equip-all popup hands the tile's item to its slot.
    Engine::Ref<UITweenController> collectTween;
    Engine::Ref<Engine::Transform> itemArea;
    Engine::Ref<ItemTileScript> itemTile;
    Engine::Ref<Engine::Image> frame;
    Engine::Ref<Engine::CanvasGroup> fade;
    Engine::Color colorNormal{0.85f, 0.85f, 0.85f, 1.0f};
    Engine::Color colorSelected{1.0f, 0.82f, 0.2f, 1.0f};

    static RosterSuperstarGearTileScript* Create(Engine::Transform* parent, Engine::Vector2 at);
    // A step of the craft chain.
    void Init(const std::string& currency, int layer, bool showArrow, bool selected, int amountNeeded);
    // A slot of the equip-all list.
    void Init(const std::string& currency, std::shared_ptr<CharacterItem> character, const GearSlot* slot,
              int index);
    void UpdateGearImage();
    // The name and the frame in the selected colour, or in the normal one.
    void Colorize(bool selected);
    void OnTapGearOnCraftList();
};
