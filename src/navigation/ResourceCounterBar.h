// A counter of one currency: its icon, the owned amount (with the maximum for energies), a fill
// bar, an optional add button and an optional countdown to the next regenerated unit. It animates
// every change of the amount, flies currency icons from a source into itself when currency is
// collected, and opens a tool tip that names and describes the currency, counts its regeneration
// down and offers a way to get more.
//
// ResourceCounterTooltip is that tool tip's content.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

class CurrencyData;

struct ResourceCounterBarColor {
    std::string currencyID;
    Engine::Color currencyBarColor;
};

class ResourceCounterBar : public Engine::Behaviour {
public:
    static constexpr float kChangeSeconds = 0.5f;
    static constexpr float kIconInterval = 0.0333f;
    // The currencies shown with their maximum, and the enhancement currencies.
    static bool IsEnergyCurrency(const std::string& id);
    static bool IsEnhancementCurrency(const std::string& id);

    // --- scene parts ----------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> iconRoot, frame, frameLeft;
    Engine::Ref<Engine::Image> img_Icon;
    Engine::Ref<Engine::TextLabel> val_Value;
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillRect;
    Engine::Ref<Engine::Image> progBarFillImage;
    Engine::Ref<Engine::GameObject> addButtonRoot;
    Engine::Ref<Engine::RectTransform> sourceRect, destinationRect;
    Engine::Ref<Engine::GameObject> flyAnimRoot, flyIconAttachRoot;
    // One fly icon; its tween group's tweens at index 1 and 2 may be position tweens.
    Engine::Ref<Engine::GameObject> flyIcon;
    Engine::Ref<Engine::Image> img_FlyIcon;
    Engine::Ref<Engine::TextLabel> val_Source;
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig;
    // The template of the tool tip content (a ResourceCounterTooltip).
    Engine::Ref<Engine::GameObject> resourceCounterTooltipPrefab;
    bool useProgBar = true;
    bool useAddButton = false;
    bool onClickTooltip = true;
    bool flyIconTargetOnly = false;
    std::string startingCurrencyID;
    std::vector<ResourceCounterBarColor> currencyBarColors;
    Engine::Ref<UITweenController> pulsePosTween, pulseNegTween, sourcePopTween, IconShowTween, IconHideTween;
    Engine::Ref<Engine::TextLabel> RegenTimer;
    Engine::Ref<Engine::GameObject> RegenTimerObject;
    bool UseRegenTimer = false;
    bool ShowMax = false;

    // --- state ----------------------------------------------------------------------------------------
    CurrencyData* currency = nullptr;
    int lastKnownAmount = -1;
    int lastKnownMax = -1;
    bool isAnimatingCurrency = false;
    std::string overrideDesc;
    float progBarFillImageWidth = 0;
    std::vector<Engine::Ref<Engine::GameObject>> flyIcons;
    bool hideTooltipButton = false;
    std::shared_ptr<Engine::AudioClip> toolTipShowSound;
    std::function<void()> actionFlyIconComplete;

    // --- operations -----------------------------------------------------------------------------------
    // Binds the bar to a currency; an id the currency table lacks leaves it unbound.
    void PopulateResourceCounterBar(const std::string& currencyID, bool hideTooltipButton);
    void UpdateResourceCounterBar(bool force, Engine::GameObject* source = nullptr,
                                  const std::string& sourceText = {}, int iconCount = 0);
    void UpdateRegenLabel(bool isAtMax, long long seconds);
    // Flies iconCount icons from the source and counts from startingCount to the current amount;
    // the completion runs once when the flight ends, or at once when the bar is hidden.
    void TriggerFlyIcons(Engine::GameObject* source, int startingCount, const std::string& sourceText,
                         int iconCount, std::function<void()> onComplete);
    void AnimateCurrencyChange(int startValue, int endValue, int maxValue, float duration, float startDelay);
    void SetBarFill(float fraction);
    void SetProgressBarFill(float fraction);
    void CreateCurrencyFlyIcons(int count);
    void UpdateSourceRectPosition(Engine::GameObject* source);
    // Opens the tool tip.
    void OnClickButton();
    void SetOverrideDescription(const std::string& text) { overrideDesc = text; }
    bool isFlyIconImageReady() const;
    void SetJustification(bool left);
    bool IsFlying() const { return bool(animateCurrencyFlyCo); }
    // The text the amount label shows.
    std::string ValueText() const;

    void Start() override;
    void Update() override;

private:
    Engine::Routine AnimateCurrencyChangeSequence(int startValue, int endValue, int maxValue, float duration,
                                                  float startDelay);
    Engine::Routine AnimateCurrencyFlySequence(Engine::Ref<Engine::GameObject> source, std::string sourceText,
                                               int iconCount, int startValue, int endValue, int maxValue,
                                               float duration);
    void StopAndResetPulses();
    std::string AmountText(int amount, const std::string& separator) const;
    Engine::RoutineHandle animateCurrencyFlyCo, animateCurrencyChangeCo;
};

class ResourceCounterTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* infoCurrencyID = "currencyID";
    static constexpr const char* infoHideButton = "infoHideButton";
    static constexpr const char* infoOverrideDesc = "infoOverrideDesc";

    Engine::Ref<Engine::GameObject> currentTotalRoot, hourlyProductionRoot, capacityRoot, regenTimerRoot,
        GetMoreButton;
    Engine::Ref<Engine::TextLabel> val_ResourceName, val_Description, val_CurrentTotal, val_CurrentValue,
        val_HourlyProduction, val_Capacity, val_RegenTimer;
    const CurrencyData* currency = nullptr;
    bool isTimerNeeded = false;
    bool isTimerStarted = false;
    bool hasForceRefreshedCurrencies = false;

    void Populate(UIScreen::InfoPtr info) override;
    void OnClickGetMore();
    void UpdateRegenCurrency();

    void Update() override;

private:
    Engine::Routine regenTimerSeq();
    Engine::RoutineHandle regenTimerCo;
};
