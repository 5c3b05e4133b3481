/*
 * Puts the running race on screen and feeds the player's steering back into it. Most widgets poll
 * the race or the player's kart once a frame and copy what they find onto images, labels and
 * tweens, while skill callouts and score changes arrive through handlers set up in Start. Steering
 * runs the other way: it turns touch or tilt into a position from -1 to 1 and writes it to the
 * kart. Several widgets keep the fetching of live data apart from the arithmetic, so Refresh, Step
 * and Tick work on plain values passed in. The mini map and the speedometer show nothing useful
 * until their Init has run, and the turbo button needs MakePips before its fill has a scale.
 */
#include "modes/racing/hud/RaceHudWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "engine/components/ParticleEffect.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/util/Journey.h"
#include "core/features/FeatureGateManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "modes/racing/hud/HudParts.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RaceText.h"
#include "modes/racing/race/RacingGame.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/scoring/RacingScoring.h"
#include "modes/racing/screens/ScreenParts.h"
#include "modes/racing/skills/RacingSkillScriptBase.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "ui/tweens/UITweenController.h"

namespace {

using RaceState = ZUProto::RacingGame::RaceState;

using HudParts::Play;
using HudParts::Player;
using HudParts::Race;
using HudParts::StopAndReset;

} // namespace

// ---- mini map ------------------------------------------------------------------------------------

void ZUUIMiniMap::Awake() {
    // On a low-end device the whole object goes rather than being hidden, so code that holds this
    // widget must expect it to be gone.
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        Engine::Object::Destroy(gameObject());
    }
}

// Pairs the race's cars with icons by index. The first two cars take the icons the layout supplies
// and later ones get clones of the second, so four cars mean two clones. Portraits are matched by
// index too, which relies on the racers being listed in the same order as the cars.
void ZUUIMiniMap::Init() {
    allCarIcons.clear();
    portraits.clear();
    ZUProto::RacingGame* race = Race();
    // Both supplied icons are required. Without them the pair list stays empty, and Update does
    // nothing while it is empty.
    if (!race || carIcons.size() < 2 || !carIcons[0] || !carIcons[1]) {
        return;
    }
    const auto& cars = race->cars();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        Engine::Ref<Engine::RectTransform> icon = i < 2 ? carIcons[i] : Engine::Ref<Engine::RectTransform>();
        if (i >= 2) {
            Engine::GameObject* copy =
                Engine::Instantiate(carIcons[1]->gameObject(), carIcons[1]->transform()->parent());
            // The icon stays null if the clone has no RectTransform. The pair is still added, so
            // the indices keep matching the cars, and later code tests Icon before using it.
            icon.Reset(dynamic_cast<Engine::RectTransform*>(copy->transform()));
        }
        allCarIcons.push_back({cars[i], icon});
    }
    OrvCore::OrvResourceManager* loader =
        OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    // One portrait entry is added per racer, empty when there is none, so an index means the same
    // racer in both lists.
    for (std::size_t i = 0; i < BattleGameZU::racers.size() && i < allCarIcons.size(); ++i) {
        const auto& racer = BattleGameZU::racers[i];
        const SkinVisualData* skin = racer ? racer->EquipedSkinVisual : nullptr;
        const std::string icon = skin ? skin->PortraitIcon().value_or("") : std::string();
        // Without a portrait the icon keeps its plain look; the race goes on.
        portraits.push_back(icon.empty() ? std::string() : std::string(iconPage) + icon);
        Engine::Image* image = allCarIcons[i].Icon ? allCarIcons[i].Icon->gameObject()->GetComponent<Engine::Image>()
                                                   : nullptr;
        if (!icon.empty() && image && loader) {
            loader->LoadOnDemandLooseTextureToImage(portraits.back(), image);
        }
    }
}

void ZUUIMiniMap::Show(bool show) {
    gameObject()->SetActive(show);
}

