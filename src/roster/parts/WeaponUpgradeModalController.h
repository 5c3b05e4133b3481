// The confirmation of a merge: the part, its level before and after, the parts it consumes and the
// price. Its button sends the merge through the part cache's request; the answer closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"

class WeaponItem;
class WeaponTileCell;

class WeaponUpgradeModalController : public PopupContentScreen {
public:
    static constexpr const char* prefabName = "frontEnd_weapon_upgrade_modal";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Weapons/frontEnd_weapon_upgrade_modal";
    static constexpr const char* infoTargetWeapon = "targetWeapons";
    static constexpr const char* infoWeaponIds = "confumeWeapons";
    static constexpr const char* infoCurrentLevel = "currentLevel";
    static constexpr const char* infoNewLevel = "newLevel";
    static constexpr const char* infoCost = "consumeCost";

    static void RegisterTemplate();
    static void OpenWeaponUpgradeModal(const std::shared_ptr<WeaponItem>& part, const std::vector<std::string>& uids,
                                       int currentLevel, int newLevel, int cost);

    Engine::Routine PushRoutine(InfoPtr info) override;
    // The consumed parts still owned, in order, and the target's panel.
    void Populate();
    void RefreshFocusedWeapon();
    void OnTapUpgrade();
    // The merge's answer: on success the part cache hears of it; the popup closes either way.
    void WeaponUpgradeCallback(bool success);

    std::shared_ptr<WeaponItem> targetWeapon;
    int currentLevel = 0;
    int newLevel = 0;
    int cost = 0;
    std::vector<std::string> weaponIds;
    std::vector<std::shared_ptr<WeaponTileCell>> mItemList;

    Engine::Ref<Engine::TextLabel> valImproveLv;
    Engine::Ref<Engine::TextLabel> valPrice;
    Engine::Ref<Engine::GameObject> weaponAttachPoint;
    Engine::Ref<Engine::GameObject> consumedGrid;
};
