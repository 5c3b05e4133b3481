/*
 * Builds the object trees of the crafting hub and its popups in code and registers a builder for
 * each under a resource path. Handler names are bound to member functions during static
 * initialization, and the builders then attach buttons to those handlers by name. Each builder
 * makes a screen root, puts the screen's component on it and fills that component's references as
 * the children are created. Pieces that repeat, such as tiles, tabs and cost items, are built once
 * as inactive templates. RegisterTemplates is the entry point and links each screen's short name
 * to its path.
 */
#include "city/crafting/CraftingLayouts.h"

#include <string>

#include "city/crafting/CraftingCraftPopup.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/crafting/CraftingSidePopups.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using namespace ScreenLayout;

namespace {

// Each path serves twice in Add: as the key of the builder in Resources and as the value stored
// for the short name in UIPrefabs::Paths. Using one constant for both keeps the two in step.
constexpr const char* kHubPath = "UI/FrontEnd/Crafting/Hub";
constexpr const char* kCraftPath = "UI/Popups/Crafting/Craft";
constexpr const char* kResultsPath = "UI/Popups/Crafting/Results";
constexpr const char* kLootTablePath = "UI/Popups/Crafting/LootTable";
constexpr const char* kSwapPath = "UI/Popups/Crafting/SwapBoost";
constexpr const char* kModalsPath = "UI/Popups/Crafting/Modals";

// The hub's backdrop; kTile below is shared by the recipe tiles and the content boxes of the
// popups.
const Engine::Color kBackground(0.1f, 0.12f, 0.18f);
const Engine::Color kTile(0.18f, 0.2f, 0.3f);

// The bool exists to give the lambda a moment to run: before RegisterTemplates can be called from
// normal code, during static initialization. Nothing reads it, hence maybe_unused. The strings
// must match the names the builders pass to their buttons letter for letter, because the compiler
// can't check them; renaming a handler means changing both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    // Back is inherited, not declared by the hub itself, but it is registered for the hub's type
    // because the hub is the target of the back button.
    Register<CraftingHubScreen>("Back", &CraftingHubScreen::Back);
    Register<CraftingHubTabButton>("OnClickSelf", &CraftingHubTabButton::OnClickSelf);
    Register<CraftingRecipeTile>("OnClickTile", &CraftingRecipeTile::OnClickTile);
    Register<CraftingRecipeTile>("OnClickAdd", &CraftingRecipeTile::OnClickAdd);
    Register<CraftingRecipeTile>("OnClickSubtract", &CraftingRecipeTile::OnClickSubtract);
    Register<CraftingRecipeTile>("OnClickCancel", &CraftingRecipeTile::OnClickCancel);
    Register<CraftingRecipeTile>("OnClickFinishNow", &CraftingRecipeTile::OnClickFinishNow);
    Register<CraftingCraftPopup>("OnClickCraft", &CraftingCraftPopup::OnClickCraft);
    Register<CraftingCraftPopup>("OnClickInstant", &CraftingCraftPopup::OnClickInstant);
    Register<CraftingCraftPopup>("OnClickInfo", &CraftingCraftPopup::OnClickInfo);
    Register<CraftingCraftPopup>("OnClickLeftButton", &CraftingCraftPopup::OnClickLeftButton);
    Register<CraftingCraftPopup>("OnClickRightButton", &CraftingCraftPopup::OnClickRightButton);
    Register<CraftingResultsPopup>("OnClickAction", &CraftingResultsPopup::OnClickAction);
    Register<CraftingCraftSwapBoostPopup>("OnClickSwap", &CraftingCraftSwapBoostPopup::OnClickSwap);
    return true;
}();

// Makes a button and ties its click to a method of target by name, so the name has to be one
// registered above for the target's type. Pass label to get the button's text object back, for
// buttons whose text is written later; leave it null when the text is fixed.
Engine::Button* Listened(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                         const std::string& text, Engine::Object* target, const char* method,
                         Engine::TextLabel** label = nullptr) {
    Engine::Button* button = MakeButton(name, parent, at, size, text, label);
    button->onClick.AddPersistentListener(target, method);
    return button;
}

