// The gear equip popup "frontEnd_gear_equip": one slot's gear item, what it grants and whether the
// slot is locked, in one of three modes: equipped, ready to equip, or missing with the way to find
// it and, when a recipe makes it, the recipe's ingredients and the craft button. Short ingredients
// open in turn, making a chain the player can walk back along.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/widgets/UIButtonArt.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class GearSlot;
class RecipeData;
class RosterSuperstarGearCraftTileScript;
class RosterSuperstarGearTileScript;
class UITweenController;
enum class GearSlotState;

class GearEquipController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gear_equip";
    static constexpr const char* infoMode = "mode";
    static constexpr const char* infoGearSlot = "gear_slot";
    static constexpr const char* infoSlotState = "slot_state";
    static constexpr const char* infoCharacter = "gantrek_item";
    static constexpr const char* infoTargetIndex = "targetIndex";

    enum class PopupMode : int { MODE_EQUIPPED = 0, MODE_EQUIP = 1, MODE_CRAFT = 2 };

    // One step of the craft chain: an item and how many the step before it needs.
    struct RecipeGearItem {
        std::string currency;
        int requiredAmount = 1;
    };

    PopupMode Mode = PopupMode::MODE_CRAFT;
    GearSlotState State;
    std::shared_ptr<CharacterItem> W;
    int Index = 0;
    const GearSlot* Gear = nullptr;
    std::vector<RecipeGearItem> RecipeGears;
    // The item shown: its currency (empty when the slot names none).
    std::string TargetGear;
    const RecipeData* Recipe = nullptr;
    std::string craftSCID;
    int craftSCCost = 0;
    std::string lockedString;
    bool closeOnEquipRefresh = false;
    bool isShowCraftBlock = false, isShowCraftBlockInit = false;
    bool isShowButtonBlock = false, isShowButtonBlockInit = false;
    // A craft is in flight or animating.
    bool crafting = false;
    // Set once the craft animation has played, for the screens that follow it.
    int craftSequencesPlayed = 0;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> activeGearBlock, craftListBlock, craftBlock, buttonBlock, checkMark,
        requirementBlock;
    // The gaps that open and close in place of the craft and button blocks.
    Engine::Ref<Engine::GameObject> craftBlockPlaceholder, buttonBlockPlaceholder;
    static constexpr float kSpacingSeconds = 0.2f;
    Engine::Ref<Engine::Button> equipButton, findButton, craftButton;
    Engine::Ref<Engine::TextLabel> nameLabel, countLabel, statsLabel, requirementLabel, craftPriceLabel, errorLabel;
    Engine::Ref<Engine::Transform> itemArea, craftListArea, recipeGrid;
    std::vector<Engine::Ref<RosterSuperstarGearCraftTileScript>> gearCraftTileList;
    std::vector<Engine::Ref<RosterSuperstarGearTileScript>> chainTiles;
    // The item tile of TargetGear in the item area.
    Engine::Ref<ItemTileScript> targetTile;
    // The craft button's art: it carries the icon of the recipe's price.
    Engine::Ref<UIButtonArt> craftButtonArt;
    // Played once the ingredients have gone into the craft.
    Engine::Ref<UITweenController> craftEffectTween;
    std::shared_ptr<Engine::AudioClip> equipSound;
    static constexpr const char* kEquipSound = "SFX_Gear_Equip";
    int craftBlockMinHeight = 145;

    GearEquipController();
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    void Populate();
    void Populate(const RecipeGearItem& step);
    void RefreshButtons();
    void PopulateCraftListPanel();
    void PopulateCraftBodyPanel(const std::string& itemID);
    void UpdateTokenDescription();
    void AttachTokenImage(Engine::Transform* area, const std::string& currency);
    // Removes every child of the area.
    static void CleanupChildsInScrollView(Engine::Transform* area);
    void ShowLockedNotice();

    void OnTapEquip();
    void OnTapFind();
    void OnTapCraft();
    // The tiles' calls: back to a layer of the chain, and a refresh from an ingredient's craft
    // button (the ingredient tapped is not needed: the popup reads its recipe again).
    void RefreshCraftList(int layer);
    void OnTapCraftFromGearTile(const RecipeGearItem& item);

    void RefreshPopupAfterEquip(bool success, int errorCode);
    // Whether the craft's update may end the block: it starts the craft animation.
    bool ServercallBlockCompleteCallback(const std::string& messageType);
    // A refused craft: the block has ended, no animation runs, nothing is shown (the answer is
    // logged) and the popup refreshes from what is held.
    void RefreshPopupAfterCraft(bool success, int errorCode);
    Engine::Routine CraftSequence(bool refresh);

private:
    void SetCraftBlockShown(bool show);
    void SetButtonBlockShown(bool show);
    void SetBlockShown(const Engine::Ref<Engine::GameObject>& block, const Engine::Ref<Engine::GameObject>& placeholder,
                       bool& shown, bool& init, bool show);
    // Scales the block in or out while its placeholder's gap grows or shrinks.
    void AnimateSpacingChange(Engine::GameObject* block, Engine::GameObject* placeholder, bool show);
    Engine::Routine SpacingChange(Engine::Ref<Engine::GameObject> block, Engine::Ref<Engine::GameObject> placeholder,
                                  bool show);
    Engine::RoutineHandle spacingCo;
    bool SlotUnlocked() const;
};
