// The part cache's merge: from the proceed button to the upgrade modal, and back to the page.
#include <algorithm>
#include <map>
#include <string>

#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/jobs/JobHouse.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/parts/WeaponItem.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/popups/ToastController.h"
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
    // The popup can outlive the page (the player may leave the roster from it): the callback
    // holds a reference that goes null with the page.
    const int cost = static_cast<int>(std::min<long long>(preview.cost, 2147483647));
    CityUpsellPopup::RaiseUpsellPopup(currency, cost, [page = Engine::Ref<WeaponCacheTabController>(this)] {
        if (page) {
            page->OpenWeaponUpgradeModalOnFocus();
        }
    });
}

// With the crew cap on, the first building of the city that has unlocked the part upgrade caps
// the level a merge may reach at its own level; without such a building there is no cap.
bool WeaponCacheTabController::CrewCapStops(int newLevel) {
    using Orv::GameFeatures::CityFeature;
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_crew_max_level) || !CityFeature::HasInstance()) {
        return false;
    }
    const auto& city = CityFeature::Instance()->city;
    for (const auto& slot : city.GetSlots()) {
        if (!slot || !slot->ItemID()) {
            continue;
        }
        const OrvCore::JobHouse* house = city.GetJobHouse(slot->SlotID());
        if (!house || !house->GetData()) {
            continue;
        }
        if (!house->HasUnlockedFeature(MenuTypes::Name(MenuType::WeaponUpgrade))) {
            continue;
        }
        if (house->Level >= newLevel) {
            return false;
        }
        const std::string level = std::to_string(newLevel);
        Engine::Journey::Log("part cache crew cap " + level + " building " + house->DataID.value_or("") + " level " +
                             std::to_string(house->Level));
        std::string text = OrvCore::OrvLocalization::Get("!!TOAST_UPGRADE_CREW_MAX");
        if (text.empty() || text == "!!TOAST_UPGRADE_CREW_MAX") {
            text = "To upgrade your crew to level <val1> you need to upgrade your barracks to level <val1>.";
        }
        Engine::ReplaceAll(text, "<val1>", level);
        OrvCore::ToastController::ShowSimpleText(text);
        return true;
    }
    return false;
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
    if (CrewCapStops(preview.newLevel)) {
        return;
    }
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
        // The page goes back to MAIN, which clears the merge marks: a modal opened later would
        // have nothing to merge, so the bought upgrade is not carried over either.
        openWeaponUpgradeModalOnFocus = false;
        BuildMasterList();
        RefreshShownList();
        if (menuMode != WeaponMenuMode::MAIN) {
            SetMenuMode(WeaponMenuMode::MAIN);
        } else {
            SwapListContent();
        }
        RefreshTexts();
        return;
    }
    RefreshTexts();
    if (openWeaponUpgradeModalOnFocus) {
        openWeaponUpgradeModalOnFocus = false;
        OpenWeaponUpgradeModal();
    }
    // The currency owned may have changed while the page was hidden: the price and its fraction.
    if (menuMode == WeaponMenuMode::IMPROVE) {
        UpdataWeaponUpgrade(false);
    }
}