// Moves the icons up the track, restacks them by distance, then works out the player's place. The
// place display changes only while the race state is Racing, so it keeps its last look before and
// after.
void ZUUIMiniMap::Update() {
    ZUProto::RacingGame* race = Race();
    if (!race || !race->Track() || allCarIcons.empty()) {
        return;
    }
    const float length = race->Track()->trackLength();
    const float height = track ? track->rect().height : 0;
    for (const CarIcon& pair : allCarIcons) {
        if (pair.Car && pair.Icon) {
            // The clamp keeps an icon on the strip when a car has travelled less than 0 or past
            // the track's length. With a length of 2000, a distance of 500 and a strip 400 high,
            // the icon sits at 100.
            const float progress =
                length > 0 ? Engine::Mathf::Clamp01(pair.Car->TravelledDistance() / length) : 0;
            const Engine::Vector2 at = pair.Icon->anchoredPosition();
            pair.Icon->SetAnchoredPosition({at.x, progress * height});
        }
    }
    // Sorting works on a copy because allCarIcons must stay in car order for the index matching in
    // Init. The sort is stable, so cars level on distance keep their order and their icons don't
    // swap from frame to frame.
    std::vector<CarIcon> order = allCarIcons;
    std::stable_sort(order.begin(), order.end(), [](const CarIcon& a, const CarIcon& b) {
        return (a.Car ? a.Car->TravelledDistance() : 0) < (b.Car ? b.Car->TravelledDistance() : 0);
    });
    // Zero-based place: the number of cars strictly ahead of the player. With the player at 250
    // and the others at 300, 250 and 100 it is 1, since a tie doesn't count against the player.
    int placing = 0;
    const ZUProto::RacingGameVehicle* player = race->playerCar();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].Icon) {
            order[i].Icon->transform()->SetSiblingIndex(int(i));
        }
    }
    for (const CarIcon& pair : allCarIcons) {
        if (pair.Car && player && pair.Car != player &&
            pair.Car->TravelledDistance() > player->TravelledDistance()) {
            ++placing;
        }
    }
    if (race->GetRaceState() == RaceState::Racing) {
        for (std::size_t i = 0; i < placementText.size(); ++i) {
            ScreenParts::SetShown(placementText[i], int(i) == placing);
        }
        // The tween plays only on a change of place, not on each frame. A place with no tween of
        // its own is skipped but still remembered below.
        if (placing != lastPlayerPlacement && std::size_t(placing) < placementTweens.size()) {
            Play(placementTweens[std::size_t(placing)]);
        }
        lastPlayerPlacement = placing;
    }
}

// ---- turbo button --------------------------------------------------------------------------------

void ZUUITurboChargePip::SetChargePipFill(float amount) {
    if (chargePipImage) {
        chargePipImage->SetFillAmount(Engine::Mathf::Clamp01(amount));
        // Tests the amount before clamping, so a pip passed 2.3 counts as charged just like one
        // passed 1.
        chargePipImage->SetSprite(amount >= 1 ? chargedSprite : unChargedSprite);
    }
}

// The sprite itself is the record of being charged; no separate flag is kept. Any other code that
// changes the sprite therefore changes this answer.
bool ZUUITurboChargePip::IsCharged() const {
    return chargePipImage && chargedSprite && chargePipImage->sprite() == chargedSprite;
}

void ZUUITurboChargePip::SetFullChargeEffect(bool full) {
    if (full == fullChargeEffect) {
        return; // a pip that stays full keeps its glow running instead of restarting it
    }
    fullChargeEffect = full;
    if (fullChargeParticles) {
        if (full) {
            fullChargeParticles->Play();
        } else {
            fullChargeParticles->Stop();
        }
    }
}

void ZUUITurboChargePip::PlayChargeGainedFlash() {
    // Counted even when no particle effect is set, so the number tells how often a flash was asked
    // for, not how often one was seen.
    ++flashes;
    if (chargeFlash) {
        chargeFlash->Play();
    }
}