// Makes a box that lines up its children in a row or a column and returns its transform, which
// serves as the parent for the tiles.
Engine::Transform* Row(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                       bool vertical, float spacing) {
    Engine::GameObject* go = Box(name, parent, at, size);
    // The pointer has the type common to both layout groups, so the settings below are written
    // once for rows and columns.
    Engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (vertical) {
        group = go->AddComponent<Engine::VerticalLayoutGroup>();
    } else {
        group = go->AddComponent<Engine::HorizontalLayoutGroup>();
    }
    // With size control and forced expansion off, children keep the size they were built with and
    // spare room is not shared out among them. In the recipe column, tiles 250 high with a spacing
    // of 16 therefore start 266 apart.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(spacing);
    return go->transform();
}

// The blank for one required material: a slot for the item, the owned amount and a check mark. The
// recipe tile and the craft popup each build a blank of their own, so a change here shows in both.
CraftingMaterialTile* MaterialTemplate(Engine::Transform* parent) {
    Engine::GameObject* go = Box("MaterialTile", parent, {0, 0}, {200, 90});
    auto* tile = go->AddComponent<CraftingMaterialTile>();
    tile->ItemAttachPoint.Reset(Box("Item", go->transform(), {-60, 0}, {80, 80})->transform());
    tile->val_AmtOwned.Reset(BlankText("Owned", go->transform(), {40, 0}, {120, 60}, 28));
    Engine::GameObject* check = Box("ReqCheck", go->transform(), {85, 30}, {30, 30});
    Paint(check, Engine::Color(0.3f, 0.85f, 0.35f));
    tile->ReqCheck.Reset(check);
    // Hidden, so that the blank itself doesn't show beside the real material tiles.
    go->SetActive(false);
    return tile;
}

