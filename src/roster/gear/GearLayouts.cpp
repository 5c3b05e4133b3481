// Every button is bound by method name, so each screen made from a template calls itself.
#include "roster/gear/GearLayouts.h"

#include <string>
#include <tuple>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/components/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/Tweens.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "roster/gear/GearEquipAllController.h"
#include "roster/gear/GearEquipController.h"
#include "roster/gear/GearLevelUpController.h"
#include "roster/gear/GearTiles.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using namespace ScreenLayout;

// Positions in this code are offsets from the parent's centre with y upwards, so a box at y 330
// sits above one at -60. The text starts empty and stays so until a controller writes to the
// label, which is why every caller keeps the pointer returned here.
Engine::TextLabel* LabelIn(const char* name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                           int fontSize) {
    return Label(Box(name, parent, at, size), "", fontSize);
}

// A price icon beside a price, driven by a button art so that it shows the currency's icon as the
// game's other prices do.
UIButtonArt* PriceArt(Engine::Transform* parent, Engine::Vector2 at) {
    // The holder is the object that carries the art, and the painted box inside it is what the art
    // draws its icon on. Hiding or moving the parent takes both along.
    Engine::GameObject* holder = Box("PriceIcon", parent, at, {40, 40});
    auto* art = holder->AddComponent<UIButtonArt>();
    art->img_PurchaseIcon.Reset(
        Paint(Box("Icon", holder->transform(), {0, 0}, {40, 40}), Engine::Color::white()));
    return art;
}

// Builds the slot at 150 by 200, the size of the anchors that FillPanel lays out 160 apart. The
// equip tween starts at 1.05, where the root is 157.5 wide, so there is room for the swell but not
// for a much larger factor.
Engine::GameObject* BuildSlot() {
    Engine::GameObject* root = Box("GearSlot", nullptr, {0, 0}, {150, 200});
    auto* view = root->AddComponent<RosterSuperstarGearSlotController>();
    Engine::Transform* t = root->transform();
    Engine::Button* button = MakeButton("Button", t, {0, 0}, {150, 200}, "");
    // The handler is found by its name in a string, so renaming OnTap means changing this text
    // too. The view has to be added before this point because the listener needs it as its target.
    button->onClick.AddPersistentListener(view, "OnTap");
    view->button.Reset(button);
    auto* press = button->gameObject()->AddComponent<UIButtonScale>();
    press->mButtonRoot.Reset(button);
    view->buttonScale.Reset(press);
    view->itemArea.Reset(Box("ItemArea", t, {0, 30}, {110, 110}));
    Paint(view->itemArea.Get(), Engine::Color(0.9f, 0.8f, 0.3f, 0.9f));
    // The equip, craft, find and lock icons share one spot at the slot's upper right. They stand
    // for alternative states, and two shown together would cover each other.
    view->equipIcon.Reset(Box("EquipIcon", t, {50, 70}, {30, 30}));
    Paint(view->equipIcon.Get(), Engine::Color(0.2f, 0.9f, 0.3f));
    view->craftIcon.Reset(Box("CraftIcon", t, {50, 70}, {30, 30}));
    Paint(view->craftIcon.Get(), Engine::Color(0.3f, 0.6f, 1.0f));
    view->findIcon.Reset(Box("FindIcon", t, {50, 70}, {30, 30}));
    Paint(view->findIcon.Get(), Engine::Color(1.0f, 0.6f, 0.2f));
    view->lockIcon.Reset(Box("LockIcon", t, {50, 70}, {30, 30}));
    Paint(view->lockIcon.Get(), Engine::Color(0.6f, 0.6f, 0.6f));
    // The flash's template: each equip shows a copy of it over the slot for a moment.
    view->equipEffectTemplate.Reset(Box("EquipEffectTemplate", t, {0, 30}, {130, 130}));
    // The flash is 130 square and lies over the button. Taking it out of hit testing lets a tap
    // made during the flash still reach the button beneath.
    Paint(view->equipEffectTemplate.Get(), Engine::Color(1, 1, 1, 0.3f))->raycastTarget = false;
    // Kept within the anchor's 160 of width so that it never covers a neighbour.
    view->equipTween.Reset(Scale(root, t, "EquipTween", 1.05f, 1.0f, 0.3f));
    view->equipTween->ResetOnPlay = true;
    // The state's label sits on the button so that the slot reads as the button it names.
    view->label.Reset(LabelIn("Label", button->transform(), {0, -60}, {150, 40}, 22));
    view->lockLevelLabel.Reset(LabelIn("LockLevel", t, {0, -90}, {150, 30}, 20));
    // These parts start hidden so that a new slot claims no state before the controller has filled
    // it. The button and the two labels stay active, the labels being empty at this point.
    for (auto* part : {view->itemArea.Get(), view->equipIcon.Get(), view->craftIcon.Get(),
                       view->findIcon.Get(), view->lockIcon.Get(), view->equipEffectTemplate.Get()}) {
        part->SetActive(false);
    }
    // The slot's root is switched off as well as its parts, unlike the popup roots built below.
    // Turning on an icon has no visible effect while the root is inactive.
    root->SetActive(false);
    return root;
}