// Rebuilds the pips from the settings' turbo maximum. maxCharge is set before the early return
// because Refresh scales by it even when no pips can be made.
void ZUUITurboButton::MakePips() {
    for (const auto& pip : chargePips) {
        if (pip) {
            Engine::Object::Destroy(pip->gameObject());
        }
    }
    chargePips.clear();
    maxCharge = RacingGameSettingsData::Instance().Settings().MaxTurboAmount;
    if (!parentTransform || !chargePrefab) {
        return;
    }
    // Turns the parent so the fan of pips is centred. With a step of 20 degrees, 3 pips turn it by
    // 20 and stand at 20, 0 and -20. With 4 pips the even count takes off half a step, giving 30,
    // and they stand at 30, 10, -10 and -30.
    float turn = rotationAmount * std::floor(maxCharge / 2);
    if (std::fmod(maxCharge, 2.0f) != 1) {
        turn -= rotationAmount / 2;
    }
    parentTransform->SetLocalEulerAngles({0, 0, turn});
    // A fractional maximum still gets a pip for its last part: 2.5 makes three.
    for (int d = 0; float(d) < maxCharge; ++d) {
        Engine::GameObject* copy = Engine::Instantiate(chargePrefab->gameObject(), parentTransform.Get());
        copy->transform()->SetLocalEulerAngles({0, 0, -float(d) * rotationAmount});
        copy->SetActive(true);
        chargePips.emplace_back(copy->GetComponent<ZUUITurboChargePip>());
    }
}

void ZUUITurboButton::Start() {
    MakePips();
}

void ZUUITurboButton::PlayTurboGatheredEffects() {
    ++gatheredEffects;
    if (gatheredSlimeEffect) {
        gatheredSlimeEffect->Play();
    }
}

void ZUUITurboButton::PlayPushEffect() {
    ++pushEffects;
    if (pushEffect) {
        pushEffect->Play();
    }
}

// Shows a charge given as a fraction of the maximum. The fill eases towards its target, while the
// flash is decided from the target itself, so the easing can't set off flashes of its own.
void ZUUITurboButton::Refresh(float chargeFraction, bool canUse, float dt) {
    activeLook = canUse;
    if (ButtonImage) {
        const std::shared_ptr<Engine::Sprite>& look = canUse ? ActiveSprite : InactiveSprite;
        if (look && ButtonImage->sprite() != look) {
            ButtonImage->SetSprite(look);
        }
    }
    ScreenParts::SetShown(activeEffects, canUse);
    const float target = chargeFraction * maxCharge;
    // The first call jumps straight to the target, so a charge already present doesn't sweep up
    // from empty.
    currentFill = mFirstFrame ? target : Engine::Mathf::Lerp(currentFill, target, LerpSpeed * dt);
    // Hands the fill out pip by pip, one unit each. A fill of 2.3 passes 2.3, 1.3 and 0.3, which
    // show as full, full and 0.3 once clamped.
    float r = currentFill;
    for (const auto& pip : chargePips) {
        if (pip) {
            pip->SetChargePipFill(r);
        }
        r = std::max(0.0f, r - 1);
    }
    // Any rise flashes all the pips the new amount reaches, not just the one being filled: a rise
    // to 1.5 flashes the first two. The first frame is left out because there is no earlier target
    // to compare with.
    if (!mFirstFrame && target > lastTargetFill) {
        float t = target;
        for (const auto& pip : chargePips) {
            if (t > 0 && pip) {
                pip->PlayChargeGainedFlash();
            }
            t = std::max(0.0f, t - 1);
        }
    }
    targetFill = target;
    lastTargetFill = target;
    mFirstFrame = false;
}

void ZUUITurboButton::LateUpdate() {
    ZUProto::RacingGameVehicle* player = Player();
    if (player) {
        Refresh(player->TurboChargePercent(), player->CanUseTurbo(), Engine::Time::deltaTime());
    }
}

// ---- speed gauge ---------------------------------------------------------------------------------

void ZUUISpeedGuage::ResetForNewRace() {
    // Looks the transform up again from the fill image, then sets the width to its minimum and
    // leaves the height alone. LateUpdate calls this itself if the transform hasn't been found
    // yet.
    if (SpeedFill) {
        SpeedFillXForm.Reset(dynamic_cast<Engine::RectTransform*>(SpeedFill->transform()));
    }
    if (SpeedFillXForm) {
        SpeedFillXForm->SetSizeDelta({SpeedFillMinWidth, SpeedFillXForm->sizeDelta().y});
    }
}

