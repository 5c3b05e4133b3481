// The part cache's merge: from the proceed button to the upgrade modal, and back to the page.
#include <algorithm>
#include <map>
#include <string>

#include "city/CityUpsellPopup.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/screens/UITabManager.h"

void WeaponCacheTabController::OnTapImproveProceed() {
    if (menuMode != WeaponMenuMode::IMPROVE || preview.count < 1) {
        return;
    }
    const std::string& currency = MiscParams::WeaponLevelUpCurrency();
    const QFResourceData* resources = Economy::Resources();
    const long long owned = resources ? resources->GetCurrencyAmount(currency) : 0;
    if (owned >= preview.cost) {
        OpenWeaponUpgradeModal();
        return;
    }
    const int cost = static_cast<int>(std::min<long long>(preview.cost, 2147483647));
    CityUpsellPopup::AttemptPurchase([this] { OpenWeaponUpgradeModalOnFocus(); },
                                     CityUpsellPopup::CostMap{{currency, cost}});
}

void WeaponCacheTabController::OpenWeaponUpgradeModal() {
    std::vector<std::string> uids;
    for (const auto& part : MarkedForMerge()) {
        uids.push_back(part->UniqueID);
    }
    if (uids.empty() || !currentWeapon) {
        Engine::Debug::LogError("the upgrade modal needs a focused part and at least one part to merge");
        return;
    }
    // The cap by the city's building comes with the city; without that building there is none.
    WeaponUpgradeModalController::OpenWeaponUpgradeModal(currentWeapon, uids, currentWeapon->Level(), preview.newLevel,
                                                         static_cast<int>(std::min<long long>(preview.cost, 2147483647)));
}

void WeaponCacheTabController::SetWeaponUpgradedFlag() {
    if (auto* tab = UITabManager::GetActiveTab<RosterHubController, WeaponCacheTabController>()) {
        tab->weaponUpgraded = true;
    }
}

void WeaponCacheTabController::OnFocus() {
    UITabScreen::OnFocus();
    // Parts bought, merged or dropped elsewhere change the count: the lists are rebuilt.
    if (const QFResourceData* resources = Economy::Resources();
        resources && resources->Weapons.size() != mMasterList.size()) {
        weaponUpgraded = true;
    }
    if (weaponUpgraded) {
        weaponUpgraded = false;
        openWeaponUpgradeModalOnFocus = false;
        BuildMasterList();
        SetMenuMode(WeaponMenuMode::MAIN);
        RefreshShownList();
        RefreshTexts();
        return;
    }
    if (openWeaponUpgradeModalOnFocus) {
        openWeaponUpgradeModalOnFocus = false;
        OpenWeaponUpgradeModal();
    }
}
