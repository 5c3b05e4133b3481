/*
 * Keeps the chosen target level inside a computed range and puts the matching prices, buttons and
 * messages on screen. Refresh works out the range and the state, then calls Show, which picks what
 * is visible and lets FillCostTiles set levelUpCost and xpCost while a target can be chosen. Plus,
 * Minus and Max change the number alone, so the owner has to call Show afterwards for the prices
 * and buttons to follow.
 */
#include "roster/levelup/LevelUpPanel.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/RewardEntry.h"
#include "roster/levelup/LevelUpRequest.h"
#include "session/PlayerInfoScript.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// The cost table in FillCostTiles holds its ids by reference, so the constant is kept here as a
// string that outlives the table.
const std::string kXPItemId = LevelUpPanel::kXPItem;

// An empty reference is skipped here and in SetInteractive, so Show can name controls that a given
// screen does not have.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetInteractive(const Engine::Ref<Engine::Button>& button, bool interactive) {
    if (Engine::Button* b = button.Get()) {
        b->SetInteractable(interactive);
    }
}

// Without a player the held amount counts as 0, and prices can still be formatted.
int Held(const std::string& currency) {
    return PlayerInfoScript::HasInstance()
               ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currency)
               : 0;
}

CraftingMaterialTile* Material(const Engine::Ref<Engine::GameObject>& tile) {
    Engine::GameObject* o = tile.Get();
    return o ? o->GetComponent<CraftingMaterialTile>() : nullptr;
}

// Null when the tile is gone, has no material component or has no amount label; callers test for
// it.
Engine::TextLabel* PriceLabel(const Engine::Ref<Engine::GameObject>& tile) {
    CraftingMaterialTile* material = Material(tile);
    return material ? material->val_AmtOwned.Get() : nullptr;
}

} // namespace

void LevelUpPanel::Refresh(const CharacterItem& character, bool animating) {
    if (animating) {
        // The targets are not worked out during the animation, so Show handles this state with the
        // old range.
        levelUpState = LevelUpState::HideSlider;
    } else {
        targets = ComputeLevelUpTargets(character, LevelUpRange::FromNextLevel);
        levelUpState = targets.state;
        // The default target is taken once; later refreshes keep the player's choice. The flag is
        // spent only in the Available state, so a panel that first opens at the cap still starts
        // from the default when levelling becomes possible.
        if (levelUpState == LevelUpState::Available && firstRefresh) {
            setTargetLevel = targets.defaultTargetLevel;
            firstRefresh = false;
        }
        if (MaxButtonLabel) {
            MaxButtonLabel->SetText(OrvCore::OrvLocalization::Get("!!MAX") + " <sprite=\"levelUp\" index=0 tint=1> " +
                                    std::to_string(targets.maxTargetLevel));
        }
    }
    Show(character);
}

void LevelUpPanel::Show(const CharacterItem& character) {
    const int level = character.Level;
    SetShown(GetMoreButton, false);
    switch (levelUpState) {
    // A shortage of XP currency looks the same as an available level-up: the prices and the
    // buttons stay in view.
    case LevelUpState::Available:
    case LevelUpState::NotEnoughXPCurrency:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, false);
        SetInteractive(LevelUpButton, true);
        SetShown(CostBlock, true);
        SetShown(ButtonBlock, true);
        // A target the tables no longer hold (the cap moved) falls back into the range.
        if (!targets.HasTarget(setTargetLevel)) {
            setTargetLevel = targets.defaultTargetLevel;
        }
        // Follows the fallback above, so the prices belong to the target that ends up being shown.
        FillCostTiles();
        // With targets 11 to 15 and 11 chosen, minus is off while plus and Max are on; at 15 it is
        // the reverse. With a single target all three are off.
        SetInteractive(MinusButton, targets.minTargetLevel < setTargetLevel);
        SetInteractive(PlusButton, setTargetLevel < targets.maxTargetLevel);
        SetInteractive(MaxButton, setTargetLevel < targets.maxTargetLevel);
        break;
    case LevelUpState::LevelCapReached:
        SetShown(cantLevelMessage, true);
        if (cantLevelText) {
            cantLevelText->SetText(OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED"));
        }
        SetShown(levelMaxObj, false);
        SetInteractive(LevelUpButton, false);
        SetShown(CostBlock, false);
        SetShown(ButtonBlock, false);
        // Narrows the range to the current level, so Plus and Minus have nowhere to go and the
        // counter reads, at level 30, "30" and "/30".
        targets.minTargetLevel = targets.maxTargetLevel = setTargetLevel = level;
        break;
    case LevelUpState::MaxLevelReached:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, true);
        SetShown(CostBlock, false);
        SetShown(ButtonBlock, false);
        targets.minTargetLevel = targets.maxTargetLevel = targets.defaultTargetLevel = setTargetLevel = level;
        break;
    case LevelUpState::HideSlider:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, false);
        if (cantLevelText) {
            cantLevelText->SetText("");
        }
        SetInteractive(LevelUpButton, false);
        // The highest level shown comes straight from the level cap here, as Refresh skipped the
        // targets; the lowest and the chosen one keep their earlier values.
        if (CharacterLevelDataManager::HasInstance()) {
            targets.maxTargetLevel = CharacterLevelDataManager::Instance().GetLevelCap(&character);
        }
        break;
    }
    // Read after the switch, because several states change maxTargetLevel. True means there is no
    // level above the current one to choose, which turns the number gray.
    const bool atCurrent = targets.maxTargetLevel == level;
    if (val_MaxLevelCount) {
        val_MaxLevelCount->SetText("/" + std::to_string(targets.maxTargetLevel));
    }
    if (val_SelectedLevelCount) {
        val_SelectedLevelCount->SetText(std::to_string(setTargetLevel));
        val_SelectedLevelCount->SetColor(atCurrent ? color_Gray : color_Green);
    }
    if (img_CountGlow) {
        // The glow is the same green at a quarter of full opacity, or fully transparent when there
        // is nothing to choose; the image itself is not switched off.
        Engine::Color glow = color_Green;
        glow.a = 0.25f;
        img_CountGlow->SetColor(atCurrent ? Engine::Color(0, 0, 0, 0) : glow);
    }
}