void ZUUISpeedGuage::LateUpdate() {
    if (!SpeedFillXForm) {
        ResetForNewRace();
    }
    ZUProto::RacingGameVehicle* player = Player();
    if (!player || !SpeedFillXForm) {
        return;
    }
    // Speed is measured against the current gear's cap, so a full bar means the top of this gear,
    // not of the kart. At speed 0.45 with a cap of 0.6 the share is 0.75, which between widths 20
    // and 220 gives 170.
    const float target = Engine::Mathf::Lerp(
        SpeedFillMinWidth, SpeedFillMaxWidth,
        Engine::Mathf::Clamp01(player->SpeedPercent() / player->CappedSpeedPercentForCurrentGear()));
    const Engine::Vector2 size = SpeedFillXForm->sizeDelta();
    SpeedFillXForm->SetSizeDelta(
        {Engine::Mathf::Lerp(size.x, target, SpeedFillLerpSpeed * Engine::Time::deltaTime()), size.y});
}

// ---- combo meter ---------------------------------------------------------------------------------

void ZUUIComboMeter::Awake() {
    ScreenParts::SetShown(ComboLabelNumber ? Engine::Ref<Engine::GameObject>(ComboLabelNumber->gameObject())
                                           : Engine::Ref<Engine::GameObject>(),
                          false);
    ScreenParts::SetShown(ComboLabelText ? Engine::Ref<Engine::GameObject>(ComboLabelText->gameObject())
                                         : Engine::Ref<Engine::GameObject>(),
                          false);
}

// Compares the streak with the one from the last call and plays a tween only on a change. Leaving
// the race clears the memory without a break tween, so the next race starts from 0.
void ZUUIComboMeter::Step(bool racing, int streak) {
    if (!racing) {
        mLastCombo = 0;
        return;
    }
    if (streak > mLastCombo) {
        for (const auto& label : {ComboLabelNumber, ComboLabelText}) {
            if (label) {
                // Awake hid the labels; the first increase brings them up, and nothing in this
                // method hides them again.
                label->gameObject()->SetActive(true);
            }
        }
        ScreenParts::SetLabel(ComboLabelNumber, "x" + std::to_string(streak));
        // The opposite tween is stopped and reset first, so the two don't run over each other on
        // the same labels.
        StopAndReset(ComboBreakTween);
        Play(ComboIncreaseTween);
        if (ComboParticles) {
            ComboParticles->Play();
        }
        // Only a fall to 0 counts as a break. A fall from 5 to 3 plays nothing but is remembered,
        // so a later 4 counts as an increase.
        ++increases;
    } else if (streak == 0 && mLastCombo > 0) {
        StopAndReset(ComboIncreaseTween);
        Play(ComboBreakTween);
        ++breaks;
    }
    mLastCombo = streak;
}

void ZUUIComboMeter::Update() {
    ZUProto::RacingGame* race = Race();
    ZUProto::RacingGameVehicle* player = Player();
    Step(race && race->GetRaceState() == RaceState::Racing, player ? player->ComboStreak : 0);
}

// ---- speedometer ---------------------------------------------------------------------------------

void ZUUISpeedometerTierBar::Init(float width, float height, float min, float max) {
    minSpeed = min;
    maxSpeed = max;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetSizeDelta({width, height});
    }
}

void ZUUISpeedometerTierBar::SetFill(float speed, Engine::Color fillColor, Engine::Color bgColor) {
    if (fillBar) {
        // The bar fills across its own tier only: from 40 to 80, a speed of 50 fills 0.25. A tier
        // with no span stays empty, which also avoids dividing by zero.
        fillBar->SetFillAmount(maxSpeed > minSpeed ? Engine::Mathf::Clamp01((speed - minSpeed) / (maxSpeed - minSpeed))
                                                   : 0.0f);
        fillBar->SetColor(fillColor);
    }
    if (fillBG) {
        fillBG->SetColor(bgColor);
    }
}

void ZUUISpeedometer::ClearTierBars() {
    for (const auto& bar : tierBars) {
        if (bar) {
            // Immediate, so the old bars are gone before Init adds new ones under the same parent.
            Engine::Object::DestroyImmediate(bar->gameObject());
        }
    }
    tierBars.clear();
}

