// One row of the moves tab: the move's name, level, description and charge cost (or turn count),
// then either its upgrade block (token lines, requirement lines, the priced upgrade button, the
// get-more button) or the maxed block; a locked row shows its unlock rarity or "(unlock criteria)".
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "roster/moves/MoveUpgradeBlock.h"

namespace Engine {
class Button;
class Transform;
class GameObject;
class LayoutElement;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;

// The texts of a row, as the row shows them.
struct MoveRowTexts {
    static constexpr const char* kUnlockCriteria = "(unlock criteria)";
    std::string name, level, description, charge;
    bool passive = false;
    // The unlock line of a locked row: its stars, or the criteria text when it names no rarity.
    bool showUnlockStars = false;
    std::string unlockCriteria;
    float height = 0;
    static MoveRowTexts Of(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                           bool showUpgrade);
};

// One required token of a row's next level: its item tile, owned over needed and a mark when
// enough is owned.
class RosterMovesTokenTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> ItemAttachPoint;
    Engine::Ref<Engine::GameObject> ReqCheck;
    Engine::Ref<Engine::TextLabel> val_AmtOwned;
    Engine::Ref<UITweenController> UpgradeTween;
};

// One unlock condition of a row's next level (or a locked row's unlock rarity).
class RosterMovesRequirementTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> CheckMark, XMark, img_ReqGearIcon, img_ReqRankIcon, RarityStarGroup;
    Engine::Ref<Engine::Transform> RarityStarGrid;
    Engine::Ref<Engine::GameObject> RarityStar;
    Engine::Ref<Engine::TextLabel> val_RequirementText;

    void Populate(const std::string& reqText, bool reqMet, bool isGearLevel, bool isRankLevel, bool isCharacterLevel,
                  int unlockRarity);
};

class AbilityUpgradeCostData;
class UIButtonArt;
// The row is a view of the tab's row record: the tab keeps the move, its unlock state and rarity,
// the results of the requirement check and the upgrade state (RosterSuperstarMovesController::Row),
// and the upgrade block's fill and check are MoveUpgradeBlock::Build and CheckRequirements (the
// row puts the result on screen: ClearUpgradeTiles empties the requirement lists, FillUpgradeTiles
// makes the token tiles and requirement lines, HasTokens is the block's). The row's upgrade click
// hands its index to the tab, which sends the upgrade and runs the completion and the presentation.
class RosterMovesTileScript : public Engine::Behaviour {
public:
    static constexpr float kUnlockedHeight = 331;
    static constexpr float kLockedHeight = 163;

    Engine::Ref<Engine::LayoutElement> innerLayoutElement;
    Engine::Ref<Engine::TextLabel> val_MoveName, val_MoveLevel, val_MoveDesc, val_GemFillCost,
        val_PassiveTurnCost, val_UnlockCriteria, val_ActivePassive;
    // Description colours; a locked row also draws its name and level in the locked colour.
    Engine::Color color_DescUnlocked = Engine::Color::white();
    Engine::Color color_DescLocked{0.6f, 0.6f, 0.6f, 1.0f};
    Engine::Ref<Engine::Image> img_MoveIcon, img_GemIcon, GetMoreBagImage;
    Engine::Ref<Engine::GameObject> icon_Active, icon_Passive;
    // The templates copied per token and per condition, and the grids the copies go under.
    Engine::Ref<RosterMovesTokenTileScript> tokenTilePrefab;
    Engine::Ref<RosterMovesRequirementTileScript> requirementTilePrefab;
    Engine::Ref<Engine::Transform> UpgradeTokenGrid, UpgradeRequirementGrid, UnlockRequirementGrid;
    std::vector<Engine::Ref<RosterMovesTokenTileScript>> tokenTileList;
    std::vector<Engine::Ref<RosterMovesRequirementTileScript>> requirementTileList;
    Engine::Ref<Engine::GameObject> lockedGroup, unlockedGroup, chargeGroup, passiveGroup, upgradeBlock,
        maxedBlock, unlockRarityStarsGroup, RarityStarGrid, RarityStar, GetMoreButtonRoot;
    Engine::Ref<Engine::Button> UpgradeButton;
    // The upgrade button's price: the cost against the balance, with the cost currency's icon.
    Engine::Ref<UIButtonArt> upgradeButtonArt;
    Engine::Ref<Engine::GameObject> BannerAttachRoot;
    Engine::Ref<UITweenController> UpgradeTween, UpgradeMoveTween;
    // The tab's row this object shows, and the tab's press of its upgrade button.
    int rowIndex = -1;
    std::function<void(int)> onUpgrade;

    void Populate(AbilityItem& move, CharacterItem& character, bool unlocked, int unlockRarity,
                  const MoveUpgradeBlock& block);
    void OnClickUpgradeMove();
    // The row's own press and its replace press, raised with the row to whoever subscribed (with
    // the second and the first click sound); nothing happens without a subscriber.
    std::function<void(RosterMovesTileScript*)> onClicked, onReplaceClicked;
    void OnButtonClick();
    void OnReplaceClick();
    void ShowSelected(bool /*isOn*/, bool /*instant*/) {}
    // The get-more button: the upsell bag of the move's next level.
    void OnClickGetMore();
    // A token's item tile: the find-item screen on that token, offering every upgrade token.
    static void OnTapFindToken(Engine::GameObject* tokenTile);
    static const std::vector<std::string>& TokenItems();

private:
    void ShowMoveArt(AbilityItem& move, bool passive);
    void ShowPrice(const MoveUpgradeBlock& block);
    // The get-more button's picture: the upsell bag's store art, loaded on demand.
    void LoadGetMoreBagImage(const std::string& bagID);
    void ClearUpgradeTiles();
    void FillUpgradeTiles(const MoveUpgradeBlock& block, bool unlocked, int unlockRarity);

    const AbilityUpgradeCostData* costRow_ = nullptr;
};
