// One tile per player of the user's team under the board: the portrait in the player's class
// colour, the points of the current phase's play (or the defensive ability's name), the charge of
// the ability and whether it is locked. A tap uses the ability; otherwise it shows its tooltip.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/widgets/DarkenAndRestoreColors.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class AbilityState;
class SportsPlayerState;

class BattleHudCharacterTileScript : public Engine::Behaviour {
public:
    static constexpr float DARKNESS_PERCENT = 0.6f;

    Engine::Ref<Engine::Image> characterImage;
    Engine::Ref<Engine::Image> img_AbilityFillBar;
    Engine::Ref<UIWidthFillBar> abilityFillBar;
    // Tinted with the class colour: as it is, 25 % and 50 % toward white, 50 % toward black.
    std::vector<Engine::Ref<Engine::Image>> coloredParts;
    std::vector<Engine::Ref<Engine::Image>> coloredParts_Lighter;
    std::vector<Engine::Ref<Engine::Image>> coloredParts_Lightest;
    std::vector<Engine::Ref<Engine::Image>> coloredParts_Dark;
    Engine::Ref<Engine::GameObject> phaseIcon_Lock;
    Engine::Ref<Engine::GameObject> phaseIcon_OffDef;
    Engine::Ref<Engine::GameObject> phaseIcon_TwoWay;
    std::vector<Engine::Ref<Engine::GameObject>> notReadyArt;
    std::vector<Engine::Ref<Engine::GameObject>> readyArt;
    Engine::Ref<Engine::GameObject> abilityNameRoot;
    Engine::Ref<Engine::TextLabel> val_abilityName;
    Engine::Ref<Engine::GameObject> statusEffectRoot;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig;
    // The ability tool tip's body (a BattlePlayerAbilityTooltip).
    Engine::Ref<Engine::GameObject> abilityTooltipPrefab;
    Engine::Ref<Engine::GameObject> abilityCounterRoot;
    Engine::Ref<Engine::TextLabel> val_abilityCounterText;
    Engine::Ref<DarkenAndRestoreColors> darkener;
    Engine::Ref<UITweenController> abilityFillTween;
    Engine::Ref<UITweenController> abilityReadyStartTween;
    Engine::Ref<UITweenController> abilityReadyStopTween;
    Engine::Ref<UITweenController> abilityUseTween;

    SportsPlayerState* playerState = nullptr;
    bool isAbilityLocked = false;
    bool isAbilityLockedByGem = false;
    bool playedAbilityFillEffectThisTurn = false;
    // The fill shown on the bar (0..1).
    float fillShown = 0;

    void Start() override;
    // Stops listening to the player's charge, unless the player went first.
    void OnDestroy() override;
    void Populate(SportsPlayerState* player);
    void UpdateAbilityDisplay();
    void SetAbilityLocked(bool isLocked);
    void SetAbilityReady(bool isReady);
    void SetAbilityPhaseIndicator(bool isOffensive, bool isDefensive);
    void SetBrightness(bool bright);
    void UpdateStatusEffects();
    void ShowStatusEffect(bool show);
    void PlayAbilityFillEffect();
    void ResetForNewTurn() { playedAbilityFillEffectThisTurn = false; }
    void ActivateAbility();
    void OnClick();
    // The ability tool tip at toolTipRoot, filled from the player's character and first ability.
    void OnHold();
    // What the tool tip is given for the player: its character, its first ability, whether it
    // plays offense and whether it plays both ways.
    static UIScreen::InfoPtr ToolTipInfo(const SportsPlayerState& player);
    // The ability the tile shows: the first passive, else the phase's (with the charge-phase
    // limit) or the first of the set.
    AbilityState* ShownAbility() const;
    // The label's text for the player on the current phase.
    static std::string AbilityLabel(const SportsPlayerState* player, bool userOnOffense);

private:
    // The tile follows the charge of every ability of the player it shows: the tile's
    // ListenForAbilityFill(register), taking the player whose abilities it registers with.
    void ListenToCharge(SportsPlayerState* player, bool listen);
    bool dark_ = false;
    // The shown player's life: the player may be gone before the tile.
    std::weak_ptr<const void> playerLife_;
};
