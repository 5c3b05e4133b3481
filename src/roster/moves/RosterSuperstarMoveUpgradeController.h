// The move details panel "frontEnd_roster_move_upgrade": one move of a superstar in its
// information tile with the description at its current level, the equip state and three
// information tips. The panel itself sends nothing to the server.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/moves/MoveList.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;
class StoreTile;

class RosterSuperstarMoveUpgradeController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_move_upgrade";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MoveUpgrade";
    static constexpr const char* infoMoveTile = "moveTile";
    static constexpr int kMaxLevel = 10;

    std::shared_ptr<AbilityItem> Ability;
    std::shared_ptr<CharacterItem> mWrestler;
    MoveTileCell MoveTile;
    std::string sIncreasedColor = "#000000";
    std::string sSelectedColor = "#000000";
    std::string mAbilityID;
    int mCurrentLevel = 0;
    bool mEquiped = false;

    Engine::Ref<Engine::TextLabel> val_MoveName, val_MoveDesc, mEquipButtonText;
    Engine::Ref<Engine::Button> BtnEquip;
    Engine::Ref<Engine::GameObject> toolTipRoot_UpgradeButton, toolTipRoot_SSPoster, toolTipRoot_ColorPoster;
    // The grab-bag slot: the bag tile's template, the slot, and what shows when no bag is on offer.
    Engine::Ref<Engine::GameObject> bagTilePrefab, NOTP_Tile_Root, NOTP_Default_Tile_Root;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;

    void Populate(bool isOnFocus);
    void ShowCardUpgradePanel(const std::shared_ptr<AbilityItem>& ability);
    void UpdateMoveDescription(int level);
    void UpdateEquipButton();
    void OnClickBack();
    // The equip button asks the server to put the move into the first free slot; the reply's
    // record decides, then OnEquipped or OnEquipCanceled runs.
    void OnClickEquip();
    void OnEquipped();
    void OnEquipCanceled();
    // Tip 1 is the poster's, 2 the colour poster's, any other the upgrade's; returns its key.
    std::string OnClickInfo(int tipIndex);
    void OnClickUpgradeTip() { OnClickInfo(0); }
    void ShowAlreadyMaxPopup();
    // The bags on offer came (or not): the slot shows the sell tile of the move colour's bag, else
    // the default object.
    void RequestPurchasableBagsCallback(bool success);
    // The slot's tile: the bag's screen, unless the screens are busy or a bag screen is open.
    void OnProcessGrabBagTile(StoreTile* tile);
    // The bag the slot sells: the one for the move's cost colour, or the fallback item's.
    std::string UpsellBagID() const;
    void UpdateLevelText(int, bool, const std::string&) {}

    // The move's name as the panel shows it: name, "!!LV" and level, then the maximum-level text.
    static std::string MoveTitle(const AbilityItem& move);

    static void RegisterTemplate();
};