// Builds one bar per tier, side by side in width and rising in height. Tiers must be in ascending
// order with the top speed last; a lower tier after a higher one would give a negative width.
void ZUUISpeedometer::Init(const std::vector<float>& speedTiers) {
    ClearTierBars();
    if (speedTiers.empty() || !speedTierBarPrefab) {
        return;
    }
    const float top = speedTiers.back();
    const auto* own = dynamic_cast<const Engine::RectTransform*>(transform());
    const float height = own ? own->rect().height : 0.0f;
    Engine::Transform* parent = speedTierBarParent ? speedTierBarParent.Get() : transform();
    const std::size_t count = speedTiers.size();
    float used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A top tier of 0 or less has no scale: every bar is 0 wide.
        float width = 0;
        if (top > 0) {
            // Each width is the tier's share of the total less what is already used. Tiers 50, 80
            // and 100 over a width of 200 give 100, 60 and 40. The last bar takes the remainder,
            // so rounding can't leave a gap.
            width = i + 1 == count ? totalBarWidth - used : speedTiers[i] / top * totalBarWidth - used;
        }
        used += width;
        // A lone tier gets the full height, which also avoids dividing by zero.
        const float share = count > 1 ? float(i) / float(count - 1) : 1.0f;
        Engine::GameObject* copy = Engine::Instantiate(speedTierBarPrefab->gameObject(), parent);
        copy->SetActive(true);
        auto* bar = copy->GetComponent<ZUUISpeedometerTierBar>();
        // Heights run evenly from the minimum share up to the full height. With a height of 50 and
        // a minimum of 0.4, three bars stand 20, 35 and 50 high.
        bar->Init(width, height * (minTierBarHeightPercent + share * (1 - minTierBarHeightPercent)),
                  i == 0 ? 0.0f : speedTiers[i - 1], speedTiers[i]);
        tierBars.emplace_back(bar);
    }
}

void ZUUISpeedometer::UpdateSpeed(float speed, float currentTopSpeed, float topSpeed, int currentTier) {
    (void)currentTopSpeed;
    (void)topSpeed;
    // currentTier is zero-based and tiers up to and including it count as unlocked. The lock shows
    // in the background colour only; the fill colour is the same for all bars.
    for (std::size_t i = 0; i < tierBars.size(); ++i) {
        if (tierBars[i]) {
            tierBars[i]->SetFill(speed, speedTierFillColor,
                                 int(i) > currentTier ? lockedSpeedTierColor : unlockedSpeedTierColor);
        }
    }
}

// ---- skill callouts ------------------------------------------------------------------------------

void ZUUISkillNotifications::Start() {
    Engine::Ref<ZUUISkillNotifications> self(this);
    // The handler lives outside this widget and can outlast it, so it holds a checked reference
    // rather than a bare this.
    RacingSkillScriptBase::SkillTriggered() = [self](const RacingSkillsData& row) {
        if (self) {
            self->ShowSkillTriggered(row);
        }
    };
    StartRoutine(Callouts());
}

// Shows queued skills one at a time, in order, for as long as the widget runs. The queue holds
// pointers, so the rows must stay alive until their turn comes.
Engine::Routine ZUUISkillNotifications::Callouts() {
    for (;;) {
        if (mQueuedCallouts.empty()) {
            // Gives the frame back while the queue is empty; without it the loop would spin
            // forever.
            co_await Engine::NextFrame{};
            continue;
        }
        const RacingSkillsData* skill = mQueuedCallouts.front();
        mQueuedCallouts.pop_front();
        Play(ShowTween);
        const std::string name = OrvCore::OrvLocalization::Get(skill->DisplayName());
        ScreenParts::SetLabel(SkillLabel, name);
        shown.push_back(name);
        // The delay follows the last callout too, so a skill queued just after one is shown still
        // waits its turn.
        co_await Engine::WaitForSeconds{DelayBetweenCallouts};
        co_await Engine::NextFrame{};
    }
}

// ---- the player's kart marker --------------------------------------------------------------------

