// The templates of the superstar hub's parts tab with its part select flyout, of the part tool-tip
// body, and of the part reward preview.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/parts/WeaponRewardPreviewTooltip.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

// Initialised before main only for its side effect, since nothing reads the flag. The strings are
// the ones the KeyButton calls below pass beside their target object, so renaming a handler means
// changing the name in both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using Tab = RosterWeaponController;
    Register<Tab>("OnTapManageAll", &Tab::OnTapManageAll);
    Register<Tab>("OnTapImprove", &Tab::OnTapImprove);
    Register<Tab>("OnTapEquip", &Tab::OnTapEquip);
    Register<Tab>("OnTapSwap", &Tab::OnTapSwap);
    Register<Tab>("OnClickConfirm", &Tab::OnClickConfirm);
    Register<WeaponSelectFlyoutController>("OnTapGetMore", &WeaponSelectFlyoutController::OnTapGetMore);
    return true;
}();

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.9f);

// The label starts empty and sits in a box of its own; the owning component keeps the returned
// pointer and fills the text later.
Engine::TextLabel* Text(Engine::Transform* parent, const std::string& name, Engine::Vector2 center,
                        Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, center, size), "", fontSize);
}

// The flyout in list mode: the requirement line over a row of part tiles, and the way to more
// parts when there are none.
WeaponSelectFlyoutController* BuildFlyout(Engine::Transform* parent) {
    // At 300 high around y -440 the flyout covers -290 to -590, inside the tab's backdrop. It
    // overlaps the button row, which covers -280 to -380, so the two must not be on view together.
    Engine::GameObject* root = Box("WeaponSelectFlyout", parent, {0, -440}, {1000, 300});
    Paint(root, kPanel);
    auto* flyout = root->AddComponent<WeaponSelectFlyoutController>();
    // The line covers y 90 to 140 of the flyout and the list -135 to 85, which leaves a gap of 5
    // between them.
    Engine::GameObject* requirement = Box("RequirementRoot", root->transform(), {0, 115}, {960, 50});
    flyout->requirementRoot.Reset(requirement);
    flyout->valRequirement.Reset(Text(requirement->transform(), "Requirement", {0, 0}, {960, 50}, 24));
    // The parts scroll sideways in a clipped recycling list: only the cells on view exist.
    Engine::GameObject* list = Box("WeaponList", root->transform(), {0, -25}, {960, 220});
    list->AddComponent<Engine::RectMask2D>();
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // Clamped stops the row at its first and last part instead of letting it be dragged past the
    // ends.
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    view->scrollDirection = Engine::ListView::ScrollDirection::Horizontal;
    // The scroller drives the list view on the same object, so it needs the view handed to it; the
    // flyout keeps only the scroller and reaches the list through that.
    auto* scroller = list->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(view);
    flyout->mMultiScroller.Reset(scroller);
    // Centred on the same point as the list, so it would cover the tiles if both were shown. It
    // starts inactive for that reason.
    Engine::Button* more = KeyButton("GetWeapons", root->transform(), {0, -25}, {300, 90},
                                     "!!WEAPON_GET_MORE", flyout, "OnTapGetMore");
    more->gameObject()->SetActive(false);
    flyout->GetWeaponsButton.Reset(more->gameObject());
    // Two separate config objects, though both start with the tail down: a change to one tool
    // tip's placement leaves the other's alone.
    flyout->tooltipEquipConfig = std::make_shared<UIToolTipController::Config>();
    flyout->tooltipEquipConfig->tailDirection = UIToolTipController::TailDirection::Down;
    flyout->tooltipEquipConfirmConfig = std::make_shared<UIToolTipController::Config>();
    flyout->tooltipEquipConfirmConfig->tailDirection = UIToolTipController::TailDirection::Down;
    // Both tool-tip bodies are loaded while the flyout is being built, so their paths must already
    // resolve when the tab's template is made.
    flyout->tooltipEquipPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kTooltipPath));
    flyout->tooltipEquipConfirmPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kConfirmPath));
    return flyout;
}

constexpr const char* kListCellPath = "UI/FrontEnd/Roster/WeaponListCell";

// A cell of the part list: a part tile the recycling list can place and fill.
Engine::GameObject* BuildListCell() {
    // If no tile can be made, an empty 150 by 150 box stands in, so the builder still returns an
    // object with the cell view the list needs.
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(nullptr);
    Engine::GameObject* cell = tile ? tile->gameObject() : Box("WeaponListCell", nullptr, {0, 0}, {150, 150});
    cell->AddComponent<ScrollerTileCellView>();
    return cell;
}

