/*
 * Builds in code the object trees of the loot box screens (the hub and its tile, the detail
 * screen, two popups, the reward row and the stand for a racer's model) and registers them as
 * templates. RegisterTemplates hands over the builder functions by path without running them, and
 * also files short names for most of them. A builder makes boxes, adds the script component and
 * points the script's fields at the parts the script fills later, so many parts start hidden.
 * Buttons carry the name of a method rather than a function, so those names have to agree with the
 * registrations at the top. Siblings made later draw over earlier ones, which makes the order of
 * creation part of the layout.
 */
#include "loot/gacha/screens/GachaLayouts.h"

#include <string>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "session/tiles/RewardTiles.h"
#include "ui/input/Touchable.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

// The value is never read; the lambda is there to run during static initialisation, before the
// builders below can be called from outside. The listeners in this file are stored as a target
// plus a method name, and these entries tie the name to the member function for one class.
// Renaming a method means changing its string here and at the button that uses it, as the compiler
// checks neither.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<GachaTileScript>("OnClick", &GachaTileScript::OnClick);
    Register<GachaDetailController>("OnClickButton0", &GachaDetailController::OnClickButton0);
    Register<GachaDetailController>("OnClickButton1", &GachaDetailController::OnClickButton1);
    Register<GachaDetailController>("OnClickButton2", &GachaDetailController::OnClickButton2);
    Register<GachaDetailController>("OnClickDropRates", &GachaDetailController::OnClickDropRates);
    Register<GachaDetailController>("OnClickInfoButton", &GachaDetailController::OnClickInfoButton);
    Register<GachaDetailController>("OnClickMacGuffinButton", &GachaDetailController::OnClickMacGuffinButton);
    Register<GachaDetailController>("OnClickBonusButton", &GachaDetailController::OnClickBonusButton);
    Register<GachaDetailController>("OnTapFeaturedSS", &GachaDetailController::OnTapFeaturedSS);
    Register<GachaLootTableController>("OnClickBack", &GachaLootTableController::OnClickBack);
    // The button that uses this name sits on the root of the reward row, which both the scrolling
    // popup and the embedded table show.
    Register<GachaRewardTileScript>("OnClickGachaPoster", &GachaRewardTileScript::OnClickGachaPoster);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kCard(0.18f, 0.2f, 0.3f);
const Engine::Color kGold(0.95f, 0.75f, 0.2f);
// The height is used twice in the hub tile, for its box and for its layout element, so the two
// can't drift apart.
constexpr float kHubTileHeight = 300;
// The loot table popup adds 8 to this for the gap between its rows, so a change here moves the
// list's spacing along with the tile.
constexpr float kRewardTileHeight = 120;
// It sets both the number of stars drawn and the length of the star lists the scripts receive, so
// the highest rarity these rows can show is 6.
constexpr int kStarCount = 6;

// Makes a label with an empty key, to be given its words later. The centre is relative to the
// parent's, as with the other boxes, and the label component is returned so that a script field
// can hold it directly.
RGlyph::OrvRichGlyphLabel* Text(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                Engine::Vector2 size, float fontSize) {
    return KeyLabel(Box(name, parent, center, size), "", fontSize);
}

// Minimum and preferred height are the same, so a layout group that goes by these values has no
// room to squeeze the object. The box's own size has to be given separately, and the callers pass
// the same number to both.
void HeightOf(Engine::GameObject* go, float height) {
    auto* layout = go->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
}

// Stacks children downwards at the sizes they already have. With child control off, a row keeps
// the width and height of its own box, and with forced expansion off, spare height is not shared
// out between the rows.
Engine::VerticalLayoutGroup* Column(Engine::GameObject* go, float spacing) {
    auto* column = go->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(spacing);
    return column;
}

// A row of star boxes, drawn left to right from x; their objects go to stars.
void Stars(Engine::Transform* parent, float x, float y, std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    // Stars are 28 wide at a pitch of 34, which leaves a gap of 6. From x = -220 the six centres
    // run from -220 to -50. They are appended in order, so entry i of the list is star i + 1 when
    // counting from one.
    for (int i = 0; i < kStarCount; ++i) {
        Engine::GameObject* star = Box("Star" + std::to_string(i), parent, {x + 34.0f * float(i), y}, {28, 28});
        Paint(star, kGold)->raycastTarget = false;
        stars.emplace_back(star);
    }
}

// A row of six stars from x under starsParent, and over them the row's switches: switch i covers
// star i + 1, so with the switches from rarity - 1 on exactly that many stars show.
void StarCovers(Engine::Transform* parent, Engine::Transform* starsParent, float x,
                std::vector<Engine::Ref<Engine::GameObject>>& covers) {
    // x is given in parent's space, but the stars may hang under a child of it, whose own offset
    // has to be taken off. For the hub's upper row x is 40 and the dash stands at 10, so x0 is 30
    // and the first star lands at 10 + 30 = 40, in line with the covers. When both are the same
    // object nothing is subtracted, because x is already local. The child must hang directly under
    // parent and be unscaled.
    const float x0 = x - (starsParent == parent ? 0.0f : starsParent->localPosition().x);
    for (int i = 0; i < kStarCount; ++i) {
        Paint(Box("Star" + std::to_string(i), starsParent, {x0 + 34.0f * float(i), 0}, {28, 28}), kGold)->raycastTarget =
            false;
    }
    for (int i = 0; i < kStarCount; ++i) {
        // The sixth cover would lie past the last star, so it gets no size, but it still takes its
        // place in the list: a rarity of 6 then has a valid index 5 to switch. For a rarity of 3,
        // covers 2 to 5 are on and hide the stars with index 3, 4 and 5, which leaves three to be
        // seen.
        const bool last = i + 1 == kStarCount;
        Engine::GameObject* cover =
            Box("Cover" + std::to_string(i), parent, {x + 34.0f * float(i + 1), 0}, last ? Engine::Vector2{0, 0} : Engine::Vector2{30, 30});
        // The covers have the colour of the hub tile they lie on, so a covered star seems to be
        // absent. A tile of another colour would show them as squares. They are 30 wide over stars
        // of 28, and at a pitch of 34 they don't reach the neighbouring star. They are made after
        // the stars because they must draw on top.
        Paint(cover, kCard)->raycastTarget = false;
        covers.emplace_back(cover);
    }
}

