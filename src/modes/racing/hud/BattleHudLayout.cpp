/*
 * Builds the race HUD's object tree in code and hands its parts to the components that drive them.
 * Build makes an inactive root, lays the touch background first, adds the top panel, the bottom
 * panel and the QTE widget through their helpers, then the assist, warning, lap popup, countdown,
 * banner and finish screen, and wakes the root last. Parts reach their components through Ref
 * fields, so the wiring has to be done before the root wakes. Tween controllers sit together under
 * one Tweens object rather than under the parts they move. Touches take two routes: buttons call
 * the HUD by registered method name, while press areas call subscribed handlers.
 */
#include "modes/racing/hud/BattleHudLayout.h"

#include <string>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation, for the registration alone; the bool only gives the lambda
// something to initialise. The strings are the link to the pause and turbo buttons below, which
// name their handler by the same text. Renaming one of these methods means changing the string in
// both places, as the compiler does not check that they agree.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<BattleHudControllerZU>("OnTapPause", &BattleHudControllerZU::OnTapPause);
    Engine::Methods::Register<BattleHudControllerZU>("OnPressNitrous",
                                                     &BattleHudControllerZU::OnPressNitrous);
    return true;
}();

const Engine::Color kPanel(0.14f, 0.17f, 0.26f, 0.8f);
// Yellow and green carry meaning across the HUD: the same pair colours the QTE bands and arcs, the
// assist's two markers and the meter's goodColor and greatColor. Change them here rather than at
// one use, or a result's colour no longer matches the band it was hit in.
const Engine::Color kYellow(0.95f, 0.8f, 0.2f);
const Engine::Color kGreen(0.3f, 0.85f, 0.35f);
// The meters' needles: red, to stand out from the bands they sweep over.
const Engine::Color kNeedle(0.9f, 0.25f, 0.2f);

// Starts with empty text, for labels whose words or numbers are filled in while the race runs.
// Labels with a fixed text go through KeyLabelAt instead.
Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, center, size), "", fontSize);
}
// Returns the object rather than its label, because callers mostly switch the whole thing on and
// off. One that needs the label itself fetches the component, as the combo meter does.
Engine::GameObject* KeyLabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                               Engine::Vector2 size, const std::string& key, float fontSize) {
    Engine::GameObject* go = Box(name, parent, center, size);
    KeyLabel(go, key, fontSize);
    return go;
}
// A group with no tweens of its own: it ends at once and takes no input lock.
UITweenController* Group(const std::string& name, Engine::Transform* parent) {
    auto* controller = Engine::GameObject::Create(name, parent)->AddComponent<UITweenController>();
    controller->DisableInput = false;
    return controller;
}
// The tween takes its name from the part, so the object "Three" gets "ThreeIn" and, from Out,
// "ThreeOut". Two parts with the same name would therefore give tweens that can't be told apart
// under the shared holder.
Engine::Ref<UITweenController> In(Engine::GameObject* part, Engine::Transform* holder, float seconds) {
    return Engine::Ref<UITweenController>(Fade(part, holder, part->name + "In", true, seconds, false));
}
// Passes true as the last argument where In passes false. The QTE warning's fade out needs false
// there, since its widget does the hiding itself, so it calls Fade directly instead of using this
// helper.
Engine::Ref<UITweenController> Out(Engine::GameObject* part, Engine::Transform* holder, float seconds) {
    return Engine::Ref<UITweenController>(Fade(part, holder, part->name + "Out", false, seconds, true));
}