void PlayerCarIndicator::Update() {
    ZUProto::RacingGame* race = Race();
    // The inactive check makes this happen once: showing the content turns the condition false on
    // later frames.
    if (ContentParent && !ContentParent->activeSelf() && race && race->GetRaceState() == RaceState::WaitForGas) {
        ContentParent->SetActive(true);
        Engine::Ref<PlayerCarIndicator> self(this);
        auto off = [self] {
            if (self) {
                self->SetEnabled(false);
            }
        };
        if (ShowTween) {
            ShowTween->PlayWithCallback(off, true);
        } else {
            off();
        }
    }
}

void PlayerCarIndicator::LateUpdate() {
    ZUProto::RacingGameVehicle* player = Player();
    // The race is filmed through the camera rig's real camera; without it there is nowhere to point.
    auto* rig = ZUProto::RacingGameVantelCamera::HasInstance() ? ZUProto::RacingGameVantelCamera::Instance() : nullptr;
    const Engine::Camera* camera = rig ? rig->RaceCamera.Get() : nullptr;
    if (!ContentParent || !ContentParent->activeSelf() || !player || !camera || !mCanvasRect) {
        return;
    }
    // Aims at the kart's centre point when it has one, otherwise at the kart's own transform.
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(
        (player->CenterPosition ? player->CenterPosition.Get() : player->transform())->position());
    // A point behind the camera projects to a misleading place on screen, so the marker stays
    // where it was.
    if (viewport.z <= 0) {
        return;
    }
    const Engine::Rect canvas = mCanvasRect->rect();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(ContentParent->transform())) {
        // Viewport coordinates run from 0 to 1, and taking off 0.5 measures them from the canvas
        // centre. On a canvas 1920 wide, 0.75 becomes 480. This relies on the content being
        // anchored at the centre.
        rect->SetAnchoredPosition(
            {(viewport.x - 0.5f) * canvas.width, (viewport.y - 0.5f) * canvas.height});
    }
}

// ---- steering ------------------------------------------------------------------------------------

void SteeringUI::Awake() {
    OrvCore::Singleton<SteeringUI>::Awake();
    ScreenParts::SetShown(SteeringWheel, false);
    ScreenParts::SetShown(TiltTutorialParent, false);
    TiltSteeringEnabled =
        !FeatureGateManager::IsFeatureActive(FeatureGate::touch_steering) && Engine::Device::HasGyroscope();
    // Called for both outcomes, so touch steering also switches the gyroscope off.
    UpdateTiltSteerSetting(TiltSteeringEnabled);
    // Starts from the device's present count, so turns made before the race aren't logged as
    // steering.
    mSeenTurns = Engine::Device::GyroscopeTurns();
    if (TiltSteeringEnabled) {
        Engine::Journey::Log("race steering tilt on");
    }
}

void SteeringUI::OnDestroy() {
    // The gyroscope is a device setting, not this widget's own, so it would stay on after the race
    // if it weren't switched off here.
    if (Engine::Device::GyroscopeOn()) {
        UpdateTiltSteerSetting(false);
        Engine::Journey::Log("race steering tilt off");
    }
    OrvCore::Singleton<SteeringUI>::OnDestroy();
}

void SteeringUI::UpdateTiltSteerSetting(bool on) {
    Engine::Device::SetGyroscopeOn(on);
}

// Turns the device's attitude into steering from -1 to 1. It takes the tilt of the device's
// right-hand axis in degrees, multiplies by the sensitivity, clamps, then applies the dead zone.
float SteeringUI::TiltPosition(Engine::Quaternion attitude, float sensitivity, float deadzone) {
    const Engine::Vector3 r = attitude * Engine::Vector3::right();
    // Swaps y and z so that the height is in w.y. The sign test below reads the same component as
    // r.z.
    const Engine::Vector3 w{r.x, r.z, r.y};
    // The angle between w and its projection on the horizontal plane, from the two legs: exact
    // near 0, where an angle read from a cosine loses the small tilts.
    float theta = std::atan2(std::fabs(w.y), std::sqrt(w.x * w.x + w.z * w.z)) * Engine::Mathf::Rad2Deg;
    if (r.z > 0) {
        theta = -theta;
    }
    const float position = Engine::Mathf::Clamp(theta * sensitivity, -1.0f, 1.0f);
    // A dead zone of the whole range (or more) leaves nothing to steer with.
    if (deadzone >= 1) {
        return 0;
    }
    const float z = std::max(0.0f, deadzone);
    // Takes the dead zone off and stretches the rest, so full lock can still be reached. A tilt of
    // 30 degrees at sensitivity 0.02 gives 0.6, and a dead zone of 0.2 turns that into 0.4 / 0.8 =
    // 0.5. A position of 0.1 gives 0.
    return Engine::Mathf::MoveTowards(position, 0.0f, z) / (1 - z);
}

