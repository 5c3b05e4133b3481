// The confirmation of a merge: the part, its level before and after, the parts it consumes and the
// price. Its button sends the merge through the part cache's request; the answer closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/widgets/UIButtonArt.h"

class ScrollerDataBase;
class ScrollerTileCellView;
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
    // Fills one consumed part's tile from its cell (none for data of another kind).
    void PopulateWeaponTile(ScrollerTileCellView* cellView, ScrollerDataBase* data,
                            Engine::GameObject* object);
    // Once the consumed list has a tile, its grid's cells are set to this size.
    void ForceScrollerCellSize(float width, float height);
    void OnFocus() override;

    std::shared_ptr<WeaponItem> targetWeapon;
    int currentLevel = 0;
    int newLevel = 0;
    int cost = 0;
    std::vector<std::string> weaponIds;
    std::vector<std::shared_ptr<WeaponTileCell>> mItemList;

    Engine::Ref<Engine::TextLabel> valImproveLv;
    Engine::Ref<Engine::TextLabel> valPrice;
    Engine::Ref<Engine::GameObject> weaponAttachPoint;
    // The consumed parts: a scroll view over a grid of part tiles. A merge consumes a few dozen
    // parts at most, so the tiles are made once rather than recycled.
    Engine::Ref<Engine::ScrollRect> mMultiScroller;
    Engine::Ref<Engine::GameObject> consumedGrid;
    // The upgrade button's price: the text and the cost currency's icon.
    Engine::Ref<UIButtonArt> upgardeButtonArt;
    // The answer came while another screen lay over the popup: it closes once it is on top again.
    bool closeOnFocus = false;

private:
    Engine::Routine CellSizeRoutine(float width, float height);
};
