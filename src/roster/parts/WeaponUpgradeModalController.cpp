#include "roster/parts/WeaponUpgradeModalController.h"

#include <algorithm>
#include <sstream>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/UIButtonArt.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<WeaponUpgradeModalController>("OnTapUpgrade", &WeaponUpgradeModalController::OnTapUpgrade);
    return true;
}();

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

Engine::GameObject* BuildModal() {
    Engine::GameObject* root = ScreenRoot("WeaponUpgradeModal", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<WeaponUpgradeModalController>();
    screen->showCloseButton = true;
    screen->weaponAttachPoint.Reset(Box("WeaponAttachPoint", content->transform(), {0, 300}, {120, 120}));
    screen->valImproveLv.Reset(Label(Box("ImproveLv", content->transform(), {0, 180}, {700, 60}), "", 36));
    Engine::GameObject* grid = Box("ConsumedParts", content->transform(), {0, -60}, {700, 360});
    grid->AddComponent<Engine::GridLayoutGroup>()->SetCellSize({100, 100});
    screen->consumedGrid.Reset(grid);
    Engine::Button* upgrade =
        KeyButton("Upgrade", content->transform(), {0, -360}, {400, 100}, "!!CREW_UPGRADE", screen, "OnTapUpgrade");
    screen->valPrice.Reset(Label(Box("Price", upgrade->transform(), {0, -70}, {400, 40}), "", 28));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void WeaponUpgradeModalController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildModal);
    }
    UIPrefabs::Paths.try_emplace(prefabName, kTemplatePath);
}

void WeaponUpgradeModalController::OpenWeaponUpgradeModal(const std::shared_ptr<WeaponItem>& part,
                                                          const std::vector<std::string>& uids, int currentLevel,
                                                          int newLevel, int cost) {
    if (!UIManager::HasInstance()) {
        return;
    }
    std::string joined;
    for (const std::string& uid : uids) {
        joined += (joined.empty() ? "" : ",") + uid;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoTargetWeapon, part);
    info->Add(infoWeaponIds, joined);
    info->Add(infoCurrentLevel, currentLevel);
    info->Add(infoNewLevel, newLevel);
    info->Add(infoCost, cost);
    UIManager::Instance()->QueuePush(prefabName, std::move(info));
}

Engine::Routine WeaponUpgradeModalController::PushRoutine(InfoPtr info) {
    SetTitle(OrvCore::OrvLocalization::Get("!!WEAPON_IMPROVE"), true, titleWidth, true);
    if (info) {
        targetWeapon = info->TryGet<std::shared_ptr<WeaponItem>>(infoTargetWeapon);
        currentLevel = info->TryGet<int>(infoCurrentLevel);
        newLevel = info->TryGet<int>(infoNewLevel);
        cost = info->TryGet<int>(infoCost);
        weaponIds.clear();
        std::stringstream ids(info->TryGet<std::string>(infoWeaponIds));
        for (std::string uid; std::getline(ids, uid, ',');) {
            if (!uid.empty()) {
                weaponIds.push_back(uid);
            }
        }
    }
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void WeaponUpgradeModalController::Populate() {
    mItemList.clear();
    const QFResourceData* resources = Economy::Resources();
    for (const std::string& uid : weaponIds) {
        if (auto part = resources ? resources->GetWeapon(uid) : nullptr) {
            mItemList.push_back(std::make_shared<WeaponTileCell>(part, static_cast<int>(mItemList.size())));
        }
    }
    RefreshFocusedWeapon();
    if (consumedGrid) {
        UIUtils::DestroyChildren(consumedGrid);
        for (const auto& cell : mItemList) {
            if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(consumedGrid->transform())) {
                tile->gameObject()->SetActive(true);
                tile->Populate(cell, false);
            }
        }
    }
}

void WeaponUpgradeModalController::RefreshFocusedWeapon() {
    if (!targetWeapon) {
        return;
    }
    std::string line = OrvCore::OrvLocalization::Get("!!WEAPON_IMPROVE_LV");
    if (line.empty() || line == "!!WEAPON_IMPROVE_LV") {
        line = "Lv. <val1> > <val2>";
    }
    const int maxLevel = targetWeapon->Weapon ? targetWeapon->Weapon->MaxLevel : 1;
    line = ReplaceAll(line, "<val1>", std::to_string(currentLevel));
    line = ReplaceAll(line, "<val2>",
                      newLevel < maxLevel ? std::to_string(newLevel) : OrvCore::OrvLocalization::Get("!!MAX"));
    if (valImproveLv) {
        valImproveLv->SetText(line);
    }
    // The frame shows the balance the upgrade is paid from.
    CreateResourceBar(MiscParams::WeaponLevelUpCurrency());
    if (valPrice) {
        const QFResourceData* resources = Economy::Resources();
        const long long owned = resources ? resources->GetCurrencyAmount(MiscParams::WeaponLevelUpCurrency()) : 0;
        valPrice->SetText(UIButtonArt::FormatPriceText(
            cost, static_cast<int>(std::clamp<long long>(owned, 0, 2147483647)), false, {}, {}));
    }
    if (weaponAttachPoint) {
        UIUtils::DestroyChildren(weaponAttachPoint);
        if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(weaponAttachPoint->transform())) {
            tile->gameObject()->SetActive(true);
            tile->Populate(std::make_shared<WeaponTileCell>(targetWeapon, 0), false);
        }
    }
}

void WeaponUpgradeModalController::OnTapUpgrade() {
    if (!targetWeapon) {
        return;
    }
    // The popup may be closed before the answer comes.
    WeaponCacheTabController::UpgradeWeapon(targetWeapon->UniqueID, weaponIds,
                                            [modal = Engine::Ref<WeaponUpgradeModalController>(this)](bool success) {
                                                if (WeaponUpgradeModalController* open = modal.Get()) {
                                                    open->WeaponUpgradeCallback(success);
                                                } else if (success) {
                                                    WeaponCacheTabController::SetWeaponUpgradedFlag();
                                                }
                                            });
}

void WeaponUpgradeModalController::WeaponUpgradeCallback(bool success) {
    if (success) {
        WeaponCacheTabController::SetWeaponUpgradedFlag();
    }
    if (UIManager::HasInstance() && UIManager::Instance()->TopScreen() == this) {
        UIManager::Instance()->QueuePop();
    }
}
