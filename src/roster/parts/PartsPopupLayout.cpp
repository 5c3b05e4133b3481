// The parts popup's template: header, slot arrows, navigation, the inventory grid and the panes of
// each state, with every button bound by method name so that each popup calls itself.
#include "roster/parts/PartsPopupLayout.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/WeaponAssignPopup.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using namespace ScreenLayout;

Engine::GameObject* BuildPartsPopup() {
    Engine::GameObject* root = ScreenRoot("PartsPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 900});
    auto* screen = root->AddComponent<PartsPopupController>();
    Engine::Transform* c = content->transform();
    auto label = [&](const char* name, Engine::Vector2 at) { return Label(Box(name, c, at, {420, 50}), "", 32); };
    screen->partsNameText.Reset(label("PartName", {-250, 390}));
    screen->partTypeText.Reset(label("PartType", {-250, 340}));
    screen->partStatusText.Reset(label("PartStatus", {250, 390}));
    screen->inventoryAmountText.Reset(label("InventoryAmount", {250, 340}));
    screen->leftButtonObj.Reset(KeyButton("Left", c, {-470, 200}, {60, 120}, "<", screen, "OnTapLeft")->gameObject());
    screen->rightButtonObj.Reset(
        KeyButton("Right", c, {470, 200}, {60, 120}, ">", screen, "OnTapRight")->gameObject());
    Engine::GameObject* nav = Box("Nav", c, {0, 260}, {900, 70});
    KeyButton("NavLevel", nav->transform(), {-300, 0}, {260, 60}, "!!LEVEL", screen, "OnTapNavLevel");
    KeyButton("NavEquip", nav->transform(), {0, 0}, {260, 60}, "!!EQUIP", screen, "OnTapNavEquip");
    KeyButton("NavPromote", nav->transform(), {300, 0}, {260, 60}, "!!PROMOTE", screen, "OnTapNavPromote");
    Engine::GameObject* manage = Box("ManagePart", c, {0, 260}, {900, 70});
    KeyButton("Return", manage->transform(), {-380, 0}, {120, 60}, "!!BACK", screen, "OnTapReturnFromNested");
    manage->SetActive(false);
    screen->navManagePartGroup.Reset(manage);

    Engine::GameObject* inventory = Box("Inventory", c, {0, -100}, {900, 485});
    screen->inventoryPaneObj.Reset(inventory);
    screen->inventoryPromptText.Reset(Label(Box("Prompt", inventory->transform(), {0, 220}, {600, 40}), "", 28));
    Engine::GameObject* grid = Box("Grid", inventory->transform(), {0, -20}, {880, 400});
    // The tiles in rows, each a tile wide: without it every tile would sit on the first one.
    auto* cells = grid->AddComponent<Engine::GridLayoutGroup>();
    cells->SetCellSize({240, 280});
    cells->SetSpacing({20, 20});
    screen->inventoryContentGrid.Reset(grid->transform());
    KeyButton("Sort", inventory->transform(), {300, 220}, {160, 40}, "!!SORT", screen, "OnTapSort");
    screen->sortButtonText.Reset(Label(Box("SortLabel", inventory->transform(), {300, 180}, {160, 30}), "", 24));
    KeyButton("SortDir", inventory->transform(), {400, 220}, {60, 40}, "^", screen, "OnTapSortDir");
    KeyButton("Filter", inventory->transform(), {-380, 220}, {120, 40}, "!!FILTER", screen, "OnTapFilter");
    screen->noPartsGroupObj.Reset(Box("NoParts", inventory->transform(), {0, 0}, {600, 100}));
    KeyLabel(screen->noPartsGroupObj.Get(), "!!NO_PARTS", 30);

    Engine::GameObject* level = Box("LevelUp", c, {0, 150}, {900, 120});
    screen->levelUpGroupObj.Reset(level);
    screen->levelControlsGroup.Reset(Box("Controls", level->transform(), {0, 0}, {900, 120}));
    KeyButton("LevelUp", screen->levelControlsGroup->transform(), {330, 0}, {200, 80}, "!!LEVEL_UP", screen,
              "OnTapLevelUp");
    screen->levelIncreaseText.Reset(Label(Box("LevelText", level->transform(), {-250, 0}, {300, 50}), "", 30));
    screen->levelCapText.Reset(Box("Cap", level->transform(), {0, 0}, {400, 60}));
    KeyLabel(screen->levelCapText.Get(), "!!MAX", 30);

    Engine::GameObject* levelConfirm = Box("LevelUpConfirm", c, {0, -100}, {900, 485});
    screen->levelUpConfirmGroupObj.Reset(levelConfirm);
    Engine::Transform* lc = levelConfirm->transform();
    screen->levelUpConfirmCurrLevelText.Reset(Label(Box("CurrLevel", lc, {-200, 200}, {200, 50}), "", 30));
    screen->levelUpConfirmNewLevelText.Reset(Label(Box("NewLevel", lc, {200, 200}, {200, 50}), "", 30));
    KeyButton("Confirm", lc, {160, -200}, {240, 80}, "!!CONFIRM", screen, "OnTapLevelUpConfirm");
    KeyButton("Cancel", lc, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapLevelUpCancel");

    Engine::GameObject* equip = Box("EquipConfirm", c, {0, -100}, {900, 485});
    screen->equipConfirmPaneObj.Reset(equip);
    Engine::Transform* ec = equip->transform();
    screen->equipConfirmPartNameText.Reset(Label(Box("Name", ec, {0, 200}, {500, 50}), "", 32));
    screen->equipButton.Reset(
        KeyButton("Equip", ec, {160, -200}, {240, 80}, "!!EQUIP", screen, "OnTapEquipConfirm")->gameObject());
    screen->equipArrow.Reset(Box("Arrow", ec, {160, -130}, {40, 40}));
    KeyButton("Back", ec, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapEquipCancel");
    screen->upgradeParent.Reset(Box("Promote", ec, {0, 0}, {600, 200}));
    KeyButton("PromoteButton", screen->upgradeParent->transform(), {0, 0}, {240, 80}, "!!PROMOTE", screen,
              "OnTapPromoteConfirm");

    Engine::GameObject* evo = Box("Evo", c, {0, -100}, {900, 485});
    screen->promoteGroupObj.Reset(evo);
    screen->promoteRequiredGroupObj.Reset(Box("Required", evo->transform(), {0, 200}, {600, 50}));
    screen->promoteLevelRequiredText.Reset(Label(screen->promoteRequiredGroupObj.Get(), "", 28));
    screen->stockPartGroupObj.Reset(Box("StockPart", c, {0, -100}, {600, 100}));
    KeyLabel(screen->stockPartGroupObj.Get(), "!!STOCK_PART", 30);

    Engine::GameObject* evoConfirm = Box("EvoConfirm", c, {0, -100}, {900, 485});
    screen->promoteConfirmGroupObj.Reset(evoConfirm);
    Engine::Transform* vc = evoConfirm->transform();
    screen->promoteConfirmPartNameText.Reset(Label(Box("Name", vc, {0, 200}, {500, 50}), "", 32));
    screen->promoteConfirmCostObject.Reset(Box("Cost", vc, {0, -120}, {300, 50}));
    KeyButton("Promote", vc, {160, -200}, {240, 80}, "!!PROMOTE", screen, "OnTapPromoteConfirm");
    KeyButton("Cancel", vc, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapPromoteCancel");

    for (auto* pane : {inventory, level, levelConfirm, equip, evo, evoConfirm, screen->stockPartGroupObj.Get()}) {
        pane->SetActive(false);
    }
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

Engine::GameObject* BuildAssignPopup() {
    Engine::GameObject* root = ScreenRoot("WeaponAssignPopup", 11);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 800});
    auto* screen = root->AddComponent<WeaponAssignPopup>();
    Engine::Transform* c = content->transform();
    screen->RemoveAndEquip_Root.Reset(Box("RemoveAndEquip_Root", c, {0, 340}, {700, 50}));
    screen->val_Remove.Reset(Label(screen->RemoveAndEquip_Root.Get(), "", 28));
    screen->Equip_Root.Reset(Box("Equip_Root", c, {0, 340}, {700, 50}));
    KeyLabel(screen->Equip_Root.Get(), "!!EQUIP", 28);
    screen->val_Name.Reset(Label(Box("Name", c, {0, 200}, {500, 50}), "", 34));
    screen->val_Power.Reset(Label(Box("Power", c, {0, 130}, {500, 50}), "", 34));
    screen->ReplacedRoot.Reset(Box("Replaced", c, {0, -60}, {500, 120}));
    screen->val_ReplacedName.Reset(Label(screen->ReplacedRoot.Get(), "", 28));
    screen->NoCrewRoot.Reset(Box("NoCrewRoot", c, {0, -60}, {500, 120}));
    KeyButton("Prev", c, {-360, 130}, {60, 120}, "<", screen, "OnClickPrev");
    KeyButton("Next", c, {360, 130}, {60, 120}, ">", screen, "OnClickNext");
    KeyButton("Confirm", c, {0, -320}, {300, 90}, "!!CONFIRM", screen, "OnClickConfirm");
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

namespace PartsPopupLayout {

void Register() {
    if (!Engine::Resources::HasTemplate(kPartsPopupPath)) {
        Engine::Resources::RegisterTemplate(kPartsPopupPath, BuildPartsPopup);
    }
    UIPrefabs::Paths.try_emplace(PartsPopupController::kShortName, kPartsPopupPath);
    if (!Engine::Resources::HasTemplate(kAssignPopupPath)) {
        Engine::Resources::RegisterTemplate(kAssignPopupPath, BuildAssignPopup);
    }
    UIPrefabs::Paths.try_emplace(WeaponAssignPopup::kShortName, kAssignPopupPath);
}

} // namespace PartsPopupLayout
