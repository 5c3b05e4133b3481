// The part cache page's template: the focused part's name, the slot count and the warning over a
// grid of part tiles, and the buttons of its modes.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "roster/parts/WeaponCacheCompareTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "ui/screens/ScreenLayout.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using Tab = WeaponCacheTabController;
    Register<Tab>("OnTapImprove", &Tab::OnTapImprove);
    Register<Tab>("OnTapCompare", &Tab::OnTapCompare);
    Register<Tab>("OnTapEquip", &Tab::OnTapEquip);
    Register<Tab>("OnTapDrop", &Tab::OnTapDrop);
    Register<Tab>("OnTapFavorite", &Tab::OnTapFavorite);
    Register<Tab>("OnTapCancelImprove", &Tab::OnTapCancelImprove);
    Register<Tab>("OnTapCancelCompare", &Tab::OnTapCancelCompare);
    Register<Tab>("OnTapCancelEquip", &Tab::OnTapCancelEquip);
    Register<Tab>("OnTapClose", &Tab::OnTapClose);
    Register<Tab>("OnTapGetMore", &Tab::OnTapGetMore);
    Register<Tab>("OnTapImproveProceed", &Tab::OnTapImproveProceed);
    Register<Tab>("OnClickSortReverseButton", &Tab::OnClickSortReverseButton);
    Register<Tab>("OnTapManageCompare", &Tab::OnTapManageCompare);
    Register<WeaponCacheCompareTileScript>("OnClickManage", &WeaponCacheCompareTileScript::OnClickManage);
    Register<Tab>("OnTapIncreaseCap", &Tab::OnTapIncreaseCap);
    return true;
}();

Engine::TextLabel* Text(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                        Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent->transform(), center, size), "", fontSize);
}

// One side of the COMPARE block: the part's tile at the left, its name, level, power and effect
// lines beside it; hidden until it has a part.
WeaponCacheCompareTileScript* CompareTile(Engine::Transform* parent) {
    Engine::GameObject* box = Box("CompareTile", parent, {0, 0}, {260, 120});
    auto* tile = box->AddComponent<WeaponCacheCompareTileScript>();
    Engine::GameObject* background = Fill("Background", box->transform());
    Paint(background, Engine::Color(0.1f, 0.1f, 0.14f));
    tile->background.Reset(background);
    tile->currentRoot.Reset(Box("Current", box->transform(), {-75, 0}, {118, 118}));
    tile->tileAnchor.Reset(Box("TileAnchor", box->transform(), {-75, 0}, {110, 110})->transform());
    tile->val_Name.Reset(Text(box, "Name", {60, 40}, {140, 30}, 20));
    tile->val_Level.Reset(Text(box, "Level", {60, 12}, {140, 26}, 18));
    tile->val_Power.Reset(Text(box, "Power", {60, -14}, {140, 26}, 18));
    tile->val_Effects.Reset(Text(box, "Effects", {60, -44}, {140, 32}, 12));
    // Manage stands to the right of the compared side, clear of the block's cancel button.
    tile->manageRoot.Reset(KeyButton("Manage", box->transform(), {240, 0}, {180, 70},
                                     "!!WEAPON_BUTTON_MANAGE", tile, "OnClickManage")
                               ->gameObject());
    box->SetActive(false);
    return tile;
}

} // namespace

