/*
 * Shows the timed press events of the race on the HUD, while the judge object does the timing and
 * decides the results. A setup call passes the zones to the judge and lays out either the straight
 * line (Gas) or the rotary meter; starting the event sets its clock going, and presses are handed
 * on with the current time. The judge's callback then brings the result back for text, tweens,
 * sounds and particles. Each late update reads the judge's progress to move the needle and, once a
 * result has run its course, fades the widget out. A separate indicator polls the same widget and
 * colours itself by the zone the needle is in.
 */
#include "modes/racing/hud/ZUUIQTE.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/CameraComponents.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/HudParts.h"
#include "modes/racing/screens/ScreenParts.h"
#include "ui/tweens/UITweenController.h"

namespace {

using QTEType = ZUProto::RacingGame::QTEType;
using QTEResult = ZUProto::RacingGame::QTEResult;

using HudParts::Play;
using HudParts::Race;

// Null while no HUD controller exists, so callers test the result before using it.
BattleHudControllerZU* Hud() {
    return BattleHudControllerZU::HasInstance() ? BattleHudControllerZU::Instance() : nullptr;
}
// The race's clock when a race runs, else the engine's.
double Now() {
    ZUProto::RacingGame* race = Race();
    // Once the race's clock is above zero, the later of the two clocks wins: race 12.0 and engine
    // 15.5 give 15.5. Starting and pressing both take their time from here, so the judge compares
    // like with like.
    return race && race->Now() > 0 ? std::max(race->Now(), Engine::Time::timeAsDouble())
                                   : Engine::Time::timeAsDouble();
}
// The entry of a by-type list, or nothing when the list does not reach the type.
template <class T> const T* ByType(const std::vector<T>& list, QTEType type) {
    // The pointer returned points into the list itself, so it holds only until that list changes.
    // A negative type would turn into a huge index and fail the bounds test too.
    const auto index = std::size_t(type);
    return index < list.size() ? &list[index] : nullptr;
}
void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clip);
    }
}
void PlayEffect(const Engine::Ref<Engine::ParticleEffect>& effect) {
    if (effect) {
        effect->Play();
    }
}
bool InFinalTutorialRace() {
    BattleGameZU* race = BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr;
    return race && race->IsInTutorialRace && race->FinalTutorialShown();
}

} // namespace

// ---- press area ----------------------------------------------------------------------------------

void HudPressArea::OnPointerDown(Engine::PointerEventData& eventData) {
    // Stored before the event is raised, so that listeners reading lastPosition get the position
    // of this press.
    lastPosition = eventData.position;
    pressed.Invoke();
}

// A release leaves lastPosition as the last press or drag set it.
void HudPressArea::OnPointerUp(Engine::PointerEventData&) {
    released.Invoke();
}

void HudPressArea::OnDrag(Engine::PointerEventData& eventData) {
    lastPosition = eventData.position;
    moved.Invoke();
}

// ---- rotary meter --------------------------------------------------------------------------------

void ZUUIQTEMeter::Setup(const ZUProto::ZUUIQTEJudge::Meter& meter) {
    // A fill covering (a, b) turns to where a lies and spans b - a of the needle's sweep.
    auto place = [&](const Engine::Ref<Engine::RectTransform>& fill, Engine::Vector2 range, float minRot,
                     float maxRot) {
        if (!fill) {
            return;
        }
        // The zone's start, in percent of the sweep, picks the angle: with rotations from 90 to
        // -90, a range starting at 25 turns the fill to 45 degrees.
        fill->SetLocalEulerAngles({0, 0, Engine::Mathf::Lerp(minRot, maxRot, range.x / 100)});
        // The fill amount is a share of a full circle: a range of 25 to 75 over a 180 degree sweep
        // gives 0.5 * 180 / 360 = 0.25.
        if (auto* image = fill->gameObject()->GetComponent<Engine::Image>()) {
            // The arc's size, whichever way it turns: a fill amount is never negative.
            image->SetFillAmount((range.y - range.x) / 100 * std::fabs(minRot - maxRot) / 360);
        }
    };
    place(fill1, meter.yellowPctRange, fill1MinRot, fill1MaxRot);
    place(fill2, meter.greenPctRange, fill2MinRot, fill2MaxRot);
    UpdateNeedlePosition(meter.needleMinRot);
    // Back to full width, since the previous event's result may have shrunk the trail to nothing.
    if (needleTrail) {
        needleTrail->SetSizeDelta({needleTrailMaxWidth, needleTrail->sizeDelta().y});
    }
    Play(introTween);
    PlaySound(qteShowSound);
    // A new event can arrive while the last success is still animating; the nudge plays only in
    // that case.
    if ((resultYellowTween && resultYellowTween->AnyTweenPlaying()) ||
        (resultGreenTween && resultGreenTween->AnyTweenPlaying())) {
        Play(nudgeFeedbackTween);
    }
}