// --- the hub ------------------------------------------------------------------------------------------

// The featured racer's panel beside its model: the model's stand goes under "ActorGroup".
SSPreviewController* BuildPreviewPanel(Engine::Transform* parent) {
    // The panel has the size of the featured card of the detail screen and sits at its centre, so
    // positions in here are also positions on the card. The model's node takes the left part and
    // the texts take the right.
    Engine::GameObject* panel = Box("SSPreviewPanel", parent, {0, 0}, {1000, 640});
    auto* preview = panel->AddComponent<SSPreviewController>();
    Engine::Transform* p = panel->transform();
    preview->Group_Spawn_Node.Reset(Box("ActorGroup", p, {-250, -40}, {400, 520}));
    // A reference to the component's own member: the assignments through info fill the controller
    // itself, where a copy would be lost at the end of the function.
    SSPreviewPanel& info = preview->current_panel;
    info.ss_nickname.Reset(Text("Nickname", p, {220, 200}, {480, 50}, 30));
    info.ss_name.Reset(Text("SSName", p, {220, 150}, {480, 60}, 40));
    preview->ClassIcon.Reset(Paint(Box("ClassIcon", p, {40, 90}, {60, 60}), Engine::Color::white()));
    preview->img_TierIcon.Reset(Paint(Box("TierIcon", p, {120, 90}, {60, 60}), Engine::Color::white()));
    preview->val_TierName.Reset(Text("TierName", p, {290, 90}, {260, 50}, 28));
    preview->img_CountryFlag.Reset(Paint(Box("CountryFlag", p, {40, 30}, {60, 40}), Engine::Color::white()));
    preview->val_CountryName.Reset(Text("CountryName", p, {180, 30}, {200, 40}, 26));
    preview->val_Health.Reset(Text("Health", p, {380, 30}, {160, 40}, 26));
    info.ss_talent.Reset(Text("Talent", p, {220, -30}, {300, 50}, 34));
    Engine::GameObject* stars = Box("RarityStars", p, {220, -90}, {300, 40});
    // Both the row and the single star in it start hidden. The row stays out of sight until there
    // is a rarity to show, and the hidden star does not take up a place as one more star.
    stars->SetActive(false);
    info.RarityStarsGrid.Reset(stars);
    // One star per rarity, copied from the hidden template as the panel fills.
    auto* starRow = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    starRow->SetChildControlWidth(false);
    starRow->SetChildControlHeight(false);
    starRow->SetChildForceExpandWidth(false);
    starRow->SetSpacing(6);
    Engine::GameObject* star = Box("Star", stars->transform(), {0, 0}, {28, 28});
    Paint(star, kGold)->raycastTarget = false;
    star->SetActive(false);
    info.RarityStar.Reset(star);
    preview->SignatureMoveIcon.Reset(Paint(Box("MoveIcon", p, {40, -160}, {60, 60}), Engine::Color::white()));
    preview->val_MoveName.Reset(Text("MoveName", p, {260, -150}, {380, 40}, 28));
    preview->val_SignatureMoveDesc.Reset(Text("MoveDesc", p, {260, -200}, {380, 60}, 22));
    // These pictures are decoration over the card, so they let taps through to whatever lies below
    // them.
    for (auto* image : {preview->ClassIcon.Get(), preview->img_TierIcon.Get(), preview->img_CountryFlag.Get(),
                        preview->SignatureMoveIcon.Get()}) {
        image->raycastTarget = false;
    }
    // The class icon is held twice, as the icon itself and as an entry in the list of
    // class-coloured pictures, so a change to its colour or sprite through either one is seen in
    // both.
    info.ss_class_colored_sprites.emplace_back(preview->ClassIcon);
    Engine::GameObject* sales = Box("Sales", p, {220, -260}, {480, 60});
    sales->SetActive(false);
    info.salesRoot.Reset(sales);
    Engine::GameObject* salesLine = Box("SalesLine", sales->transform(), {0, 0}, {480, 60});
    info.sales_text_1.Reset(Text("Sales1", salesLine->transform(), {0, 0}, {480, 60}, 24));
    // This badge belongs to the preview component. The detail screen has another one with tweens
    // of its own, on the right side of the card, and the two fields share a name but not an
    // object.
    Engine::GameObject* skin = Box("SkinIncluded", p, {-250, 240}, {120, 120});
    skin->SetActive(false);
    preview->SkinIcon.Reset(Paint(skin, Engine::Color::white()));
    preview->SkinIcon->raycastTarget = false;
    // Fed a single poster by the detail screen: it turns only when the screen says so.
    preview->mNoTimer = true;
    preview->mDoNotUpdatePreviewList = true;
    return preview;
}