// Builds the recipe tile as a stack of full-size blocks, one per state, over a common base. Later
// siblings are drawn over earlier ones, so the order of creation matters: the locked and grayed
// covers must come after the blocks they dim.
CraftingRecipeTile* RecipeTemplate(Engine::Transform* parent) {
    Engine::GameObject* go = Box("RecipeTile", parent, {0, 0}, {920, 250});
    Paint(go, kTile, "UI_Button");
    auto* tile = go->AddComponent<CraftingRecipeTile>();
    Engine::Button* main = go->AddComponent<Engine::Button>();
    // The whole tile is a button, and its clicks go to the tile's own script rather than to the
    // hub.
    main->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->button.Reset(main);
    Engine::Transform* t = go->transform();

    // Icon, name and materials hang under this block, so switching it off hides them together.
    Engine::GameObject* display = Fill("DisplayBlock", t);
    tile->displayBlock.Reset(display);
    tile->img_RecipeIcon.Reset(ArtImage("Icon", display->transform(), {-380, 40}, {120, 120}));
    tile->val_RecipeName.Reset(BlankText("Name", display->transform(), {-60, 80}, {500, 60}, 40));
    Engine::GameObject* materials = Box("MaterialsBlock", display->transform(), {80, -50}, {700, 110});
    tile->MaterialsBlock.Reset(materials);
    tile->MaterialTilesGrid.Reset(Row("MaterialTilesGrid", materials->transform(), {0, 0}, {700, 100}, false, 10));
    // The blank hangs under the tile and not in MaterialTilesGrid, so the grid starts out empty.
    tile->materialTemplate.Reset(MaterialTemplate(t));

    Engine::GameObject* running = Fill("InProgressBlock", t);
    tile->inProgressBlock.Reset(running);
    Engine::Transform* r = running->transform();
    tile->val_CraftingCount.Reset(BlankText("Count", r, {-200, 80}, {480, 60}, 38));
    tile->val_CraftingTimer.Reset(BlankText("Timer", r, {-200, 20}, {480, 50}, 32));
    Engine::GameObject* track = Box("ProgressTrack", r, {-200, -30}, {480, 20});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.15f));
    tile->progressTrackRect.Reset(track->GetComponent<Engine::RectTransform>());
    // The fill is built as wide as its track, 480, which looks like a finished job until the tile
    // sets its size. The tile gets the rects of both, not their images.
    Engine::GameObject* fill = Box("ProgressFill", track->transform(), {0, 0}, {480, 20});
    Paint(fill, Engine::Color(0.3f, 0.7f, 1.0f));
    tile->progressFillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    // Stretched over the whole track and created after the fill, so it lies on top; its 0.6 alpha
    // lets the fill show through.
    Engine::GameObject* pulse = Fill("ProgressFillPulse", track->transform());
    Paint(pulse, Engine::Color(0.5f, 0.85f, 1.0f, 0.6f));
    tile->progressFillPulse.Reset(pulse);
    // Minus and cancel have the same place and size, so the tile has to show one at a time. With
    // both active, cancel would cover minus, being the later sibling.
    tile->minusButton.Reset(Listened("MinusButton", r, {-360, -90}, {120, 80}, "-", tile, "OnClickSubtract"));
    tile->cancelButton.Reset(Listened("CancelButton", r, {-360, -90}, {120, 80}, "X", tile, "OnClickCancel"));
    Engine::Button* add = Listened("AddButton", r, {-220, -90}, {120, 80}, "+", tile, "OnClickAdd");
    tile->addButton.Reset(add);
    Engine::GameObject* addIcon = Box("img_AddIcon", add->transform(), {0, 0}, {60, 60});
    // The button's label already exists at this point, so without this the icon would be the last
    // child and cover the plus sign.
    addIcon->transform()->SetAsFirstSibling(); // under the label
    tile->img_AddIcon.Reset(Paint(addIcon, Engine::Color(0.3f, 0.85f, 0.35f)));
    Engine::Button* finish =
        Listened("FinishNowButton", r, {280, -60}, {260, 110}, "", tile, "OnClickFinishNow");
    // This button has no text of its own: the art component shows a price instead, and it gets its
    // price group, icon, cost label and button by hand here.
    auto* finishArt = finish->gameObject()->AddComponent<UIButtonArt>();
    finishArt->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    Engine::GameObject* priceGroup = Box("BottomPriceGroup", finish->transform(), {0, 0}, {240, 60});
    finishArt->BottomPriceGroup.Reset(priceGroup);
    finishArt->img_PurchaseIcon.Reset(
        ArtImage("img_PurchaseIcon", priceGroup->transform(), {-80, 0}, {44, 44}));
    finishArt->val_PurchaseCost.Reset(
        KeyLabel(Box("val_PurchaseCost", priceGroup->transform(), {30, 0}, {160, 60}), "", 32));
    finishArt->parentButton.Reset(finish);
    // The tile keeps the art component, not the button; the button is reached through
    // parentButton.
    tile->finishNowButton.Reset(finishArt);
    tile->boostPipGrid.Reset(Row("BoostPips", r, {200, 80}, {300, 40}, false, 8));
    Engine::GameObject* pip = Box("Pip", r, {0, 0}, {30, 30});
    auto* pipScript = pip->AddComponent<CraftingRecipeTileBoostPip>();
    // Both marks start active with Done over Running, so a pip looks finished until one of them is
    // switched off.
    Engine::GameObject* pipRunning = Fill("Running", pip->transform());
    Paint(pipRunning, Engine::Color(0.3f, 0.7f, 1.0f));
    Engine::GameObject* pipDone = Fill("Done", pip->transform());
    Paint(pipDone, Engine::Color(0.5f, 0.5f, 0.5f));
    pipScript->inProgressRoot.Reset(pipRunning);
    pipScript->completedRoot.Reset(pipDone);
    pip->SetActive(false);
    tile->pipTemplate.Reset(pipScript);
    // This block and the complete, locked and grayed ones start hidden. The display block stays
    // on, so a new tile begins as a plain recipe.
    running->SetActive(false);

    Engine::GameObject* complete = Fill("ProgressCompleteBlock", t);
    tile->progressCompleteBlock.Reset(complete);
    tile->val_CraftedCount.Reset(BlankText("CraftedCount", complete->transform(), {0, 0}, {800, 90}, 48));
    complete->SetActive(false);

    Engine::GameObject* locked = Fill("LockedBlock", t);
    Paint(locked, Engine::Color(0, 0, 0, 0.6f));
    tile->lockedBlock.Reset(locked);
    // The block is its own background: both references name one object, so hiding either hides the
    // shade and the requirement text together. The grayed block below is built the same way.
    tile->lockedBG.Reset(locked);
    tile->val_LockedRequirement.Reset(BlankText("Requirement", locked->transform(), {0, 0}, {800, 80}, 32));
    locked->SetActive(false);

    Engine::GameObject* grayed = Fill("GrayedBlock", t);
    Paint(grayed, Engine::Color(0.3f, 0.3f, 0.3f, 0.6f));
    tile->grayedBlock.Reset(grayed);
    tile->grayedBG.Reset(grayed);
    grayed->SetActive(false);
    // The error text belongs to the tile and to none of the blocks, so it can appear in whichever
    // state the tile is in. Being created after the covers, it is also drawn above them.
    tile->val_ErrorMessage.Reset(BlankText("Error", t, {0, -100}, {800, 40}, 28));
    tile->showErrorMessageTween.Reset(Fade(tile->val_ErrorMessage->gameObject(), t, "ShowErrorMessage", true, 0.2f, false));
    go->SetActive(false);
    return tile;
}

