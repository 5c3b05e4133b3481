// The parts popup's template: header, slot arrows, navigation, the inventory grid and the panes of
// each state, with every button bound by method name so that each popup calls itself.
#include "roster/parts/PartsPopupLayout.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/parts/PartsTileTemplate.h"
#include "roster/parts/WeaponAssignPopup.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

using namespace ScreenLayout;

// A button whose art shows a price under its label.
UIButtonArt* PriceButton(Engine::Button* button) {
    // The art goes on the button's own object and the price box hangs under the same object, so
    // hiding the button hides its price too. The price label starts blank; whoever holds the
    // returned art fills it through val_PurchaseCost.
    auto* art = button->gameObject()->AddComponent<UIButtonArt>();
    Engine::GameObject* price = Box("Price", button->transform(), {0, -28}, {200, 28});
    art->val_PurchaseCost.Reset(KeyLabel(price, "", 22));
    art->parentButton.Reset(button);
    return art;
}

// A bar whose fill the popup sets from 0 to 1.
UIWidthFillBar* FillBar(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                        Engine::Vector2 size, Engine::Color color, bool withTrack) {
    // The track object is made even when withTrack is false, because it carries the bar component
    // and gives the full width that the fill is measured against. Leaving it unpainted lets a
    // second bar lie over another one without covering it.
    Engine::GameObject* track = Box(name, parent, at, size);
    if (withTrack) {
        Paint(track, Engine::Color(0.1f, 0.1f, 0.1f))->raycastTarget = false;
    }
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, size);
    // The fill starts at the full size of the track, so the bar looks full until a fillPercent is
    // applied. Neither part is a raycast target, so the bar does not catch taps.
    Paint(fill, color)->raycastTarget = false;
    auto* bar = track->AddComponent<UIWidthFillBar>();
    bar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    bar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    return bar;
}

// A node for part tiles, drawn at a smaller scale than the tile's own size.
Engine::Transform* TileNode(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                            float scale) {
    // The node keeps the tile's own 240 by 280 size and shrinks only through its scale, so a tile
    // placed in it needs no layout of its own. At 0.55, for example, it draws at 132 by 154.
    Engine::Transform* node = Box(name, parent, at, {240, 280})->transform();
    node->SetLocalScale({scale, scale, 1});
    return node;
}

// Keeps a child at a fixed distance below its parent's top edge, however tall the parent is set.
Engine::GameObject* FromTop(Engine::GameObject* go, float y) {
    // The object must have a RectTransform. Its x is read before the anchors move and written back
    // afterwards; the horizontal anchor stays at the centre, so x keeps its meaning. Only y
    // changes: it now counts from the parent's top edge, so negative values go down.
    auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform());
    const float x = rect->anchoredPosition().x;
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetAnchoredPosition({x, y});
    return go;
}

// The inventory's tiles in rows of the grid inside a clipped view that scrolls up and down: the
// view fills the pane below its header, the grid grows downwards from the view's top.
Engine::Transform* ScrolledTileGrid(Engine::Transform* pane, float header, float width,
                                    Engine::Ref<Engine::ScrollRect>& scrollOut) {
    Engine::GameObject* view = Fill("View", pane);
    auto* viewRect = dynamic_cast<Engine::RectTransform*>(view->transform());
    // The view is stretched over the pane, so the size delta takes the header off its height, and
    // moving it down by half of that keeps the bottom edge in place. With a 485 high pane and a 60
    // high header, the view is 425 high and centred at -30: its top is at 182.5, which is 60 below
    // the pane's top, and its bottom stays at -242.5.
    viewRect->SetSizeDelta({0, -header});
    viewRect->SetAnchoredPosition({0, -header / 2});
    Engine::ScrollRect* scroll = VerticalScrollGrid(view, width, {240, 280}, {12, 12});
    scrollOut.Reset(scroll);
    // Tiles have to be parented to the scrolled content, not to the view, or they would neither be
    // laid out by the grid nor move with it.
    return scroll->content();
}

