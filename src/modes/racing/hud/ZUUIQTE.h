// The QTE widgets of the race HUD: the QTE button with the start line's line meter and the
// warning icon (ZUUIQTE), the rotary meter of corners and jumps (ZUUIQTEMeter) and the assist
// indicator that turns yellow or green while the needle is in a zone. The judging, timing and
// sweep are the QTE judge's, which the widget owns and the race's QTE controller drives; the
// widgets draw it, take the button's press and fade out after the result.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RacingGame.h"

namespace Engine {
class Animator;
struct AudioClip;
class CanvasGroup;
class GameObject;
class Image;
class ParticleEffect;
class RectTransform;
class Sprite;
class TextLabel;
} // namespace Engine
class UITweenController;

// A touch area that reports its press, the finger's moves and its release (the QTE button, the
// steering area).
class HudPressArea : public Engine::Behaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IDragHandler {
public:
    Engine::Event<> pressed;
    Engine::Event<> moved;
    Engine::Event<> released;
    // Where the last press landed, in screen pixels.
    Engine::Vector2 lastPosition;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
};

class ZUUIQTEMeter : public Engine::Behaviour {
public:
    using QTEResult = ZUProto::RacingGame::QTEResult;
    using QTEType = ZUProto::RacingGame::QTEType;

    Engine::Ref<Engine::RectTransform> fill1, fill2, needle;
    // Degrees about the view axis each fill's arc spans from 0 % to 100 % of the meter; a fill's
    // art may start elsewhere than the needle, so each has its own pair.
    float fill1MinRot = 90, fill1MaxRot = -90;
    float fill2MinRot = 90, fill2MaxRot = -90;
    std::vector<Engine::Ref<Engine::TextLabel>> QTELabels;
    Engine::Ref<Engine::GameObject> qteGraphicObj, startlineGraphicObj;
    Engine::Ref<UITweenController> resultMissedTween, resultGreenTween, resultYellowTween,
        resultGreenStartTween, introTween, nudgeFeedbackTween;
    float startlineFeedbackDelay = 0.2f;
    // The meter's graphic images, and their sprite by QTE type.
    std::vector<Engine::Ref<Engine::Image>> qteGraphics;
    std::vector<std::shared_ptr<Engine::Sprite>> qteGraphicSprites;
    // A miss drops a copy of missedVFXPrefab under missedVFXNode; the start line's turbo lines
    // come only with a start-line effect.
    Engine::Ref<Engine::Transform> missedVFXNode;
    Engine::Ref<Engine::GameObject> missedVFXPrefab, startingLineVFXPrefab;
    // How long a dropped miss effect lives.
    static constexpr float kMissedVFXSeconds = 2.0f;
    // The trail behind the needle: full width at each set-up, shrinking afterwards.
    Engine::Ref<Engine::RectTransform> needleTrail;
    float needleTrailMaxWidth = 105, needleTrailReduceSpeed = 3;
    // The result flash: tinted by the result and played away from the start line.
    std::vector<Engine::Ref<Engine::ParticleEffect>> qteResultParticles;
    Engine::Ref<Engine::ParticleEffect> starParticles, particleBackground, greatBackgroundFlash;
    Engine::Color greatColor = Engine::Color::green(), goodColor = Engine::Color(1, 0.92f, 0.016f),
                  missedColor = Engine::Color::red();
    std::shared_ptr<Engine::AudioClip> shiftBadSound, shiftOkSound, shiftGoodSound, qteShowSound;
    // The QTE type whose graphic is shown.
    QTEType shownGraphic = QTEType::None;
    // The result feedback played, in order ("missed", "yellow", "green", "greenStart").
    std::vector<std::string> feedback;

    // Places the fills and the needle from the judge's meter.
    void Setup(const ZUProto::ZUUIQTEJudge::Meter& meter);
    void UpdateNeedlePosition(float rotation);
    // Shrinks the needle trail over a frame of dt seconds.
    void ReduceNeedleTrail(float dt);
    void ShowResult(QTEResult result, bool isStartLine);
    // Waits the start-line feedback delay, then shows the result.
    Engine::Routine ShowDelayedResult(QTEResult result, bool isStartLine);
    void SetHeaderText(const std::string& text);
    void SetQTEGraphic(QTEType type);

private:
    void PlayResultFlash(QTEResult result);
};