// Builds the blank for one tab. The label is created before the gray cover and is dimmed by it;
// the selection mark, icon, fill and badge come after it and stay bright.
CraftingHubTabButton* TabTemplate(Engine::Transform* parent) {
    Engine::GameObject* go = Box("Tab", parent, {0, 0}, {160, 120});
    Paint(go, Engine::Color(0.2f, 0.3f, 0.5f), "UI_Button");
    auto* tab = go->AddComponent<CraftingHubTabButton>();
    Engine::Button* button = go->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tab, "OnClickSelf");
    tab->button.Reset(button);
    tab->val_Label.Reset(BlankText("Label", go->transform(), {0, 0}, {150, 60}, 34));
    Engine::GameObject* cover = Fill("GrayDownCover", go->transform());
    Paint(cover, Engine::Color(0.3f, 0.3f, 0.3f, 0.6f));
    tab->grayDownCover.Reset(cover);
    cover->SetActive(false);
    Engine::GameObject* mark = Box("Selected", go->transform(), {0, -55}, {150, 10});
    Paint(mark, Engine::Color(1.0f, 0.8f, 0.2f));
    tab->selectedMark.Reset(mark);
    tab->img_Icon.Reset(ArtImage("Icon", go->transform(), {-45, 10}, {60, 60}));
    Engine::Image* fill = Paint(Box("Fill", go->transform(), {0, 50}, {150, 10}), Engine::Color(0.3f, 0.7f, 1.0f));
    // Starts empty, so a tab whose building runs no job shows no progress bar.
    fill->SetFillAmount(0);
    tab->img_Fill.Reset(fill);
    Engine::GameObject* badge = Box("StackBubble", go->transform(), {65, 45}, {25, 25});
    tab->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    // Hidden at first, which agrees with the tab's badgeCount starting at 0.
    badge->SetActive(false);
    // One sprite for each CraftVerb and one for the locked tab.
    tab->sprite_Locked = Engine::Sprite::Create("UI_Tab_Locked", {64, 64});
    tab->sprite_Craft = Engine::Sprite::Create("UI_Tab_Craft", {64, 64});
    tab->sprite_Forge = Engine::Sprite::Create("UI_Tab_Forge", {64, 64});
    tab->sprite_Train = Engine::Sprite::Create("UI_Tab_Train", {64, 64});
    tab->sprite_Boost = Engine::Sprite::Create("UI_Tab_Boost", {64, 64});
    go->SetActive(false);
    return tab;
}