// A row of tiles laid out in a grid, drawn at a smaller scale.
Engine::Transform* TileGrid(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                            Engine::Vector2 size, float scale) {
    // The size is divided by the scale so that the grid covers the requested area once it is
    // shrunk. For 880 by 260 at 0.45 the grid is about 1956 by 578 inside, and each 240 by 280
    // cell draws at 108 by 126.
    Engine::GameObject* grid = Box(name, parent, at, {size.x / scale, size.y / scale});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({240, 280});
    layout->SetSpacing({12, 12});
    grid->transform()->SetLocalScale({scale, scale, 1});
    return grid->transform();
}

// Builds the whole popup as one tree and stores each node the controller needs in one of its
// references. The panes for the different states are stacked in the same area and left hidden, so
// the controller has to show the ones its state needs. Buttons find their handlers by the method
// name given as text: renaming a handler without changing the text here breaks the button, and the
// compiler does not notice.
Engine::GameObject* BuildPartsPopup() {
    Engine::GameObject* root = ScreenRoot("PartsPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 900});
    // The controller is added before the widgets because every button below takes it as its
    // target, and the Evo pane reads a colour from it.
    auto* screen = root->AddComponent<PartsPopupController>();
    Engine::Transform* c = content->transform();
    // Makes a blank 360 by 50 text under the content; the controller supplies the words.
    auto label = [&](const char* name, Engine::Vector2 at) {
        return Label(Box(name, c, at, {360, 50}), "", 32);
    };
    screen->partsNameText.Reset(label("PartName", {-280, 390}));
    screen->partTypeText.Reset(label("PartType", {-280, 340}));
    // The backing has the same place and size as the status text, so it is made first to lie
    // underneath it.
    Engine::GameObject* ownedBG = Box("OwnedBG", c, {280, 390}, {360, 50});
    Paint(ownedBG, Engine::Color(0.25f, 0.3f, 0.4f))->raycastTarget = false;
    screen->ownedBG.Reset(ownedBG);
    screen->partStatusText.Reset(label("PartStatus", {280, 390}));
    // Inside the frame's 900-wide content holder, at the end of the status line.
    Engine::Image* statusIcon = Paint(Box("StatusIcon", c, {420, 390}, {40, 40}), Engine::Color::white());
    statusIcon->raycastTarget = false;
    screen->equippedIconImage.Reset(statusIcon);
    // The status line's marks: the equip green for a part on the car, a steel box for one in store.
    auto mark = [](const char* name, Engine::Color colour) {
        // Both marks are made at 40 by 40, the size of the status icon that shows them, so
        // swapping one for the other does not change the layout.
        auto sprite = Engine::Sprite::Create(name, {40, 40});
        sprite->color = colour;
        sprite->colorGiven = true;
        return sprite;
    };
    screen->equippedSprite = mark("UI_Parts_StatusEquipped", Engine::Color(0.2f, 0.9f, 0.3f));
    screen->ownedSprite = mark("UI_Parts_StatusOwned", Engine::Color(0.55f, 0.65f, 0.8f));
    screen->inventoryAmountText.Reset(label("InventoryAmount", {280, 340}));
    screen->detailsTileNode.Reset(TileNode("FeaturedTile", c, {0, 370}, 0.55f));
    screen->leftButtonObj.Reset(KeyButton("Left", c, {-470, 200}, {60, 120}, "<", screen, "OnTapLeft")->gameObject());
    screen->rightButtonObj.Reset(
        KeyButton("Right", c, {470, 200}, {60, 120}, ">", screen, "OnTapRight")->gameObject());
    // This strip and the ManagePart strip below take the same place. Nav holds the three tabs,
    // while ManagePart holds just a way back from a part opened from within another part's view.
    Engine::GameObject* nav = Box("Nav", c, {0, 260}, {900, 70});
    KeyButton("NavLevel", nav->transform(), {-300, 0}, {260, 60}, "!!LEVEL", screen, "OnTapNavLevel");
    KeyButton("NavEquip", nav->transform(), {0, 0}, {260, 60}, "!!EQUIP", screen, "OnTapNavEquip");
    KeyButton("NavPromote", nav->transform(), {300, 0}, {260, 60}, "!!PROMOTE", screen, "OnTapNavPromote");
    Engine::GameObject* manage = Box("ManagePart", c, {0, 260}, {900, 70});
    KeyButton("Return", manage->transform(), {-380, 0}, {120, 60}, "!!BACK", screen, "OnTapReturnFromNested");
    // Hidden from the start, because it would otherwise lie over the navigation tabs.
    manage->SetActive(false);
    screen->navManagePartGroup.Reset(manage);
    // The part's stat line: the stat's name, then what the part adds; a level-up flashes it.
    Engine::GameObject* statLine = Box("PartStatLine", c, {0, -345}, {480, 36});
    // The line's script is filled in piece by piece here, and the controller is handed the script
    // rather than the object, so it reaches the texts, bars and tweens through that one reference.
    auto* line = statLine->AddComponent<GameplayStatsDisplayItemScript>();
    Engine::GameObject* statName = Box("NameGroup", statLine->transform(), {-90, 0}, {300, 36});
    line->NameGroupObj.Reset(statName);
    line->statNameText.Reset(Label(statName, "", 26));
    line->statAmtText.Reset(Label(Box("Amount", statLine->transform(), {120, 0}, {120, 36}), "", 26));
    line->statDeltaText.Reset(Label(Box("Delta", statLine->transform(), {210, 0}, {60, 36}), "", 26));
    line->LevelUpTween.Reset(Fade(statLine, c, "StatLineLevelUp", true, 0.3f, false));
    line->NewStatTween.Reset(Fade(statLine, c, "StatLineNewStat", true, 0.3f, false));
    // Under the line: the boost's share of its highest-level value, now and with the picked parts.
    for (const auto& [name, bar, color] :
         {std::tuple{"PreviewBar", &line->previewBarFill, Engine::Color(0.02f, 0.75f, 0.07f)},
          std::tuple{"StatBar", &line->statBarFill, Engine::Color(0.95f, 0.8f, 0.2f)}}) {
        // Both bars have the same place and size. The preview is made first so that the current
        // value is drawn over it and only the gain sticks out past its end.
        Engine::GameObject* fill = Box(name, statLine->transform(), {0, -16}, {480, 4});
        // Scaled from its left end.
        fill->GetComponent<Engine::RectTransform>()->SetPivot({0, 0.5f});
        // Moving the pivot to the left end changes which point the position refers to, so x
        // becomes -240, half of the 480 width, to keep the bar centred under the line.
        fill->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-240, -16});
        // The fill is shown through the x scale, and 0 means an empty bar. A share of 0.5 would
        // draw 240 of the 480 units, growing from the left end.
        fill->transform()->SetLocalScale({0, 1, 1});
        bar->Reset(Paint(fill, color));
        (*bar)->raycastTarget = false;
    }
    // Beside the line: the change the picked parts would make.
    Engine::GameObject* arrow = Box("IncreaseArrow", statLine->transform(), {258, 0}, {24, 24});
    Paint(arrow, Engine::Color(0.02f, 0.75f, 0.07f))->raycastTarget = false;
    // The arrow starts hidden, since there is no change to show until parts have been picked.
    arrow->SetActive(false);
    line->increaseArrowObject.Reset(arrow);
    statLine->SetActive(false);
    screen->partStatLine.Reset(line);
    screen->equippedSkillName.Reset(Label(Box("SkillName", c, {0, -385}, {900, 36}), "", 28));
    screen->equippedSkillDesc.Reset(Label(Box("SkillDesc", c, {0, -425}, {900, 36}), "", 24));

    // The pane keeps its bottom edge where it is and its header under its top edge: the level-up
    // state's shorter pane starts below the level-up controls.
    Engine::GameObject* inventory = Box("Inventory", c, {0, -100}, {900, 485});
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(inventory->transform())) {
        rect->SetPivot({0.5f, 0});
        // With the pivot on the bottom edge, y is the old centre minus half the height: -100 -
        // 242.5 = -342.5. A later change of height then moves only the top edge, which stands at
        // 142.5 for the full 485.
        rect->SetAnchoredPosition({0, -100 - 485.0f / 2});
    }
    screen->inventoryPaneObj.Reset(inventory);
    Engine::Transform* inv = inventory->transform();
    // The scroll view and the header's controls share this height, so changing it moves both. The
    // row's centre is half of it, 30 below the pane's top, and a 40 high control leaves 10 units
    // free above and below.
    constexpr float kHeader = 60;
    constexpr float kRow = -kHeader / 2;
    screen->inventoryContentGrid.Reset(ScrolledTileGrid(inv, kHeader, 880, screen->inventoryScrollRect));
    // The header's controls are made with y at 0, and FromTop then gives them their real height.
    // Without that step they would sit in the middle of the pane and would shift whenever its
    // height changed.
    Engine::Button* filter =
        KeyButton("Filter", inv, {-350, 0}, {200, 40}, "!!FILTER", screen, "OnTapFilter");
    FromTop(filter->gameObject(), kRow);
    screen->filterButton.Reset(filter->gameObject());
    screen->filterButtonText.Reset(Label(FromTop(Box("FilterLabel", inv, {-205, 0}, {80, 40}), kRow), "", 22));
    screen->inventoryPromptText.Reset(Label(FromTop(Box("Prompt", inv, {-10, 0}, {300, 40}), kRow), "", 24));
    screen->sortButtonText.Reset(Label(FromTop(Box("SortLabel", inv, {215, 0}, {120, 40}), kRow), "", 22));
    FromTop(KeyButton("Sort", inv, {335, 0}, {110, 40}, "!!SORT", screen, "OnTapSort")->gameObject(), kRow);
    Engine::Button* sortDir = KeyButton("SortDir", inv, {420, 0}, {50, 40}, "^", screen, "OnTapSortDir");
    FromTop(sortDir->gameObject(), kRow);
    // The direction icon is the transform of the button itself, so turning or flipping it turns
    // the whole button along with its "^" label.
    screen->sortDirectionIcon.Reset(sortDir->transform());
    screen->noPartsGroupObj.Reset(Box("NoParts", inventory->transform(), {0, 0}, {600, 100}));
    KeyLabel(screen->noPartsGroupObj.Get(), "!!NO_PARTS", 30);

    // This strip reaches from y 90 to 210, while the full inventory pane reaches up to 142.5. When
    // both are shown, the pane may be at most 432.5 high, because -342.5 + 432.5 = 90.
    Engine::GameObject* level = Box("LevelUp", c, {0, 150}, {900, 120});
    screen->levelUpGroupObj.Reset(level);
    Engine::Transform* lv = level->transform();
    screen->levelFill.Reset(
        FillBar("LevelBar", lv, {-100, -30}, {460, 28}, Engine::Color(0.2f, 0.6f, 1.0f), true));
    // Lies exactly over the level bar, without a track and partly transparent, so the present
    // level stays visible through the increase.
    screen->levelIncreaseFill.Reset(FillBar("LevelIncreaseBar", lv, {-100, -30}, {460, 28},
                                            Engine::Color(0.3f, 1.0f, 0.4f, 0.6f), false));
    // The controls have a group of their own, so the button can be hidden while the bars and the
    // level text stay on show.
    screen->levelControlsGroup.Reset(Box("Controls", lv, {0, 0}, {900, 120}));
    Engine::Button* levelUp = KeyButton("LevelUp", screen->levelControlsGroup->transform(), {330, 0},
                                        {200, 80}, "!!LEVEL_UP", screen, "OnTapLevelUp");
    screen->levelUpButton.Reset(levelUp->gameObject());
    // The same button is held twice: levelUpButton is the object to show or hide, and
    // levelUpCostButton is the art that carries the price.
    screen->levelUpCostButton.Reset(PriceButton(levelUp));
    screen->levelIncreaseText.Reset(Label(Box("LevelText", lv, {-100, 20}, {400, 50}), "", 30));
    // The cap label takes the place of the level-up button but hangs under the strip, not under
    // Controls. Hiding the controls at the highest level therefore leaves the label visible.
    screen->levelCapText.Reset(Box("Cap", lv, {330, 0}, {200, 60}));
    KeyLabel(screen->levelCapText.Get(), "!!MAX", 30);

    // This pane and the equip, Evo and EvoConfirm panes use the same centre and size as the
    // inventory, so they cover one another and are meant to take turns.
    Engine::GameObject* levelConfirm = Box("LevelUpConfirm", c, {0, -100}, {900, 485});
    screen->levelUpConfirmGroupObj.Reset(levelConfirm);
    Engine::Transform* lc = levelConfirm->transform();
    screen->levelUpConfirmCurrLevelText.Reset(Label(Box("CurrLevel", lc, {-200, 200}, {200, 50}), "", 30));
    screen->levelUpConfirmNewLevelText.Reset(Label(Box("NewLevel", lc, {200, 200}, {200, 50}), "", 30));
    screen->oldLevelPresentationText.Reset(Label(Box("OldLevel", lc, {-200, 150}, {200, 40}), "", 26));
    screen->newLevelPresentationText.Reset(Label(Box("NewLevelShown", lc, {200, 150}, {200, 40}), "", 26));
    // The tiles to be used up are drawn at 0.45 so that several fit in one row; each cell takes
    // 108 by 126 on the pane.
    screen->levelUpConfirmPartsGrid.Reset(TileGrid("ConsumedGrid", lc, {0, 0}, {880, 260}, 0.45f));
    Engine::Button* levelConfirmButton =
        KeyButton("Confirm", lc, {160, -200}, {240, 80}, "!!CONFIRM", screen, "OnTapLevelUpConfirm");
    screen->levelUpConfirmCostButton.Reset(PriceButton(levelConfirmButton));
    KeyButton("Cancel", lc, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapLevelUpCancel");

    Engine::GameObject* equip = Box("EquipConfirm", c, {0, -100}, {900, 485});
    screen->equipConfirmPaneObj.Reset(equip);
    Engine::Transform* ec = equip->transform();
    screen->equipConfirmPartNameText.Reset(Label(Box("Name", ec, {0, 200}, {500, 50}), "", 32));
    screen->equipConfirmTileNode.Reset(TileNode("Tile", ec, {-300, 40}, 0.8f));
    screen->skillName.Reset(Label(Box("SkillName", ec, {150, 140}, {560, 40}), "", 28));
    screen->skillDesc.Reset(Label(Box("SkillDesc", ec, {150, 95}, {560, 40}), "", 24));
    screen->equipButton.Reset(
        KeyButton("Equip", ec, {160, -200}, {240, 80}, "!!EQUIP", screen, "OnTapEquipConfirm")->gameObject());
    screen->equipArrow.Reset(Box("Arrow", ec, {160, -130}, {40, 40}));
    KeyButton("Back", ec, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapEquipCancel");
    // The promotion meter and its button share one parent, so a part that cannot be promoted can
    // have both hidden in one step.
    screen->upgradeParent.Reset(Box("Promote", ec, {150, -20}, {560, 160}));
    Engine::Transform* up = screen->upgradeParent->transform();
    screen->upgradeMeter.Reset(PartsTileTemplate::BuildMeter(up, {-130, 0}));
    // Bound to the same method as the Promote button of the EvoConfirm pane, so
    // OnTapPromoteConfirm can be reached from two panes and must not assume which one is open.
    screen->upgradeButton.Reset(PriceButton(
        KeyButton("PromoteButton", up, {150, 0}, {240, 80}, "!!PROMOTE", screen, "OnTapPromoteConfirm")));

    Engine::GameObject* evo = Box("Evo", c, {0, -100}, {900, 485});
    screen->promoteGroupObj.Reset(evo);
    Engine::GameObject* required = Box("Required", evo->transform(), {0, 200}, {600, 50});
    // The colour is the controller's own needLevelColor as it stands when the template is built,
    // so the default is set in the controller and not repeated here.
    screen->promoteRequiredGroupImage.Reset(Paint(required, screen->needLevelColor));
    screen->promoteRequiredGroupImage->raycastTarget = false;
    screen->promoteRequiredGroupObj.Reset(required);
    screen->promoteLevelRequiredText.Reset(Label(Fill("Text", required->transform()), "", 28));
    screen->promoteTileNode.Reset(TileNode("Preview", evo->transform(), {-330, 40}, 0.7f));
    screen->promotePartNameText.Reset(
        Label(Box("PreviewName", evo->transform(), {-330, -90}, {240, 40}), "", 26));
    // At a scale of 0.5 the grid is 1240 by 720 inside, and each copy of the part draws at 120 by
    // 140.
    screen->promoteTilesScrollContent.Reset(
        TileGrid("Copies", evo->transform(), {120, -20}, {620, 360}, 0.5f));
    screen->stockPartGroupObj.Reset(Box("StockPart", c, {0, -100}, {600, 100}));
    KeyLabel(screen->stockPartGroupObj.Get(), "!!STOCK_PART", 30);

    Engine::GameObject* evoConfirm = Box("EvoConfirm", c, {0, -100}, {900, 485});
    screen->promoteConfirmGroupObj.Reset(evoConfirm);
    Engine::Transform* vc = evoConfirm->transform();
    screen->promoteConfirmPartNameText.Reset(Label(Box("Name", vc, {0, 140}, {500, 50}), "", 32));
    screen->promoteConfirmTileNode.Reset(TileNode("Tile", vc, {0, 10}, 0.6f));
    screen->promoteConfirmCostObject.Reset(Box("Cost", vc, {0, -120}, {300, 50}));
    Engine::Button* promote =
        KeyButton("Promote", vc, {160, -200}, {240, 80}, "!!PROMOTE", screen, "OnTapPromoteConfirm");
    screen->promoteConfirmCostButton.Reset(PriceButton(promote));
    KeyButton("Cancel", vc, {-160, -200}, {240, 80}, "!!CANCEL", screen, "OnTapPromoteCancel");

    // Centred on the featured tile. The tile draws at 132 by 154, so this 160 by 180 tint shows 14
    // units at each side and 13 above and below.
    Engine::GameObject* after = Box("AfterUpgrade", c, {0, 370}, {160, 180});
    Paint(after, Engine::Color(1.0f, 0.85f, 0.3f, 0.3f))->raycastTarget = false;
    screen->vfx_AfterUpgrade.Reset(after);

    // No state has been chosen yet, so every pane starts hidden. A new pane in this area belongs
    // in this list too, or it would show over the others when the popup opens.
    for (auto* pane :
         {inventory, level, levelConfirm, equip, evo, evoConfirm, screen->stockPartGroupObj.Get(), after}) {
        pane->SetActive(false);
    }
    screen->showInventoryTween.Reset(Fade(inventory, root->transform(), "ShowInventory", true, 0.2f, false));
    screen->showPromoteTween.Reset(Fade(evo, root->transform(), "ShowPromote", true, 0.2f, false));
    screen->showLevelUpConfirmTween.Reset(
        Fade(levelConfirm, root->transform(), "ShowLevelUpConfirm", true, 0.2f, false));
    screen->showEquipConfirmTween.Reset(
        Fade(equip, root->transform(), "ShowEquipConfirm", true, 0.2f, false));
    screen->showPromoteConfirmTween.Reset(
        Fade(evoConfirm, root->transform(), "ShowPromoteConfirm", true, 0.2f, false));
    screen->LevelUpTween.Reset(Fade(level, root->transform(), "LevelUp", true, 0.3f, false));
    // A promotion opens the promoted part's details: its tile pops in from full size to the
    // pane's own scale.
    Engine::GameObject* promotedTile = screen->equipConfirmTileNode->gameObject();
    screen->PromoteTween.Reset(Scale(promotedTile, root->transform(), "Promote", 1.0f,
                                     promotedTile->transform()->localScale().x, 0.3f));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

// A group that slides part from `fromX` to `toX` while fading it between the two alphas.
UITweenController* Slide(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         float fromX, float toX, float fromAlpha, float toAlpha) {
    // The fade needs one group over the whole part. The candidate gets two slides, so the second
    // call must find the group that the first one added and not add another.
    part->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    // The tweens live on the holder but act on the part, so one part can have several slides, each
    // played through its own controller. Both tweens run for the same time, so the move and the
    // fade end together.
    auto* alpha = holder->AddComponent<TweenAlpha>();
    alpha->target.Reset(rect);
    alpha->duration = 0.15f;
    alpha->from = fromAlpha;
    alpha->to = toAlpha;
    auto* position = holder->AddComponent<TweenPosition>();
    position->target.Reset(rect);
    position->duration = 0.15f;
    // Only x varies; y and z are written as 0. The part therefore has to rest at y 0 in its
    // parent, as the candidate box does, or it would jump there when the slide plays.
    position->from = Engine::Vector3(fromX, 0, 0);
    position->to = Engine::Vector3(toX, 0, 0);
    // Woken only after both tweens are attached and set up; any earlier and the controller would
    // miss them.
    holder->SetActive(true);
    return controller;
}

// A part's tile, name and effect lines side by side.
void PartRow(Engine::Transform* parent, Engine::Ref<Engine::Transform>& anchor,
             Engine::Ref<Engine::TextLabel>& name, Engine::Ref<Engine::TextLabel>& effects) {
    // The 96 by 112 tile fits the 120 high rows. It ends at x -242, just before the texts begin at
    // -240, so a larger scale would run into the name.
    anchor.Reset(TileNode("Tile", parent, {-290, 0}, 0.4f));
    name.Reset(Label(Box("Name", parent, {40, 30}, {560, 40}), "", 28));
    effects.Reset(Label(Box("Effects", parent, {40, -25}, {560, 60}), "", 22));
}

// Builds the popup that steps through candidates for a part: the current holder's row on top, the
// candidate in the middle and the replaced part below. As in the parts popup, the controller comes
// first because the buttons are bound to it by method name.
Engine::GameObject* BuildAssignPopup() {
    Engine::GameObject* root = ScreenRoot("WeaponAssignPopup", 11);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 800});
    auto* screen = root->AddComponent<WeaponAssignPopup>();
    Engine::Transform* c = content->transform();
    Engine::GameObject* current = Box("CurrentWeapon", c, {0, 300}, {760, 120});
    screen->CurrentWeaponRoot.Reset(current);
    PartRow(current->transform(), screen->CurrentWeaponAnchor, screen->val_CurrentName,
            screen->val_CurrentEffects);
    current->SetActive(false);
    screen->RemoveAndEquip_Root.Reset(Box("RemoveAndEquip_Root", c, {0, 210}, {700, 50}));
    screen->val_Remove.Reset(Label(screen->RemoveAndEquip_Root.Get(), "", 28));
    // Takes the same place as RemoveAndEquip_Root, so the popup must leave only one of the two
    // lines showing.
    screen->Equip_Root.Reset(Box("Equip_Root", c, {0, 210}, {700, 50}));
    KeyLabel(screen->Equip_Root.Get(), "!!EQUIP", 28);

    // Everything about the shown candidate slides together when Next or Previous is pressed.
    Engine::GameObject* candidate = Box("Candidate", c, {0, 0}, {800, 360});
    Engine::Transform* cd = candidate->transform();
    Engine::Image* portrait = Paint(Box("Portrait", cd, {-250, 110}, {120, 120}), Engine::Color::white());
    portrait->raycastTarget = false;
    screen->img_Portrait.Reset(portrait);
    screen->val_Name.Reset(Label(Box("Name", cd, {0, 140}, {340, 50}), "", 34));
    Engine::Image* classIcon = Paint(Box("ClassIcon", cd, {230, 140}, {60, 60}), Engine::Color::white());
    classIcon->raycastTarget = false;
    screen->img_ClassIcon.Reset(classIcon);
    screen->val_Power.Reset(Label(Box("Power", cd, {0, 85}, {340, 50}), "", 34));
    Engine::GameObject* moves = Box("TacticChangeRoot", cd, {0, -40}, {700, 160});
    screen->TacticChangeRoot.Reset(moves);
    Engine::GameObject* grid = Box("TacticChangeGrid", moves->transform(), {0, 0}, {700, 160});
    auto* rows = grid->AddComponent<Engine::VerticalLayoutGroup>();
    // Rows are 48 high with 4 between them, so three take 152 of the grid's 160 units and a fourth
    // would run past its edge.
    rows->SetSpacing(4);
    screen->TacticChangeGrid.Reset(grid->transform());
    // A pattern row, kept hidden and beside the grid rather than in it, so that the layout group
    // does not give it a place among the real rows.
    Engine::GameObject* row = Box("TacticChangeTile", moves->transform(), {0, 0}, {700, 48});
    auto* detail = row->AddComponent<WeaponEquipTooltipDetail>();
    Engine::Image* rowIcon =
        Paint(Box("Icon", row->transform(), {-320, 0}, {44, 44}), Engine::Color::white());
    rowIcon->raycastTarget = false;
    detail->img_DetailIcon.Reset(rowIcon);
    detail->val_Detail.Reset(Label(Box("Text", row->transform(), {30, 0}, {620, 48}), "", 24));
    row->SetActive(false);
    screen->TacticChangeTile.Reset(detail);
    moves->SetActive(false);

    Engine::GameObject* replaced = Box("Replaced", c, {0, -220}, {760, 120});
    screen->ReplacedRoot.Reset(replaced);
    PartRow(replaced->transform(), screen->ReplacedWeaponAnchor, screen->val_ReplacedName,
            screen->val_ReplacedEffects);
    // Shares its place with the replaced part's row: it is the text for when there is a stock part
    // and no row to show.
    screen->NoCrewRoot.Reset(Box("NoCrewRoot", c, {0, -220}, {760, 120}));
    KeyLabel(screen->NoCrewRoot.Get(), "!!STOCK_PART", 28);
    // The arrows hang under the content and not under the candidate, so they stay still and can be
    // pressed while the candidate slides.
    KeyButton("Prev", c, {-360, 100}, {60, 120}, "<", screen, "OnClickPrev");
    KeyButton("Next", c, {360, 100}, {60, 120}, ">", screen, "OnClickNext");
    KeyButton("Confirm", c, {0, -335}, {300, 90}, "!!CONFIRM", screen, "OnClickConfirm");
    // The old candidate moves from 0 to -100 while fading out, and the new one comes from 100 to 0
    // while fading in. The shown data should change between the two, when the alpha is 0.
    screen->SwapStartTween.Reset(Slide(candidate, root->transform(), "SwapStart", 0, -100, 1, 0));
    screen->SwapFinishTween.Reset(Slide(candidate, root->transform(), "SwapFinish", 100, 0, 0, 1));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

namespace PartsPopupLayout {

// Calling this again does no harm: a template already registered is kept, and try_emplace leaves
// an existing path alone. Only the build functions are handed over here; nothing is built yet.
void Register() {
    if (!Engine::Resources::HasTemplate(kPartsPopupPath)) {
        Engine::Resources::RegisterTemplate(kPartsPopupPath, BuildPartsPopup);
    }
    // Ties the short name that callers push, as the roster tile does, to the template's path. An
    // entry already present under that name wins.
    UIPrefabs::Paths.try_emplace(PartsPopupController::kShortName, kPartsPopupPath);
    if (!Engine::Resources::HasTemplate(kAssignPopupPath)) {
        Engine::Resources::RegisterTemplate(kAssignPopupPath, BuildAssignPopup);
    }
    UIPrefabs::Paths.try_emplace(WeaponAssignPopup::kShortName, kAssignPopupPath);
}

} // namespace PartsPopupLayout