class ZUUIQTE : public Engine::Behaviour {
public:
    using QTEType = ZUProto::RacingGame::QTEType;
    using QTEResult = ZUProto::RacingGame::QTEResult;
    using SwipeDirection = ZUProto::QTEController::SwipeDirection;

    // The judging half; the race's QTE controller sets it up, starts it and ticks it.
    ZUProto::ZUUIQTEJudge judge;

    Engine::Ref<Engine::GameObject> qteButton;
    // By QTE type (None, Gas, Shift, Turn, Jump): the button's sprite, and its caption key, which
    // is also the rotary meter's header.
    std::vector<std::shared_ptr<Engine::Sprite>> qteButtonSprites;
    Engine::Ref<Engine::Image> buttonImage;
    std::vector<std::string> qteButtonStrings{"", "!!QTE_GAS", "", "!!QTE_TURN", "!!QTE_JUMP"};
    Engine::Ref<Engine::TextLabel> buttonText;
    Engine::Ref<Engine::GameObject> buttonAttractGroup, buttonDefaultGroup;
    std::vector<Engine::Ref<Engine::GameObject>> swipeDirectionIndicators;
    Engine::Ref<Engine::GameObject> qteWarningParent, qteIconScaleHolder;
    Engine::Ref<UITweenController> qteWarningIntro, qteWarningOutro;
    Engine::Ref<Engine::Image> qteWarningImage;
    std::vector<std::shared_ptr<Engine::Sprite>> qteWarningSprites;
    Engine::Ref<ZUUIQTEMeter> driftMeterR;
    Engine::Ref<Engine::Image> fill1, fill2;
    Engine::Ref<Engine::ParticleEffect> introParticles;
    Engine::Ref<Engine::TextLabel> timingText, lineTimingText;
    Engine::Ref<Engine::GameObject> lineParent;
    Engine::Ref<Engine::RectTransform> lineFill1, lineFill2, lineNeedle;
    Engine::Ref<Engine::Animator> visualsAnimator;
    Engine::Ref<Engine::CanvasGroup> meterCanvasGroup;
    float fadeSpeed = 5;
    std::vector<Engine::Ref<Engine::Transform>> meterFlimpTransforms;

    bool active = false;

    void Awake() override;
    void OnDestroy() override;
    // After the race's frame: the needle, the result's time-out and the fade.
    void LateUpdate() override;

    // Prepares the judge and shows the QTE; the green zone count is not used (one green zone).
    void SetupQTE(QTEType type, float duration, float yellowPercentage, float greenPercentage,
                  int greenZoneCount, float resultTimeout, const std::string& tutorialAtStart,
                  const std::string& tutorialInGreen, SwipeDirection direction);
    void StartQTE();
    void OnQTEPress();
    void OnQTERelease() {}
    // A tap judged at this frame's time; the tutorial's finish of a frozen QTE ends it green.
    void OnQTEButtonPressed(bool pressed);
    void Show(bool show, bool showIntro = false);
    void ShowQTEWarning(QTEType type, SwipeDirection direction);
    bool IsShown() const;
    bool IsShowingQTE() const;
    bool IsShowingQTEWarning() const { return judge.IsShowingQTEWarning(); }
    QTEType CurrentQTEType() const { return judge.CurrentQTEType(); }
    // The needle's last position in percent and the zones of the meter on screen.
    void GetNeedleState(float& percent, Engine::Vector2& green, Engine::Vector2& yellow) const;
    void ShowResultString(QTEResult result);
    void PlayIntroAnimation();
    void SetResultDisplay(const std::string& text);

private:
    void OnJudged(QTEResult result);
    void SetupLineFill(Engine::RectTransform* fill, Engine::Vector2 range);
    void ButtonLook(bool waiting);
    bool wasShowing_ = false;
    // Warnings raised so far: a warning's outro hides it only when no new one came meanwhile.
    int warningsRaised_ = 0;
};

class ZUUIQTEAssistButton : public Engine::Behaviour {
public:
    enum class StateEnum { Hidden = 0, Gray = 1, Yellow = 2, Green = 3 };
    Engine::Ref<UITweenController> ShowTween, HideTween, GreenTween;
    Engine::Ref<Engine::GameObject> GreenObject, YellowObject;
    Engine::Ref<ZUUIQTE> qte;
    StateEnum mButtonState = StateEnum::Hidden;
    void Update() override;

private:
    void SetState(StateEnum state);
};
