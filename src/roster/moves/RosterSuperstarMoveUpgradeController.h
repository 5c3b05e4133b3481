// The move details panel "frontEnd_roster_move_upgrade": one move of a superstar in its
// information tile with the description at its current level, the superstar's poster, the equip
// state, three information tips and a slot selling a bag for the move's colour.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "roster/moves/MoveList.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Material;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;
class MoveInfoTileScript;
class StoreTile;

class RosterSuperstarMoveUpgradeController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_roster_move_upgrade";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/MoveUpgrade";
    static constexpr const char* infoMoveTile = "moveTile";
    static constexpr const char* DEFAULT_MOVE_TILE_PREFAB_NAME =
        "Prefabs/UI_FrontEnd_Roster_Superstar_MoveInfo_Tile";
    static constexpr float kPosterFadeSeconds = 0.25f;

    std::shared_ptr<AbilityItem> Ability;
    std::shared_ptr<CharacterItem> mWrestler;
    MoveTileCell MoveTile;
    // The move information tile: its template (loaded from mMoveTilePrefabName when none is set),
    // its parent, and the copy made at set-up.
    Engine::Ref<Engine::GameObject> moveTilePrefab, MoveTileRoot;
    std::string mMoveTilePrefabName = DEFAULT_MOVE_TILE_PREFAB_NAME;
    Engine::Ref<MoveInfoTileScript> MoveInfoTile;
    // Raised values and the selection, as the template colours them, and as text colour tags.
    Engine::Color IncreasedColor{0, 0, 0, 1}, SelectedColor{0, 0, 0, 1};
    std::string sIncreasedColor = "#000000";
    std::string sSelectedColor = "#000000";
    std::string mAbilityID;
    int mCurrentLevel = 0;
    bool mEquiped = false;

    Engine::Ref<Engine::Image> mSS_TP_Poster;
    Engine::Ref<Engine::TextLabel> mEquipButtonText;
    Engine::Ref<Engine::Button> BtnEquip;
    // The template's saturation material and its full-colour and grey copies.
    std::shared_ptr<Engine::Material> grayscaleMaterial, matRegular, matGrayscale;
    UIToolTipController::Config toolTipConfig;
    Engine::Ref<Engine::GameObject> toolTipRoot_UpgradeButton, toolTipRoot_SSPoster, toolTipRoot_ColorPoster;
    // The grab-bag slot: the bag tile's template, the slot, and what shows when no bag is on offer.
    Engine::Ref<Engine::GameObject> bagTilePrefab, NOTP_Tile_Root, NOTP_Default_Tile_Root;

    // Makes the move information tile under its root and the two materials.
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;

    void Populate(bool isOnFocus);
    void ShowCardUpgradePanel(const std::shared_ptr<AbilityItem>& ability);
    void UpdateMoveDescription(int level);
    void UpdateEquipButton();
    void OnClickBack();
    // The template's equip button (the trigger of the equip result): it asks the server to put
    // the move into the first free slot; the reply's record decides, then OnEquipped or
    // OnEquipCanceled runs.
    void OnClickEquip();
    void OnEquipped();
    void OnEquipCanceled();
    void IntroTweenCallbackAfterEquip() { UpdateEquipButton(); }
    // Tip 1 is the poster's, 2 the colour poster's, any other the upgrade's; returns its key.
    std::string OnClickInfo(int tipIndex);
    void OnClickUpgradeTip() { OnClickInfo(0); }
    void OnClickPosterTip() { OnClickInfo(1); }
    void OnClickColorPosterTip() { OnClickInfo(2); }
    void ShowAlreadyMaxPopup();
    // The bags on offer came (or not): the slot shows the sell tile of the move colour's bag, else
    // the default object.
    void RequestPurchasableBagsCallback(bool success);
    // The slot's tile: the bag's screen, unless the screens are busy or a bag screen is open.
    void OnProcessGrabBagTile(StoreTile* tile);
    // The bag the slot sells: the one for the move's cost colour, or the fallback item's.
    std::string UpsellBagID() const;
    void UpdateLevelText(int, bool, const std::string&) {}

    static void RegisterTemplate();
};