void ZUUIQTEMeter::UpdateNeedlePosition(float rotation) {
    if (needle) {
        needle->SetLocalEulerAngles({0, 0, rotation});
    }
}

void ZUUIQTEMeter::ReduceNeedleTrail(float dt) {
    if (needleTrail) {
        // Shrinks at a steady rate once the result is in, down to nothing.
        const Engine::Vector2 size = needleTrail->sizeDelta();
        // The speed is in width units per second: at 200 a second, a frame of 0.1 s takes a width
        // of 100 down to 80. Only the width changes.
        needleTrail->SetSizeDelta({std::max(0.0f, size.x - needleTrailReduceSpeed * dt), size.y});
    }
}

void ZUUIQTEMeter::SetQTEGraphic(QTEType type) {
    // Recorded even when the type has no sprite; the images then keep the one they had.
    shownGraphic = type;
    const std::shared_ptr<Engine::Sprite>* sprite = ByType(qteGraphicSprites, type);
    if (!sprite || !*sprite) {
        return;
    }
    for (const auto& image : qteGraphics) {
        if (image) {
            image->SetSprite(*sprite);
        }
    }
}

void ZUUIQTEMeter::PlayResultFlash(QTEResult result) {
    const bool green = result == QTEResult::Success_Green;
    const bool yellow = result == QTEResult::Success_Yellow;
    const bool miss = result == QTEResult::Fail_TooEarly || result == QTEResult::Fail_TooLate;
    // Results other than these successes and misses, None among them, play no particles at all.
    if (!green && !yellow && !miss) {
        return;
    }
    const Engine::Color tint = green ? greatColor : yellow ? goodColor : missedColor;
    for (const auto& particles : qteResultParticles) {
        if (particles) {
            // The tint is set before playing, so that the particles of this burst start out in the
            // result's colour.
            particles->startColor = tint;
            particles->Play();
        }
    }
    PlayEffect(particleBackground);
    if (green || yellow) {
        PlayEffect(starParticles);
    }
    if (green) {
        PlayEffect(greatBackgroundFlash);
    }
}

void ZUUIQTEMeter::SetHeaderText(const std::string& text) {
    for (const auto& label : QTELabels) {
        ScreenParts::SetLabel(label, text);
    }
}

// Plays everything that belongs to one result, with a start line variant that swaps the graphic
// and header. Each handled result also adds an entry to feedback; other results add none and play
// no tween or sound, though the graphics are still switched.
void ZUUIQTEMeter::ShowResult(QTEResult result, bool isStartLine) {
    ScreenParts::SetShown(qteGraphicObj, !isStartLine);
    ScreenParts::SetShown(startlineGraphicObj, isStartLine);
    if (isStartLine) {
        SetHeaderText(OrvCore::OrvLocalization::Get("!!QTE_START"));
    }
    BattleHudControllerZU* hud = Hud();
    switch (result) {
    case QTEResult::Fail_TooEarly:
    case QTEResult::Fail_TooLate:
        feedback.push_back("missed");
        // Both the prefab and the node to hang it on are needed; otherwise the miss goes without a
        // burst, but still gets its tween and sound.
        if (missedVFXPrefab && missedVFXNode) {
            Engine::GameObject* burst = Engine::Instantiate(missedVFXPrefab.Get(), missedVFXNode.Get());
            burst->SetActive(true);
            // Each miss drops its own burst; it goes once it has played.
            Engine::Object::Destroy(burst, kMissedVFXSeconds);
        }
        Play(resultMissedTween);
        PlaySound(shiftBadSound);
        if (VantelScreenShake* shake = VantelScreenShake::Instance()) {
            shake->QTEFailScreenShake();
        }
        // Only a start line that ran out brings up this tutorial block, and only until the first
        // run is complete. Pressing too early does not.
        if (isStartLine && result == QTEResult::Fail_TooLate &&
            !RaceTutorial::Current().IsFirstRunComplete()) {
            RaceTutorial::Current().StartTutorialBlock("StartTapMiss");
        }
        break;
    case QTEResult::Success_Yellow:
        feedback.push_back("yellow");
        Play(resultYellowTween);
        // The prefab is not instantiated here; its being set merely switches the turbo lines on.
        if (isStartLine && startingLineVFXPrefab && hud) {
            hud->TriggerTurboLines(2);
        }
        PlaySound(shiftOkSound);
        break;
    case QTEResult::Success_Green:
        if (isStartLine) {
            feedback.push_back("greenStart");
            if (startingLineVFXPrefab && hud) {
                hud->TriggerTurboLines(2);
            }
            Play(resultGreenStartTween);
        } else {
            feedback.push_back("green");
            Play(resultGreenTween);
        }
        PlaySound(shiftGoodSound);
        break;
    default:
        break;
    }
    // The coloured particles are for the events during the race; the start line goes without them.
    if (!isStartLine) {
        PlayResultFlash(result);
    }
    if (InFinalTutorialRace() && hud) {
        hud->ShowTapScreenDisplay(false);
    }
}