// Builds the hub: backdrop, back button, tab row and the scrolling recipe list. Its order of 10 is
// below the 14 and 16 of the popups, so these open over it.
Engine::GameObject* BuildHub() {
    Engine::GameObject* root = ScreenRoot("UI_FrontEnd_Crafting_Hub", 10);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* hub = root->AddComponent<CraftingHubScreen>();
    Engine::Transform* at = root->transform();
    KeyButton("BackButton", at, {-420, 860}, {180, 110}, "!!BACK", hub, "Back");
    // The row is 900 wide: five tabs of 160 with gaps of 12 take 848 and fit, while a sixth would
    // bring it to 1020.
    hub->tabGrid.Reset(Row("TabGrid", at, {0, 500}, {900, 130}, false, 12));
    // The recipes scroll under a fixed window, which ends above the chat strip; the list grows
    // downward from its top.
    Engine::GameObject* viewport = Box("RecipeViewport", at, {0, -180}, {940, 860});
    // Three recipe tiles need 3 * 250 + 2 * 16 = 782 and fit the 860 window; four need 1048, which
    // leaves 188 to scroll.
    Engine::Transform* grid = Row("RecipeGrid", viewport->transform(), {0, 0}, {940, 860}, true, 16);
    auto* gridRect = grid->gameObject()->GetComponent<Engine::RectTransform>();
    // Anchors and pivot go to the top edge so that added height extends downward. With a centred
    // pivot the list would grow both ways and push its first tile out of the window.
    gridRect->SetAnchorMin({0.5f, 1.0f});
    gridRect->SetAnchorMax({0.5f, 1.0f});
    gridRect->SetPivot({0.5f, 1.0f});
    // Zero is measured from the anchors and pivot just set, so this puts the list's top edge on
    // the window's top edge.
    gridRect->SetAnchoredPosition({0, 0});
    // Makes the list as tall as its tiles need. Without the fitter it would keep its built height
    // of 860, the same as the window, and there would be nothing to scroll.
    grid->gameObject()->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    // The window object carries the scroll rect and is also its viewport; the list, its child, is
    // the content that moves.
    scroll->SetViewport(viewport->GetComponent<Engine::RectTransform>());
    scroll->SetContent(gridRect);
    hub->recipeGrid.Reset(grid);
    hub->recipeScroller.Reset(scroll);
    // Both tweens fade the window but hang on the screen root, so they are not children of the
    // object they fade.
    hub->hideScrollerTween.Reset(Fade(viewport, at, "HideScrollerTween", false, 0.15f, false));
    hub->showScrollerTween.Reset(Fade(viewport, at, "ShowScrollerTween", true, 0.15f, false));
    // The two blanks are children of the root, not of the grids, so the grids hold nothing until
    // the hub fills them.
    hub->recipeTemplate.Reset(RecipeTemplate(at));
    hub->tabTemplate.Reset(TabTemplate(at));
    return root;
}

// A framed popup's root and content box.
template <class T> T* Framed(const std::string& name, int order, Engine::Vector2 size, Engine::GameObject*& root,
                             Engine::Transform*& content) {
    // root and content are set in here, so callers pass in null pointers and may use them after
    // the call. T must have the four members set below.
    root = ScreenRoot(name, order);
    // Created before the content box, so the frame is drawn behind it.
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* box = Box("Content", root->transform(), {0, -40}, size);
    Paint(box, kTile);
    auto* popup = root->AddComponent<T>();
    popup->NoTitleBarTrigger = true;
    popup->showCloseButton = true;
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(box);
    content = box->transform();
    return popup;
}

