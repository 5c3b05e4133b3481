/*
 * Builds and fills two tooltips of the equip flow: one describing a part against the one it would
 * replace, and one asking for confirmation. Both come from templates registered by path. The part
 * tooltip writes its header fields directly, then appends one row after another by copying a
 * hidden template row, first the part's effects and then the racer's moves. The confirmation holds
 * two callbacks given by its caller and runs them from its buttons, which reach their handlers by
 * registered name.
 */
#include "roster/parts/WeaponEquipTooltip.h"

#include <cstdlib>
#include <vector>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
// The buttons made in BuildConfirm name their handlers as strings, so these names must match the
// ones passed to KeyButton.
[[maybe_unused]] const bool registered = [] {
    using Confirm = WeaponEquipConfirmTooltip;
    Engine::Methods::Register<Confirm>("onClickEquip", &Confirm::onClickEquip);
    Engine::Methods::Register<Confirm>("onClickCancel", &Confirm::onClickCancel);
    return true;
}();

using namespace ScreenLayout;

// Lays out the part tooltip and stores the references that PopulateForWeapon writes to. The row
// template sits inside the same list that receives its copies.
Engine::GameObject* BuildTooltip() {
    Engine::GameObject* root = Engine::GameObject::Create("WeaponEquipTooltip");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({560, 520});
    auto* body = root->AddComponent<WeaponEquipTooltip>();
    Engine::Transform* t = root->transform();
    Engine::GameObject* info = Box("WeaponInfo", t, {0, 200}, {540, 110});
    body->weaponInfoBlock.Reset(info);
    body->val_WeaponName.Reset(Label(Box("Name", info->transform(), {-60, 25}, {400, 50}), "", 36));
    body->val_WeaponPower.Reset(Label(Box("Power", info->transform(), {-60, -30}, {400, 50}), "", 32));
    Engine::Image* icon = Paint(Box("ClassIcon", info->transform(), {200, 25}, {60, 60}), Engine::Color::white());
    // The icon is decoration, so it is kept from catching pointer input; the row icon below is
    // treated alike.
    icon->raycastTarget = false;
    body->img_ClassIcon.Reset(icon);
    Engine::GameObject* change = Box("ChangeInPower", info->transform(), {200, -30}, {120, 50});
    body->changeInPower_Root.Reset(change);
    body->val_ChangeInPower.Reset(Label(Fill("Value", change->transform()), "", 30));
    Engine::GameObject* list = Box("Details", t, {0, -60}, {540, 380});
    body->detailList.Reset(list->transform());
    Engine::GameObject* row = Box("DetailTemplate", list->transform(), {0, 0}, {540, 56});
    auto* detail = row->AddComponent<WeaponEquipTooltipDetail>();
    Engine::Image* rowIcon = Paint(Box("Icon", row->transform(), {-240, 0}, {48, 48}), Engine::Color::white());
    rowIcon->raycastTarget = false;
    detail->img_DetailIcon.Reset(rowIcon);
    detail->val_Detail.Reset(Label(Box("Text", row->transform(), {30, 0}, {470, 56}), "", 26));
    // Switched off so that the template itself does not appear as an empty row. Each of the row's
    // populate methods switches its own object on.
    row->SetActive(false);
    body->detail_Template.Reset(detail);
    return root;
}

Engine::GameObject* BuildConfirm() {
    Engine::GameObject* root = Engine::GameObject::Create("WeaponEquipConfirmTooltip");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({520, 260});
    auto* body = root->AddComponent<WeaponEquipConfirmTooltip>();
    Engine::Transform* t = root->transform();
    body->val_Message.Reset(Label(Box("Message", t, {0, 60}, {500, 120}), "", 30));
    KeyButton("Equip", t, {-120, -70}, {200, 80}, "!!BTN_EQUIP", body, "onClickEquip");
    KeyButton("Cancel", t, {120, -70}, {200, 80}, "!!BUTTON_CANCEL", body, "onClickCancel");
    return root;
}

} // namespace

namespace WeaponEquipTooltips {

// Each path is checked on its own, so calling this again registers nothing twice.
void RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kTooltipPath)) {
        Engine::Resources::RegisterTemplate(kTooltipPath, BuildTooltip);
    }
    if (!Engine::Resources::HasTemplate(kConfirmPath)) {
        Engine::Resources::RegisterTemplate(kConfirmPath, BuildConfirm);
    }
}

} // namespace WeaponEquipTooltips

// ---- rows ---------------------------------------------------------------------------------------

void WeaponEquipTooltipDetail::PopulateWeaponStat(const std::string& text) {
    // The row is activated here because it is copied from an inactive template. The icon is
    // hidden, as stat rows are text only.
    gameObject()->SetActive(true);
    UIUtils::SetShown(img_DetailIcon, false);
    UIUtils::SetText(val_Detail, text);
}

void WeaponEquipTooltipDetail::PopulateSkillHeader(const std::string& text) {
    gameObject()->SetActive(true);
    UIUtils::SetShown(img_DetailIcon, false);
    if (val_Detail) {
        // Upper-casing goes through the Unicode helper because the header holds a racer's name and
        // localised text, which may go beyond ASCII.
        val_Detail->SetText(Engine::Unicode::ToUpper(text));
        val_Detail->SetColor(Engine::Color::white());
    }
}

