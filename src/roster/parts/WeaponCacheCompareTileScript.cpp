/*
 * Fills one side of the comparison and passes its Manage tap up to the tab. Populate stores the
 * part it shows, and OnClickManage later checks that stored part against the tab's own state
 * before acting.
 */
#include "roster/parts/WeaponCacheCompareTileScript.h"

#include <string>
#include <utility>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "ui/lists/UIUtils.h"

void WeaponCacheCompareTileScript::Populate(std::shared_ptr<WeaponItem> part, bool showManage) {
    weapon = std::move(part);
    // A null part hides the whole side; the name, texts and tile below are then left untouched.
    gameObject()->SetActive(weapon != nullptr);
    UIUtils::SetShown(manageRoot, showManage);
    UIUtils::SetShown(currentRoot, !showManage);
    UIUtils::SetShown(background, !showManage);
    if (!weapon) {
        return;
    }
    UIUtils::SetText(val_Name, weapon->Weapon ? weapon->Weapon->Name : std::string());
    UIUtils::SetText(val_Level, weapon->GetLevelText());
    UIUtils::SetText(val_Power, std::to_string(weapon->GetPower()));
    UIUtils::SetText(val_Effects, weapon->GetAllEffectDescriptions());
    if (Engine::Transform* anchor = tileAnchor.Get()) {
        // Populate can run again on the same side, so the old tile goes before a new one is made.
        ScenicExtensions::DestroyAllChildren(anchor);
        weaponTile.Reset(WeaponTileScript::CreateWeaponTile(anchor));
        if (WeaponTileScript* tile = weaponTile.Get()) {
            tile->gameObject()->SetActive(true);
            tile->Populate(std::make_shared<WeaponTileCell>(weapon, 0), false);
            tile->SetNewLabel(false);
        }
    }
}

void WeaponCacheCompareTileScript::OnClickManage() {
    // Only on the tab's compared side while the tab compares: the focused side has no Manage.
    WeaponCacheTabController* tab = GetComponentInParent<WeaponCacheTabController>();
    // The part must be the very object the tab compares with, so a tap on a side showing any other
    // part does nothing.
    if (!tab || !weapon || tab->menuMode != WeaponCacheTabController::WeaponMenuMode::COMPARE ||
        tab->compareWeapon != weapon) {
        return;
    }
    tab->OnTapManageCompare();
}