// The top panel: clock, placing, lap counter, score and its popup, pause and camera buttons.
void TopPanel(BattleHudControllerZU* hud, Engine::Transform* root, Engine::Transform* tweens) {
    // The panel hangs under the HUD root while its tween controllers go to the separate tweens
    // holder, so switching the panel off for a race phase does not switch off the controllers with
    // it.
    Engine::GameObject* top = Fill("TopPanel", root);
    hud->topPanelRoot.Reset(top);
    Engine::Transform* t = top->transform();
    hud->timerText.Reset(LabelAt("Timer", t, {-330, 880}, {360, 80}, 48));
    hud->lapCounterText.Reset(LabelAt("LapCounter", t, {330, 880}, {360, 80}, 48));

    auto* pause = MakeButton("Pause", t, {470, 760}, {120, 110}, "II");
    // The handler is looked up by name, so this text must match the one registered at the top.
    pause->onClick.AddPersistentListener(hud, "OnTapPause");
    Engine::Button* camera = MakeButton("CameraButton", t, {-470, 760}, {120, 110}, "CAM");
    hud->cameraButton.Reset(camera->gameObject());

    Engine::GameObject* scoreBox = Box("Score", t, {0, 770}, {500, 140});
    auto* score = scoreBox->AddComponent<RacingScoringDisplay>();
    score->ScoreLabel.Reset(LabelAt("ScoreLabel", scoreBox->transform(), {0, 35}, {300, 70}, 48));
    Engine::GameObject* change = Box("ScoreChange", scoreBox->transform(), {0, -40}, {500, 56});
    score->ScoreChangeLabel.Reset(Label(change, "", 34));
    // The score has no animation of its own here, but the widget still gets real controllers to
    // play: an empty group ends at once, so whatever follows it is not held up.
    score->ScoreChangePositiveTween.Reset(Group("ScoreUp", tweens));
    score->ScoreChangeNegativeTween.Reset(Group("ScoreDown", tweens));

    // The mini map: a bar up the right edge with one icon per kart, and the placing.
    Engine::GameObject* mapObj = Box("MiniMap", t, {490, 150}, {60, 900});
    auto* map = mapObj->AddComponent<ZUUIMiniMap>();
    Engine::GameObject* bar = Box("Track", mapObj->transform(), {0, 0}, {16, 900});
    Paint(bar, kPanel);
    auto* barRect = dynamic_cast<Engine::RectTransform*>(bar->transform());
    map->track.Reset(barRect);
    // Index 0 is the player in green and index 1 the opponent in red. carIcons keeps that order,
    // so adding an icon in front would swap which kart an icon stands for.
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* icon =
            Box(i == 0 ? "PlayerIcon" : "OpponentIcon", bar->transform(), {0, 0}, {44, 44});
        auto* rect = dynamic_cast<Engine::RectTransform*>(icon->transform());
        // Both anchors sit at the middle of the bar's lower edge, so an icon's position counts
        // upward from there: on the 900-unit bar, y = 0 is the bottom, 450 halfway and 900 the
        // top.
        rect->SetAnchorMin({0.5f, 0});
        rect->SetAnchorMax({0.5f, 0});
        Paint(icon, i == 0 ? kGreen : Engine::Color(0.85f, 0.3f, 0.3f));
        map->carIcons.emplace_back(rect);
    }
    static const char* const places[] = {"!!1ST", "!!2ND", "!!3RD", "!!4TH", "!!5TH", "!!6TH", "!!7TH"};
    // The seven placings lie on one spot and start hidden, so they must be shown one at a time.
    // placementText and placementTweens run in parallel from index 0: entry 2 is "Place3" with
    // "!!3RD" and its tween is "PlaceTween3".
    for (int i = 0; i < 7; ++i) {
        Engine::GameObject* place =
            KeyLabelAt("Place" + std::to_string(i + 1), t, {0, 880}, {240, 80}, places[i], 52);
        place->SetActive(false);
        map->placementText.emplace_back(place);
        map->placementTweens.emplace_back(Group("PlaceTween" + std::to_string(i + 1), tweens));
    }
    hud->minimap.Reset(map);

    Engine::GameObject* skills = Box("SkillNotifications", t, {0, 580}, {800, 60});
    auto* notices = skills->AddComponent<ZUUISkillNotifications>();
    notices->SkillLabel.Reset(Label(skills, "", 36));
    notices->ShowTween.Reset(Group("SkillShow", tweens));
}

