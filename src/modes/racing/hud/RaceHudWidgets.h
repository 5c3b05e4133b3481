// The race HUD's small widgets, each stepped once per frame from the race: the mini map with the
// player's placing, the turbo button with one charge pip per unit of turbo charge, the speed
// gauge, the combo meter, the queue of racing-skill callouts, the marker over the player's kart
// before the start, the steering input, and the score display with its popup.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Transform;
class RectTransform;
class TextLabel;
} // namespace Engine
namespace ZUProto {
class RacingGameVehicle;
}
class UITweenController;
class RacingScoringData;
class RacingSkillsData;

class ZUUIMiniMap : public Engine::Behaviour {
public:
    static constexpr const char* iconPage = "UI/RaceMeter/";
    struct CarIcon {
        ZUProto::RacingGameVehicle* Car = nullptr;
        Engine::Ref<Engine::RectTransform> Icon;
    };
    Engine::Ref<Engine::RectTransform> track;
    // 0 the player's icon, 1 the opponents' (copied for every further kart).
    std::vector<Engine::Ref<Engine::RectTransform>> carIcons;
    std::vector<Engine::Ref<Engine::GameObject>> placementText;
    std::vector<Engine::Ref<UITweenController>> placementTweens;
    std::vector<CarIcon> allCarIcons;
    int lastPlayerPlacement = -1;
    // The portrait each icon asked for ("UI/RaceMeter/" + the equipped skin's portrait icon; empty
    // for a racer without one, whose icon stays as it is).
    std::vector<std::string> portraits;

    void Awake() override;
    void Init();
    void Show(bool show);
    void Update() override;
};

class ZUUITurboChargePip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> chargePipImage;
    std::shared_ptr<Engine::Sprite> chargedSprite, unChargedSprite;
    Engine::Ref<Engine::ParticleEffect> chargeFlash;
    // The glow of a full pip: plays while the pip is marked full.
    Engine::Ref<Engine::ParticleEffect> fullChargeParticles;
    bool fullChargeEffect = false;
    int flashes = 0;
    // The fill and, full or not, the pip's sprite.
    void SetChargePipFill(float amount);
    // Starts the full-charge glow when the pip becomes full and stops it when it no longer is.
    void SetFullChargeEffect(bool full);
    void PlayChargeGainedFlash();
    // Whether the pip shows its charged sprite.
    bool IsCharged() const;
};

class ZUUITurboButton : public Engine::Behaviour {
public:
    float LerpSpeed = 8;
    Engine::Ref<Engine::Image> ButtonImage;
    std::shared_ptr<Engine::Sprite> ActiveSprite, InactiveSprite;
    Engine::Ref<ZUUITurboChargePip> chargePrefab;
    std::vector<Engine::Ref<ZUUITurboChargePip>> chargePips;
    float rotationAmount = 25;
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Ref<Engine::GameObject> activeEffects;
    Engine::Ref<Engine::ParticleEffect> gatheredSlimeEffect, pushEffect;
    float currentFill = 0, targetFill = 0, lastTargetFill = 0, maxCharge = 0;
    bool mFirstFrame = true;
    // The button's look: the active sprite while a turbo can be used.
    bool activeLook = false;
    int gatheredEffects = 0, pushEffects = 0;

    void Start() override;
    void LateUpdate() override;
    void PlayTurboGatheredEffects();
    void PlayPushEffect();
    // Sets the pips from the kart's charge fraction (0..1 of "MaxTurboAmount") and the frame time.
    void Refresh(float chargeFraction, bool canUse, float dt);

private:
    void MakePips();
};

class ZUUISpeedGuage : public OrvCore::Singleton<ZUUISpeedGuage> {
public:
    float SpeedFillLerpSpeed = 6, SpeedFillMinWidth = 10, SpeedFillMaxWidth = 300;
    Engine::Ref<Engine::GameObject> SpeedFill;
    Engine::Ref<Engine::RectTransform> SpeedFillXForm;
    void ResetForNewRace();
    void Initialize(ZUProto::RacingGameVehicle*) { ResetForNewRace(); }
    void LateUpdate() override;
};

// A speed read-out in tiers: one bar per speed tier, each filling over its tier's range, those
// above the racer's tier drawn locked. The race HUD does not use it.
class ZUUISpeedometerTierBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> fillBar, fillBG;
    float minSpeed = 0, maxSpeed = 0;
    void Init(float width, float height, float min, float max);
    void SetFill(float speed, Engine::Color fillColor, Engine::Color bgColor);
};

