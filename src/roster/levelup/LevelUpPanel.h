// The level-up panel of the details tab and of the level-up popup: the chosen target level between
// the lowest and the highest, the plus, minus and Max buttons, the two cost tiles (the level-up
// currency and "XP_Gantrek_1") and the messages at the level cap and at the row's maximum. Both
// screens hold one, so their panels cannot drift apart; the targets and prices are the shared
// ones of LevelUpTargets.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "roster/levelup/LevelUpTargets.h"
#include "session/tiles/ItemTileScript.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;

class LevelUpPanel {
public:
    static constexpr const char* kXPItem = "XP_Gantrek_1";

    // ---- template (every one optional) ---------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_SelectedLevelCount, val_MaxLevelCount;
    Engine::Ref<Engine::Image> img_CountGlow;
    Engine::Color color_Green{0.35f, 0.9f, 0.4f, 1.0f};
    Engine::Color color_Gray{0.6f, 0.6f, 0.6f, 1.0f};
    Engine::Ref<Engine::GameObject> CostBlock, ButtonBlock;
    Engine::Ref<Engine::Transform> CostGrid;
    // A cost tile: a CraftingMaterialTile whose item attach point gets the item tile, whose
    // amount label reads the price and whose requirement check mark stays hidden.
    Engine::Ref<Engine::GameObject> CostPrefab;
    Engine::Ref<Engine::TextLabel> MaxButtonLabel;
    Engine::Ref<Engine::Button> MaxButton, MinusButton, PlusButton, LevelUpButton;
    Engine::Ref<Engine::GameObject> cantLevelMessage, levelMaxObj, GetMoreButton;
    Engine::Ref<Engine::TextLabel> cantLevelText;

    // ---- state ---------------------------------------------------------------------------------
    LevelUpTargets targets;
    LevelUpState levelUpState = LevelUpState::Available;
    int setTargetLevel = 1;
    int levelUpCost = 0;
    int xpCost = 0;
    bool firstRefresh = true;
    // The two cost tiles, made on first use: the level-up currency's, then the XP item's, and
    // the item tile made at each one's item attach point.
    std::vector<Engine::Ref<Engine::GameObject>> costTiles;
    std::vector<Engine::Ref<ItemTileScript>> costItemTiles;
    // Asked at every fill for a counter bar of each currency the tiles price (the popup's frame
    // shows them; the details tab has none).
    std::function<void(const std::string& currencyID)> askCounterBar;

    // Works the targets out anew (HideSlider while animating, the targets then left as they
    // were) and shows the panel. On a first refresh the target becomes the default one.
    void Refresh(const CharacterItem& character, bool animating);
    // Shows the panel for the current state without working the targets out again.
    void Show(const CharacterItem& character);
    // One step, or straight to the highest target; false when the target did not move.
    bool Plus();
    bool Minus();
    bool Max();
    // The level-up, minus, plus and Max buttons, as a level-up goes out.
    void DisableButtons();
    // The chosen target's prices in the two tiles.
    void FillCostTiles();
    // A screen template's cost tile under parent: the item attach point, the price and the
    // requirement check mark, hidden as a template is.
    static Engine::GameObject* CostTileTemplate(Engine::Transform* parent);
    // The tiles' price texts, in order (empty before their first use).
    std::vector<std::string> CostTexts() const;
    // The items the tiles' item tiles show, in order (empty where a tile has none).
    std::vector<std::string> CostItemIds() const;
};