namespace WeaponCacheTabLayout {

Engine::GameObject* BuildPage() {
    DropDownControllerScript::RegisterTemplates();
    Engine::GameObject* root = Box("RosterWeapons", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<WeaponCacheTabController>();
    Engine::Transform* r = root->transform();
    Paint(Fill("Background", r), Engine::Color(0.08f, 0.1f, 0.16f));
    Engine::GameObject* current = Box("CurrentWeaponBlock", r, {-200, 640}, {600, 60});
    tab->CurrentWeaponBlock.Reset(current);
    tab->val_WeaponName.Reset(Label(current, "", 34));
    // Behind the slot count, lit with the cache-full warning.
    Engine::GameObject* slotWarning = Box("SlotCountWarning", r, {270, 640}, {220, 60});
    Paint(slotWarning, Engine::Color(0.45f, 0.08f, 0.08f));
    slotWarning->SetActive(false);
    tab->warningBackgrounds.emplace_back(slotWarning);
    tab->val_SlotCount.Reset(Text(root, "SlotCount", {270, 640}, {220, 60}, 30));
    Engine::GameObject* warning = Box("WarningMessageBlock", r, {-100, 570}, {800, 60});
    Paint(warning, Engine::Color(0.5f, 0.1f, 0.1f));
    tab->val_Warning.Reset(Label(warning, "", 26));
    warning->SetActive(false);
    tab->WarningMessageBlock.Reset(warning);

    // The sort bar: the sort drop-down, its direction, the filter drop-down and get-more.
    Engine::GameObject* sortBar = Box("SortBarBlock", r, {0, 490}, {1040, 80});
    tab->SortBarBlock.Reset(sortBar);
    tab->sortDropDown.Reset(Box("SortDropDown", sortBar->transform(), {-370, 0}, {260, 70})
                                ->AddComponent<DropDownControllerScript>());
    Engine::Button* reverse = KeyButton("SortDirection", sortBar->transform(), {-190, 0}, {70, 70}, "", tab,
                                        "OnClickSortReverseButton");
    Engine::GameObject* ascending = Box("Ascending", reverse->transform(), {0, 0}, {40, 40});
    Label(ascending, "^", 30);
    tab->ascendingIcon.Reset(ascending);
    Engine::GameObject* descending = Box("Descending", reverse->transform(), {0, 0}, {40, 40});
    Label(descending, "v", 30);
    tab->descendingIcon.Reset(descending);
    tab->filterDropDown.Reset(Box("FilterDropDown", sortBar->transform(), {0, 0}, {260, 70})
                                  ->AddComponent<DropDownFilterControllerScript>());
    // Below the title strip, beside the filters.
    KeyButton("IncreaseCap", sortBar->transform(), {215, 0}, {150, 70}, "!!WEAPON_BUTTON_EXPAND", tab,
              "OnTapIncreaseCap");
    tab->weaponButton_Corner.Reset(
        KeyButton("weaponButton_Corner", sortBar->transform(), {400, 0}, {200, 70}, "!!WEAPON_GET_MORE", tab,
                  "OnTapGetMore")
            ->gameObject());

    // The focused part: its tile and its effect lines over the list.
    tab->focusTileAnchor.Reset(Box("FocusTile", r, {-440, 370}, {110, 110}));
    tab->val_EffectList.Reset(Text(root, "EffectList", {80, 370}, {860, 110}, 22));
    // The list: its "Container" holds the tiles' grid, kept to the list's top edge so that a
    // container fitted to the tall racer rows grows downwards.
    Engine::GameObject* list = Box("WeaponGrid", r, {0, -40}, {1000, 680});
    tab->listScroller.Reset(list);
    Engine::GameObject* grid = Box("Container", list->transform(), {0, 0}, {0, 680});
    auto* gridRect = grid->GetComponent<Engine::RectTransform>();
    gridRect->SetAnchorMin({0, 1});
    gridRect->SetAnchorMax({1, 1});
    gridRect->SetPivot({0.5f, 1});
    gridRect->SetAnchoredPosition({0, 0});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({160, 160});
    auto* fitter = grid->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetEnabled(false);
    tab->tileGrid.Reset(grid);
    // The list fades out, takes its new content and fades back in.
    tab->listHideTween.Reset(Fade(list, r, "ListHideTween", false, 0.15f, false));
    tab->listShowTween.Reset(Fade(list, r, "ListShowTween", true, 0.15f, false));
    tab->weaponButton_Top.Reset(
        KeyButton("weaponButton_Top", r, {0, 0}, {300, 90}, "!!WEAPON_GET_MORE", tab, "OnTapGetMore")->gameObject());

    // The mode blocks sit above the bottom menu, which covers the page's last 200 units.
    Engine::GameObject* bar = Box("ButtonBarBlock", r, {0, -430}, {1040, 100});
    tab->ButtonBarBlock.Reset(bar);
    Engine::Transform* b = bar->transform();
    tab->equipButton.Reset(
        KeyButton("Equip", b, {-420, 0}, {180, 80}, "!!WEAPON_BUTTON_EQUIP", tab, "OnTapEquip")->gameObject());
    tab->improveButton.Reset(
        KeyButton("Improve", b, {-220, 0}, {180, 80}, "!!WEAPON_BUTTON_IMPROVE", tab, "OnTapImprove")->gameObject());
    tab->compareButton.Reset(
        KeyButton("Compare", b, {-20, 0}, {180, 80}, "!!WEAPON_BUTTON_COMPARE", tab, "OnTapCompare")->gameObject());
    tab->dropButton.Reset(
        KeyButton("Drop", b, {180, 0}, {160, 80}, "!!WEAPON_BUTTON_DROP", tab, "OnTapDrop")->gameObject());
    Engine::GameObject* favorite =
        KeyButton("Favorite", b, {350, 0}, {120, 80}, "!!WEAPON_BUTTON_FAVORITE", tab, "OnTapFavorite")
            ->gameObject();
    tab->favoriteButton.Reset(favorite);
    // The marks in the button's top corner: gold on a favourite, grey otherwise.
    Engine::GameObject* favoriteOn = Box("FavoriteOn", favorite->transform(), {48, 28}, {16, 16});
    Paint(favoriteOn, Engine::Color(0.95f, 0.75f, 0.1f));
    tab->favoriteOnMark.Reset(favoriteOn);
    Engine::GameObject* favoriteOff = Box("FavoriteOff", favorite->transform(), {48, 28}, {16, 16});
    Paint(favoriteOff, Engine::Color(0.35f, 0.35f, 0.4f));
    tab->favoriteOffMark.Reset(favoriteOff);
    // The favourite message points at the button's top edge.
    tab->favoriteToolTipTarget.Reset(Box("FavoriteToolTipTarget", favorite->transform(), {0, 40}, {10, 10}));

    // IMPROVE: a line above the sort bar telling what to pick.
    Engine::GameObject* instruction = Box("SortBarInstructionBlock", r, {-100, 575}, {700, 40});
    KeyLabel(instruction, "!!WEAPON_IMPROVE_INSTRUCTION", 24);
    tab->SortBarInstructionBlock.Reset(instruction);

    // IMPROVE: the level bar and its text, the description, then cancel and proceed with its price.
    Engine::GameObject* improve = Box("ImproveBlock", r, {0, -420}, {1040, 160});
    tab->ImproveBlock.Reset(improve);
    Engine::Transform* im = improve->transform();
    tab->val_ImproveLevel.Reset(Text(improve, "ImproveLevel", {-400, 40}, {200, 50}, 28));
    Engine::GameObject* track = Box("ImproveTrack", im, {-60, 40}, {440, 30});
    Paint(track, Engine::Color(0.2f, 0.2f, 0.25f));
    tab->improveFillTrack.Reset(track);
    Engine::GameObject* fill = Box("ImproveFill", track->transform(), {-220, 0}, {0, 30});
    fill->GetComponent<Engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    Paint(fill, Engine::Color(0.1f, 0.7f, 0.3f));
    tab->improveFill.Reset(fill);
    tab->val_ImproveDesc.Reset(Text(improve, "ImproveDesc", {340, 40}, {320, 50}, 22));
    KeyButton("CancelImprove", im, {-200, -40}, {260, 70}, "!!BUTTON_CANCEL", tab, "OnTapCancelImprove");
    Engine::Button* proceed = KeyButton("Proceed", im, {200, -40}, {260, 70}, "!!WEAPON_IMPROVE", tab,
                                        "OnTapImproveProceed");
    tab->improveProceed.Reset(proceed->gameObject());
    tab->val_ImprovePrice.Reset(Text(improve, "ImprovePrice", {444, -40}, {150, 50}, 22));
    Engine::GameObject* priceIcon = Box("ImprovePriceIcon", im, {352, -40}, {32, 32});
    tab->img_ImprovePriceIcon.Reset(priceIcon->AddComponent<Engine::Image>());

    // EQUIP: the requirement over the racers, and the way back.
    Engine::GameObject* requirement = Box("EquipRequirementBlock", r, {0, 490}, {1000, 60});
    tab->EquipRequirementBlock.Reset(requirement);
    tab->val_EquipRequirement.Reset(Label(requirement, "", 24));
    Engine::GameObject* equip = Box("EquipBlock", r, {0, -430}, {1040, 100});
    tab->EquipBlock.Reset(equip);
    KeyButton("CancelEquip", equip->transform(), {0, 0}, {260, 80}, "!!BUTTON_CANCEL", tab, "OnTapCancelEquip");

    // COMPARE: the focused part and the compared one side by side, Manage on the second.
    Engine::GameObject* compare = Box("CompareBlock", r, {0, -430}, {1040, 140});
    tab->CompareBlock.Reset(compare);
    Engine::GameObject* compareRoot = Box("CompareRoot", compare->transform(), {-230, 0}, {540, 120});
    compareRoot->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(20);
    tab->compareRoot.Reset(compareRoot);
    for (auto* side : {&tab->compareTileCurrent, &tab->compareTileOther}) {
        side->Reset(CompareTile(compareRoot->transform()));
    }
    Engine::GameObject* blank = Box("CompareBlank", compareRoot->transform(), {0, 0}, {110, 110});
    Paint(blank, Engine::Color(0.15f, 0.15f, 0.2f));
    tab->compareBlank.Reset(blank);
    tab->compareManage.Reset(tab->compareTileOther->manageRoot.Get());
    KeyButton("CancelCompare", compare->transform(), {380, 0}, {200, 70}, "!!BUTTON_CANCEL", tab,
              "OnTapCancelCompare");

    KeyButton("Close", r, {450, 640}, {140, 60}, "!!BUTTON_CLOSE", tab, "OnTapClose");
    // Every block with its height when shown, in one order.
    for (Engine::GameObject* block :
         {sortBar, instruction, improve, requirement, equip, warning, bar, compare, current}) {
        tab->FlexBlocks.emplace_back(block);
        tab->FlexBlockHeights.push_back(block->GetComponent<Engine::RectTransform>()->sizeDelta().y);
    }
    for (Engine::GameObject* block : {instruction, improve, requirement, equip, compare}) {
        block->SetActive(false);
    }
    return root;
}

} // namespace WeaponCacheTabLayout