// The model's stand: where the model goes (two heights), the camera that shows it, and the
// picture the camera draws into.
Engine::GameObject* BuildActorGroup() {
    // Built without a parent, as it is a template of its own that goes under the preview's node
    // later. The root's size equals that of the node, 400 by 520, and the picture in it fills the
    // same area.
    Engine::GameObject* root = Box("RT_Preview_Actor_Group", nullptr, {0, 0}, {400, 520});
    auto* group = root->AddComponent<SSPreviewActorGroupScript>();
    group->canvas.Reset(root->AddComponent<Engine::CanvasGroup>());
    group->spawn_point.Reset(Engine::GameObject::Create("SpawnPoint", root->transform()));
    // The second stand is 0.15 lower than the first while the camera stays where it is, so a model
    // placed on it appears lower in the picture. This field holds the transform, whereas
    // spawn_point holds the object.
    Engine::GameObject* small = Engine::GameObject::Create("SpawnPointSmall", root->transform());
    small->transform()->SetLocalPosition({0, -0.15f, 0});
    group->spawn_point_small.Reset(small->transform());
    Engine::GameObject* camera = Engine::GameObject::Create("PanelCamera", root->transform());
    camera->transform()->SetLocalPosition({0, 1, -3});
    camera->AddComponent<Engine::Camera>()->fieldOfView = 30;
    group->panel_camera.Reset(camera);
    group->texture_object.Reset(Box("Texture", root->transform(), {0, 0}, {400, 520}));
    group->light_object.Reset(Engine::GameObject::Create("Light", root->transform()));
    return root;
}

// The root carries the list cell, the layout height, the tile script and the button together, so
// the whole card answers a tap and the list can treat it as one row. The groups that depend on the
// event, such as sticker, racer, tokens and the new mark, start hidden.
Engine::GameObject* BuildHubTile() {
    Engine::GameObject* root = Box("GachaTile", nullptr, {0, 0}, {1000, kHubTileHeight});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, kHubTileHeight);
    Paint(root, kCard, "UI_Button");
    auto* tile = root->AddComponent<GachaTileScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClick");
    Engine::Transform* t = root->transform();
    tile->gachaName.Reset(Text("Name", t, {-150, 100}, {640, 70}, 48));
    tile->gachaDesc.Reset(Text("Description", t, {-150, 30}, {640, 60}, 28));
    Engine::GameObject* timer = Box("ExpirationTime", t, {-150, -30}, {640, 44});
    tile->expirationTimeGroup.Reset(timer);
    tile->expirationTime.Reset(Text("Timer", timer->transform(), {0, 0}, {640, 44}, 28));
    Engine::GameObject* sticker = Box("SecondarySticker", t, {360, 110}, {240, 50});
    Paint(sticker, Engine::Color(0.7f, 0.2f, 0.3f))->raycastTarget = false;
    sticker->SetActive(false);
    tile->secondaryStickerGroup.Reset(sticker);
    tile->secondarySticker.Reset(Text("Text", sticker->transform(), {0, 0}, {230, 46}, 24));
    // The featured racer: name, tagline and top power, between the sticker and the tokens.
    Engine::GameObject* ss = Box("Superstar", t, {330, 20}, {300, 120});
    ss->SetActive(false);
    tile->superstarGroup.Reset(ss);
    tile->val_superstarName.Reset(Text("Name", ss->transform(), {0, 36}, {300, 46}, 30));
    tile->val_superstarTagline.Reset(Text("Tagline", ss->transform(), {0, 0}, {300, 30}, 22));
    tile->val_superstarPower.Reset(Text("Power", ss->transform(), {0, -36}, {300, 34}, 24));
    // The racer's stars, made from the template that sits inside the grid.
    Engine::GameObject* ssStars = Box("RarityStars", ss->transform(), {0, -72}, {220, 30});
    ssStars->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(4);
    tile->RarityStarsGrid.Reset(ssStars);
    // Unlike the preview panel's star, this template is left active inside its grid, so the code
    // that fills the row has to account for it as a child.
    Engine::GameObject* star = Box("Star", ssStars->transform(), {0, 0}, {28, 28});
    Paint(star, kGold)->raycastTarget = false;
    tile->RarityStar.Reset(star);
    Engine::GameObject* currency = Box("Currency", t, {330, -90}, {300, 60});
    currency->SetActive(false);
    tile->currencyGroup.Reset(currency);
    Paint(Box("Icon", currency->transform(), {-110, 0}, {44, 44}), kGold)->raycastTarget = false;
    tile->val_currencyAmount.Reset(Text("Amount", currency->transform(), {30, 0}, {220, 56}, 32));
    Engine::GameObject* range = Box("RarityRange", t, {-260, -100}, {420, 40});
    tile->RarityRangeRoot.Reset(range);
    // The object is kept rather than the label, because switching it off has to take the upper row
    // of stars along with it. The stars are placed under it a few lines below.
    Engine::GameObject* dash = Text("Dash", range->transform(), {10, 0}, {20, 40}, 28)->gameObject();
    dash->GetComponent<RGlyph::OrvRichGlyphLabel>()->SetText("-");
    tile->RarityRangeDash.Reset(dash);
    // The upper row's stars go with the dash, which hides when the range is one rarity.
    StarCovers(range->transform(), range->transform(), -200, tile->RarityRangeMinStars);
    // The stars go under the dash but their covers go under the range itself. With the dash hidden
    // the covers may stay on, where they blend into the card.
    StarCovers(range->transform(), dash->transform(), 40, tile->RarityRangeMaxStars);
    Engine::GameObject* mark = Box("NewMark", t, {400, 110}, {140, 50});
    Paint(mark, Engine::Color(0.85f, 0.2f, 0.2f))->raycastTarget = false;
    KeyLabel(Fill("Label", mark->transform()), "!!NEW", 28);
    mark->SetActive(false);
    tile->newMark.Reset(mark);
    Engine::GameObject* badge = Box("Badge", t, {470, 120}, {60, 60});
    tile->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    // Three slots beside the star range that turn through the event's possible rewards.
    Engine::GameObject* loot = Box("LootDisplay", t, {60, -100}, {240, 80});
    tile->lootDisplayCycler.Reset(loot->AddComponent<LootDisplayCycler>());
    // The slots are 76 wide with centres at -80, 0 and 80, which leaves 4 between them. They are
    // stored from left to right, so an index in lootDisplayRoots is also a position on the tile.
    for (int slot = 0; slot < 3; ++slot) {
        tile->lootDisplayRoots.emplace_back(Box("Slot" + std::to_string(slot + 1), loot->transform(),
                                                {-80.0f + 80.0f * float(slot), 0}, {76, 76}));
    }
    return root;
}