// With 14 chosen and 15 the highest, the first call moves to 15 and returns true, the second
// returns false and changes nothing.
bool LevelUpPanel::Plus() {
    if (setTargetLevel >= targets.maxTargetLevel) {
        return false;
    }
    ++setTargetLevel;
    return true;
}

bool LevelUpPanel::Minus() {
    // The lower bound is the lowest target, not the current level.
    if (setTargetLevel <= targets.minTargetLevel) {
        return false;
    }
    --setTargetLevel;
    return true;
}

bool LevelUpPanel::Max() {
    if (setTargetLevel >= targets.maxTargetLevel) {
        return false;
    }
    setTargetLevel = targets.maxTargetLevel;
    return true;
}

void LevelUpPanel::DisableButtons() {
    // Show sets these buttons again according to the state, so the lock lasts only until the panel
    // is next shown with a target to choose.
    for (const auto* button : {&LevelUpButton, &MinusButton, &PlusButton, &MaxButton}) {
        SetInteractive(*button, false);
    }
}

void LevelUpPanel::FillCostTiles() {
    // Both costs are stored before any test for tiles, because the level-up request reads them
    // even when the screen has none.
    levelUpCost = targets.CurrencyCost(setTargetLevel);
    xpCost = targets.XPCost(setTargetLevel);
    // The pair of tiles is made once and reused by later fills. Without a prefab or a grid the
    // list stays empty, and the next fill tries again.
    if (costTiles.empty() && CostPrefab && CostGrid) {
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject* tile = Engine::Instantiate(CostPrefab.Get(), CostGrid.Get());
            // CostTileTemplate leaves the template inactive, so each copy has to be switched on.
            tile->SetActive(true);
            costTiles.emplace_back(tile);
            CraftingMaterialTile* material = Material(costTiles.back());
            ItemTileScript* item = material && material->ItemAttachPoint
                                       ? ItemTileScript::CreateItemTile(material->ItemAttachPoint.Get())
                                       : nullptr;
            if (item) {
                item->FitToParent(); // beside the price, not over it
            }
            // Added even when no item tile was made, so that an index means the same tile in both
            // lists.
            costItemTiles.emplace_back(item);
        }
    }
    const std::string currency = MiscParams::CharacterLevelUpCurrency();
    // Comes before the early return below, so the counters are asked for even when there are no
    // tiles.
    if (askCounterBar) {
        askCounterBar(currency);
        askCounterBar(kXPItem);
    }
    if (costTiles.size() < 2) {
        return;
    }
    // The order matches the tiles: currency first, XP item second. The XP price is turned from XP
    // into whole items, so with an item worth 100 XP a cost of 250 shows as 3.
    const struct {
        const std::string& id;
        std::string price;
    } costs[] = {
        {currency, UIButtonArt::FormatPriceText(levelUpCost, Held(currency))},
        {kXPItemId, UIButtonArt::FormatPriceText(LevelUpRequest::SingleItemCount(xpCost), Held(kXPItem))},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        if (ItemTileScript* item = i < costItemTiles.size() ? costItemTiles[i].Get() : nullptr) {
            item->Populate(costs[i].id, ItemNumberOrientation::None, 0);
        }
        if (Engine::TextLabel* price = PriceLabel(costTiles[i])) {
            price->SetText(costs[i].price);
        }
        // A price, not a requirement: the tile's check mark never shows here.
        if (CraftingMaterialTile* material = Material(costTiles[i])) {
            UIUtils::SetShown(material->ReqCheck, false);
        }
    }
}

std::vector<std::string> LevelUpPanel::CostItemIds() const {
    std::vector<std::string> out;
    for (const auto& item : costItemTiles) {
        // A missing or unfilled item tile gives an empty string and is not skipped, which keeps
        // index 0 for the currency and 1 for the XP item.
        out.push_back(item && item->rewardEntry ? item->rewardEntry->GetItemID() : std::string());
    }
    return out;
}

std::vector<std::string> LevelUpPanel::CostTexts() const {
    std::vector<std::string> out;
    for (const auto& tile : costTiles) {
        Engine::TextLabel* price = PriceLabel(tile);
        // A tile without a price label still takes up its place, so the texts line up with the
        // ids.
        out.push_back(price ? price->text() : std::string());
    }
    return out;
}

Engine::GameObject* LevelUpPanel::CostTileTemplate(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* tile = Box("CostTile", parent, {0, 0}, {300, 80});
    auto* material = tile->AddComponent<CraftingMaterialTile>();
    material->ItemAttachPoint.Reset(Box("Item", tile->transform(), {-110, 0}, {70, 70})->transform());
    material->val_AmtOwned.Reset(Label(Box("Amount", tile->transform(), {40, 0}, {200, 60}), "", 34));
    material->ReqCheck.Reset(Box("Check", tile->transform(), {125, 25}, {30, 30}));
    // Whoever copies the tile has to activate the copy, as FillCostTiles does.
    tile->SetActive(false);
    return tile;
}