// Builds the craft popup: recipe, materials, cost, capacity, and the instant and craft buttons.
Engine::GameObject* BuildCraft() {
    Engine::GameObject* root = nullptr;
    Engine::Transform* c = nullptr;
    auto* popup = Framed<CraftingCraftPopup>("UI_FrontEnd_Crafting_Craft", 14, {940, 1300}, root, c);
    // Both fades work on the content box alone, so the frame behind it stays visible while the
    // content changes.
    popup->fadeContentOutTween.Reset(Fade(c->gameObject(), root->transform(), "FadeContentOut", false, 0.12f, false));
    popup->fadeContentInTween.Reset(Fade(c->gameObject(), root->transform(), "FadeContentIn", true, 0.12f, false));
    popup->val_Title.Reset(BlankText("Title", c, {0, 580}, {700, 80}, 46));
    popup->img_RecipeIcon.Reset(ArtImage("img_RecipeIcon", c, {-330, 460}, {110, 110}));
    // The info button and the two arrows each sit in a root box of their own, and the popup gets
    // that box, so it can show or hide each one as a unit.
    Engine::GameObject* info = Box("InfoButtonRoot", c, {400, 580}, {100, 100});
    popup->InfoButtonRoot.Reset(info);
    Listened("InfoButton", info->transform(), {0, 0}, {90, 90}, "i", popup, "OnClickInfo");
    Engine::GameObject* left = Box("LeftButtonRoot", c, {-420, 300}, {100, 140});
    popup->LeftButtonRoot.Reset(left);
    Listened("LeftButton", left->transform(), {0, 0}, {90, 130}, "<", popup, "OnClickLeftButton");
    Engine::GameObject* right = Box("RightButtonRoot", c, {420, 300}, {100, 140});
    popup->RightButtonRoot.Reset(right);
    Listened("RightButton", right->transform(), {0, 0}, {90, 130}, ">", popup, "OnClickRightButton");
    popup->BoostDesc.Reset(BlankText("BoostDesc", c, {0, 460}, {800, 60}, 30));
    popup->MaterialTilesGrid.Reset(Row("MaterialTilesGrid", c, {0, 320}, {760, 100}, false, 10));
    popup->materialTemplate.Reset(MaterialTemplate(c));
    popup->CraftCostGrid.Reset(Row("CraftCostGrid", c, {0, 200}, {800, 70}, false, 16));
    // Unlike the material tile, the cost item has no script that holds its parts. Its icon and
    // price must be found among the children, so keep their names and component types when
    // changing the layout.
    Engine::GameObject* cost = Box("CostItem", c, {0, 0}, {180, 64});
    ArtImage("Icon", cost->transform(), {-60, 0}, {56, 56});
    BlankText("Price", cost->transform(), {30, 0}, {120, 60}, 32);
    cost->SetActive(false);
    popup->costItemTemplate.Reset(cost);
    Engine::GameObject* capacity = Box("CapacityRoot", c, {0, 110}, {400, 70});
    popup->CapacityRoot.Reset(capacity);
    // The red shade goes in first so that the number and the icon are drawn over it. It starts
    // active, so the popup has to hide it while there is room.
    Engine::GameObject* full = Fill("CapacityRootFullBG", capacity->transform());
    Paint(full, Engine::Color(0.7f, 0.2f, 0.2f, 0.6f));
    popup->CapacityRootFullBG.Reset(full);
    popup->val_Capacity.Reset(BlankText("Capacity", capacity->transform(), {30, 0}, {320, 60}, 32));
    popup->img_CapacityIcon.Reset(ArtImage("img_CapacityIcon", capacity->transform(), {-160, 0}, {56, 56}));
    popup->iconCrew = Engine::Sprite::Create("UI_Icon_Crew", {64, 64});
    Engine::GameObject* warning = Box("MaterialsWarningBlock", c, {0, 0}, {800, 80});
    popup->MaterialsWarningBlock.Reset(warning);
    popup->val_MaterialWarningInfo.Reset(BlankText("Warning", warning->transform(), {0, 0}, {800, 70}, 30));
    Engine::GameObject* timer = Box("TimerBlock", c, {0, -120}, {800, 80});
    popup->TimerBlock.Reset(timer);
    popup->val_BuildTime.Reset(BlankText("BuildTime", timer->transform(), {0, 0}, {800, 70}, 32));
    Engine::GameObject* buttons = Box("ButtonsBlock", c, {0, -400}, {880, 200});
    popup->ButtonsBlock.Reset(buttons);
    // Receives the button's label during the call below; the popup then keeps it to write the
    // price. It has to be read after the button is made, since it is null until then. craftText
    // works the same way.
    Engine::TextLabel* instantPrice = nullptr;
    popup->InstantButton.Reset(
        Listened("InstantButton", buttons->transform(), {-230, 0}, {380, 170}, "", popup, "OnClickInstant", &instantPrice));
    popup->val_InstantPrice.Reset(instantPrice);
    popup->img_InstantIcon.Reset(ArtImage("InstantIcon", popup->InstantButton->transform(), {-120, -40}, {50, 50}));
    Engine::TextLabel* craftText = nullptr;
    Engine::Button* craft =
        Listened("CraftButton", buttons->transform(), {230, 20}, {380, 130}, "", popup, "OnClickCraft", &craftText);
    popup->CraftButton.Reset(craft);
    popup->val_CraftButtonText.Reset(craftText);
    // A child of the buttons block and not of the craft button, so hiding that button alone leaves
    // this text on screen. The instant button's icon, by contrast, goes with its button.
    popup->val_CraftButtonTime.Reset(BlankText("CraftTime", buttons->transform(), {230, -70}, {380, 40}, 28));
    return root;
}