// The scroll rect, the list and its controller sit on the same object. The controller gets the
// list and the screen gets the controller and the scroll rect, so the screen reaches the rows
// through the controller and the scroll position through the scroll rect.
Engine::GameObject* BuildHub() {
    Engine::GameObject* root = ScreenRoot("GachaMain");
    Paint(Fill("Background", root->transform()), kPanel);
    auto* screen = root->AddComponent<GachaMainController>();
    Engine::GameObject* listObject = Box("GachaList", root->transform(), {0, -15}, {1000, 1190});
    auto* scrollRect = listObject->AddComponent<Engine::ScrollRect>();
    scrollRect->movementType = Engine::ScrollRect::MovementType::Clamped;
    screen->gachaTileParentScrollRect.Reset(scrollRect);
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(list);
    screen->scrollerController.Reset(scroller);
    // The marker of limited-time tiles below the visible ones.
    Engine::GameObject* marker = Box("OffScreenLoot", root->transform(), {0, -580}, {360, 60});
    Paint(marker, Engine::Color(0.7f, 0.2f, 0.3f))->raycastTarget = false;
    KeyLabel(Fill("Label", marker->transform()), "!!GACHA_MORE_BELOW", 28);
    // The marker starts hidden, and two separate tweens on this one object bring it in and take it
    // out. Both are set to reset when played, as they are used again whenever tiles go out of or
    // come into view.
    marker->SetActive(false);
    screen->showOffScreenLootIndicator.Reset(Fade(marker, root->transform(), "ShowMarker", true, 0.2f, false));
    screen->hideOffScreenLootIndicator.Reset(Fade(marker, root->transform(), "HideMarker", false, 0.2f, true));
    screen->showOffScreenLootIndicator->ResetOnPlay = true;
    screen->hideOffScreenLootIndicator->ResetOnPlay = true;
    return root;
}

// --- the detail screen -----------------------------------------------------------------------------------

ButtonSet PullButton(GachaDetailController* screen, Engine::Transform* parent, int index, float x) {
    // The set is returned by value and gathers references to the parts of one button. index has to
    // be 0, 1 or 2, since it picks the method name from an array of three with no check. The
    // button starts hidden and is left to the screen to show once it knows the price.
    ButtonSet set;
    Engine::GameObject* go = Box("PullButton" + std::to_string(index), parent, {x, 0}, {320, 160});
    Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
    auto* button = go->AddComponent<Engine::Button>();
    static const char* kMethods[] = {"OnClickButton0", "OnClickButton1", "OnClickButton2"};
    button->onClick.AddPersistentListener(screen, kMethods[index]);
    set.ButtonParent.Reset(go);
    set.purchaseLabel.Reset(Text("Name", go->transform(), {0, 35}, {300, 60}, 40));
    set.CostLabel.Reset(Text("Cost", go->transform(), {20, -35}, {240, 50}, 34));
    Engine::GameObject* icon = Box("CurrencyIcon", go->transform(), {-110, -35}, {40, 40});
    set.CurrencyIcon.Reset(Paint(icon, kGold));
    set.CurrencyIcon->raycastTarget = false;
    // The mark reaches over the button's upper edge: it is centred at 95 and 44 high, so its top
    // is at 117 while the button ends at 80. Whatever stands within 37 above the buttons has to
    // leave room for it.
    Engine::GameObject* off = Box("PercentOff", go->transform(), {110, 95}, {140, 44});
    Paint(off, Engine::Color(0.8f, 0.15f, 0.15f))->raycastTarget = false;
    off->SetActive(false);
    set.PercentOffParent.Reset(off);
    set.PercentOffLabel.Reset(Text("Label", off->transform(), {0, 0}, {136, 40}, 26));
    // Options count from 1 while the click methods count from 0: the first button calls
    // OnCurrencyGachaGetClicked(0) and carries option 1. Using one number for the other would
    // address the neighbouring pack.
    set.GachaPullOption = index + 1;
    go->SetActive(false);
    return set;
}

Engine::GameObject* BuildRewardTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("GachaRewardTile", parent, {0, 0}, {900, kRewardTileHeight});
    // A cell of the loot lists.
    root->AddComponent<ScrollerTileCellView>();
    // This height is what the embedded table's column and the popup's list rely on for a row, so
    // the layout element has to agree with the box above.
    HeightOf(root, kRewardTileHeight);
    Paint(root, kCard)->raycastTarget = false;
    auto* tile = root->AddComponent<GachaRewardTileScript>();
    // What the row shows sits under one root, which a scrolling list hides while the row is out of view.
    Engine::Transform* content = Fill("Content", root->transform())->transform();
    // The item tiles are made at 200 x 200; the row shows them at half size.
    Engine::GameObject* spawn = Box("ItemSpawn", content, {-380, 0}, {100, 100});
    spawn->transform()->SetLocalScale({0.5f, 0.5f, 1});
    tile->itemSpawn.Reset(spawn);
    tile->itemName.Reset(Text("Name", content, {-40, 0}, {520, 60}, 32));
    tile->range.Reset(Text("Range", content, {330, 0}, {220, 60}, 32));
    // The whole row is the button of a racer's tile (and answers nothing on other tiles).
    auto* poster = root->AddComponent<Engine::Button>();
    // The listener is attached for every kind of reward; whether a tap leads anywhere is left to
    // the tile script. posterButton also gives the script the button itself.
    poster->onClick.AddPersistentListener(tile, "OnClickGachaPoster");
    tile->posterButton.Reset(poster);
    return root;
}

