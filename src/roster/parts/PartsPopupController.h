// The parts popup "frontEnd_parts_popup": one part of one racer, with the racer's three slots to
// step through, the inventory of parts to equip, the part's details with its promotion, and the
// promotion pane with the copies to consume. Every change is made by the server; the popup sends
// the request and refreshes from the saved state once the reply has been handled.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponType.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class PartsTileScript;
class PartUpgradeMeter;
class WeaponData;
class WeaponItem;
class WeaponLevelData;

class PartsPopupController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_parts_popup";
    static constexpr const char* info_Character = "racingCharacter";
    static constexpr const char* info_Weapon = "weaponItem";
    // How long the notice stays up when a level-up would consume only equipped parts.
    static constexpr float kHeldPartsNoticeSeconds = 1.5f;

    enum class PartsPopupState : std::int32_t {
        Level = 0,
        Equip = 1,
        Evo = 2,
        LevelUpConfirm = 3,
        EquipConfrim = 4,
        EvoConfirm = 5,
        None = 6,
    };
    enum class PartsSortType : std::int32_t { Level = 0, Rarity = 1, Tier = 2 };

    // One level of the part's level curve, as the level-up preview prices it. A level without a
    // row reads zeros (and is reported), so its XP costs nothing.
    struct LevelUpData {
        explicit LevelUpData(int level);
        int Level = 0;
        const WeaponLevelData* data = nullptr;
        // The XP from level 1 to this level, and this level's own step.
        int XpForThis = 0;
        int XpToNext = 0;
        int TotalXpToNext = 0;
        int CostPerXP = 0;
        long long TotalCostSC = 0;
    };
    // The curve from one level to another, both included.
    static std::vector<LevelUpData> LevelCurve(int from, int to);
    // The preview's price of addedXp more XP for a part with xp XP at the curve's first level,
    // reaching gained levels more (already capped at the part's highest level, within the curve).
    static long long LevelUpCost(const std::vector<LevelUpData>& curve, int xp, int addedXp, int gained);

    // What the popup sends; tests put recorders here. A sender returns false when nothing went.
    struct Requests {
        using Done = std::function<void(bool success)>;
        // A completion also carries the reply's data, printed when the request failed.
        using Replied = std::function<void(bool success, const std::string& reply)>;
        std::function<bool(const std::string& characterId, const std::string& uid, int slot, Replied)> equip;
        std::function<bool(const std::string& uid, const std::optional<std::vector<std::string>>& consumed,
                           Replied)>
            promote;
        std::function<bool(const std::string& uid, const std::vector<std::string>& consumed, Replied)> upgrade;
    };
    static Requests& Sender();

    PartsPopupState currentState = PartsPopupState::None;
    PartsPopupState prevState = PartsPopupState::None;
    std::shared_ptr<CharacterItem> racingCharacterItem;
    std::shared_ptr<WeaponItem> weaponItem;
    std::shared_ptr<WeaponItem> weaponToEquip;
    std::shared_ptr<WeaponItem> weaponToEvoConsume;
    std::map<std::string, std::shared_ptr<WeaponItem>> weaponsToConsume;
    std::vector<std::shared_ptr<WeaponItem>> cachedWeaponItem;
    bool isNested = false;
    bool showingEquippedPartPanel = false;
    std::vector<std::shared_ptr<WeaponItem>> partsToShow;
    std::vector<WeaponData*> unownedPartsToShow;
    int currentSortIndex = 0;
    int currentFilterIndex = 0;
    bool sortAscending = true;
    // The level-up preview of the selection.
    int targetLevelsIncreased = 0;
    int tempLevelIncrease = 0;
    float currentFillAmount = 0;
    float finalFillAmount = 0;
    float levelBarFillSpeed = 3;
    int partLevelUpCostSC = 0;
    // What the two level bars show now; the per-frame step moves them towards the preview.
    float levelFillShown = 0;
    float levelIncreaseFillShown = 0;
    // Tint of the promotion requirement box at the maximum level, and below it.
    Engine::Color maxLevelColor{0, 0, 0, 0.45f};
    Engine::Color needLevelColor{1, 0, 0, 0.45f};
    // Whether the equip-confirm pane's promote button may be pressed.
    bool promoteEnabled = false;
    bool equipButtonShown = false;

    // Header and panes, all optional.
    Engine::Ref<Engine::TextLabel> partsNameText, partStatusText, partTypeText, inventoryAmountText,
        inventoryPromptText, sortButtonText, equipConfirmPartNameText, promoteLevelRequiredText,
        promoteConfirmPartNameText;
    Engine::Ref<Engine::GameObject> inventoryPaneObj, equipConfirmPaneObj, promoteGroupObj, promoteConfirmGroupObj,
        promoteRequiredGroupObj, stockPartGroupObj, noPartsGroupObj, upgradeParent, promoteConfirmCostObject,
        equipButton, equipArrow, leftButtonObj, rightButtonObj, navManagePartGroup, levelUpGroupObj,
        levelUpConfirmGroupObj, levelControlsGroup, levelCapText;
    // Where the inventory tiles go; without it the list is built but no tile is placed.
    Engine::Ref<Engine::Transform> inventoryContentGrid;
    // The view the inventory grid scrolls in.
    Engine::Ref<Engine::ScrollRect> inventoryScrollRect;
    std::vector<Engine::Ref<Engine::GameObject>> partsInventoryTiles;
    Engine::Ref<Engine::TextLabel> levelUpConfirmCurrLevelText, levelUpConfirmNewLevelText, levelIncreaseText,
        oldLevelPresentationText, newLevelPresentationText, equippedSkillName, equippedSkillDesc, skillName,
        skillDesc, filterButtonText, promotePartNameText;
    // Where the featured tile, the pane tiles and the level-up confirmation's tiles go.
    Engine::Ref<Engine::Transform> detailsTileNode, equipConfirmTileNode, promoteTileNode,
        promoteTilesScrollContent, promoteConfirmTileNode, levelUpConfirmPartsGrid, sortDirectionIcon;
    Engine::Ref<PartsTileScript> currentPartTile;
    std::vector<Engine::Ref<Engine::GameObject>> confirmLevelUpTiles;
    Engine::Ref<Engine::GameObject> levelUpButton, filterButton, ownedBG, promoteMaxGroupObj,
        vfx_AfterUpgrade, vfx_ReadyToUpgrade, vfx_StarEffect;
    Engine::Ref<Engine::Image> equippedIconImage, promoteRequiredGroupImage;
    UIButtonArt::SpritePtr equippedSprite, ownedSprite;
    Engine::Ref<UIWidthFillBar> levelFill, levelIncreaseFill;
    Engine::Ref<UIButtonArt> levelUpCostButton, levelUpConfirmCostButton, upgradeButton,
        promoteConfirmCostButton;
    Engine::Ref<PartUpgradeMeter> upgradeMeter;
    // What the part's base boost adds to its stat; hidden for a part whose boost raises no shown
    // stat. It plays its level-up tween once a level-up has been shown.
    Engine::Ref<GameplayStatsDisplayItemScript> partStatLine;
    UIToolTipController::ConfigPtr levelToolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<UITweenController> showInventoryTween, showPromoteTween, showLevelUpConfirmTween,
        showEquipConfirmTween, showPromoteConfirmTween, LevelUpTween, PromoteTween;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;

    void ChangeState(PartsPopupState newState, bool repopulate);
    void Repopulate(bool repopulateTiles);
    void Repopulate(const std::string& weaponUID);
    static bool IsWeaponEquipped(const std::string& uid);
    bool IsStockWeapon() const;
    // The part's racing skill: its full name and description, or "no skill" and nothing.
    static void RefreshPartSkill(const WeaponItem* part, const Engine::Ref<Engine::TextLabel>& nameLabel,
                                 const Engine::Ref<Engine::TextLabel>& descLabel);
    // A tile of this popup under parent, filled with the part in the layout when one is given.
    PartsTileScript* CreatePartTile(const std::shared_ptr<WeaponItem>& part, int layout,
                                    Engine::Transform* parent);
    // The tiles' calls.
    virtual void EquipSelectedPart(const std::shared_ptr<CharacterItem>& racer, const std::shared_ptr<WeaponItem>& part,
                                   bool isEquipped);
    virtual void SetSelectedPart(const std::shared_ptr<CharacterItem>& racer, const std::shared_ptr<WeaponItem>& part);
    virtual bool IsSelectedForConsume(const WeaponItem& part) const;
    virtual void SetSelectedEvoPart(const std::shared_ptr<CharacterItem>& racer,
                                    const std::shared_ptr<WeaponItem>& part);
    virtual void ShowNestedWeaponItem_Level(const std::shared_ptr<WeaponItem>& part);
    virtual void ShowNestedWeaponItem_Promote(const std::shared_ptr<WeaponItem>& part);

    // Controls.
    // The inventory size label, the keep box and a nested part's find link take taps and do
    // nothing.
    void OnTapInventorySize() {}
    void OnTapKeepCheckbox() {}
    void ShowNestedWeaponItem_Find() {}
    void OnTapLeft();
    void OnTapRight();
    void OnTapNavLevel();
    void OnTapNavEquip();
    void OnTapNavPromote();
    void OnTapFilter();
    void OnTapSort();
    void OnTapSortDir();
    void OnTapEquipConfirm();
    void OnTapEquipCancel();
    void OnTapPromoteConfirm();
    void OnTapPromoteCancel();
    void OnTapReturnFromNested();
    void OnTapEquipHelp();
    void OnTapLevelUp();
    void OnTapLevelUpConfirm();
    void OnTapLevelUpCancel();

    // The selection's XP and the level the part would reach with it (not the gain).
    int SelectionXp() const;
    int GetLevelsIncreased() const;
    void PopulateLevelUp();
    void PopulateLevelConfirm();
    // One frame of the level bars: whole levels sweep by first, then the bar settles on the preview.
    void UpdateLevelBar(float deltaTime);
    // "Lvl n", with " + k" for the levels the sweeping bar has counted so far.
    std::string LevelText() const;
    void Update() override;
    void OnLevelUpCallback(bool success, const std::string& uid, int oldLevel, int oldXp, int cost,
                           const std::vector<std::string>& consumed, const std::string& reply = {});
    void RefreshLevelUpAfterTween();
    void RefreshPartStatLine();
    // While parts are picked to feed the part, its stat line shows what the level they reach
    // adds to the stat, and flashes when that change first shows.
    void ShowPartStatPreview();
    // The stat line's bars: the boost at the part's level and at previewLevel, against its value
    // at the highest level.
    void ShowPartStatBars(int previewLevel);
    // Before a part is equipped in place of the shown one, the stat line compares them: the
    // change to the shown part's stat, or the gain of a stat it does not raise.
    void ShowEquipStatPreview();
    bool partStatPreviewShown = false;

    // The inventory lists for the current part (owned parts of its type, then rows it lacks).
    void GetPartsToShow(bool everyType);
    void SortPartsToShow();
    // The copies of the current part that the promotion pane offers, best first.
    std::vector<std::shared_ptr<WeaponItem>> PromoteCandidates() const;
    // Shard cost (0 when the row needs none) and soft cost of a promotion, and whether the player
    // holds both.
    static bool CanAffordPromotion(const WeaponData& row);

    void EquipFinal();
    void OnEquipCallback(bool success, const std::string& reply = {});
    void OnEvoCallback(bool success, const std::string& oldUid, int oldTier,
                       const std::vector<std::string>& consumed, const std::string& reply = {});

private:
    void StepSlot(int delta);
    void PopulateEquipConfirm();
    void PopulateEvo(bool repopulate);
    void PopulateEvoConfirm();
    void ShowRequirement();
    void PlayShowTween();
    void SetPane(const Engine::Ref<Engine::GameObject>& pane, float height, float alpha);
    void ScrollInventoryToTop();
    void ShowLevelBars();
    // The inventory of the state: every type for the level-up, the current part's for equipping.
    void PopulateInventory(bool everyType);
    // The tile under node replaced by a new one of the part in the layout.
    void ReplaceTile(const Engine::Ref<Engine::Transform>& node, const std::shared_ptr<WeaponItem>& part,
                     int layout);
    void RefreshFlyout();
    void RefreshCharacterModel();
    Engine::Routine InventoryRoutine();
    PartsTileScript* GetOrCreateTile(std::size_t index);
};

// The tile and meter types held above; their header needs this class, so it comes last and either
// header may be included first.
#include "roster/parts/PartsTileScript.h"