class ZUUISpeedometer : public Engine::Behaviour {
public:
    Engine::Ref<ZUUISpeedometerTierBar> speedTierBarPrefab;
    Engine::Ref<Engine::Transform> speedTierBarParent;
    float minTierBarHeightPercent = 0.5f;
    float totalBarWidth = 100;
    Engine::Color unlockedSpeedTierColor = Engine::Color::black();
    Engine::Color lockedSpeedTierColor = Engine::Color::black();
    Engine::Color speedTierFillColor = Engine::Color::red();
    std::vector<Engine::Ref<ZUUISpeedometerTierBar>> tierBars;

    void Init(const std::vector<float>& speedTiers);
    void ClearTierBars();
    void UpdateSpeed(float speed, float currentTopSpeed, float topSpeed, int currentTier);
};

class ZUUITachometer : public Engine::Behaviour {};

class ZUUIComboMeter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> ComboLabelNumber, ComboLabelText;
    Engine::Ref<UITweenController> ComboIncreaseTween, ComboBreakTween;
    Engine::Ref<Engine::ParticleEffect> ComboParticles;
    int mLastCombo = 0;
    int increases = 0, breaks = 0;
    void Awake() override;
    void Update() override;
    // One frame's step with the race's state and the player's combo streak.
    void Step(bool racing, int streak);
};

class ZUUISkillNotifications : public OrvCore::Singleton<ZUUISkillNotifications> {
public:
    float DelayBetweenCallouts = 1.5f;
    Engine::Ref<Engine::TextLabel> SkillLabel;
    Engine::Ref<UITweenController> ShowTween;
    std::deque<const RacingSkillsData*> mQueuedCallouts;
    // The skill names called out, in order.
    std::vector<std::string> shown;
    void ShowSkillTriggered(const RacingSkillsData& skill) { mQueuedCallouts.push_back(&skill); }
    void Start() override;

private:
    Engine::Routine Callouts();
};

class PlayerCarIndicator : public Engine::Behaviour {
public:
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<Engine::GameObject> ContentParent;
    Engine::Ref<Engine::RectTransform> mCanvasRect;
    void Update() override;
    void LateUpdate() override;
};

// Steering: by tilting the device when the feature gate touch_steering is off and the device has a
// gyroscope (without one the kart could not be steered at all), else by the finger's position on
// the steering area. The tutorial's wait for a steer is the race's tutorial match's, which reads the
// kart's steering this writes; this shows the tilt hints while it waits.
class SteeringUI : public OrvCore::Singleton<SteeringUI> {
public:
    float TutorialSteerThreshold = 0.5f;
    float ReleaseRecenterDelay = 0.25f, ReleaseRecenterRate = 4, TouchSteeringScreenUsage = 0.8f;
    Engine::Ref<Engine::GameObject> SteeringWheel, TiltTutorialParent;
    Engine::Ref<UITweenController> TiltTutorialLeft, TiltTutorialRight;
    float SteeringPosition = 0;
    bool mPressed = false;
    float mTimeSincePressed = 0;
    // -1 left, 1 right, 0 not waiting.
    int mWaitingForTutorialSteer = 0;
    // The tutorial's panel was seen open during the wait: its closing ends the wait.
    bool mSteerWaitPanelSeen = false;
    bool TiltSteeringEnabled = false;
    // The finger on the steering area, in screen pixels.
    float touchX = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnPressScreen();
    void OnReleaseScreen();
    void Update() override;
    // Switches the device's gyroscope on or off.
    void UpdateTiltSteerSetting(bool on);
    // Shows the tilt hint for that side (-1 left, 1 right) until the tutorial's wait is over.
    void WaitForTutorialSteer(int direction);
    // One frame's steering from the touch.
    void Step(float dt);
    // The steering a device attitude gives: the tilt of its right axis out of the horizontal
    // plane, in degrees times the sensitivity, clamped to -1..1, less the dead zone, rescaled.
    static float TiltPosition(Engine::Quaternion attitude, float sensitivity, float deadzone);

private:
    // The device turns seen so far; a new one is logged on the next racing frame.
    int mSeenTurns = 0;
};

class RacingScoringDisplay : public OrvCore::Singleton<RacingScoringDisplay> {
public:
    float TickRate = 200;
    Engine::Ref<Engine::TextLabel> ScoreLabel, ScoreChangeLabel;
    Engine::Ref<UITweenController> ScoreChangePositiveTween, ScoreChangeNegativeTween;
    double mDisplayedScore = 0;

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ShowScoreAction(const RacingScoringData& row);
    // Moves the shown score towards the real one by TickRate x dt.
    void Tick(int currentScore, float dt);

private:
    std::uint64_t token_ = 0;
};