Engine::GameObject* BuildSectionHeader(Engine::Transform* parent) {
    Engine::GameObject* root = Box("SectionHeader", parent, {0, 0}, {900, 56});
    HeightOf(root, 56);
    // The label has to stay the first child: the detail screen takes child 0 of this header as the
    // part to hide while it is scrolled out of view.
    Text("Label", root->transform(), {0, 0}, {880, 52}, 32);
    return root;
}

Engine::GameObject* BuildDetails() {
    Engine::GameObject* root = ScreenRoot("GachaDetails");
    // Made first so that it lies behind the rest of the screen.
    Paint(Fill("Background", root->transform()), kPanel);
    auto* screen = root->AddComponent<GachaDetailController>();
    Engine::Transform* r = root->transform();

    // The ranges and the countdown, under the title strip.
    Engine::GameObject* rarity = Box("RarityRange", r, {-240, 550}, {480, 50});
    screen->RarityRangeRoot.Reset(rarity);
    Stars(rarity->transform(), -220, 0, screen->RarityRangeMinStars);
    screen->RarityRangeDash.Reset(Text("Dash", rarity->transform(), {-5, 0}, {20, 40}, 28)->gameObject());
    screen->RarityRangeDash->GetComponent<RGlyph::OrvRichGlyphLabel>()->SetText("-");
    // The box has the same centre as the rarity row, so the 20 passed for its stars counts in the
    // row's own coordinates: the lower row is centred on -220 to -50, the dash on -5 and the upper
    // row on 20 to 190. Hiding this box removes the upper row in one step; here the dash is a
    // separate switch.
    Engine::GameObject* maxRoot = Box("Max", rarity->transform(), {0, 0}, {480, 50});
    screen->RarityRangeMaxRoot.Reset(maxRoot);
    Stars(maxRoot->transform(), 20, 0, screen->RarityRangeMaxStars);
    Engine::GameObject* tier = Box("TierRange", r, {150, 550}, {260, 50});
    screen->TierRangeRoot.Reset(tier);
    screen->img_MinTier.Reset(
        Paint(Box("MinTier", tier->transform(), {-80, 0}, {50, 50}), Engine::Color::white()));
    screen->img_MinTier->raycastTarget = false;
    screen->img_MinTier->SetEnabled(false); // until a tier icon comes
    screen->TierRangeDash.Reset(Text("Dash", tier->transform(), {0, 0}, {20, 50}, 30)->gameObject());
    screen->TierRangeDash->GetComponent<RGlyph::OrvRichGlyphLabel>()->SetText("-");
    Engine::GameObject* tierMax = Box("Max", tier->transform(), {80, 0}, {80, 50});
    // The upper tier icon sits in a box of its own at x = 80, so it can be hidden together with
    // the dash when the range is a single tier. The lower icon at -80 then remains alone.
    screen->TierRangeMaxRoot.Reset(tierMax);
    screen->img_MaxTier.Reset(
        Paint(Box("MaxTier", tierMax->transform(), {0, 0}, {50, 50}), Engine::Color::white()));
    screen->img_MaxTier->raycastTarget = false;
    screen->img_MaxTier->SetEnabled(false);
    Engine::GameObject* countdown = Box("Countdown", r, {400, 550}, {240, 50});
    countdown->SetActive(false);
    screen->CountdownTimer.Reset(countdown);
    screen->CountdownTimerText.Reset(Text("Text", countdown->transform(), {0, 0}, {240, 50}, 28));

    // The featured racer, or the event's illustration.
    Engine::GameObject* featured = Box("SSPreview", r, {0, -60}, {1000, 640});
    Paint(featured, kCard)->raycastTarget = false;
    featured->SetActive(false);
    screen->SSPreviewRootNode.Reset(featured);
    // The name under the racer's model, on the card's left half: the pull buttons' discount marks
    // stand over the card's bottom edge right of its middle.
    screen->SSPreviewName.Reset(Text("Name", featured->transform(), {-250, -255}, {460, 46}, 36));
    screen->SSPreviewController.Reset(BuildPreviewPanel(featured->transform()));
    // The featured posters turn only while their card is on screen, fading out and in between two.
    screen->ActiveRoot.Reset(featured);
    // The fades work on the whole card, so the preview, the name, the skin badge and the flat
    // pictures in it fade together. The title and the view button hang under the root instead and
    // need their own switching.
    screen->SSHideTween.Reset(Fade(featured, r, "SSHide", false, 0.25f, false));
    screen->SSShowTween.Reset(Fade(featured, r, "SSShow", true, 0.25f, false));
    Engine::GameObject* ssTitle = Box("SSPreviewTitle", r, {0, 200}, {400, 60});
    ssTitle->SetActive(false);
    screen->SSPreviewTitle.Reset(ssTitle);
    KeyLabel(ssTitle, "!!GACHA_FEATURED", 36);
    // Under the racer's model, clear of the move's description beside it.
    Engine::Button* ssDetail = KeyButton("SSDetail", r, {-250, -220}, {240, 90}, "!!GACHA_VIEW", screen, "OnTapFeaturedSS");
    // In the card's coordinates the button is centred at y = -160, since the card itself is at
    // -60. Its lower edge on the screen is at -265 and the racer's name begins at -292, so the two
    // don't touch.
    ssDetail->gameObject()->SetActive(false);
    screen->SSDetailButton.Reset(ssDetail->gameObject());
    // It takes exactly the place and size of the featured card and draws over it, being made
    // later. The two are alternatives: with both switched on, the card would be covered.
    Engine::GameObject* art = Box("Illustration", r, {0, -60}, {1000, 640});
    Paint(art, Engine::Color(0.12f, 0.14f, 0.24f))->raycastTarget = false;
    art->SetActive(false);
    screen->Illustration.Reset(art);
    screen->IllustrationImage.Reset(
        Paint(Box("IllustrationImage", art->transform(), {0, 0}, {1000, 640}), Engine::Color::white()));
    screen->IllustrationImage->raycastTarget = false;
    screen->IllustrationImage->SetEnabled(false); // until the event's art comes
    // The skin badge of a featured racer whose skin the box can give.
    Engine::GameObject* skinBadge = Box("SkinBadge", featured->transform(), {380, 250}, {120, 120});
    Engine::Image* skinIcon =
        Paint(Box("SkinIcon", skinBadge->transform(), {0, 0}, {110, 110}), Engine::Color::white());
    skinIcon->raycastTarget = false;
    skinIcon->gameObject()->SetActive(false);
    screen->SkinIcon.Reset(skinIcon);
    // The tweens change the icon, which starts inactive, but are given the badge box around it,
    // which is left active inside the card.
    screen->ShowSkinIncludedTween.Reset(
        Fade(skinIcon->gameObject(), skinBadge->transform(), "ShowSkinIncluded", true, 0.2f, false));
    screen->HideSkinIncludedTween.Reset(
        Fade(skinIcon->gameObject(), skinBadge->transform(), "HideSkinIncluded", false, 0.2f, false));
    // A racer's flat picture over its backdrop, for a featured racer without a model.
    for (auto [name, image] : {std::pair{"Roster2dBackground", &screen->Roster_2d_Background_Texture},
                               std::pair{"Roster2dCharacter", &screen->Roster_2d_Character_Texture}}) {
        // The backdrop comes first in the list so that the racer is drawn over it; swapping the
        // pairs would hide the racer. Each pair points at the screen's own field, which is what
        // image->Reset fills in below. Both pictures lie over the preview panel, so they stay off
        // unless they replace the model.
        Engine::Image* picture =
            Paint(Box(name, featured->transform(), {0, 0}, {600, 600}), Engine::Color::white());
        picture->raycastTarget = false;
        picture->gameObject()->SetActive(false);
        image->Reset(picture);
    }

    // The bonus area: one tile, or a grid behind the bonus button.
    Engine::GameObject* bonusButton = Box("BonusButton", r, {-420, 420}, {140, 130});
    // The Touchable alone is the button's hit area, so switching it off while the grid is open
    // really stops taps.
    Paint(bonusButton, kGold, "UI_Button")->raycastTarget = false;
    bonusButton->AddComponent<Touchable>();
    bonusButton->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickBonusButton");
    bonusButton->SetActive(false);
    screen->BonusButton.Reset(bonusButton);
    screen->BonusIcon.Reset(Paint(Box("Icon", bonusButton->transform(), {0, 0}, {90, 90}), Engine::Color::white()));
    screen->BonusIcon->raycastTarget = false;
    // The single tile and the grid share one position and size, so they are shown in turn and
    // never meant to be seen together.
    Engine::GameObject* single = Box("BonusItems", r, {-160, 420}, {300, 130});
    single->SetActive(false);
    screen->BonusItems.Reset(single);
    screen->PrizeTileSpawnPoint.Reset(Box("SpawnPoint", single->transform(), {0, 0}, {130, 130}));
    Engine::GameObject* several = Box("BonusItems5", r, {-160, 420}, {300, 130});
    several->SetActive(false);
    screen->BonusItems5.Reset(several);
    // The tiles are made under the spawn point, and a layout group places only its own children, so
    // the cells are laid out there. The grid above it stretches the spawn point over its width and
    // takes its rows' height, which its fitter follows while the grid is open.
    Engine::GameObject* grid = Box("BonusGrid", several->transform(), {0, 0}, {300, 130});
    auto* rows = grid->AddComponent<Engine::VerticalLayoutGroup>();
    rows->SetChildControlWidth(true);
    rows->SetChildControlHeight(true);
    rows->SetChildForceExpandWidth(true);
    rows->SetChildForceExpandHeight(true);
    auto* fitter = grid->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // While the area is closed the height is set from outside, starting from 130, and an active
    // fitter would overwrite it with the height of the full grid.
    fitter->SetEnabled(false);
    Engine::GameObject* cells = Box("SpawnPoint5", grid->transform(), {0, 0}, {300, 130});
    auto* cellLayout = cells->AddComponent<Engine::GridLayoutGroup>();
    // Two cells of 110 fit into the width of 300 and a third does not. With no spacing set, five
    // tiles make rows of 2, 2 and 1, which need 330 in height, against the 130 of the closed area.
    cellLayout->SetCellSize({110, 110});
    cellLayout->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    screen->PrizeTileSpawnPoint5.Reset(cells);
    // A hidden pattern for the highlight of a bonus tile, a little larger than the grid's 110
    // cells so that its rim shows around them.
    Engine::GameObject* glow = Box("YellowGlow", r, {0, 0}, {120, 120});
    Paint(glow, Engine::Color(1, 0.9f, 0.3f, 0.4f))->raycastTarget = false;
    glow->SetActive(false);
    screen->YellowGlowTemplate.Reset(glow);
    // BonusConditionText is a list, and this layout gives it a single label; code that uses it
    // should go by its size.
    screen->BonusConditionText.emplace_back(Text("BonusCondition", r, {260, 420}, {480, 100}, 28));
    Engine::GameObject* placeholder = Box("BonusPlaceholder", r, {0, 340}, {10, 10});
    placeholder->SetActive(false);
    screen->BonusItemsMovesPlaceholder.Reset(placeholder);

    // The embedded loot table.
    Engine::GameObject* nested = Box("NestedLootTable", r, {0, -30}, {1000, 620});
    nested->SetActive(false);
    screen->NestedLootTableRoot.Reset(nested);
    auto* table = nested->AddComponent<GachaLootTableNestedScript>();
    // The table scrolls inside its box; its headers and rows draw nothing while scrolled out.
    nested->AddComponent<Engine::RectMask2D>();
    Engine::GameObject* rewardGrid = Box("RewardGrid", nested->transform(), {0, 0}, {940, 620});
    Column(rewardGrid, 8);
    // The content is pinned by its top edge to the top of the box, so when rows are added it grows
    // downwards and the first row stays in place. With the default centre pivot it would grow both
    // ways and the table's head would slip out of view.
    auto* gridRect = dynamic_cast<Engine::RectTransform*>(rewardGrid->transform());
    gridRect->SetAnchorMin({0.5f, 1});
    gridRect->SetAnchorMax({0.5f, 1});
    gridRect->SetPivot({0.5f, 1});
    gridRect->SetAnchoredPosition({0, 0});
    // The content's height follows its rows, and that is what gives the scroll rect something to
    // scroll. Three reward rows take 3 x 120 + 2 x 8 = 376 and fit in the 620 of the box; six take
    // 760, of which 140 can be scrolled.
    rewardGrid->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    table->RewardGrid.Reset(rewardGrid);
    auto* tableScroll = nested->AddComponent<Engine::ScrollRect>();
    tableScroll->horizontal = false;
    tableScroll->vertical = true;
    tableScroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    // The table's box is its own viewport, so the mask's edge and the limit of scrolling are the
    // same rectangle.
    tableScroll->SetViewport(dynamic_cast<Engine::RectTransform*>(nested->transform()));
    tableScroll->SetContent(gridRect);
    table->scrollRect.Reset(tableScroll);
    Engine::GameObject* header = BuildSectionHeader(nested->transform());
    // The pattern hangs beside the reward grid, not in it, so the column does not reserve a place
    // for it. On a copy, hiding the label leaves the root and its height of 56 alone, so the rows
    // below don't jump as headers scroll out.
    header->SetActive(false);
    header->AddComponent<ScrollerTileAutoHide>()->autoHideRoot.Reset(
        header->transform()->GetChild(0)->gameObject());
    table->SectionHeader_Template.Reset(header);
    screen->lootTableScript.Reset(table);
    // The space kept under the table's rows; it draws nothing, and the screen sets its height each frame.
    Engine::GameObject* tableSpace = Box("BonusItemsPlaceholder", nested->transform(), {0, -310}, {940, 0});
    screen->BonusItemsPlaceholderLayoutElement.Reset(tableSpace->AddComponent<Engine::LayoutElement>());

    // The pull buttons, then the drop rates and the loot table, all above the chat strip.
    Engine::GameObject* pulls = Box("PullButtons", r, {0, -445}, {1040, 170});
    // The buttons are 320 wide with centres at -345, 0 and 345, which leaves 25 between them. The
    // position in GachaCurrencyButtons has to equal the number in the method name, because a click
    // passes that number on as the index of its set.
    for (int i = 0; i < 3; ++i) {
        screen->GachaCurrencyButtons.push_back(PullButton(screen, pulls->transform(), i, -345.0f + 345.0f * float(i)));
    }
    KeyButton("DropRates", r, {-250, -575}, {400, 80}, "!!GACHA_DROP_RATES", screen, "OnClickDropRates");
    KeyButton("LootTable", r, {250, -575}, {400, 80}, "!!GACHA_LOOT_TABLE", screen, "OnClickInfoButton");
    Engine::GameObject* macGuffin = Box("MacGuffin", r, {420, 330}, {140, 100});
    // Neither the icon nor the box itself takes taps as a picture, so the Touchable supplies the
    // area that the button reacts to.
    macGuffin->AddComponent<Touchable>();
    macGuffin->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen,
                                                                             "OnClickMacGuffinButton");
    macGuffin->SetActive(false);
    screen->MacGaffin.Reset(macGuffin);
    screen->MacGaffinImage.Reset(
        Paint(Box("Icon", macGuffin->transform(), {-40, 0}, {60, 60}), Engine::Color::white()));
    screen->MacGaffinImage->raycastTarget = false;
    screen->MacStockText.Reset(Text("Stock", macGuffin->transform(), {30, 0}, {80, 60}, 30));
    // The tooltip is anchored to the same object that carries the button, so the field MacGaffin
    // and this one must be moved or replaced together.
    screen->toolTipRoot.Reset(macGuffin);
    // The config is made here with default values, so the screen starts out holding an object and
    // not a null pointer.
    screen->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    return root;
}