// Builds the whole page and wires each piece into the controller's fields as it goes. The flyout
// comes last because the controller reference and both fades need its object.
Engine::GameObject* BuildTab() {
    Engine::GameObject* root = Box("RosterWeaponTab", nullptr, {0, 0}, {1040, 1200});
    auto* tab = root->AddComponent<RosterWeaponController>();
    Engine::Transform* top = root->transform();
    // Everything below the hub's page tabs, which sit over the top of the page area, on a backdrop
    // that hides the hub's panels behind the page.
    Paint(Box("Backdrop", top, {0, -310}, {1040, 600}), Engine::Color{0.08f, 0.09f, 0.13f, 1.0f});
    tab->valWeaponName.Reset(Text(top, "WeaponName", {-60, -60}, {760, 60}, 34));
    tab->tileAnchor.Reset(Box("TileAnchor", top, {-400, -170}, {160, 160})->transform());
    Engine::GameObject* effects = Box("Effects", top, {100, -170}, {760, 180});
    // Rows are 60 high and centred at 60, 0 and -60, which fills the 180 of the box exactly. The
    // inactive object is the line while valEffects holds the text inside it, so showing an effect
    // means activating the label's parent, not the label.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* line = Box("EffectLine" + std::to_string(i), effects->transform(),
                                       {0, 60.0f - 60.0f * float(i)}, {760, 60});
        line->SetActive(false);
        tab->valEffects.emplace_back(Text(line->transform(), "Text", {0, 0}, {760, 60}, 24));
    }
    // The buttons under the part, hidden while the flyout is open.
    Engine::GameObject* buttons = Box("Buttons", top, {0, -330}, {1000, 100});
    // This group and NoWeaponGroup below fill the same rectangle, so one must be hidden whenever
    // the other is shown. The template starts with this one active.
    Engine::GameObject* withPart = Box("WeaponGroup", buttons->transform(), {0, 0}, {1000, 100});
    KeyButton("Swap", withPart->transform(), {-250, 0}, {220, 80}, "!!WEAPON_BUTTON_EQUIP", tab, "OnTapSwap");
    KeyButton("Improve", withPart->transform(), {0, 0}, {220, 80}, "!!WEAPON_BUTTON_IMPROVE", tab, "OnTapImprove");
    KeyButton("ManageAll", withPart->transform(), {250, 0}, {220, 80}, "!!WEAPON_GET_MORE", tab, "OnTapManageAll");
    tab->goWeaponGroup.Reset(withPart);
    Engine::GameObject* noPart = Box("NoWeaponGroup", buttons->transform(), {0, 0}, {1000, 100});
    KeyButton("Equip", noPart->transform(), {-130, 0}, {240, 80}, "!!WEAPON_BUTTON_EQUIP", tab, "OnTapEquip");
    KeyButton("ManageAll", noPart->transform(), {130, 0}, {240, 80}, "!!WEAPON_GET_MORE", tab, "OnTapManageAll");
    noPart->SetActive(false);
    tab->goNoWeaponGroup.Reset(noPart);
    // Listing the shared parent hides both groups in one go and keeps the choice between them, so
    // the right group is back when the parent is shown again.
    tab->hideWhenFlyoutOpen = {Engine::Ref<Engine::GameObject>(buttons)};
    // Placed outside the button row, so it can stay on view while that row is hidden. It begins at
    // x 330, just right of the name box, which ends at 320.
    Engine::Button* confirm =
        KeyButton("Confirm", top, {420, -60}, {180, 70}, "!!BUTTON_CONFIRM", tab, "OnClickConfirm");
    confirm->gameObject()->SetActive(false);
    tab->confirmButton.Reset(confirm->gameObject());
    WeaponSelectFlyoutController* flyout = BuildFlyout(top);
    tab->flyoutController.Reset(flyout);
    // One fade for each direction, both acting on the same flyout object. The flyout is switched
    // off below once everything is wired, so the page opens with just the part and its buttons.
    tab->showFlyoutTween.Reset(Fade(flyout->gameObject(), top, "ShowFlyout", true, 0.2f, false));
    tab->hideFlyoutTween.Reset(Fade(flyout->gameObject(), top, "HideFlyout", false, 0.2f, true));
    flyout->gameObject()->SetActive(false);
    return root;
}

// The part tool-tip body: the name over one line per effect.
Engine::GameObject* BuildTooltip() {
    Engine::GameObject* root = Box("RosterWeaponTooltip", nullptr, {0, 0}, {520, 300});
    auto* body = root->AddComponent<RosterWeaponTooltip>();
    body->valName.Reset(Text(root->transform(), "Name", {0, 110}, {500, 50}, 30));
    Engine::GameObject* lines = Box("Lines", root->transform(), {0, -40}, {500, 220});
    auto* column = lines->AddComponent<Engine::VerticalLayoutGroup>();
    // Without this the group would stretch a few lines over the full height of 220; now each line
    // keeps its own height and they stack.
    column->SetChildForceExpandHeight(false);
    body->lineRoot.Reset(lines->transform());
    // The template lives under the same parent as the copies made from it. Clearing every child of
    // lineRoot would therefore destroy the template too. Being inactive, it takes no room in the
    // column.
    Engine::GameObject* line = Box("Line", lines->transform(), {0, 0}, {500, 50});
    Text(line->transform(), "Text", {0, 0}, {500, 50}, 22);
    line->SetActive(false);
    body->lineTemplate.Reset(line);
    return root;
}

} // namespace

namespace RosterWeaponLayout {

// May be called again: the HasTemplate checks and try_emplace leave entries that already exist as
// they are, so the first registration of a path or name wins.
void RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kTabPath)) {
        Engine::Resources::RegisterTemplate(kTabPath, BuildTab);
    }
    UIPrefabs::Paths.try_emplace(RosterWeaponController::kShortName, kTabPath);
    if (!Engine::Resources::HasTemplate(kTooltipPath)) {
        Engine::Resources::RegisterTemplate(kTooltipPath, BuildTooltip);
    }
    WeaponRewardPreviewTooltip::RegisterTemplate();
    if (!Engine::Resources::HasTemplate(kListCellPath)) {
        Engine::Resources::RegisterTemplate(kListCellPath, BuildListCell);
    }
    // The list asks for its cell by the tile's prefab name. If that name already has a path,
    // try_emplace keeps it and the cell built here is not used for it.
    UIPrefabs::Paths.try_emplace(WeaponTileScript::PREFAB_NAME, kListCellPath);
}

} // namespace RosterWeaponLayout
