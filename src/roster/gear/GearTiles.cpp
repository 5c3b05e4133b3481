/*
 * Builds the gear popups' tiles in code and turns taps on them into calls on the equip popup. Each
 * tile starts in Create, which lays out its children and binds its buttons by method name, and is
 * then filled by Init, which stores the item and ends in UpdateGearImage. That step writes the
 * coloured count and rebuilds the item picture through GearRewardEntry and ShowGearItemTile. The
 * tiles keep no pointer to the popup: each tap that needs it looks it up afresh and does nothing
 * when it isn't found.
 */
#include "roster/gear/GearTiles.h"

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "roster/gear/GearRead.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Runs during static initialisation, before a tile can be made. The strings must match the names
// Create gives to its buttons, so renaming a method means changing both places.
[[maybe_unused]] const bool registered = [] {
    using C = RosterSuperstarGearCraftTileScript;
    Engine::Methods::Register<C>("ExploreGear", &C::ExploreGear);
    Engine::Methods::Register<C>("OnTapFind", &C::OnTapFind);
    Engine::Methods::Register<C>("OnTapCraft", &C::OnTapCraft);
    using G = RosterSuperstarGearTileScript;
    Engine::Methods::Register<G>("OnTapGearOnCraftList", &G::OnTapGearOnCraftList);
    return true;
}();

// Replaces the first occurrence only; text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Null without a UI manager or when the manager finds no such screen, so callers test the result
// before using it.
GearEquipController* OpenEquipPopup() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<GearEquipController>() : nullptr;
}

} // namespace