Engine::Routine ZUUIQTEMeter::ShowDelayedResult(QTEResult result, bool isStartLine) {
    // The arguments are taken by value, so they are still valid when the routine resumes after the
    // wait.
    co_await Engine::WaitForSeconds{startlineFeedbackDelay};
    ShowResult(result, isStartLine);
}

// ---- the QTE widget ------------------------------------------------------------------------------

void ZUUIQTE::Awake() {
    // Connects the judge's verdict to the display: OnJudged puts the button back to its default
    // look and shows the result.
    judge.onJudged = [this](QTEResult result) { OnJudged(result); };
}

void ZUUIQTE::OnDestroy() {
    // The race's hooks are cleared only if they still lead to this widget's judge, so another
    // widget that has registered since keeps its own. Leaving them set would let the race call
    // into a destroyed object.
    if (ZUProto::RacingGame* race = Race(); race && race->QTE().judge == &judge) {
        race->QTE().judge = nullptr;
        race->QTE().onSetupUI = nullptr;
        race->QTE().onStartUI = nullptr;
    }
}

// Places a fill over a percentage range of the line. On a parent running from -100 to 100, the
// range 40 to 60 starts at -100 + 40 * 200 / 100 = -20 and is 40 wide.
void ZUUIQTE::SetupLineFill(Engine::RectTransform* fill, Engine::Vector2 range) {
    auto* parent = lineParent ? dynamic_cast<Engine::RectTransform*>(lineParent->transform()) : nullptr;
    if (!fill || !parent) {
        return;
    }
    const Engine::Rect r = parent->rect();
    const float left = r.xMin() + range.x * r.width / 100;
    const float width = (range.y - range.x) * r.width / 100;
    fill->SetAnchorMin({0.5f, 0.5f});
    fill->SetAnchorMax({0.5f, 0.5f});
    // With the pivot on the fill's left edge, the anchored x is where the zone begins and the
    // width extends to the right from there.
    fill->SetPivot({0, 0.5f});
    fill->SetAnchoredPosition({left, 0});
    fill->SetSizeDelta({width, fill->sizeDelta().y});
}

void ZUUIQTE::ButtonLook(bool waiting) {
    ScreenParts::SetShown(buttonAttractGroup, waiting);
    ScreenParts::SetShown(buttonDefaultGroup, !waiting);
}