// --- the popups --------------------------------------------------------------------------------------------

Engine::GameObject* BuildWeightList() {
    Engine::GameObject* root = ScreenRoot("GachaWeightList", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {920, 1200});
    auto* screen = root->AddComponent<GachaProbabilityListController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::GameObject* container = Box("ListContainer", content->transform(), {0, 0}, {880, 1100});
    // The container has three roles: the screen changes its height to suit the rows, its mask cuts
    // them off, and it is the viewport they scroll in. The mask needs a graphic to work with,
    // hence the nearly transparent paint, which is also what a drag lands on since the rows'
    // panels let it through.
    screen->ListContainer.Reset(dynamic_cast<Engine::RectTransform*>(container->transform()));
    // The container stops growing at its maximum; the rows past it scroll into view in it.
    Paint(container, Engine::Color(0, 0, 0, 0.01f))->raycastTarget = true;
    container->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    auto* scroll = container->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->SetViewport(dynamic_cast<Engine::RectTransform*>(container->transform()));
    Engine::GameObject* rows = Box("Rows", container->transform(), {0, 0}, {860, 1080});
    auto* rowsRect = dynamic_cast<Engine::RectTransform*>(rows->transform());
    rowsRect->SetAnchorMin({0.5f, 1});
    rowsRect->SetAnchorMax({0.5f, 1});
    rowsRect->SetPivot({0.5f, 1});
    rowsRect->SetAnchoredPosition({0, -20});
    scroll->SetContent(rowsRect);
    Column(rows, 6);
    auto* fitter = rows->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // The same object is given twice, once as the parent for the copied rows and once as the
    // rectangle whose height is measured.
    screen->templateContent.Reset(rows);
    screen->ContainedScalingObject.Reset(dynamic_cast<Engine::RectTransform*>(rows->transform()));
    // The rows begin 20 below the container's top, and 40 leaves the same margin at the bottom.
    // Rows are 64 high with 6 between them: 15 rows take 1044, which with the margins is 1084 and
    // fits the maximum of 1100, while 16 take 1114 + 40 = 1154 and have to scroll.
    screen->TopAndBottomCombinedOffsetFromTarget = 40;
    screen->ContainerHeightMaximum = 1100;
    // The pattern row is a child of the content box and not of the rows' column, so it is neither
    // laid out nor counted in the measured height. The screen holds its script, which already
    // points at the two labels.
    Engine::GameObject* row = Box("Row", content->transform(), {0, 0}, {860, 64});
    HeightOf(row, 64);
    Paint(row, kCard)->raycastTarget = false;
    auto* tile = row->AddComponent<GachaProbabilityListTileScript>();
    tile->DescriptionText.Reset(Text("Description", row->transform(), {-120, 0}, {600, 60}, 30));
    tile->DropRateText.Reset(Text("DropRate", row->transform(), {330, 0}, {180, 60}, 30));
    row->SetActive(false);
    screen->templateWeightTile.Reset(tile);
    return root;
}