// The bottom panel: speed, the turbo button with its pips, the combo meter.
void BottomPanel(BattleHudControllerZU* hud, Engine::Transform* root, Engine::Transform* tweens) {
    Engine::GameObject* bottom = Fill("BottomPanel", root);
    hud->bottomPanelRoot.Reset(bottom);
    Engine::Transform* b = bottom->transform();
    hud->speedometerText.Reset(LabelAt("Speedometer", b, {-330, -440}, {320, 70}, 40));
    Engine::GameObject* gauge = Box("SpeedGauge", b, {-330, -500}, {300, 24});
    Paint(gauge, kPanel);
    auto* speed = gauge->AddComponent<ZUUISpeedGuage>();
    Engine::GameObject* fill = Box("SpeedFill", gauge->transform(), {0, 0}, {10, 24});
    Paint(fill, kGreen);
    speed->SpeedFill.Reset(fill);

    Engine::GameObject* combo = Box("ComboMeter", b, {-330, -640}, {240, 130});
    auto* meter = combo->AddComponent<ZUUIComboMeter>();
    meter->ComboLabelNumber.Reset(LabelAt("ComboNumber", combo->transform(), {0, 30}, {220, 70}, 52));
    // KeyLabelAt gives back the object, so the label has to be fetched from it for the meter's
    // field.
    Engine::GameObject* comboText =
        KeyLabelAt("ComboText", combo->transform(), {0, -35}, {220, 50}, "!!COMBO", 30);
    meter->ComboLabelText.Reset(comboText->GetComponent<Engine::TextLabel>());
    meter->ComboIncreaseTween.Reset(Group("ComboUp", tweens));
    meter->ComboBreakTween.Reset(Group("ComboBreak", tweens));
    meter->ComboParticles.Reset(
        Engine::GameObject::Create("ComboParticles", combo->transform())->AddComponent<Engine::ParticleEffect>());

    // The turbo button, shown only while racing and allowed; its pips fan out above it.
    Engine::Button* nitrous =
        KeyButton("Turbo", b, {380, -780}, {220, 140}, "!!TURBO", hud, "OnPressNitrous");
    // The HUD keeps the whole button object, so hiding it also hides what is parented to it: the
    // pips, the active effects and the particles.
    hud->nitrousButton.Reset(nitrous->gameObject());
    auto* turbo = nitrous->gameObject()->AddComponent<ZUUITurboButton>();
    turbo->ButtonImage.Reset(nitrous->gameObject()->GetComponent<Engine::Image>());
    // The look comes from the sprite: bright while a turbo can be used, dull otherwise.
    turbo->ButtonImage->SetColor(Engine::Color::white());
    turbo->ActiveSprite = Engine::Sprite::Create("UI_TurboButton_Active", {220, 140});
    turbo->ActiveSprite->color = Engine::Color(0.16f, 0.45f, 0.85f);
    turbo->ActiveSprite->colorGiven = true;
    turbo->InactiveSprite = Engine::Sprite::Create("UI_TurboButton_Inactive", {220, 140});
    turbo->InactiveSprite->color = Engine::Color(0.3f, 0.33f, 0.4f);
    turbo->InactiveSprite->colorGiven = true;
    // Starts on the dull picture, so the button does not look ready before the widget has judged
    // whether a turbo can be used.
    turbo->ButtonImage->SetSprite(turbo->InactiveSprite);
    turbo->gatheredSlimeEffect.Reset(Engine::GameObject::Create("GatheredSlimeEffect", nitrous->transform())
                                         ->AddComponent<Engine::ParticleEffect>());
    turbo->pushEffect.Reset(Engine::GameObject::Create("PushEffect", nitrous->transform())
                                ->AddComponent<Engine::ParticleEffect>());
    Engine::GameObject* pipParent = Box("Pips", nitrous->transform(), {0, 40}, {10, 10});
    turbo->parentTransform.Reset(pipParent->transform());
    // The pip object is a pivot and its picture a child 90 units above it. Turning the pip swings
    // the picture along an arc of radius 90: at 0 degrees it stands straight above the pivot, at
    // 90 degrees level with it to one side. Moving the picture to the pivot would pile the pips on
    // top of each other.
    Engine::GameObject* pip = Box("ChargePip", nitrous->transform(), {0, 0}, {10, 10});
    Engine::GameObject* pipImage = Box("PipImage", pip->transform(), {0, 90}, {28, 28});
    auto* pipScript = pip->AddComponent<ZUUITurboChargePip>();
    // Full and filling pips differ by their picture; a pip that fills flashes.
    pipScript->chargedSprite = Engine::Sprite::Create("UI_TurboPip_Charged", {28, 28});
    pipScript->chargedSprite->color = kYellow;
    pipScript->chargedSprite->colorGiven = true;
    pipScript->unChargedSprite = Engine::Sprite::Create("UI_TurboPip_Empty", {28, 28});
    pipScript->unChargedSprite->color = Engine::Color(0.45f, 0.4f, 0.2f);
    pipScript->unChargedSprite->colorGiven = true;
    Engine::Image* pipPicture = Paint(pipImage, Engine::Color::white());
    pipPicture->SetSprite(pipScript->unChargedSprite);
    pipScript->chargePipImage.Reset(pipPicture);
    pipScript->chargeFlash.Reset(
        Engine::GameObject::Create("ChargeFlash", pipImage->transform())->AddComponent<Engine::ParticleEffect>());
    pipScript->fullChargeParticles.Reset(Engine::GameObject::Create("FullCharge", pipImage->transform())
                                             ->AddComponent<Engine::ParticleEffect>());
    // This pip is a template for chargePrefab, not one to be seen, so it stays inactive. It also
    // sits beside the Pips parent rather than in it, which keeps it out of that parent's children.
    pip->SetActive(false);
    turbo->chargePrefab.Reset(pipScript);
    Engine::GameObject* effects = Box("ActiveEffects", nitrous->transform(), {0, 0}, {230, 150});
    effects->SetActive(false);
    turbo->activeEffects.Reset(effects);
    hud->turbo.Reset(turbo);
    // One boost pip and glow per boost point, in slots beside the button.
    for (int i = 0; i < 5; ++i) {
        // Slots step by 50 from x = 230, giving centres at 230, 280, 330, 380 and 430. Each slot
        // is an object of its own, because the HUD treats an icon's parent as its slot and can
        // then switch the slot as one.
        Engine::GameObject* slot =
            Box("BoostSlot" + std::to_string(i), b, {230 + float(i) * 50, -640}, {40, 40});
        Engine::GameObject* icon = Box("BoostIcon", slot->transform(), {0, 0}, {36, 36});
        Paint(icon, kYellow);
        Engine::GameObject* glow = Box("BoostGlow", slot->transform(), {0, 0}, {40, 40});
        Paint(glow, kGreen);
        // Icons and glows are added in the same pass, so entry i of both lists belongs to slot i.
        // Keep the two calls together, or a boost point would light the glow of another slot.
        hud->boostIcons.emplace_back(icon);
        hud->boostIconGlows.emplace_back(glow);
    }
    // Centred on the middle slot at x = 330 and 260 wide, it spans 200 to 460 and so frames the
    // whole row, whose slots reach from 210 to 450. A change in the slots' number or spacing needs
    // new figures here.
    Engine::GameObject* endGlow = Box("BoostEndGlow", b, {330, -640}, {260, 50});
    Paint(endGlow, Engine::Color(0.3f, 0.85f, 0.35f, 0.4f));
    hud->boostEndGlow.Reset(endGlow);
}