// Builds the equip popup as a column of blocks that the controller shows or hides by mode. Frame
// and content are siblings under the root, so a tween on the content leaves the frame still.
Engine::GameObject* BuildEquip() {
    Engine::GameObject* root = ScreenRoot("GearEquipPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 1000});
    // The controller is added before any button is made, because each KeyButton call below needs
    // it as the target of its tap.
    auto* screen = root->AddComponent<GearEquipController>();
    Engine::Transform* c = content->transform();
    screen->activeGearBlock.Reset(Box("ActiveGear", c, {0, 330}, {900, 260}));
    Engine::Transform* a = screen->activeGearBlock->transform();
    screen->itemArea.Reset(Box("ItemArea", a, {-330, 0}, {180, 180})->transform());
    screen->nameLabel.Reset(LabelIn("Name", a, {120, 80}, {600, 50}, 34));
    screen->countLabel.Reset(LabelIn("Count", a, {120, 25}, {600, 40}, 28));
    screen->statsLabel.Reset(LabelIn("Stats", a, {120, -60}, {600, 100}, 26));
    screen->checkMark.Reset(Box("CheckMark", a, {380, 80}, {60, 60}));
    Paint(screen->checkMark.Get(), Engine::Color(0.2f, 0.9f, 0.3f));
    // The craft chain takes exactly the place and size of the active gear block, so the two are
    // alternatives. A change to one rectangle belongs in the other as well.
    screen->craftListBlock.Reset(Box("CraftList", c, {0, 330}, {900, 260}));
    screen->craftListArea.Reset(Box("Chain", screen->craftListBlock->transform(), {0, 0}, {900, 220})->transform());
    screen->requirementBlock.Reset(Box("Requirement", c, {0, 170}, {900, 50}));
    screen->requirementLabel.Reset(Label(screen->requirementBlock.Get(), "", 26));
    screen->craftBlock.Reset(Box("Craft", c, {0, -60}, {900, 420}));
    Engine::Transform* k = screen->craftBlock->transform();
    // Within the craft block the grid spans y -100 to 200 and the craft button -200 to -120, which
    // leaves 20 between them. A taller grid would run into the button.
    screen->recipeGrid.Reset(Box("Recipe", k, {0, 50}, {900, 300})->transform());
    screen->craftButton.Reset(KeyButton("CraftButton", k, {0, -160}, {300, 80}, "!!GEAR_SLOT_LABEL_CRAFT", screen,
                                        "OnTapCraft"));
    // The label spans x 150 to 350 and the button ends at x 150, so the price begins right at the
    // button's edge. Widening the button means moving the label.
    screen->craftPriceLabel.Reset(LabelIn("Price", k, {250, -160}, {200, 50}, 26));
    // The price's icon sits at the button's left end, clear of its caption.
    auto* craftArt = screen->craftButton->gameObject()->AddComponent<UIButtonArt>();
    craftArt->img_PurchaseIcon.Reset(Paint(
        Box("PriceIcon", screen->craftButton->transform(), {-125, 0}, {40, 40}), Engine::Color::white()));
    craftArt->img_PurchaseIcon->raycastTarget = false;
    screen->craftButtonArt.Reset(craftArt);
    // The tween's target is the whole content, but it is kept under the root, outside the object
    // it scales. It starts slightly large, at 1.05, and settles to normal size in 0.3 seconds.
    screen->craftEffectTween.Reset(Scale(content, root->transform(), "CraftEffect", 1.05f, 1.0f, 0.3f));
    screen->buttonBlock.Reset(Box("Buttons", c, {0, -390}, {900, 110}));
    Engine::Transform* b = screen->buttonBlock->transform();
    screen->equipButton.Reset(KeyButton("EquipButton", b, {-170, 0}, {300, 90}, "!!BTN_EQUIP", screen, "OnTapEquip"));
    screen->findButton.Reset(
        KeyButton("FindButton", b, {170, 0}, {300, 90}, "!!GEAR_SLOT_LABEL_FIND", screen, "OnTapFind"));
    screen->errorLabel.Reset(LabelIn("Error", c, {0, -470}, {900, 40}, 24));
    // Each tuple pairs the address of one of the screen's placeholder references with a rectangle,
    // so the Reset in the loop writes straight into the screen. The rectangles repeat those of the
    // craft block and the button block above; if either block is moved or resized, its tuple must
    // follow, or the gap opens in a different place from the block.
    for (auto [holder, at, size] : {std::tuple{&screen->craftBlockPlaceholder, Engine::Vector2{0, -60}, Engine::Vector2{900, 420}},
                                    std::tuple{&screen->buttonBlockPlaceholder, Engine::Vector2{0, -390}, Engine::Vector2{900, 110}}}) {
        Engine::GameObject* gap = Box("Gap", c, at, size);
        Paint(gap, Engine::Color(0, 0, 0, 0))->raycastTarget = false;
        // The gap begins outside any layout and takes up no room there until this flag is cleared.
        // Its fully transparent paint keeps it unseen in either state.
        gap->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
        holder->Reset(gap);
    }
    // What remains on is the active gear block and the equip and find buttons, so the popup starts
    // in its plain form and the controller adds the craft parts when the mode calls for them.
    for (auto* part : {screen->craftListBlock.Get(), screen->requirementBlock.Get(), screen->craftBlock.Get(),
                       screen->checkMark.Get()}) {
        part->SetActive(false);
    }
    // These two references and showCloseButton are not declared by GearEquipController; they come
    // from its base, PopupContentScreen. The popups below hand over the same three members at
    // their end.
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

// Builds the equip-all popup: a scrolling gear list on top, the materials row in the middle, then
// the warning and the action buttons. The list is nested as column, window and list, each with its
// own part in sizing.
Engine::GameObject* BuildEquipAll() {
    Engine::GameObject* root = ScreenRoot("GearEquipAllPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 1100});
    auto* screen = root->AddComponent<GearEquipAllController>();
    Engine::Transform* c = content->transform();
    // The list's window sits at the top of its column and takes the list's height (kept in
    // bounds by the popup each frame); a longer list scrolls inside it.
    Engine::GameObject* column = Box("GearColumn", c, {0, 300}, {900, 400});
    auto* stack = column->AddComponent<Engine::VerticalLayoutGroup>();
    // The column takes the window's height from the window's LayoutElement, so a height set there
    // resizes the window. With forced expansion off, a window for a short list is not stretched to
    // the column's full 400.
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandHeight(false);
    Engine::GameObject* window = Box("GearWindow", column->transform(), {0, 0}, {900, 400});
    screen->gearListLayout.Reset(window->AddComponent<Engine::LayoutElement>());
    Engine::GameObject* list = Box("GearList", window->transform(), {0, 0}, {900, 400});
    auto* listRect = list->GetComponent<Engine::RectTransform>();
    // Anchors and pivot are all at the top centre, so the list grows downwards as rows are added
    // and position zero shows the first row. With a centred pivot, added rows would push the first
    // one up out of the window.
    listRect->SetAnchorMin({0.5f, 1.0f});
    listRect->SetAnchorMax({0.5f, 1.0f});
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetAnchoredPosition({0, 0});
    auto* rows = list->AddComponent<Engine::VerticalLayoutGroup>();
    // The group places the rows but does not size them, so each row must bring its own width and
    // height.
    rows->SetChildControlWidth(false);
    rows->SetChildControlHeight(false);
    rows->SetChildForceExpandWidth(false);
    rows->SetChildForceExpandHeight(false);
    rows->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    rows->SetSpacing(10);
    // The fitter sets the list's height to its rows plus the gaps, which is what the scroll view
    // measures against the window. Three rows of 100, for example, give 3 x 100 + 2 x 10 = 320,
    // which fits in 400; four give 430 and scroll.
    list->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = window->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    // The window is both the scroll view's own object and its viewport, so resizing the window
    // also changes how far the list can scroll.
    scroll->SetViewport(window->GetComponent<Engine::RectTransform>());
    scroll->SetContent(listRect);
    screen->gearScroller.Reset(scroll);
    screen->gearList.Reset(list->transform());
    screen->materialsBlock.Reset(Box("Materials", c, {0, -150}, {900, 160}));
    Engine::GameObject* grid = Box("Grid", screen->materialsBlock->transform(), {0, 0}, {900, 150});
    auto* cells = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    cells->SetChildControlWidth(false);
    cells->SetChildControlHeight(false);
    // Without forced expansion the cells gather around the middle instead of spreading over the
    // row. Five cells of 150 take 5 x 150 + 4 x 20 = 830 of the 900 available; a sixth would need
    // 1000.
    cells->SetChildForceExpandWidth(false);
    cells->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    cells->SetSpacing(20);
    screen->materialsGrid.Reset(grid->transform());
    // The flash over a consumed material: the tile fades out inside its fading group.
    Engine::GameObject* effect = Box("MaterialEffect", c, {0, 0}, {150, 150});
    auto* flash = effect->AddComponent<GearMaterialEffect>();
    Engine::GameObject* fading = Fill("Fading", effect->transform());
    flash->fadingGroup.Reset(fading->transform());
    // The tween works on the inner group, so a tile has to be placed under fadingGroup to fade
    // with it.
    flash->tween.Reset(Fade(fading, effect->transform(), "ConsumeTween", false, 0.1f, false));
    effect->SetActive(false);
    screen->materialEffectTemplate.Reset(flash);
    screen->warningBlock.Reset(Box("Warning", c, {0, -290}, {900, 70}));
    KeyLabel(Box("Text", screen->warningBlock->transform(), {-60, 0}, {700, 60}), "!!GEAR_EQUIP_ALL_WARNING", 24);
    Engine::Button* info =
        KeyButton("Info", screen->warningBlock->transform(), {400, 0}, {70, 60}, "?", screen, "OnClickInfo");
    screen->toolTipAnchor.Reset(info->gameObject());
    screen->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    screen->toolTipConfig->tailDirection = UIToolTipController::TailDirection::Up;
    Engine::TextLabel* actionText = nullptr;
    // The action and purchase buttons share one rectangle and one handler, and both leave this
    // function active, so the controller has to choose which is shown. MakeButton returns the
    // caption through its last argument, which lets the controller change the wording later.
    Engine::Button* action = MakeButton("Action", c, {0, -420}, {360, 100}, "", &actionText);
    action->onClick.AddPersistentListener(screen, "OnClickCraft");
    screen->actionButton.Reset(action);
    screen->actionLabel.Reset(actionText);
    Engine::TextLabel* purchaseText = nullptr;
    Engine::Button* purchase = MakeButton("Purchase", c, {0, -420}, {360, 100}, "", &purchaseText);
    purchase->onClick.AddPersistentListener(screen, "OnClickCraft");
    screen->purchaseButton.Reset(purchase);
    screen->purchaseLabel.Reset(purchaseText);
    // The offset is from the purchase button at y -420, so the icon lands at -345, level with the
    // price label. It ends at x -120 and the label begins at -110. The icon hides with the button,
    // but the label hangs on the content and must be switched separately.
    screen->purchaseArt.Reset(PriceArt(purchase->transform(), {-140, 75}));
    screen->priceLabel.Reset(LabelIn("Price", c, {40, -345}, {300, 40}, 26));
    screen->errorLabel.Reset(LabelIn("Error", c, {0, -500}, {900, 40}, 24));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

// Builds the level-up popup: the two levels on top, one row per gear slot, the bonus, and a paid
// or free button at the bottom.
Engine::GameObject* BuildLevelUp() {
    Engine::GameObject* root = ScreenRoot("GearLevelUpPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {1000, 1100});
    auto* screen = root->AddComponent<GearLevelUpController>();
    Engine::Transform* c = content->transform();
    screen->currentLevelLabel.Reset(LabelIn("CurrentLevel", c, {-200, 450}, {200, 70}, 48));
    screen->nextLevelLabel.Reset(LabelIn("NextLevel", c, {200, 450}, {200, 70}, 48));
    // Rows are 90 tall and 95 apart: the first is at y 330, the second at 235, the sixth at -145.
    // The sixth ends at -190, above the bonus box that starts at -230; a seventh would end at -285
    // and overlap it. Each pass adds one entry to all four lists, so one index names the same row
    // in each.
    for (int i = 0; i < GearLevelUpController::kSlotRows; ++i) {
        const float y = 330.0f - float(i) * 95;
        Engine::GameObject* block = Box(("Slot" + std::to_string(i)).c_str(), c, {0, y}, {900, 90});
        screen->descriptionBlocks.emplace_back(block);
        screen->slotImages.emplace_back(ArtImage("Item", block->transform(), {-390, 0}, {80, 80}));
        screen->numeralLabels.emplace_back(LabelIn("Numeral", block->transform(), {-290, 0}, {90, 80}, 32));
        screen->descriptionLabels.emplace_back(
            LabelIn("Description", block->transform(), {100, 0}, {680, 80}, 24));
    }
    screen->bonusImage.Reset(Box("BonusImage", c, {0, -280}, {900, 100}));
    // The label lies over the image with the same rectangle but is its sibling, not its child.
    // Hiding the image leaves the text showing, so both have to be switched.
    screen->bonusLabel.Reset(LabelIn("Bonus", c, {0, -280}, {900, 100}, 26));
    // This is a plain holder for the upgrade button and its price row, so that switching it takes
    // all of them along. The free holder below uses the same place and the same handler and starts
    // hidden, which makes the paid form the default.
    screen->costButton.Reset(Box("CostButton", c, {0, -430}, {360, 100}));
    Engine::Button* upgrade = KeyButton("Upgrade", screen->costButton->transform(), {0, 0}, {360, 100},
                                        "!!BTN_UPGRADE", screen, "OnTapUpgrade");
    // The price row over the button: the cost item's icon, then the price against the balance.
    screen->costIcon.Reset(ArtImage("CostIcon", screen->costButton->transform(), {-150, 75}, {40, 40}));
    auto* art = upgrade->gameObject()->AddComponent<UIButtonArt>();
    // Only the price text and the button are given to this art. The icon beside it is the screen's
    // own costIcon, so the picture and the price are set by separate paths.
    art->val_PurchaseCost.Reset(
        KeyLabel(Box("Price", screen->costButton->transform(), {30, 75}, {300, 40}), "", 26));
    art->parentButton.Reset(upgrade);
    screen->upgradeArt.Reset(art);
    screen->freeButton.Reset(Box("FreeButton", c, {0, -430}, {360, 100}));
    KeyButton("Free", screen->freeButton->transform(), {0, 0}, {360, 100}, "!!FREE", screen, "OnTapUpgrade");
    screen->freeButton->SetActive(false);
    screen->errorLabel.Reset(LabelIn("Error", c, {0, -510}, {900, 40}, 24));
    screen->levelUpSound = Engine::AudioClip::Named("SFX_Gear_LevelUp");
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

// A flying item of the upgrade sequence: its item appears, then rides from the start marker to
// the destination marker (moved to the screen's destination when the flight starts).
UpgradeSequence_GearTile* SequenceTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("SequenceGearTile", parent, {0, 0}, {150, 150});
    auto* tile = root->AddComponent<UpgradeSequence_GearTile>();
    Engine::Transform* t = root->transform();
    // The markers hang on the tile's root, outside the fading group and the item area, so they
    // keep still while the item moves between them. Both start at the centre, so a flight covers
    // no distance until one is moved.
    tile->startMarker.Reset(Box("Start", t, {0, 0}, {10, 10})->transform());
    tile->destinationMarker.Reset(Box("Destination", t, {0, 0}, {10, 10})->transform());
    Engine::GameObject* fading = Fill("Fading", t);
    tile->fadingGroup.Reset(fading->AddComponent<Engine::CanvasGroup>());
    // The tile starts fully transparent, so making its root active is not enough to show it; the
    // group's alpha has to be raised too.
    tile->fadingGroup->SetAlpha(0.0f);
    tile->itemArea.Reset(Box("ItemArea", fading->transform(), {0, 0}, {140, 140})->transform());
    tile->showTween.Reset(Scale(tile->itemArea->gameObject(), t, "ShowTween", 0.5f, 1.0f, 0.25f));
    Engine::GameObject* holder = Engine::GameObject::Create("TriggerTween", t);
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* trigger = holder->AddComponent<UITweenController>();
    trigger->DisableInput = false;
    auto* fly = holder->AddComponent<TweenTransform>();
    // The item area is held as a plain Transform, while the tween moves a RectTransform. If the
    // cast did not match, it would yield null and the tween would have no target.
    fly->target.Reset(dynamic_cast<Engine::RectTransform*>(tile->itemArea.Get()));
    fly->from.Reset(tile->startMarker.Get());
    fly->to.Reset(tile->destinationMarker.Get());
    fly->duration = 0.5f;
    // Waking comes last, after the target, both ends and the duration are set, so the controller
    // never wakes with a half-filled tween.
    holder->SetActive(true);
    tile->triggerTween.Reset(trigger);
    root->SetActive(false);
    return tile;
}

Engine::GameObject* BuildSequence() {
    Engine::GameObject* root = ScreenRoot("GearUpgradeSequence", 20);
    auto* screen = root->AddComponent<UpgradeSequenceController>();
    // A dark backdrop: the sequence plays over the hub, whose texts would show through.
    Paint(Fill("Backdrop", root->transform()), Engine::Color(0.02f, 0.03f, 0.06f, 0.92f));
    Engine::Transform* area = Box("GearArea", root->transform(), {0, 200}, {1000, 200})->transform();
    // Six anchors would run from x -400 to 400, centred in the area. FillPanel uses the same start
    // and step for the slots, so an item here shares its x offset with the slot of the same index;
    // change both together.
    for (int i = 0; i < UpgradeSequenceController::kGearAnchors; ++i) {
        const float x = -400.0f + float(i) * 160;
        screen->gearAnchors.emplace_back(
            Box(("GearAnchor" + std::to_string(i)).c_str(), area, {x, 0}, {150, 150})->transform());
    }
    screen->gearTileTemplate.Reset(SequenceTile(root->transform()));
    // The items fly down into the superstar, under the arrows that point the way.
    screen->destination.Reset(Box("Destination", root->transform(), {0, -500}, {10, 10})->transform());
    // The arrows span y -100 to 20, between the gear row, whose anchors end at 125, and the
    // banner, which starts at -140.
    Engine::GameObject* arrows = Box("Arrows", root->transform(), {0, -40}, {200, 120});
    screen->arrowsTween.Reset(Fade(arrows, root->transform(), "ArrowsTween", true, 0.3f, false));
    screen->bannerAnchor.Reset(Box("Banner", root->transform(), {0, -200}, {900, 120})->transform());
    return root;
}

// Adds one template and, when a short name is given, the path a screen is looked up by. Whatever
// is registered first stays: an existing template is not replaced, and try_emplace keeps an
// existing path. That makes repeated calls harmless.
void RegisterOne(const char* path, const char* shortName, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    if (shortName) {
        UIPrefabs::Paths.try_emplace(shortName, path);
    }
}

} // namespace

namespace GearLayouts {

void Register() {
    // The slot passes no short name because it is a part placed inside a panel, not a screen
    // opened by name.
    RegisterOne(kSlotPath, nullptr, BuildSlot);
    RegisterOne(kEquipPath, GearEquipController::kShortName, BuildEquip);
    RegisterOne(kEquipAllPath, GearEquipAllController::kShortName, BuildEquipAll);
    RegisterOne(kLevelUpPath, GearLevelUpController::kShortName, BuildLevelUp);
    RegisterOne(kSequencePath, UpgradeSequenceController::kShortName, BuildSequence);
}

// Adds the slot row, labels, buttons and tweens straight to an existing panel instead of
// registering a template. The anchors are appended, so a second call on the same panel would leave
// it with two sets.
void FillPanel(RosterSuperstarGearController& panel) {
    Engine::Transform* t = panel.gameObject()->transform();
    for (int i = 0; i < RosterSuperstarGearController::kSlotAnchors; ++i) {
        const float x = -400.0f + float(i) * 160;
        panel.slotAnchors.emplace_back(Box(("SlotAnchor" + std::to_string(i)).c_str(), t, {x, 0}, {150, 200})
                                           ->transform());
    }
    // The flyout's caption and close button hold the top row's left and right ends.
    panel.tierLabel.Reset(LabelIn("Tier", t, {210, 130}, {260, 60}, 30));
    panel.val_Locked.Reset(LabelIn("Locked", t, {0, -130}, {140, 60}, 20));
    // Upgrade and equip-all share the lower left place, offer and get-parts the lower right, so
    // one of each pair should show at a time. The locked label between them spans x -70 to 70, 20
    // clear of the buttons on either side.
    panel.upgradeButton.Reset(
        KeyButton("Upgrade", t, {-220, -130}, {260, 60}, "!!BTN_UPGRADE", &panel, "OnTapUpgrade"));
    panel.equipAllButton.Reset(
        KeyButton("EquipAll", t, {-220, -130}, {260, 60}, "!!GEAR_EQUIP_ALL", &panel, "OnTapUpgradeAll"));
    panel.offerButton.Reset(KeyButton("Offer", t, {220, -130}, {260, 60}, "!!GEAR_OFFER", &panel, "OnTapGearOffer"));
    // The bag's picture at the button's left end, clear of its caption.
    Engine::GameObject* offerArt = Box("OfferImage", panel.offerButton->transform(), {-105, 0}, {44, 44});
    // The paint is white with zero alpha, so no blank square shows before the controller has set a
    // picture and raised the alpha.
    panel.offerImage.Reset(Paint(offerArt, Engine::Color(1, 1, 1, 0)));
    panel.offerImage->raycastTarget = false;
    panel.getPartsButton.Reset(
        KeyButton("GetParts", t, {220, -130}, {260, 60}, "!!GEAR_GET_MORE", &panel, "OnTapGearStore"));
    // The get-parts button is left on, so it is the one button showing until the controller
    // decides between the others.
    for (auto* button : {panel.upgradeButton.Get(), panel.equipAllButton.Get(), panel.offerButton.Get()}) {
        button->gameObject()->SetActive(false);
    }
    // The panel shrinks away as the upgrade sequence takes over and grows back, at the size it
    // was laid out at, when the sequence hands the hub back.
    const float rest = t->localScale().x;
    // The resting scale is read at this moment, so the panel must already have its final scale. At
    // a rest of 0.8 the intro runs from 0.8 to 0 and the outro from 0 to 0.8; a fixed 1 would
    // bring the panel back too large.
    panel.introTween.Reset(Scale(panel.gameObject(), t, "IntroTween", rest, 0.0f, 0.25f));
    panel.outroTween.Reset(Scale(panel.gameObject(), t, "OutroTween", 0.0f, rest, 0.25f));
    for (auto* tween : {panel.introTween.Get(), panel.outroTween.Get()}) {
        tween->ResetOnPlay = true;
    }
    // Both tweens drive the same scale, so each names the other as the one to cancel. Without
    // that, an outro begun during the intro would compete with it for the panel's size. Both must
    // exist before they are linked.
    panel.introTween->TweenToCancel = panel.outroTween;
    panel.outroTween->TweenToCancel = panel.introTween;
}

} // namespace GearLayouts