Engine::GameObject* BuildLootTable() {
    Engine::GameObject* root = ScreenRoot("GachaLootTable", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {960, 1200});
    auto* screen = root->AddComponent<GachaLootTableController>();
    screen->NoTitleBarTrigger = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->subtitle.Reset(Text("Subtitle", content->transform(), {0, 500}, {900, 80}, 30));
    Engine::GameObject* tiles = Box("Tiles", content->transform(), {0, 0}, {920, 880});
    // A tile half scrolled out is cut at the box's edge.
    Paint(tiles, Engine::Color(0, 0, 0, 0.01f))->raycastTarget = true;
    tiles->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    auto* scrollRect = tiles->AddComponent<Engine::ScrollRect>();
    scrollRect->movementType = Engine::ScrollRect::MovementType::Clamped;
    // This list reuses its cells, so a row's script is filled again and again with other rewards.
    // The embedded table of the detail screen works differently and keeps its rows as children of
    // one column.
    auto* list = tiles->AddComponent<Engine::ListView>();
    auto* scroller = tiles->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(list);
    // The prefab is given by name, so the reward row has to be registered, as RegisterTemplates
    // does, before this popup makes its first cell.
    scroller->SetCellViewPrefab(GachaRewardTileScript::kPrefabName);
    // The tile itself is 120 high and its slot 128. The box of 880 therefore shows six full slots
    // and most of a seventh, which the mask cuts off.
    scroller->SetTileSize(900, kRewardTileHeight + 8);
    screen->scrollerCtrl.Reset(scroller);
    MakeButton("Close", content->transform(), {400, 560}, {100, 80}, "X")->onClick.AddPersistentListener(screen,
                                                                                                       "OnClickBack");
    return root;
}