void SteeringUI::WaitForTutorialSteer(int direction) {
    // Stored as -1 or 1 because 0 means no wait; a direction of 0 is taken as right.
    mWaitingForTutorialSteer = direction < 0 ? -1 : 1;
    mSteerWaitPanelSeen = false;
    if (TiltSteeringEnabled) {
        ScreenParts::SetShown(TiltTutorialParent, true);
        Play(mWaitingForTutorialSteer == 1 ? TiltTutorialRight : TiltTutorialLeft);
    }
}

void SteeringUI::OnPressScreen() {
    mPressed = true;
    mTimeSincePressed = 0;
    // A touch steers from where the finger lands, so any press meets the tutorial's wait.
    if (mWaitingForTutorialSteer != 0 && !TiltSteeringEnabled) {
        const int direction = mWaitingForTutorialSteer;
        // The wait is cleared before the hook is called, so a new wait set from inside the hook
        // isn't wiped out.
        mWaitingForTutorialSteer = 0;
        ScreenParts::SetShown(TiltTutorialParent, false);
        TutorialHooks::OnTutorialSteer(direction);
    }
}

void SteeringUI::OnReleaseScreen() {
    // The timer needs no reset here. Pressing set it to 0 and Step adds to it only while no finger
    // is down, so it already counts from the release.
    mPressed = false;
}

void SteeringUI::Step(float dt) {
    if (mPressed) {
        const float width = float(std::max(1, Engine::Screen::width()));
        const float x = Engine::Mathf::Clamp01(touchX / width);
        // Maps the finger to -1 at the left and 1 at the right, reaching full lock before the edge
        // when the usage is below 1. On a width of 1000 with a usage of 0.8, x = 700 gives 0.4 /
        // 0.8 = 0.5, and x = 900 is already full lock.
        SteeringPosition = Engine::Mathf::Clamp((2 * x - 1) / TouchSteeringScreenUsage, -1.0f, 1.0f);
        return;
    }
    mTimeSincePressed += dt;
    if (mTimeSincePressed > ReleaseRecenterDelay) {
        // The return to centre speeds up the longer the finger is away. With a delay of 0.1, a
        // rate of 10 and a dt of 0.02, the step is 0.02 at 0.2 seconds and 0.04 at 0.3. The max
        // and min below stop it at 0 instead of crossing over.
        const float step = (mTimeSincePressed - ReleaseRecenterDelay) * ReleaseRecenterRate * dt;
        SteeringPosition = SteeringPosition > 0 ? std::max(0.0f, SteeringPosition - step)
                                                : std::min(0.0f, SteeringPosition + step);
    }
}