// Builds the results popup with two sections in the same area, one for a single reward and one for
// several. Both start active, so the popup has to choose one before it is shown.
Engine::GameObject* BuildResults() {
    Engine::GameObject* root = nullptr;
    Engine::Transform* c = nullptr;
    auto* popup = Framed<CraftingResultsPopup>("UI_FrontEnd_Crafting_Results", 16, {900, 1100}, root, c);
    popup->val_Title.Reset(BlankText("Title", c, {0, 480}, {800, 80}, 46));
    Engine::GameObject* single = Box("SingleRewardSectionRoot", c, {0, 120}, {800, 600});
    popup->SingleRewardSectionRoot.Reset(single);
    popup->SingleRewardAttachPoint.Reset(Box("SingleRewardAttachPoint", single->transform(), {0, 120}, {200, 200})->transform());
    popup->val_SingleItemTitle.Reset(BlankText("SingleItemTitle", single->transform(), {0, -40}, {700, 70}, 40));
    // Shares its space with the shard section below. This one starts hidden and the shard one
    // visible, so a reward that needs this block must swap the two.
    Engine::GameObject* crew = Box("WeaponInfoRoot", single->transform(), {0, -170}, {700, 160});
    popup->WeaponInfoRoot.Reset(crew);
    popup->val_EffectList.Reset(BlankText("EffectList", crew->transform(), {0, 0}, {700, 150}, 28));
    crew->SetActive(false);
    Engine::GameObject* shards = Box("ShardInfoRoot", single->transform(), {0, -160}, {700, 100});
    popup->ShardInfoRoot.Reset(shards);
    popup->val_Shards.Reset(BlankText("Shards", shards->transform(), {0, 0}, {600, 60}, 34));
    Engine::GameObject* glow = Box("ReadyGlow", shards->transform(), {0, -45}, {600, 10});
    Paint(glow, Engine::Color(1.0f, 0.85f, 0.2f));
    popup->readyGlow.Reset(glow);
    Engine::GameObject* track = Box("ProgBarTrack", shards->transform(), {0, -70}, {600, 24});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.15f));
    popup->progBarTrackRect.Reset(track->GetComponent<Engine::RectTransform>());
    // The new fill under the old one: the part gained shows past the old fill's end.
    Engine::GameObject* newFill = Box("ProgBarFillNew", track->transform(), {0, 0}, {600, 24});
    Paint(newFill, Engine::Color(0.3f, 0.85f, 0.35f));
    popup->progBarFillNewRect.Reset(newFill->GetComponent<Engine::RectTransform>());
    // With the old fill at 180 and the new one at 300 from the same left edge, the last 120 show
    // in the new colour. Swapping the order of creation would hide the old fill completely.
    Engine::GameObject* oldFill = Box("ProgBarFillOld", track->transform(), {0, 0}, {600, 24});
    Paint(oldFill, Engine::Color(0.3f, 0.7f, 1.0f));
    popup->progBarFillOldRect.Reset(oldFill->GetComponent<Engine::RectTransform>());
    Engine::GameObject* grid = Box("ScrollerSectionRoot", c, {0, 100}, {820, 700});
    popup->ScrollerSectionRoot.Reset(grid);
    Engine::GameObject* view = Box("Scroller", grid->transform(), {0, 0}, {820, 600});
    auto* scroller = view->AddComponent<Engine::ScrollRect>();
    scroller->horizontal = false;
    popup->Scroller.Reset(scroller);
    Engine::Transform* tiles = Row("RewardTileGrid", view->transform(), {0, 0}, {800, 560}, false, 12);
    tiles->gameObject()->AddComponent<Engine::LayoutElement>();
    scroller->SetContent(tiles->gameObject()->GetComponent<Engine::RectTransform>());
    popup->RewardTileGrid.Reset(tiles);
    Engine::TextLabel* action = nullptr;
    Listened("ActionButton", c, {0, -440}, {420, 140}, "", popup, "OnClickAction", &action);
    popup->val_ActionText.Reset(action);
    return root;
}

