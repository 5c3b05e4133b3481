// The hub's character tab: the superstar's level against its cap with the level-up button, its
// commander name, portrait and flag, its active and passive move, and its promotion progress (the
// shard bar, the rarity icons and the promote button). The small move tile it shows its moves in
// opens the move tooltip.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;
class PromoteChangeData;
class UITweenController;

class RosterSuperstarMoveTile : public Engine::Behaviour {
public:
    std::shared_ptr<AbilityItem> abilitytem;
    std::shared_ptr<CharacterItem> characterItem;
    bool isLocked = false;
    bool showUpgradeDesc = false;

    Engine::Ref<Engine::GameObject> toolTipRoot, Lock_Root;
    Engine::Ref<Engine::Image> img_AbilityIcon;
    Engine::Ref<Engine::TextLabel> val_LevelNum, val_NextLevelNum;
    Engine::Ref<UITweenController> UnlockTween, LevelUpTween;
    UIToolTipController::ConfigPtr moveToolTipConfig;
    Engine::Ref<Engine::GameObject> moveToolTipPrefab;

    void Populate(std::shared_ptr<AbilityItem> activeItem, bool locked, std::shared_ptr<CharacterItem> character,
                  bool upgradeDesc);
    void PlayeUpgradeUnlockTween();
    void OnClickMoveInfo();
};

// What the tab shows for a superstar, worked out before it is put on the template.
struct CharacterTabView {
    std::string levelText;
    bool levelButtonShown = false;
    bool maxShown = false;
    // Empty leaves the cap message as it is.
    std::string capMessage;
    std::shared_ptr<AbilityItem> active, passive;
    bool passiveLocked = false;
    bool canPromote = false;
    float shardFill = 0;
    bool promoteReady = false;
    std::string promoteText;
    bool badgeShown = false;

    // rankLevel: the player's rank level; ownedShards: the superstar's shard balance.
    static CharacterTabView Of(const CharacterItem& character, int levelCap, int rankLevel, int ownedShards);
};

class RosterSuperstarCharacterController_TabSceen : public UITabScreen {
public:
    static constexpr const char* infoCharacter = "infoCharacter";
    static constexpr const char* kShortName = "frontEnd_roster_ss_character_tab";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/CharacterTab";

    std::shared_ptr<CharacterItem> characterItem;
    std::shared_ptr<AbilityItem> activeAbilityItem, passiveAbilityItem;
    bool showMoveUpgradeDesc = false;
    bool TEST_ANIM = false;
    CharacterTabView shown;

    Engine::Ref<Engine::TextLabel> val_Level, val_maxMeassage, val_CommanderName, val_PromtoeButtonText;
    Engine::Ref<Engine::GameObject> maxObj;
    Engine::Ref<Engine::Button> levelButton, buttonPromote;
    Engine::Ref<Engine::Image> img_Commander, img_Country, img_RarityIcon, img_NextRarityIcon;
    Engine::Ref<Engine::GameObject> ActiveAbility_Root, ActiveAbility_BG_Ready, PassiveAbility_Root,
        PassiveAbility_BG_Ready;
    Engine::Ref<RosterSuperstarMoveTile> ActiveAbilityMoveTile, PassiveAbilityMoveTile;
    UIToolTipController::ConfigPtr moveToolTipConfig;
    Engine::Ref<Engine::GameObject> moveToolTipPrefab;
    Engine::Ref<Engine::GameObject> BG_Base, BG_Maxed, BG_Ready, nextRarity_Root, enhanceStackSpawner;
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillRect;
    Engine::Ref<UITweenController> PromoteStartsTween, PromoteEndsTween;

    void Cleanup() override;
    void Populate(UIScreen::InfoPtr info) override;
    void OnDisable() override;
    void Update() override;
    void RefreshContent();
    void Fill(const std::shared_ptr<CharacterItem>& character);

    void OnClickLevelUp();
    void OnClickMoveInfo(bool isActiveAbility);
    void OnClickActiveMoveInfo() { OnClickMoveInfo(true); }
    void OnClickPassiveMoveInfo() { OnClickMoveInfo(false); }
    void OnClickPromote();
    void CloseToolTip();
    void TriggerPromoteAnimation(const std::shared_ptr<PromoteChangeData>& data);

    // Opens the level-up popup for the superstar; the level-up screens fill it.
    using LevelUpHook = std::function<void(const std::shared_ptr<CharacterItem>&)>;
    static LevelUpHook& RaiseLevelUpPopup();

    static void RegisterTemplate();
};