void SteeringUI::Update() {
    // The hint goes once the tutorial's wait is over, met or dropped.
    if (mWaitingForTutorialSteer != 0 && TutorialHooks::sSteerWaitDirection != mWaitingForTutorialSteer) {
        mWaitingForTutorialSteer = 0;
        ScreenParts::SetShown(TiltTutorialParent, false);
    }
    // The wait belongs to the step on the panel: once the panel has closed, the hint goes and the
    // tutorial stops waiting (it may open only after the wait is set, hence "seen").
    if (mWaitingForTutorialSteer != 0) {
        if (TutorialHooks::IsTutorialPanelOpen()) {
            mSteerWaitPanelSeen = true;
        } else if (mSteerWaitPanelSeen) {
            mWaitingForTutorialSteer = 0;
            ScreenParts::SetShown(TiltTutorialParent, false);
            TutorialHooks::DropSteerWait();
        }
    }
    ZUProto::RacingGameVehicle* player = Player();
    // The tutorial checks come before this return so that a hint can still go away when there is
    // no kart to steer.
    if (!player || player->Finished) {
        return;
    }
    using VehicleState = ZUProto::RacingGameVehicle::VehicleState;
    if (player->State == VehicleState::None || player->State == VehicleState::Countdown) {
        return;
    }
    if (TiltSteeringEnabled) {
        const ZUProto::RacingGameSettings& scene = ZUProto::RacingGameSettings::OrDefaults();
        SteeringPosition = TiltPosition(Engine::Device::GyroscopeAttitude(), scene.SteerTiltSensitivity,
                                        scene.SteerTiltDeadzone);
        player->SteeringPosition = SteeringPosition;
        // Logs once per change in the device's turn count, not on each frame.
        if (const int turns = Engine::Device::GyroscopeTurns(); turns != mSeenTurns) {
            mSeenTurns = turns;
            Engine::Journey::Log("race steer tilt " + ZUProto::RaceText::Fixed(SteeringPosition, 3));
        }
        return;
    }
    // Only a finger on the steering area steers; a script's steer step sets the kart itself.
    if (!mPressed && SteeringPosition == 0) {
        return;
    }
    Step(Engine::Time::deltaTime());
    // The frame in which the position reaches 0 still gets here, so the kart is left straight
    // before the check above stops further writes.
    player->SteeringPosition = SteeringPosition;
}

// ---- score display -------------------------------------------------------------------------------

void RacingScoringDisplay::Start() {
    ScreenParts::SetLabel(ScoreLabel, "0");
    if (ScoreChangeLabel) {
        ScoreChangeLabel->gameObject()->SetActive(false);
    }
    if (RacingScoring::HasInstance()) {
        // The handler captures a bare this, so it must be removed in OnDestroy before the widget
        // goes.
        token_ = RacingScoring::Instance()->ScoreActionShown.Subscribe(
            [this](const RacingScoringData& row) { ShowScoreAction(row); });
    }
}

void RacingScoringDisplay::OnDestroy() {
    // The scoring object may already be gone when the scene closes, so it is looked up again
    // instead of being assumed.
    if (token_ && RacingScoring::HasInstance()) {
        RacingScoring::Instance()->ScoreActionShown.Unsubscribe(token_);
    }
    OrvCore::Singleton<RacingScoringDisplay>::OnDestroy();
}

void RacingScoringDisplay::ShowScoreAction(const RacingScoringData& row) {
    const std::string name = row.LocalizedName.value_or("");
    if (ScoreChangeLabel) {
        ScoreChangeLabel->gameObject()->SetActive(true);
    }
    // Zero points take the negative look. A loss needs no sign added, since the number brings its
    // own: -50 shows as the name and -50, while 50 gets a plus.
    if (row.Points() < 1) {
        StopAndReset(ScoreChangePositiveTween);
        Play(ScoreChangeNegativeTween);
        ScreenParts::SetLabel(ScoreChangeLabel, name + " " + std::to_string(row.Points()));
    } else {
        StopAndReset(ScoreChangeNegativeTween);
        Play(ScoreChangePositiveTween);
        ScreenParts::SetLabel(ScoreChangeLabel, name + " +" + std::to_string(row.Points()));
    }
}

// Counts the shown score towards the real one at a fixed rate, up or down, without overshooting.
// At a rate of 500 and a dt of 0.02 the step is 10, so going from 0 to 35 shows 10, 20, 30, 35.
void RacingScoringDisplay::Tick(int currentScore, float dt) {
    const double target = currentScore;
    if (mDisplayedScore != target) {
        // Kept as a fraction between frames; rounding here would lose steps smaller than a point,
        // such as 0.3 at a rate of 30 and a dt of 0.01.
        const double step = double(TickRate) * dt;
        mDisplayedScore = mDisplayedScore < target ? std::min(target, mDisplayedScore + step)
                                                   : std::max(target, mDisplayedScore - step);
    }
    // Halves to even.
    ScreenParts::SetLabel(ScoreLabel, std::to_string((long long)std::nearbyint(mDisplayedScore)));
}

void RacingScoringDisplay::LateUpdate() {
    // With no scoring object the target is 0, so a score already on show counts back down.
    Tick(RacingScoring::HasInstance() ? RacingScoring::Instance()->CurrentScore : 0,
         Engine::Time::deltaTime());
}