// Prepares an event and shows it without starting its clock; StartQTE does that. Gas is drawn on
// the straight line, the other types on the rotary meter, and the one not in use is hidden.
void ZUUIQTE::SetupQTE(QTEType type, float duration, float yellowPercentage, float greenPercentage,
                       int greenZoneCount, float resultTimeout, const std::string& tutorialAtStart,
                       const std::string& tutorialInGreen, SwipeDirection direction) {
    (void)greenZoneCount;
    // This has to come first: the line zones and the meter read below are taken from the judge.
    judge.SetupQTE(type, duration, yellowPercentage, greenPercentage, resultTimeout, tutorialInGreen);
    for (std::size_t i = 0; i < swipeDirectionIndicators.size(); ++i) {
        ScreenParts::SetShown(swipeDirectionIndicators[i], i == 0);
    }
    const std::string* keyEntry = ByType(qteButtonStrings, type);
    // A type with no string, or an empty one, gives null. The button then keeps its earlier text,
    // while the meter's header is cleared.
    const char* key = keyEntry && !keyEntry->empty() ? keyEntry->c_str() : nullptr;
    if (type == QTEType::Gas) {
        ScreenParts::SetShown(driftMeterR ? Engine::Ref<Engine::GameObject>(driftMeterR->gameObject())
                                          : Engine::Ref<Engine::GameObject>(),
                              false);
        ScreenParts::SetShown(lineParent, true);
        // The start line shows its green zone alone.
        if (lineFill1 && lineFill1->parent() && lineFill1->parent()->gameObject() != lineParent.Get()) {
            // The yellow fill's parent is hidden only when it is a separate object. Were it the
            // line parent itself, hiding it would take the green zone and needle away as well.
            lineFill1->parent()->gameObject()->SetActive(false);
        }
        SetupLineFill(lineFill1.Get(), judge.LineYellow());
        SetupLineFill(lineFill2.Get(), judge.LineGreen());
        // A line parent without a rect has no line to put the needle on.
        auto* parent = lineParent ? dynamic_cast<Engine::RectTransform*>(lineParent->transform()) : nullptr;
        if (lineNeedle && parent) {
            lineNeedle->SetAnchoredPosition({parent->rect().xMin(), 0});
        }
    } else {
        ScreenParts::SetShown(lineParent, false);
        if (driftMeterR) {
            driftMeterR->gameObject()->SetActive(true);
            driftMeterR->Setup(judge.meter());
            driftMeterR->SetHeaderText(key ? OrvCore::OrvLocalization::Get(key) : std::string());
            driftMeterR->SetQTEGraphic(type);
        }
        for (const auto& t : meterFlimpTransforms) {
            if (t) {
                // The sign is put on the absolute value, so repeated setups don't flip the meter
                // back: a scale of -1 stays -1 for another left swipe and becomes 1 for any other
                // direction.
                const Engine::Vector3 s = t->localScale();
                t->SetLocalScale(
                    {direction == SwipeDirection::Left ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
            }
        }
    }
    if (const std::shared_ptr<Engine::Sprite>* sprite = ByType(qteButtonSprites, type);
        sprite && *sprite && buttonImage) {
        buttonImage->SetSprite(*sprite);
    }
    if (key) {
        ScreenParts::SetLabel(buttonText, OrvCore::OrvLocalization::Get(key));
    }
    ButtonLook(false);
    for (const auto& fill : {fill1, fill2}) {
        if (fill) {
            fill->gameObject()->SetActive(true);
        }
    }
    Show(true);
    // None empties the timing texts left by the previous event but does not touch the meter's
    // header, which was set just above.
    ShowResultString(QTEResult::None);
    if (!tutorialAtStart.empty()) {
        RaceTutorial::Current().StartTutorial(tutorialAtStart);
    }
}

void ZUUIQTE::StartQTE() {
    judge.StartQTE(Now());
    ButtonLook(true);
}

void ZUUIQTE::OnQTEPress() {
    // A tap counts only while the judge is showing an event and the widget is active, so taps
    // during the fade-out are dropped. OnQTEButtonPressed makes no such test itself.
    if (judge.IsShowingQTE() && active) {
        OnQTEButtonPressed(true);
    }
}

void ZUUIQTE::OnQTEButtonPressed(bool pressed) {
    (void)pressed;
    judge.OnQTEButtonPressed(Now());
}

void ZUUIQTE::OnJudged(QTEResult result) {
    ButtonLook(false);
    // The meter is switched off for Gas, so such an event gets its result as text only, without
    // the meter's tweens and sounds.
    if (driftMeterR && driftMeterR->gameObject()->activeSelf()) {
        driftMeterR->ShowResult(result, false);
    }
    ShowResultString(result);
}

// Hiding only clears the flag; LateUpdate then lowers the alpha and switches the object off.
// Showing takes effect at once and sends away a warning that is still up.
void ZUUIQTE::Show(bool show, bool showIntro) {
    active = show;
    if (!show) {
        return; // the per-frame step fades the widget out
    }
    if (judge.IsShowingQTEWarning() || (qteWarningParent && qteWarningParent->activeSelf())) {
        // The warning leaves through its outro; hiding it before the outro ends would cut it off.
        // A warning raised again meanwhile stays up.
        UITweenController::PlayThen(qteWarningOutro.Get(), this, [this, raised = warningsRaised_] {
            // The counter tells whether another warning came during the outro: if 3 was captured
            // and the count is now 4, the parent belongs to the newer warning and is left on.
            if (warningsRaised_ == raised) {
                ScreenParts::SetShown(qteWarningParent, false);
            }
        });
    }
    // An earlier fade-out leaves the alpha at zero, so without this the widget would be active but
    // invisible.
    if (meterCanvasGroup) {
        meterCanvasGroup->SetAlpha(1);
    }
    gameObject()->SetActive(true);
    PlayEffect(introParticles);
    if (showIntro) {
        PlayIntroAnimation();
    }
    if (InFinalTutorialRace()) {
        if (BattleHudControllerZU* hud = Hud()) {
            hud->ShowTapScreenDisplay(true);
        }
    }
}

void ZUUIQTE::ShowQTEWarning(QTEType type, SwipeDirection direction) {
    judge.ShowQTEWarning(type, direction);
    // Makes any hide still pending from an earlier outro void, see Show.
    ++warningsRaised_;
    if (qteWarningImage) {
        const std::shared_ptr<Engine::Sprite>* sprite = ByType(qteWarningSprites, type);
        const bool has = sprite && *sprite;
        if (has) {
            qteWarningImage->SetSprite(*sprite);
        }
        // A type without a sprite hides the image, which would otherwise still show the previous
        // warning's icon.
        qteWarningImage->gameObject()->SetActive(has);
    }
    if (qteIconScaleHolder) {
        const Engine::Vector3 s = qteIconScaleHolder->transform()->localScale();
        // Only a turn to the left is mirrored; the absolute value below restores the icon for the
        // next warning of another kind.
        const bool mirror = type == QTEType::Turn && direction == SwipeDirection::Left;
        qteIconScaleHolder->transform()->SetLocalScale({mirror ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
    }
    // The intro plays when the warning is hidden or on its way out. One raised again while fully
    // up does not restart it.
    const bool leaving = qteWarningOutro && qteWarningOutro->AnyTweenPlaying();
    if (qteWarningParent && (!qteWarningParent->activeSelf() || leaving)) {
        qteWarningParent->SetActive(true);
        Play(qteWarningIntro);
    }
}

bool ZUUIQTE::IsShown() const {
    // Tests the whole hierarchy, so an inactive parent counts as not shown even when the widget's
    // own object is on.
    return gameObject()->activeInHierarchy();
}

// Holds past the result while the widget shows it, so that the assist indicator keeps its colour.
bool ZUUIQTE::IsShowingQTE() const {
    return judge.HasStarted() && active;
}

// Gives the needle and both zones on one scale of 0 to 100, whichever display is in use: a
// progress of 0.37 reads as 37, and a negative one as 0.
void ZUUIQTE::GetNeedleState(float& percent, Engine::Vector2& green, Engine::Vector2& yellow) const {
    const bool line = judge.CurrentQTEType() == QTEType::Gas;
    // A start line that ran out without a tap reads as the needle at rest.
    percent = line && judge.TimedOut() ? 0 : std::max(0.0f, judge.lastPctDone()) * 100;
    green = line ? judge.LineGreen() : judge.meter().greenPctRange;
    yellow = line ? judge.LineYellow() : judge.meter().yellowPctRange;
}

void ZUUIQTE::ShowResultString(QTEResult result) {
    const char* key = nullptr;
    switch (result) {
    case QTEResult::Fail_TooEarly:
        key = "!!QTERESULT_FAIL_TOOEARLY";
        break;
    case QTEResult::Success_Yellow:
        key = "!!QTERESULT_SUCCESS_YELLOW";
        break;
    case QTEResult::Success_Green:
        key = "!!QTERESULT_SUCCESS_GREEN";
        break;
    case QTEResult::Fail_TooLate:
        key = "!!QTERESULT_FAIL_TOOLATE";
        break;
    default:
        break;
    }
    // A result without a key, such as None, yields an empty text, which clears both timing labels.
    const std::string text = key ? OrvCore::OrvLocalization::Get(key) : std::string();
    ScreenParts::SetLabel(timingText, text);
    ScreenParts::SetLabel(lineTimingText, text);
    // The header changes only for a real result, so clearing the texts leaves the event's name
    // standing.
    if (key && driftMeterR) {
        driftMeterR->SetHeaderText(text);
    }
}

void ZUUIQTE::PlayIntroAnimation() {
    if (visualsAnimator) {
        visualsAnimator->Play("qte_button_intro");
    }
}

void ZUUIQTE::SetResultDisplay(const std::string& text) {
    if (driftMeterR) {
        driftMeterR->SetHeaderText(text);
    }
}

void ZUUIQTE::LateUpdate() {
    // The judge times the QTE in the race's frame; this shows where it has got to.
    if (!judge.IsShown() && active && judge.HasResult()) {
        // The judge has finished showing its result, so the texts are cleared and the fade begins.
        // Show(false) resets active, which keeps this from running again in the following frames.
        ShowResultString(QTEResult::None);
        Show(false);
    }
    // The trail keeps its full width until there is a result, and from then on shrinks a little
    // each frame.
    if (judge.HasResult() && driftMeterR) {
        driftMeterR->ReduceNeedleTrail(Engine::Time::deltaTime());
    }
    if (judge.CurrentQTEType() == QTEType::Gas) {
        auto* parent = lineParent ? dynamic_cast<Engine::RectTransform*>(lineParent->transform()) : nullptr;
        if (lineNeedle && parent) {
            // Progress is a fraction of the line: on a parent from -100 to 100, 0.25 puts the
            // needle at -50. Values below zero hold it at the left end.
            const float fraction = std::max(0.0f, judge.lastPctDone());
            lineNeedle->SetAnchoredPosition({parent->rect().xMin() + parent->rect().width * fraction, 0});
        }
    } else if (driftMeterR) {
        driftMeterR->UpdateNeedlePosition(judge.meter().needleRot);
    }
    if (!active) {
        // Without a canvas group there is nothing to fade, so the alpha counts as zero and the
        // object is switched off in the same frame.
        float alpha = meterCanvasGroup ? meterCanvasGroup->alpha() : 0;
        // The fade speed is alpha per second: at 4, a frame of 0.05 s takes off 0.2, so a full
        // fade lasts five such frames.
        alpha = std::max(0.0f, alpha - fadeSpeed * Engine::Time::deltaTime());
        if (meterCanvasGroup) {
            meterCanvasGroup->SetAlpha(alpha);
        }
        if (alpha <= 0) {
            gameObject()->SetActive(false);
        }
    }
}

// ---- assist indicator ----------------------------------------------------------------------------

void ZUUIQTEAssistButton::SetState(StateEnum state) {
    // Update asks for a state every frame the needle is read; without this return the green tween
    // would start afresh each time.
    if (state == mButtonState) {
        return;
    }
    // The show tween belongs to the step out of Hidden only, not to changes between colours.
    if (mButtonState == StateEnum::Hidden) {
        Play(ShowTween);
    }
    mButtonState = state;
    ScreenParts::SetShown(GreenObject, state == StateEnum::Green);
    ScreenParts::SetShown(YellowObject, state == StateEnum::Yellow);
    if (state == StateEnum::Green) {
        Play(GreenTween);
    }
}

void ZUUIQTEAssistButton::Update() {
    ZUUIQTE* widget = qte.Get();
    // A warning is enough to bring the indicator up, so it appears before the event itself does.
    const bool up = widget && (widget->IsShowingQTEWarning() || widget->IsShowingQTE());
    if (!up) {
        if (mButtonState != StateEnum::Hidden) {
            Play(HideTween);
            // Set directly, since SetState has no hide tween of its own. The enclosing test makes
            // the tween play once per disappearance, not on every idle frame.
            mButtonState = StateEnum::Hidden;
            ScreenParts::SetShown(GreenObject, false);
            ScreenParts::SetShown(YellowObject, false);
        }
        return;
    }
    if (mButtonState == StateEnum::Hidden) {
        // Passing through Gray plays the show tween even if the widget isn't visible yet, as
        // during a warning.
        SetState(StateEnum::Gray);
    }
    // While the widget is hidden the needle isn't read, and the indicator keeps the state it has.
    if (!widget->IsShown()) {
        return;
    }
    float p = 0;
    Engine::Vector2 green, yellow;
    widget->GetNeedleState(p, green, yellow);
    // Green is tested first so that it wins where the zones overlap, and both ends of a zone count
    // as inside. With green 45 to 55 and yellow 35 to 65, 50 gives Green, 60 Yellow and 70 Gray.
    if (p >= green.x && p <= green.y) {
        SetState(StateEnum::Green);
    } else if (p >= yellow.x && p <= yellow.y) {
        SetState(StateEnum::Yellow);
    } else {
        SetState(StateEnum::Gray);
    }
}
