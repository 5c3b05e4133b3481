#include "roster/gear/GearTiles.h"

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "roster/gear/GearRead.h"
#include "gear/economy/RewardEntry.h"
#include "store/FindItemController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using C = RosterSuperstarGearCraftTileScript;
    Engine::Methods::Register<C>("ExploreGear", &C::ExploreGear);
    Engine::Methods::Register<C>("OnTapFind", &C::OnTapFind);
    Engine::Methods::Register<C>("OnTapCraft", &C::OnTapCraft);
    using G = RosterSuperstarGearTileScript;
    Engine::Methods::Register<G>("OnTapGearOnCraftList", &G::OnTapGearOnCraftList);
    return true;
}();

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

GearEquipController* OpenEquipPopup() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<GearEquipController>() : nullptr;
}

} // namespace

// ---- ingredient tile ---------------------------------------------------------------------------

RosterSuperstarGearCraftTileScript* RosterSuperstarGearCraftTileScript::Create(Engine::Transform* parent,
                                                                               Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("Ingredient", parent, at, {200, 200});
    auto* tile = root->AddComponent<RosterSuperstarGearCraftTileScript>();
    tile->nameLabel.Reset(Label(Box("Name", root->transform(), {0, 60}, {200, 50}), "", 24));
    tile->ownLabel.Reset(Label(Box("Own", root->transform(), {0, 10}, {200, 40}), "", 22));
    Engine::Button* open = MakeButton("Open", root->transform(), {0, -60}, {180, 60}, "?");
    open->onClick.AddPersistentListener(tile, "ExploreGear");
    tile->button.Reset(open);
    return tile;
}

std::string RosterSuperstarGearCraftTileScript::OwnText(int stock, int amount) {
    const char* colour = stock < amount ? "<#ff0000>" : "<#00ff00>";
    return std::string(colour) + OrvCore::OrvLocalization::Get("!!OWN") + ": <nobr>" + std::to_string(stock) +
           " / " + std::to_string(amount) + "</nobr></color>";
}

void RosterSuperstarGearCraftTileScript::Init(const std::string& inputCurrency, int inputAmount) {
    currency = inputCurrency;
    amount = inputAmount;
    UpdateGearImage(GearRead::Balance(currency));
}

void RosterSuperstarGearCraftTileScript::UpdateGearImage(int balance) {
    stock = balance;
    gearAsRecipeItem = {currency, amount};
    tappable = stock < amount;
    if (button) {
        button->SetInteractable(tappable);
    }
    UIUtils::SetText(nameLabel, GearRead::CurrencyName(currency));
    UIUtils::SetText(ownLabel, OwnText(stock, amount));
}

void RosterSuperstarGearCraftTileScript::ExploreGear() {
    if (!tappable) {
        return;
    }
    if (GearEquipController* popup = OpenEquipPopup()) {
        popup->Populate(gearAsRecipeItem);
    }
}

void RosterSuperstarGearCraftTileScript::OnTapFind() {
    Engine::Debug::Log("Gear Craft - OnTapFind");
    std::shared_ptr<RewardEntry> entry;
    try {
        entry = std::make_shared<RewardEntry>(currency, stock, 0);
    } catch (const std::exception&) {
        return;
    }
    FindItemController::ShowUpsellAndFind(FindItemController::targetCurrency, entry);
}

void RosterSuperstarGearCraftTileScript::OnTapCraft() {
    if (GearEquipController* popup = OpenEquipPopup()) {
        popup->OnTapCraftFromGearTile();
    }
}

// ---- gear tile ---------------------------------------------------------------------------------

RosterSuperstarGearTileScript* RosterSuperstarGearTileScript::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("GearTile", parent, at, {220, 200});
    auto* tile = root->AddComponent<RosterSuperstarGearTileScript>();
    tile->nameLabel.Reset(Label(Box("Name", root->transform(), {0, 60}, {220, 50}), "", 24));
    tile->ownLabel.Reset(Label(Box("Own", root->transform(), {0, 10}, {220, 40}), "", 22));
    tile->statsLabel.Reset(Label(Box("Stats", root->transform(), {0, -40}, {220, 60}), "", 20));
    tile->arrow.Reset(Box("Arrow", root->transform(), {-125, 0}, {30, 30}));
    Engine::Button* tap = MakeButton("Tap", root->transform(), {0, -85}, {200, 30}, ">");
    tap->onClick.AddPersistentListener(tile, "OnTapGearOnCraftList");
    tile->button.Reset(tap);
    tile->collectTween.Reset(Scale(root, root->transform(), "CollectTween", 1.0f, 0.0f, 0.2f));
    return tile;
}

void RosterSuperstarGearTileScript::Init(const std::string& currency, int layer, bool showArrow, bool selected,
                                         int amountNeeded) {
    currencyID = currency;
    layer_index = layer;
    current_target = selected;
    amtNeeded = amountNeeded;
    isClickable = true;
    UIUtils::SetShown(arrow, showArrow);
    UpdateGearImage();
}

void RosterSuperstarGearTileScript::Init(const std::string& currency, std::shared_ptr<CharacterItem> character,
                                         const GearSlot* slot, int index) {
    currencyID = currency;
    wrestlerItem = std::move(character);
    gearSlot = slot;
    targetIndex = index;
    isClickable = false;
    UIUtils::SetShown(arrow, false);
    UpdateGearImage();
}

void RosterSuperstarGearTileScript::UpdateGearImage() {
    if (!GearRead::HasCurrencyRow(currencyID)) {
        return;
    }
    UIUtils::SetText(nameLabel, GearRead::CurrencyName(currencyID));
    if (wrestlerItem && gearSlot && targetIndex != -1) {
        wrestlerItem->PopulatePersistentBuffs();
        UIUtils::SetText(statsLabel, GearRead::BenefitText(gearSlot, *wrestlerItem, targetIndex));
    }
    const int balance = GearRead::Balance(currencyID);
    const char* colour = balance < amtNeeded ? "<#ff0000>" : "<#00ff00>";
    UIUtils::SetText(ownLabel, colour +
                                   Replace(OrvCore::OrvLocalization::Get("!!GEAR_ITEM_COUNT"), "<amount>",
                                           std::to_string(balance)) +
                                   " / " + std::to_string(amtNeeded) + "</color>");
    if (button) {
        button->SetInteractable(isClickable && !current_target);
    }
}

void RosterSuperstarGearTileScript::OnTapGearOnCraftList() {
    if (!isClickable || current_target) {
        return;
    }
    if (GearEquipController* popup = OpenEquipPopup()) {
        popup->RefreshCraftList(layer_index);
    }
}
