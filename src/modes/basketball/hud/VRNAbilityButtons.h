// The user's ability buttons: one tile per ability with its icon, name, point value, the momentum
// it gives as pips, and a counter showing the fill still needed (with the gem colours and match
// sizes it needs) or, for a shot rolled on its chance, the chance as a percentage. A tap uses the
// ability when it can be used, else explains it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

class AbilityState;

class VRNMomentumPip : public Engine::Behaviour {
public:
    Engine::Color ActiveColor = Engine::Color(1.0f, 0.85f, 0.3f);
    Engine::Color InactiveColor = Engine::Color(0.4f, 0.4f, 0.45f);
    Engine::Ref<Engine::Image> Background;
    Engine::Ref<Engine::Image> PipIcon;

    void SetAmount(float amount);
    void SetActive(bool active);
    void SetPipColor(Engine::Color color);
};

class VRNAbilityRequirementIcon : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::TextLabel>> val_RequirementTexts;
    Engine::Ref<Engine::Image> RequirementIcon;

    // Shown only with a picture (the board's icon of the gem colour needed).
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& text, Engine::Color textColor);
};

class VRNAbilityMeter : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::TextLabel>> val_ProgressionTexts;
    std::vector<Engine::Ref<VRNAbilityRequirementIcon>> RequirementIcons;
    Engine::Ref<Engine::Animator> animator;
    float animationTime = 1.5f;
    float desiredNumber = 0;
    float initialNumber = 0;
    float currentNumber = 0;

    void Update() override;
    void SetValue(float value, bool animate);
    void SetText(const std::string& text, Engine::Color color);
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& text, Engine::Color color,
                 int index);
    void ShowIcons(bool show);
    // "12.34%" for 0.12345: hundredths of a percent, cut off.
    static std::string GetDisplayedPercentage(float value);
};

class VRNAbilityTilesController;

class VRNButtonAnimPlayer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    AbilityState* abilityState = nullptr;
    Engine::Ref<VRNAbilityMeter> counter;
    std::vector<Engine::Ref<Engine::TextLabel>> AbilityNames;
    std::vector<Engine::Ref<Engine::TextLabel>> PointValues;
    Engine::Ref<Engine::Image> AbilityIcon;
    Engine::Ref<Engine::GameObject> ReadyDisplayRoot;
    Engine::Ref<Engine::GameObject> InactiveDisplayRoot;
    Engine::Color ReadyColor = Engine::Color(1.0f, 0.85f, 0.3f);
    Engine::Color InactiveColor = Engine::Color(0.75f, 0.75f, 0.8f);
    Engine::Ref<Engine::Image> InactiveBackground;
    Engine::Color UsableBGColor = Engine::Color(0.2f, 0.3f, 0.5f);
    Engine::Color UnusableBGColor = Engine::Color(0.35f, 0.2f, 0.2f);
    Engine::Ref<Engine::GameObject> MomentumRoot;
    std::vector<Engine::Ref<VRNMomentumPip>> MomentumPips;
    // Holds the tile's one current effect; the charge, fully charged and use effects, and the
    // burst on the effect canvas when success chance arrives.
    Engine::Ref<Engine::Transform> vfx_Root;
    Engine::Ref<Engine::GameObject> vfx_ChargeEffect;
    Engine::Ref<Engine::GameObject> vfx_ReadyToUseEffect;
    Engine::Ref<Engine::GameObject> vfx_UseEffect;
    Engine::Ref<Engine::GameObject> arrivePrefab;
    Engine::Ref<UITweenController> FlashTween;
    // The last effect trigger given ("PressShine", "ChargeShine", "FullyCharged").
    std::string lastTrigger;

    void Init(AbilityState* ability);
    void UpdateCostFilledDisplay();
    void SetAbilityName(const std::string& name);
    void SetPointValue(int points);
    void SetMomemtumValue(float momentum);
    void OnClickButton();
    void OnHoldButton();
    void UseAbility();
    void ShowAbilityInfoPopup();
    void PlayTileActivated() { ShowUseEffects(); }
    Engine::Vector3 GetMomentumPosition() const;
    void FillAbilityMeter(int amount, bool playEffect);
    void FillSuccessChance(float amount, bool playEffect);
    void AnimateCostFilledDisplay(float fraction);
    void ShowChargeEffects() { ShowEffect("ChargeShine", vfx_ChargeEffect.Get()); }
    void ShowReadyToUseEffects() { ShowEffect("FullyCharged", vfx_ReadyToUseEffect.Get()); }
    void ShowUseEffects() { ShowEffect("PressShine", vfx_UseEffect.Get()); }
    // The effect in place of the current one under vfx_Root, in the tile's colour.
    void ShowVFX(const Engine::GameObject* effectTemplate);
    // The tile image's colour as the start colour of the effect's emitters and first trail.
    void ApplyColor(Engine::GameObject* effect) const;
    void ShowFlashEffect(std::function<void()> callback);
    // Dims the tile from its own colours (a tile dimmed again stays as dark) and, unless display
    // only, switches its buttons off.
    void Disable(bool displayOnly);
    // Gives back the colours and buttons Disable took; nothing when the tile is not dimmed.
    void Restore();
    bool IsDimmed() const { return dimmed_; }
    // A shot rolled on its chance, with no fill to pay.
    static bool UsesSuccessChance(const AbilityState* ability);

private:
    void Trigger(const std::string& name);
    // The colours the tile had before it was dimmed.
    std::vector<std::pair<Engine::Ref<Engine::Image>, Engine::Color>> undimmedImages_;
    std::vector<std::pair<Engine::Ref<Engine::TextLabel>, Engine::Color>> undimmedLabels_;
    bool dimmed_ = false;
    bool buttonsOff_ = false;
    void ShowEffect(const std::string& trigger, const Engine::GameObject* effectTemplate);
};

class VRNAbilityTilesController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::HorizontalLayoutGroup> AbilityButtonsLayoutGroup;
    Engine::Ref<Engine::GameObject> AbilityTilePrefab;
    std::vector<Engine::Ref<VRNButtonAnimPlayer>> abilityTiles;

    void Init(const std::vector<AbilityState*>& abilities);
    void OnTileSelected(const VRNButtonAnimPlayer* selected);
    const std::vector<Engine::Ref<VRNButtonAnimPlayer>>& GetAbilityTiles() const { return abilityTiles; }
    VRNButtonAnimPlayer* GetAbilityTile(const AbilityState* ability) const;
};
