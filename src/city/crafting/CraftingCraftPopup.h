// The craft popup "UI_FrontEnd_Crafting_Craft": what a recipe costs in materials and crafting
// currencies against the player's balances, how long it runs (shortened by craft boosts), the
// crew space of crew recipes, and the normal and instant starts. The arrows step through the
// building's other unlocked recipes. Before a start it settles the building's current job: a
// finished boost is claimed, a running boost may be swapped, any other running job blocks it. The
// server decides every start; the popup only goes on after a step it answered with success.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city/crafting/CraftEventWatch.h"
#include "core/data/CurrencyAmountParser.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
} // namespace Engine
namespace Orv::Jobs {
class CraftJobEvent;
}
struct CraftingRecipeTileData;
class CraftingMaterialTile;
class UITweenController;

class CraftingCraftPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Crafting_Craft";
    static constexpr const char* infoCraftRecipeTileData = "infoCraftRecipeTileData";
    using CostMap = CurrencyAmountMap;

    static void Raise(const std::shared_ptr<CraftingRecipeTileData>& recipe);
    // What a start must find in the balances: the crafting-currency costs, plus the instant price
    // (added to its currency) for an instant start.
    static CostMap StartCosts(const CostMap& normalCosts,
                              const std::optional<std::pair<std::string, int>>& instantCost, bool isInstant);
    // The entry after (or before) the shown one, wrapping round; the shown one when not listed.
    static std::shared_ptr<CraftingRecipeTileData> Step(const std::vector<std::shared_ptr<CraftingRecipeTileData>>& list,
                                                        const std::shared_ptr<CraftingRecipeTileData>& shown, int by);

    std::shared_ptr<CraftingRecipeTileData> craftRecipeTileData;
    std::vector<std::shared_ptr<CraftingRecipeTileData>> UnlockedRecipeCells;
    CostMap normalCosts;
    std::optional<std::pair<std::string, int>> instantCost;
    bool allMaterialsOwned = false;
    bool isAtCrewCapacity = false;
    int currentCrewAmount = 0;
    int currentCrewCapacity = 0;

    Engine::Ref<Engine::TextLabel> val_Title, val_BuildTime, val_MaterialWarningInfo, val_Capacity, BoostDesc,
        val_CraftButtonText, val_CraftButtonTime, val_InstantPrice;
    Engine::Ref<Engine::GameObject> InfoButtonRoot, LeftButtonRoot, RightButtonRoot, MaterialsWarningBlock, TimerBlock,
        ButtonsBlock, CapacityRoot, CapacityRootFullBG;
    Engine::Ref<Engine::Transform> MaterialTilesGrid, CraftCostGrid;
    // One crafting-currency cost: the currency's icon ("Icon") over its plain price ("Price").
    Engine::Ref<Engine::GameObject> costItemTemplate;
    Engine::Ref<Engine::Image> img_InstantIcon, img_RecipeIcon, img_CapacityIcon;
    // The crew icon of a crew recipe's capacity line.
    std::shared_ptr<Engine::Sprite> iconCrew;
    Engine::Ref<CraftingMaterialTile> materialTemplate;
    Engine::Ref<Engine::Button> InstantButton, CraftButton;
    Engine::Ref<UITweenController> fadeContentInTween, fadeContentOutTween;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    // The instant price follows the row's speed-up price every frame.
    void Update() override;
    void Populate();
    void UpdateCrewCapacity();

    void OnClickCraft() { PurchaseJob(false); }
    void OnClickInstant() { PurchaseJob(true); }
    void OnClickInfo();
    void OnClickLeftButton();
    void OnClickRightButton();
    void PurchaseJob(bool isInstant);
    void ReplaceExistingJob(bool newJobIsInstant);
    void OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev);
    void CloseScreenCallback(bool success);

private:
    void StartJob(bool isInstant);
    void PopulateCostItems();
    void RefreshInstantPrice();
    void StepRecipe(int by);
    // Ends a road of settling steps at a refusal: logged, the hub shows the server's state.
    void StepRefused(const char* step);
    void RefreshHub();
    CraftEventWatch craftWatch_;
};