// The QTE widget: the button, the start line's line meter, the rotary meter, the warning.
ZUUIQTE* QTEWidget(Engine::Transform* root, Engine::Transform* tweens) {
    // The CanvasGroup and the Animator go on this outer holder, so they act on the button and both
    // meters together.
    Engine::GameObject* holder = Box("QTE", root, {0, -640}, {700, 420});
    auto* qte = holder->AddComponent<ZUUIQTE>();
    qte->meterCanvasGroup.Reset(holder->AddComponent<Engine::CanvasGroup>());
    qte->visualsAnimator.Reset(holder->AddComponent<Engine::Animator>());
    Engine::Transform* q = holder->transform();

    Engine::GameObject* line = Box("LineMeter", q, {0, 60}, {600, 40});
    Paint(line, kPanel);
    qte->lineParent.Reset(line);
    // Makes a piece of the line meter with zero width, centred on the line. A band therefore shows
    // nothing until the widget gives it a width from the QTE's own percentages.
    auto band = [&](const char* name, Engine::Color color, float height) {
        Engine::GameObject* go = Box(name, line->transform(), {0, 0}, {0, height});
        Paint(go, color);
        return dynamic_cast<Engine::RectTransform*>(go->transform());
    };
    // The yellow band sits in a holder of its own, which the start line hides.
    Engine::GameObject* yellowHolder = Box("YellowBandHolder", line->transform(), {0, 0}, {600, 40});
    // The holder has the same centre and size as the line meter, so the yellow band is measured in
    // the same coordinates as the green one although it sits a level deeper.
    Engine::GameObject* yellowBand = Box("YellowBand", yellowHolder->transform(), {0, 0}, {0, 40});
    Paint(yellowBand, kYellow);
    qte->lineFill1.Reset(dynamic_cast<Engine::RectTransform*>(yellowBand->transform()));
    qte->lineFill2.Reset(band("GreenBand", kGreen, 40));
    qte->lineNeedle.Reset(band("Needle", kNeedle, 60));
    // The band helper leaves the width at zero, which would make the needle invisible, so it gets
    // a fixed 6 here. At 60 high on a 40-high meter it stands out 10 above and 10 below.
    qte->lineNeedle->SetSizeDelta({6, 60});
    qte->lineTimingText.Reset(LabelAt("LineTiming", line->transform(), {0, 60}, {500, 50}, 34));

    Engine::GameObject* meterObj = Box("DriftMeter", q, {0, 70}, {320, 180});
    auto* meter = meterObj->AddComponent<ZUUIQTEMeter>();
    // Both arcs share a centre and size, so they line up when turned. With raycastTarget off, they
    // do not catch touches meant for something beneath them, such as the steering area behind the
    // HUD; the needle and the graphic are set the same way.
    auto arc = [&](const char* name, Engine::Color color) {
        Engine::GameObject* go = Box(name, meterObj->transform(), {0, -40}, {260, 260});
        Paint(go, color)->raycastTarget = false;
        return dynamic_cast<Engine::RectTransform*>(go->transform());
    };
    meter->fill1.Reset(arc("YellowFill", kYellow));
    meter->fill2.Reset(arc("GreenFill", kGreen));
    // Both arcs are drawn over the needle's half circle.
    meter->fill1MinRot = meter->fill2MinRot = 90;
    // From 90 to -90 is a turn of 180 degrees with 0 at the middle. Yellow and green need the same
    // limits, or equal values would end at different angles on the two arcs.
    meter->fill1MaxRot = meter->fill2MaxRot = -90;
    // These are the Image components of the same two objects whose RectTransforms the meter holds,
    // so the widget and the meter act on one pair of arcs, not on copies.
    qte->fill1.Reset(meter->fill1->gameObject()->GetComponent<Engine::Image>());
    qte->fill2.Reset(meter->fill2->gameObject()->GetComponent<Engine::Image>());
    Engine::GameObject* needle = Box("MeterNeedle", meterObj->transform(), {0, -40}, {8, 130});
    Paint(needle, kNeedle)->raycastTarget = false;
    meter->needle.Reset(dynamic_cast<Engine::RectTransform*>(needle->transform()));
    meter->QTELabels.emplace_back(LabelAt("MeterHeader", meterObj->transform(), {0, 115}, {400, 50}, 34));
    qte->timingText.Reset(LabelAt("Timing", meterObj->transform(), {0, -110}, {400, 40}, 28));
    // A child of the needle, so the trail turns along with it.
    Engine::GameObject* trail = Box("NeedleTrail", needle->transform(), {0, 0}, {105, 8});
    meter->needleTrail.Reset(dynamic_cast<Engine::RectTransform*>(trail->transform()));
    meter->qteGraphicObj.Reset(Box("QTEGraphic", meterObj->transform(), {0, -40}, {60, 60}));
    Engine::Image* graphic = Paint(meter->qteGraphicObj.Get(), Engine::Color::white());
    graphic->raycastTarget = false;
    meter->qteGraphics.emplace_back(graphic);
    // By QTE type: None, Gas, Shift, Turn, Jump.
    auto typeSprites = [](const std::string& prefix, Engine::Vector2 size) {
        // Five slots indexed by the QTE type's number. Only 1, 3 and 4 are filled, so None (0) and
        // Shift (2) stay null and a reader of the list must allow for that. With the prefix
        // "UI_QTEButton_", entry 3 becomes "UI_QTEButton_Turn". A new type has to keep its number
        // and its index equal.
        std::vector<std::shared_ptr<Engine::Sprite>> sprites(5);
        const struct {
            std::size_t type;
            const char* name;
            Engine::Color color;
        } looks[] = {{1, "Gas", Engine::Color(0.16f, 0.45f, 0.85f)},
                     {3, "Turn", Engine::Color(0.2f, 0.5f, 0.9f)},
                     {4, "Jump", Engine::Color(0.25f, 0.4f, 0.85f)}};
        for (const auto& look : looks) {
            sprites[look.type] = Engine::Sprite::Create(prefix + look.name, size);
            sprites[look.type]->color = look.color;
            sprites[look.type]->colorGiven = true;
        }
        return sprites;
    };
    meter->qteGraphicSprites = typeSprites("UI_QTEGraphic_", {60, 60});
    meter->missedVFXNode.Reset(meterObj->transform());
    Engine::GameObject* missed = Engine::GameObject::Create("MissedVFX", holder->transform());
    missed->AddComponent<Engine::ParticleEffect>()->loop = false;
    // Both effect objects are templates for the meter's prefab fields, so they are kept inactive
    // and hang under the outer holder instead of among the meter's own parts.
    missed->SetActive(false);
    meter->missedVFXPrefab.Reset(missed);
    Engine::GameObject* startVFX = Engine::GameObject::Create("StartLineVFX", holder->transform());
    startVFX->AddComponent<Engine::ParticleEffect>();
    startVFX->SetActive(false);
    meter->startingLineVFXPrefab.Reset(startVFX);
    auto effect = [&](const char* name) {
        return Engine::GameObject::Create(name, meterObj->transform())
            ->AddComponent<Engine::ParticleEffect>();
    };
    meter->qteResultParticles.emplace_back(effect("ResultBurst"));
    meter->qteResultParticles.emplace_back(effect("ResultRing"));
    meter->starParticles.Reset(effect("ResultStars"));
    meter->particleBackground.Reset(effect("ResultBackground"));
    meter->greatBackgroundFlash.Reset(effect("GreatFlash"));
    // The result colours repeat the bands: green for great, yellow for good. Missed has a red of
    // its own, equal to the needle's.
    meter->greatColor = kGreen;
    meter->goodColor = kYellow;
    meter->missedColor = Engine::Color(0.9f, 0.25f, 0.2f);
    meter->shiftBadSound = Engine::AudioClip::Named("SFX_Race_QTEMiss");
    meter->shiftOkSound = Engine::AudioClip::Named("SFX_Race_QTEGood");
    meter->shiftGoodSound = Engine::AudioClip::Named("SFX_Race_QTEPerfect");
    meter->qteShowSound = Engine::AudioClip::Named("SFX_Race_QTEShow");
    meter->startlineGraphicObj.Reset(Box("StartLineGraphic", meterObj->transform(), {0, -40}, {60, 60}));
    meter->resultMissedTween.Reset(Group("ResultMissed", tweens));
    meter->resultGreenTween.Reset(Group("ResultGreen", tweens));
    meter->resultYellowTween.Reset(Group("ResultYellow", tweens));
    meter->resultGreenStartTween.Reset(Group("ResultGreenStart", tweens));
    meter->introTween.Reset(Group("MeterIntro", tweens));
    meter->nudgeFeedbackTween.Reset(Group("MeterNudge", tweens));
    meterObj->SetActive(false);
    qte->driftMeterR.Reset(meter);
    qte->meterFlimpTransforms.emplace_back(meterObj->transform());

    Engine::GameObject* button = Box("QTEButton", q, {0, -140}, {320, 130});
    qte->buttonImage.Reset(Paint(button, Engine::Color::white(), "UI_Button"));
    qte->qteButtonSprites = typeSprites("UI_QTEButton_", {320, 130});
    // The button needs some picture before the first QTE is set up. Index 1, Gas, is the first
    // that has one, since index 0 is null.
    qte->buttonImage->SetSprite(qte->qteButtonSprites[1]);
    qte->introParticles.Reset(
        Engine::GameObject::Create("IntroParticles", q)->AddComponent<Engine::ParticleEffect>());
    auto* press = button->AddComponent<HudPressArea>();
    // Press and release arrive as separate calls, which lets the widget tell when the button is
    // being held; an ordinary click would report only one moment.
    press->pressed.Subscribe(qte, &ZUUIQTE::OnQTEPress);
    press->released.Subscribe(qte, &ZUUIQTE::OnQTERelease);
    qte->qteButton.Reset(button);
    qte->buttonText.Reset(LabelAt("QTEButtonLabel", button->transform(), {0, 0}, {300, 110}, 44));
    qte->buttonAttractGroup.Reset(Box("Attract", button->transform(), {0, 0}, {330, 140}));
    qte->buttonDefaultGroup.Reset(Box("Default", button->transform(), {0, 0}, {320, 130}));
    // The list is read by index, in the order none, left, right, up, so entry 2 is "SwipeRight".
    // Reordering the names would show the wrong direction.
    for (const char* name : {"SwipeNone", "SwipeLeft", "SwipeRight", "SwipeUp"}) {
        qte->swipeDirectionIndicators.emplace_back(Box(name, button->transform(), {0, 0}, {20, 20}));
    }
    // Hidden until a QTE is set up. The component is returned because Build still has to give it
    // the warning, which lives outside this holder.
    holder->SetActive(false);
    return qte;
}

} // namespace