std::shared_ptr<RewardEntry> GearRewardEntry(const std::string& currency, int amount) {
    if (!GearRead::HasCurrencyRow(currency)) {
        return nullptr;
    }
    // A constructor that throws ends as null too, which leaves callers a single failure to test
    // for.
    try {
        return std::make_shared<RewardEntry>(currency, amount, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

ItemTileScript* ShowGearItemTile(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& entry,
                                 std::function<void()> onTap) {
    if (!parent) {
        return nullptr;
    }
    // The old children go before the entry is checked, so a null entry leaves the area empty
    // instead of showing the previous item.
    UIUtils::DestroyChildren(Engine::Ref<Engine::Transform>(parent));
    if (!entry) {
        return nullptr;
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(parent);
    if (!tile) {
        return nullptr;
    }
    ItemTileScript::ClickAction click;
    if (onTap) {
        click = [onTap = std::move(onTap)](Engine::GameObject*) { onTap(); };
    }
    // A tile that leads nowhere opens no information either: the gear screens explain the item.
    tile->Populate(entry, ItemNumberOrientation::Overlapping, -1, std::move(click), !onTap, true);
    tile->FitToParent();
    return tile;
}

// ---- ingredient tile ---------------------------------------------------------------------------

RosterSuperstarGearCraftTileScript* RosterSuperstarGearCraftTileScript::Create(Engine::Transform* parent,
                                                                               Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("Ingredient", parent, at, {200, 200});
    // The component has to exist before the buttons, which take it as the target of their named
    // methods.
    auto* tile = root->AddComponent<RosterSuperstarGearCraftTileScript>();
    tile->itemArea.Reset(Box("ItemArea", root->transform(), {0, 55}, {90, 90})->transform());
    tile->ownLabel.Reset(Label(Box("Own", root->transform(), {0, -5}, {200, 36}), "", 22));
    tile->craftEffectTween.Reset(Scale(root, root->transform(), "CraftEffect", 1.2f, 1.0f, 0.25f));
    // Their captions differ from the popup's own find and craft buttons, so each names one button.
    tile->findButton.Reset(KeyButton("Find", root->transform(), {-50, -62}, {96, 50},
                                     "!!GEAR_INGREDIENT_FIND", tile, "OnTapFind"));
    tile->craftButton.Reset(KeyButton("Craft", root->transform(), {50, -62}, {96, 50},
                                      "!!GEAR_INGREDIENT_CRAFT", tile, "OnTapCraft"));
    return tile;
}

std::string RosterSuperstarGearCraftTileScript::OwnText(int stock, int amount) {
    // Equal counts as enough: 1 of 2 is red, while 2 of 2 and 3 of 2 are green. UpdateGearImage
    // uses the same comparison for tappable.
    const char* colour = stock < amount ? "<#ff0000>" : "<#00ff00>";
    return std::string(colour) + OrvCore::OrvLocalization::Get("!!OWN") + ": <nobr>" + std::to_string(stock) +
           " / " + std::to_string(amount) + "</nobr></color>";
}

void RosterSuperstarGearCraftTileScript::Init(const std::string& inputCurrency, int inputAmount) {
    // Both fields must be set before UpdateGearImage, which builds the recipe item and the reward
    // entry from them.
    currency = inputCurrency;
    amount = inputAmount;
    UpdateGearImage(GearRead::Balance(currency));
}

// Shows whatever count the caller passes instead of reading the holdings itself; Init passes the
// current balance.
void RosterSuperstarGearCraftTileScript::UpdateGearImage(int balance) {
    stock = balance;
    gearAsRecipeItem = {currency, amount};
    tappable = stock < amount;
    // Carries the stock, not the amount the recipe needs. It is null for a currency without a row,
    // which leaves the item area empty and makes OnTapFind return early.
    gearAsReward = GearRewardEntry(currency, stock);
    std::function<void()> onTap;
    if (tappable) {
        // Holds a bare this; the item tile that keeps the handler sits inside this tile's own item
        // area.
        onTap = [this] { ExploreGear(); };
    }
    itemTile.Reset(ShowGearItemTile(itemArea.Get(), gearAsReward, std::move(onTap)));
    UIUtils::SetText(ownLabel, OwnText(stock, amount));
}

void RosterSuperstarGearCraftTileScript::ExploreGear() {
    // Repeats the test made when the handler was attached, because the method can also be called
    // by its registered name.
    if (!tappable) {
        return;
    }
    if (GearEquipController* popup = OpenEquipPopup()) {
        // Passes the full amount the recipe needs, not the shortfall: with 1 of 3 in stock the
        // popup still receives 3.
        popup->Populate(gearAsRecipeItem);
    }
}

// Depends on the entry alone, so it works for an ingredient in full stock as well as for a short
// one.
void RosterSuperstarGearCraftTileScript::OnTapFind() {
    Engine::Debug::Log("Gear Craft - OnTapFind");
    if (!gearAsReward) {
        return;
    }
    FindItemController::ShowUpsellAndFind(FindItemController::targetCurrency, gearAsReward);
}

void RosterSuperstarGearCraftTileScript::OnTapCraft() {
    // Stock and recipe are not tested here; the popup receives the item and its needed amount as
    // they stand.
    if (GearEquipController* popup = OpenEquipPopup()) {
        popup->OnTapCraftFromGearTile(gearAsRecipeItem);
    }
}

// ---- gear tile ---------------------------------------------------------------------------------

RosterSuperstarGearTileScript* RosterSuperstarGearTileScript::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("GearTile", parent, at, {220, 200});
    auto* tile = root->AddComponent<RosterSuperstarGearTileScript>();
    tile->fade.Reset(root->AddComponent<Engine::CanvasGroup>());
    tile->frame.Reset(Paint(Box("Frame", root->transform(), {0, 0}, {220, 200}), tile->colorNormal));
    tile->frame->raycastTarget = false;
    // Sets the fill's opacity to 0.15. Colorize reads the opacity back from the frame, so this is
    // where the value is chosen.
    tile->frame->SetColor(
        Engine::Color(tile->colorNormal.r, tile->colorNormal.g, tile->colorNormal.b, 0.15f));
    tile->itemArea.Reset(Box("ItemArea", root->transform(), {-70, 45}, {70, 70})->transform());
    tile->nameLabel.Reset(Label(Box("Name", root->transform(), {40, 60}, {140, 50}), "", 22));
    tile->ownLabel.Reset(Label(Box("Own", root->transform(), {40, 10}, {140, 40}), "", 20));
    tile->statsLabel.Reset(Label(Box("Stats", root->transform(), {0, -40}, {220, 60}), "", 20));
    tile->arrow.Reset(Box("Arrow", root->transform(), {-125, 0}, {30, 30}));
    Engine::Button* tap = MakeButton("Tap", root->transform(), {0, -85}, {200, 30}, ">");
    tap->onClick.AddPersistentListener(tile, "OnTapGearOnCraftList");
    tile->button.Reset(tap);
    tile->collectTween.Reset(Scale(root, root->transform(), "CollectTween", 1.0f, 0.0f, 0.2f));
    return tile;
}

// Leaves the character, slot and target index alone, so on a fresh tile UpdateGearImage skips the
// stats text.
void RosterSuperstarGearTileScript::Init(const std::string& currency, int layer, bool showArrow, bool selected,
                                         int amountNeeded) {
    currencyID = currency;
    layer_index = layer;
    current_target = selected;
    amtNeeded = amountNeeded;
    isClickable = true;
    UIUtils::SetShown(arrow, showArrow);
    if (fade) {
        // The selected step stands out at full opacity; the other steps of the chain are drawn at
        // half.
        fade->SetAlpha(selected ? 1.0f : 0.5f);
    }
    Colorize(selected);
    UpdateGearImage();
}

void RosterSuperstarGearTileScript::Init(const std::string& currency, std::shared_ptr<CharacterItem> character,
                                         const GearSlot* slot, int index) {
    currencyID = currency;
    wrestlerItem = std::move(character);
    gearSlot = slot;
    targetIndex = index;
    // Turns the button off in UpdateGearImage and makes OnTapGearOnCraftList return early, so a
    // tile of this kind can't change the craft list.
    isClickable = false;
    UIUtils::SetShown(arrow, false);
    UpdateGearImage();
}

void RosterSuperstarGearTileScript::Colorize(bool selected) {
    const Engine::Color colour = selected ? colorSelected : colorNormal;
    if (nameLabel) {
        nameLabel->SetColor(colour);
    }
    if (frame) {
        // The frame keeps its own see-through fill; only its hue follows the selection.
        frame->SetColor(Engine::Color(colour.r, colour.g, colour.b, frame->color().a));
    }
}

void RosterSuperstarGearTileScript::UpdateGearImage() {
    // Cleared ahead of the row check, so an unknown currency shows no item; the labels and the
    // button then keep what they had.
    if (itemArea) {
        UIUtils::DestroyChildren(itemArea);
    }
    itemTile.Reset(nullptr);
    if (!GearRead::HasCurrencyRow(currencyID)) {
        return;
    }
    UIUtils::SetText(nameLabel, GearRead::CurrencyName(currencyID));
    // All three come from the slot form of Init; -1 is the default index and stands for no slot.
    if (wrestlerItem && gearSlot && targetIndex != -1) {
        wrestlerItem->PopulatePersistentBuffs();
        UIUtils::SetText(statsLabel, GearRead::BenefitText(gearSlot, *wrestlerItem, targetIndex));
    }
    const int balance = GearRead::Balance(currencyID);
    const char* colour = balance < amtNeeded ? "<#ff0000>" : "<#00ff00>";
    // With a balance of 3 and 5 needed the placeholder becomes 3 and " / 5" follows, in red; at a
    // balance of 5 the text turns green.
    UIUtils::SetText(ownLabel, colour +
                                   Replace(OrvCore::OrvLocalization::Get("!!GEAR_ITEM_COUNT"), "<amount>",
                                           std::to_string(balance)) +
                                   " / " + std::to_string(amtNeeded) + "</color>");
    if (button) {
        button->SetInteractable(isClickable && !current_target);
    }
    std::function<void()> onTap;
    if (!current_target) {
        // Given to each tile that isn't the selected one, clickable or not; the method itself
        // sorts that out on the tap.
        onTap = [this] { OnTapGearOnCraftList(); };
    }
    itemTile.Reset(ShowGearItemTile(itemArea.Get(), GearRewardEntry(currencyID, balance), std::move(onTap)));
}

void RosterSuperstarGearTileScript::OnTapGearOnCraftList() {
    // The same condition that enables the button. It is needed again because a tap on the item
    // tile comes here without passing through the button.
    if (!isClickable || current_target) {
        return;
    }
    if (GearEquipController* popup = OpenEquipPopup()) {
        popup->RefreshCraftList(layer_index);
    }
}