void WeaponEquipTooltipDetail::PopulateSkillStat(const std::string& text, const std::string& iconPath) {
    gameObject()->SetActive(true);
    UIUtils::SetShown(img_DetailIcon, true);
    // Without a path nothing is loaded; the text below is set either way.
    if (img_DetailIcon && !iconPath.empty()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(iconPath, img_DetailIcon.Get());
    }
    UIUtils::SetText(val_Detail, text);
}

// ---- part body ----------------------------------------------------------------------------------

WeaponEquipTooltipDetail* WeaponEquipTooltip::AddRow() {
    // Callers must check the result: it is null when there is no template, when the copy fails or
    // when the copy lacks the row component. Rows join the list in the order of the calls.
    if (!detail_Template) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(detail_Template->gameObject(), detailList.Get());
    return copy ? copy->GetComponent<WeaponEquipTooltipDetail>() : nullptr;
}

// Rows are appended and earlier ones are not removed, so this expects a freshly made tooltip. A
// null compareItem means there is no change of power to show, and a null wrestler leaves out the
// section on moves.
void WeaponEquipTooltip::PopulateForWeapon(const WeaponItem& weaponItem, const WeaponItem* compareItem,
                                           const CharacterItem* wrestler) {
    UIUtils::SetShown(weaponInfoBlock, true);
    const WeaponData* row = weaponItem.Weapon;
    const int power = weaponItem.GetPower();
    // A part without its data row still shows its power, but gets an empty name, no class sprite
    // and no effect rows.
    UIUtils::SetText(val_WeaponName, row ? row->Name : std::string());
    UIUtils::SetText(val_WeaponPower, std::to_string(power));
    if (img_ClassIcon && row && SharedSpritesHolder::HasInstance()) {
        img_ClassIcon->SetSprite(SharedSpritesHolder::Instance()->GetClassIcon(row->Color, true));
    }
    const int groups = row ? int(row->WeaponEffects.size()) : 0;
    for (int index = 0; index < groups; ++index) {
        if (WeaponEquipTooltipDetail* detail = AddRow()) {
            detail->PopulateWeaponStat(weaponItem.GetEffectDescription(index, -1));
        }
    }
    // The class icon stands beside the change of power, so it goes when there is none.
    const int delta = compareItem ? power - compareItem->GetPower() : 0;
    UIUtils::SetShown(img_ClassIcon, delta != 0);
    UIUtils::SetShown(changeInPower_Root, delta != 0);
    // Power 120 against 100 gives a delta of 20, shown as a green up arrow with "20"; 90 against
    // 100 gives -10, shown as a red down arrow with "10". The sign is dropped from the number
    // because the arrow and colour carry it. Equal power, or no part to compare with, gives 0 and
    // the block stays hidden.
    if (delta != 0 && val_ChangeInPower) {
        val_ChangeInPower->SetColor(delta > 0 ? Engine::Color::green() : Engine::Color::red());
        val_ChangeInPower->SetText(std::string(delta > 0 ? "<sprite=\"arrowDeltaUp\" index=0 tint=1>"
                                                         : "<sprite=\"arrowDeltaDown\" index=0 tint=1>") +
                                   std::to_string(std::abs(delta)));
        UIUtils::SetShown(val_ChangeInPower, true);
    }
    // The part's own details are complete at this point; the remaining rows need a racer.
    if (!wrestler) {
        return;
    }
    if (WeaponEquipTooltipDetail* header = AddRow()) {
        header->PopulateSkillHeader(wrestler->Name() + " " + OrvCore::OrvLocalization::Get("!!BUTTON_MOVES"));
    }
    std::vector<int> changes;
    std::vector<std::string> descriptions, icons;
    // The part being replaced goes first and the new one second, the same order the racer tile
    // uses; swapping them would reverse the comparison. Descriptions and icons are parallel lists:
    // the loop runs over descriptions and reads the icon at the same index, so icons must be at
    // least as long.
    wrestler->GetWeaponComparison(compareItem, &weaponItem, changes, descriptions, icons);
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        PopulateAbility(descriptions[i], icons[i]);
    }
}

void WeaponEquipTooltip::PopulateAbility(const std::string& description, const std::string& iconPath) {
    // A row that could not be made is skipped, and the following moves are still tried.
    if (WeaponEquipTooltipDetail* detail = AddRow()) {
        detail->PopulateSkillStat(description, iconPath);
    }
}

// ---- confirmation -------------------------------------------------------------------------------

void WeaponEquipConfirmTooltip::Populate(const std::string& messageString, std::function<void()> actionEquip,
                                         std::function<void()> actionCancel) {
    // Replaces the message and both callbacks together, so nothing from an earlier question stays
    // behind. Either callback may be empty.
    UIUtils::SetText(val_Message, messageString);
    actionClickEquip = std::move(actionEquip);
    actionClickCancel = std::move(actionCancel);
}

// Only runs the callback; unlike cancelling, it does not close the tooltip, so closing after an
// equip is left to the caller's action.
void WeaponEquipConfirmTooltip::onClickEquip() {
    if (actionClickEquip) {
        actionClickEquip();
    }
}

void WeaponEquipConfirmTooltip::onClickCancel() {
    if (actionClickCancel) {
        actionClickCancel();
    }
    // The caller's action runs first and the close follows, even when no cancel action was given.
    // The controller is looked up after the callback, so its existence is judged as the callback
    // left it.
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->OnClickClose();
    }
}