// Builds the loot table popup. The grid is left empty and no blank is made for its tiles, so the
// popup has to supply them itself.
Engine::GameObject* BuildLootTable() {
    Engine::GameObject* root = nullptr;
    Engine::Transform* c = nullptr;
    auto* popup = Framed<CraftingLootTablePopup>("UI_FrontEnd_Crafting_LootTable", 16, {860, 700}, root, c);
    popup->val_Heading.Reset(BlankText("Heading", c, {0, 260}, {780, 70}, 34));
    popup->LootTableTileGrid.Reset(Row("LootTableTileGrid", c, {0, 0}, {780, 300}, false, 12));
    return root;
}

// Builds the popup for swapping a running boost. Its texts, the button's included, are blank here
// and are filled through the references the popup keeps.
Engine::GameObject* BuildSwap() {
    Engine::GameObject* root = nullptr;
    Engine::Transform* c = nullptr;
    auto* popup = Framed<CraftingCraftSwapBoostPopup>("UI_FrontEnd_Crafting_SwapBoost", 16, {860, 700}, root, c);
    popup->val_BoostInProgress.Reset(BlankText("BoostInProgress", c, {0, 220}, {780, 70}, 34));
    popup->val_Timer.Reset(BlankText("Timer", c, {0, 120}, {780, 70}, 40));
    popup->val_DeactivateBoost.Reset(BlankText("DeactivateBoost", c, {0, 0}, {780, 70}, 30));
    popup->img_BoostIcon.Reset(ArtImage("BoostIcon", c, {-330, 220}, {110, 110}));
    Engine::TextLabel* swapLabel = nullptr;
    popup->swapButton.Reset(Listened("SwapButton", c, {0, -220}, {420, 140}, "", popup, "OnClickSwap", &swapLabel));
    popup->val_SwapLabel.Reset(swapLabel);
    return root;
}

// A bare frame and content box. The popup Framed returns is ignored because there are no more
// references to fill; c is there because Framed needs somewhere to put the content.
Engine::GameObject* BuildModals() {
    Engine::GameObject* root = nullptr;
    Engine::Transform* c = nullptr;
    Framed<CraftingModalsPopup>("UI_FrontEnd_Crafting_Modals", 16, {860, 700}, root, c);
    return root;
}

// Registers a builder and its short name unless they are already there, so repeated calls do no
// harm. The function itself is handed over, not a finished tree.
void Add(const char* path, const char* shortName, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    // try_emplace keeps an existing entry: a short name that already leads to another path keeps
    // that path, even if the builder above was registered just now.
    UIPrefabs::Paths.try_emplace(shortName, path);
}

} // namespace

namespace CraftingLayouts {

// The calls don't depend on each other, so their order is free; a new screen needs a path, a
// builder and a line here. This is the one function other code can call in this source, so when it
// is linked from a static library, the call is also what pulls in the handler registration at the
// top.
void RegisterTemplates() {
    Add(kHubPath, CraftingHubScreen::kShortName, BuildHub);
    Add(kCraftPath, CraftingCraftPopup::kShortName, BuildCraft);
    Add(kResultsPath, CraftingResultsPopup::kShortName, BuildResults);
    Add(kLootTablePath, CraftingLootTablePopup::kShortName, BuildLootTable);
    Add(kSwapPath, CraftingCraftSwapBoostPopup::kShortName, BuildSwap);
    Add(kModalsPath, CraftingModalsPopup::kShortName, BuildModals);
}

} // namespace CraftingLayouts