namespace BattleHudLayout {

// Call it to get a HUD that is already awake: the root is active again when the pointer is
// returned, so the controller's Awake has had the finished wiring to work with.
BattleHudControllerZU* Build() {
    Engine::GameObject* root = ScreenRoot("BattleHud", 10);
    // Wired first, woken once complete.
    root->SetActive(false);
    auto* hud = root->AddComponent<BattleHudControllerZU>();
    Engine::Transform* r = root->transform();
    Engine::Transform* tweens = Engine::GameObject::Create("Tweens", r)->transform();

    // Behind everything: the touch area that steers and skips the intro.
    Engine::GameObject* background = Fill("Background", r);
    // Fully transparent, yet needed: the painted graphic gives the press area a surface to be
    // touched on. Being the first child of the root, it lies behind the later parts, so buttons in
    // front of it get their touches first.
    Paint(background, Engine::Color(0, 0, 0, 0));
    auto* area = background->AddComponent<HudPressArea>();
    auto* steering = background->AddComponent<SteeringUI>();
    steering->SteeringWheel.Reset(Box("SteeringWheel", background->transform(), {0, -300}, {200, 200}));
    Engine::GameObject* tiltHints = Box("TiltTutorial", background->transform(), {0, -200}, {300, 120});
    steering->TiltTutorialParent.Reset(tiltHints);
    steering->TiltTutorialLeft.Reset(Group("TiltTutorialLeft", tweens));
    steering->TiltTutorialRight.Reset(Group("TiltTutorialRight", tweens));
    // The handlers below capture these Refs by value rather than raw pointers and test them on
    // each call, so an event that comes after a component is destroyed does nothing instead of
    // using a dead pointer.
    Engine::Ref<SteeringUI> steer(steering);
    Engine::Ref<HudPressArea> touch(area);
    Engine::Ref<BattleHudControllerZU> self(hud);
    // One press serves both steering and the intro's skip. touchX is set before OnPressScreen so
    // that steering starts from this touch and not from where the last one ended. The HUD's part
    // has its own check, so it still gets the tap if the steering is gone.
    area->pressed.Subscribe([steer, touch, self] {
        if (steer && touch) {
            steer->touchX = touch->lastPosition.x;
            steer->OnPressScreen();
        }
        if (self) {
            self->OnTapBackgroundCollider();
        }
    });
    // A drag only refreshes the position; pressing and releasing are reported by the other two
    // handlers.
    area->moved.Subscribe([steer, touch] {
        if (steer && touch) {
            steer->touchX = touch->lastPosition.x;
        }
    });
    area->released.Subscribe([steer] {
        if (steer) {
            steer->OnReleaseScreen();
        }
    });

    TopPanel(hud, r, tweens);
    BottomPanel(hud, r, tweens);
    ZUUIQTE* qte = QTEWidget(r, tweens);
    hud->qteUI.Reset(qte);
    Engine::GameObject* assistObj = Box("QTEAssist", r, {0, -370}, {90, 90});
    auto* assist = assistObj->AddComponent<ZUUIQTEAssistButton>();
    assist->qte.Reset(qte);
    // The yellow and green markers cover the same spot and both start hidden, so the assist shows
    // a colour by switching one of them on.
    Engine::GameObject* yellow = Box("AssistYellow", assistObj->transform(), {0, 0}, {80, 80});
    Paint(yellow, kYellow);
    yellow->SetActive(false);
    Engine::GameObject* green = Box("AssistGreen", assistObj->transform(), {0, 0}, {80, 80});
    Paint(green, kGreen);
    green->SetActive(false);
    assist->YellowObject.Reset(yellow);
    assist->GreenObject.Reset(green);
    assist->ShowTween.Reset(Group("AssistShow", tweens));
    assist->HideTween.Reset(Group("AssistHide", tweens));
    assist->GreenTween.Reset(Group("AssistGreenTween", tweens));
    // Parented to the HUD root and not to the QTE holder, because the holder starts inactive and
    // would hide the warning along with it. That way the warning can show while the button and
    // meters are still off.
    qte->qteWarningParent.Reset(Box("QTEWarning", r, {0, -250}, {120, 120}));
    qte->qteIconScaleHolder.Reset(
        Box("QTEWarningIcon", qte->qteWarningParent->transform(), {0, 0}, {100, 100}));
    Paint(qte->qteIconScaleHolder.Get(), kYellow);
    // Placed inside the scale holder, so scaling that one object sizes the yellow backing and the
    // picture together.
    Engine::GameObject* warningImage =
        Box("QTEWarningImage", qte->qteIconScaleHolder->transform(), {0, 0}, {70, 70});
    qte->qteWarningImage.Reset(Paint(warningImage, Engine::Color::white()));
    qte->qteWarningImage->raycastTarget = false;
    // Follows the order of the QTE types, pushing a null for None and Shift to hold their places.
    // Without those two nulls Turn would slide from index 3 to index 1 and the warning would show
    // the wrong picture.
    for (const char* type : {"None", "Gas", "Shift", "Turn", "Jump"}) {
        const std::string name(type);
        auto sprite = name == "None" || name == "Shift"
                          ? nullptr
                          : Engine::Sprite::Create("UI_QTEWarning_" + name, {70, 70});
        if (sprite) {
            sprite->color = Engine::Color(0.15f, 0.15f, 0.2f);
            sprite->colorGiven = true;
        }
        qte->qteWarningSprites.push_back(sprite);
    }
    qte->qteWarningParent->SetActive(false);
    // The warning fades in and out; the widget hides it once the fade out has played.
    qte->qteWarningIntro = In(qte->qteWarningParent.Get(), tweens, 0.15f);
    // Calls Fade directly because Out would pass true at the end, and here the widget itself hides
    // the warning.
    qte->qteWarningOutro.Reset(
        Fade(qte->qteWarningParent.Get(), tweens, "WarningOutro", false, 0.15f, false));

    // The new-lap popup.
    Engine::GameObject* popup = Box("LapPopup", r, {0, 400}, {600, 200});
    hud->lapPopupParent.Reset(popup);
    hud->lapPopupText.Reset(LabelAt("LapPopupText", popup->transform(), {0, 40}, {500, 100}, 72));
    // The two labels share one position below the lap text, so they would overlap if both were
    // shown; the HUD has one field for each to choose between them.
    hud->lapPopupNonFinalLabel.Reset(
        KeyLabelAt("NextLap", popup->transform(), {0, -55}, {500, 60}, "!!NEXT_LAP", 40));
    hud->lapPopupFinalLabel.Reset(
        KeyLabelAt("FinalLap", popup->transform(), {0, -55}, {500, 60}, "!!FINAL_LAP", 40));
    hud->nextLapSound = Engine::AudioClip::Named("SFX_Race_NextLap");
    hud->finalLapSound = Engine::AudioClip::Named("SFX_Race_FinalLap");
    hud->lapPopupTween.Reset(Fade(popup, tweens, "LapPopupOut", false, 1.5f, true));

    // The countdown, the intro's banner and its tap prompt. The countdown sits high: the first
    // race's tutorial talks over it from a little above the middle.
    Engine::GameObject* countdownObj = Box("Countdown", r, {0, 400}, {500, 300});
    auto* countdown = countdownObj->AddComponent<ZUUICountdown>();
    Engine::Transform* c = countdownObj->transform();
    // Takes the two tween fields by reference and fills them, so each call below wires one count.
    // The counts share a centre and size and start hidden, which keeps them from overlapping. A
    // count fades in over 0.15 s and out over 0.6 s, 0.75 s in all.
    auto step = [&](const std::string& name, const std::string& key, Engine::Ref<UITweenController>& intro,
                    Engine::Ref<UITweenController>& outro) {
        Engine::GameObject* go = KeyLabelAt(name, c, {0, 0}, {500, 240}, key, 160);
        go->SetActive(false);
        intro = In(go, tweens, 0.15f);
        outro = Out(go, tweens, 0.6f);
    };
    Engine::GameObject* ready = KeyLabelAt("GetReady", c, {0, 0}, {500, 120}, "!!GET_READY", 64);
    ready->SetActive(false);
    // Wired apart from the step helper because its timing differs: a slower fade in of 0.3 s and a
    // quick fade out of 0.2 s, with smaller type for the longer text.
    countdown->getReadyIntroTween = In(ready, tweens, 0.3f);
    countdown->getReadyOutroTween = Out(ready, tweens, 0.2f);
    step("Three", "3", countdown->threeIntroTween, countdown->threeOutroTween);
    step("Two", "2", countdown->twoIntroTween, countdown->twoOutroTween);
    step("One", "1", countdown->oneIntroTween, countdown->oneOutroTween);
    step("Go", "!!GO", countdown->goIntroTween, countdown->goOutroTween);
    countdown->countdownAudioSource.Reset(countdownObj->AddComponent<Engine::AudioSource>());
    countdown->countdownClip = Engine::AudioClip::Named("SFX_Race_CountdownTick");
    countdown->startClip = Engine::AudioClip::Named("SFX_Race_CountdownStart");
    countdown->countdown3voice = Engine::AudioClip::Named("VO_Race_Countdown3");
    countdown->countdown2voice = Engine::AudioClip::Named("VO_Race_Countdown2");
    countdown->countdown1voice = Engine::AudioClip::Named("VO_Race_Countdown1");
    countdown->countdownGovoice = Engine::AudioClip::Named("VO_Race_CountdownGo");
    countdown->engineRevSound = Engine::AudioClip::Named("SFX_Race_EngineRev");
    hud->countdownUI.Reset(countdown);

    Engine::GameObject* banner = Box("TrackInfo", r, {0, 420}, {900, 200});
    Paint(banner, kPanel);
    // The league's cup art on the left, the names beside it.
    hud->leagueCupImage.Reset(ArtImage("LeagueCup", banner->transform(), {-380, 0}, {110, 110}));
    // The figures keep the names clear of the cup: the art, 110 wide at -380, ends at -325, and
    // the text, 740 wide at 60, runs from -310 to 430, inside the banner's right edge at 450.
    hud->trackName.Reset(LabelAt("TrackName", banner->transform(), {60, 45}, {740, 80}, 52));
    hud->leagueName.Reset(LabelAt("LeagueName", banner->transform(), {60, -45}, {740, 60}, 36));
    banner->SetActive(false);
    hud->trackInfoDisplay.Reset(banner);
    // Only a label: the tap it asks for is taken by the background's press area, so it need not
    // land on the words.
    Engine::GameObject* prompt = KeyLabelAt("TapToSkip", r, {0, -200}, {800, 70}, "!!TAP_TO_SKIP", 40);
    prompt->SetActive(false);
    hud->tapScreenDisplay.Reset(prompt);

    Engine::GameObject* lines = Fill("TurboLines", r);
    lines->SetActive(false);
    hud->vfxTurboLines.Reset(lines);

    Engine::GameObject* marker = Box("PlayerCarIndicator", r, {0, 0}, {10, 10});
    // The component sits on the marker, which stays active, while only its Content child is
    // hidden. Hiding the marker itself would stop the component's own updates.
    auto* indicator = marker->AddComponent<PlayerCarIndicator>();
    Engine::GameObject* content = Box("Content", marker->transform(), {0, 150}, {80, 80});
    Paint(content, kGreen)->raycastTarget = false;
    content->SetActive(false);
    indicator->ContentParent.Reset(content);
    // Shown on the grid, it fades out over 2 s following the kart, then stands down.
    indicator->ShowTween.Reset(Fade(content, tweens, "IndicatorShow", false, 2.0f, true));
    indicator->mCanvasRect.Reset(dynamic_cast<Engine::RectTransform*>(r));

    // The finish screen over the HUD (with the reward tiles' template, which the front end
    // registers when it was shown first).
    RaceScreenLayouts::RegisterTemplates();
    hud->finishRaceUI.Reset(RaceScreenLayouts::BuildFinishRace(nullptr));

    // An object of its own outside the HUD root, so switching the HUD off leaves the intro
    // running. It is made before the root wakes and therefore already exists when the HUD's Awake
    // runs.
    Engine::GameObject::Create("CinematicIntroControllerZU")->AddComponent<CinematicIntroControllerZU>();
    // Has to stay after all the wiring above, since waking the root also wakes the widgets under
    // it, and they expect their fields to be filled.
    root->SetActive(true);
    return hud;
}

} // namespace BattleHudLayout