Engine::GameObject* BuildRewardTileTemplate() {
    // The row's builder must keep a child named "Content", because it is looked up by that name
    // right below and the result is used at once.
    Engine::GameObject* tile = BuildRewardTile(nullptr);
    // Bound only where a scroll view is handed to it (the embedded table's); a recycled list cell
    // leaves it idle.
    tile->AddComponent<ScrollerTileAutoHide>()->autoHideRoot.Reset(
        tile->transform()->Find("Content")->gameObject());
    return tile;
}

// Calling this twice does no harm: a path that already has a template keeps it, and try_emplace
// leaves an existing short name as it is. The two steps are independent, so a template registered
// earlier under the same path still gets its short name here. What was there first wins in both
// cases.
void RegisterOne(const char* shortName, const char* path, Engine::GameObject* (*builder)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

} // namespace

namespace GachaLayouts {

// Has to run before one of these screens, tiles or popups is asked for by name. The builders run
// later, when a template is needed, so the order of the calls in here does not matter even though
// the screens use each other's templates.
void RegisterTemplates() {
    RegisterOne(GachaMainController::kShortName, kHubPath, BuildHub);
    UIPrefabs::Titles.try_emplace(GachaMainController::kShortName, "!!BUTTON_GACHA");
    RegisterOne(GachaMainController::kTileTemplate, kTilePath, BuildHubTile);
    RegisterOne(GachaDetailController::PREFAB_NAME, kDetailsPath, BuildDetails);
    UIPrefabs::Titles.try_emplace(GachaDetailController::PREFAB_NAME, "!!BUTTON_GACHA");
    RegisterOne(GachaProbabilityListController::kShortName, kWeightListPath, BuildWeightList);
    RegisterOne(GachaLootTableController::kShortName, kLootTablePath, BuildLootTable);
    RegisterOne(GachaRewardTileScript::kPrefabName, kRewardTilePath, BuildRewardTileTemplate);
    // The stand is looked up by its path and gets no short name, so it bypasses RegisterOne and
    // needs the same guard against a second registration.
    if (!Engine::Resources::HasTemplate(SSPreviewController::kActorGroupPath)) {
        Engine::Resources::RegisterTemplate(SSPreviewController::kActorGroupPath, BuildActorGroup);
    }
}

} // namespace GachaLayouts
