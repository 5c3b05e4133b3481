/*
 * Drives the basketball HUD's action bar and the small counters around it. Init fixes gem type,
 * cost and points for a play; SetFilledAmount then turns filled cost into a share that goes
 * through ProgressBarTile and reaches UpdateDisplay, which paints the fill and the percent text.
 * Landing gems enter through OnFlyingBlockArrived, whose two effects are limited by flags that
 * ResetForNewTurn clears, so that call has to come between turns. The count-down player is a loop
 * of its own: each finished tween either starts the next step or settles both labels.
 */
#include "modes/basketball/hud/BattleHudActionBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "ui/widgets/SharedSpritesHolder.h"

// ---- count-down player -----------------------------------------------------------------------------

void VRNCountDownPlayer::SetCountDown(int value, bool animate) {
    // The immediate path sets both values together and stops a running tween, so no later step can
    // carry on toward the old target.
    if (!animate) {
        targetValue = currentValue = value;
        if (countDownTween) {
            countDownTween->StopAndReset();
        }
        if (val_currentNumber) {
            val_currentNumber->SetText(std::to_string(value));
        }
        if (val_newNumber) {
            val_newNumber->SetText(std::to_string(value));
        }
        return;
    }
    if (value == targetValue) {
        return;
    }
    targetValue = value;
    if (IsTweening()) {
        // The running step picks the new target up when it ends.
        return;
    }
    ShowCountdownTween();
}

// Plays one step toward targetValue. With singleStepOnly, going from 5 to 2 takes three steps (4,
// 3, 2); otherwise 5 changes straight to 2.
void VRNCountDownPlayer::ShowCountdownTween() {
    if (val_currentNumber) {
        val_currentNumber->SetText(std::to_string(currentValue));
    }
    int next = targetValue;
    if (singleStepOnly && targetValue != currentValue) {
        next = currentValue + (targetValue > currentValue ? 1 : -1);
    }
    // currentValue moves on before the tween plays, so during a step it already holds the incoming
    // number, and the finish handler can compare it with a target that changed meanwhile.
    currentValue = next;
    if (val_newNumber) {
        val_newNumber->SetText(std::to_string(next));
    }
    // Without a tween the finish handler is called directly; it calls back here until the target
    // is reached, so the labels still end on the right number.
    if (!countDownTween) {
        OnCountDownTweenFinished();
        return;
    }
    countDownTween->ResetToBeginning();
    // The callback keeps a Ref and tests it, because the tween may finish after the counter has
    // gone.
    Engine::Ref<VRNCountDownPlayer> self(this);
    countDownTween->PlayWithCallback(
        [self] {
            if (self) {
                self->OnCountDownTweenFinished();
            }
        },
        true);
}

void VRNCountDownPlayer::OnCountDownTweenFinished() {
    if (targetValue != currentValue) {
        ShowCountdownTween();
        return;
    }
    // The tween goes back to its start pose and both labels get the same number, so the counter
    // reads correctly whichever label that pose shows.
    if (countDownTween) {
        countDownTween->ResetToBeginning();
    }
    for (const auto& label : {val_currentNumber, val_newNumber}) {
        if (label) {
            label->SetText(std::to_string(targetValue));
        }
    }
}

bool VRNCountDownPlayer::IsTweening() const {
    return countDownTween && countDownTween->AnyTweenPlaying();
}

const std::string& VRNCountDownPlayer::ShownText() const {
    static const std::string none;
    return val_currentNumber ? val_currentNumber->text() : none;
}

// ---- pips and notches --------------------------------------------------------------------------------

void BattleHudActionBarPip::Init() {
    isFilled = false;
    if (EmptyRoot) {
        EmptyRoot->SetActive(false);
    }
    if (FilledRoot) {
        FilledRoot->SetActive(true);
    }
}

void BattleHudActionBarPip::Fill() {
    if (FillTween) {
        FillTween->Play(true);
    }
    isFilled = true;
}

// The tween is ended before it is rewound, so a fill still in progress cannot go on after the
// reset.
void BattleHudActionBarPip::Reset() {
    if (FillTween) {
        FillTween->End();
        FillTween->ResetToBeginning();
    }
    isFilled = false;
}

void BattleHudActionBarNotchesView::Start() {
    if (notchPrefab) {
        notchPrefab->SetActive(false);
    }
}

void BattleHudActionBarNotchesView::Populate() {
    const auto* set = BattleGameVRN::GetParamSet();
    if (!set || !set->UseScoringRuns) {
        return;
    }
    std::vector<int> percents;
    for (const auto& run : set->ScoringRuns) {
        percents.push_back(run.percent);
    }
    PopulateAt(percents);
}

// Rebuilds from nothing: the old copies are destroyed and forgotten first, even when the prefab or
// bounds is absent and no new ones follow.
void BattleHudActionBarNotchesView::PopulateAt(const std::vector<int>& percents) {
    for (auto& notch : notches) {
        if (notch) {
            Engine::Object::Destroy(notch.Get());
        }
    }
    notches.clear();
    if (!notchPrefab || !bounds) {
        return;
    }
    // Corners 1 and 3 supply the left and right x. With 100 and 300, a notch at 25 percent lands
    // at 150; its height comes from the prefab.
    const auto corners = bounds->GetWorldCorners();
    const float left = corners[1].x;
    const float right = corners[3].x;
    for (const int percent : percents) {
        // Notches at 0 or 100 percent would sit on the ends of the bar, so they are left out.
        if (percent < 1 || percent > 99) {
            continue;
        }
        Engine::GameObject* notch = Engine::Instantiate(notchPrefab.Get(), notchesRoot ? notchesRoot.Get() : transform());
        // Start switches the prefab off, so a copy has to be switched on.
        notch->SetActive(true);
        const Engine::Vector3 at = notchPrefab->transform()->position();
        notch->transform()->SetPosition({left + (right - left) * float(percent) / 100.0f, at.y, 0});
        if (auto* label = notch->GetComponentInChildren<Engine::TextLabel>(true)) {
            label->SetText("");
        }
        notches.emplace_back(notch);
    }
}

// ---- the bar -------------------------------------------------------------------------------------------

std::string BattleHudActionBar::PercentText(float value) {
    // The cast cuts toward zero, so a tiny nudge away from zero absorbs float error: 28.99999
    // reads 29, not 28. It is too small to round up a real fraction, so 0.999 still reads 99.
    return std::to_string(int(value * 100.0f + (value >= 0 ? 1e-4f : -1e-4f))) + kPercentSuffix;
}

void BattleHudActionBar::Init(const SportsPlayerState* player, int cost, int points) {
    gemType = GXProto::GemType::None;
    if (player && player->Character()) {
        gemType = GXProto::GemTypeExtension::ToGXGemType(player->Character()->GetMainGemType());
    }
    // Cost, points and gem type must be stored before the calls below: SetFilledAmount divides by
    // the cost, UpdateBarText reads the points and the colouring reads the gem type.
    totalCost = cost;
    pointsValue = points;
    if (val_MessageText) {
        val_MessageText->SetText("");
    }
    SetFilledAmount(0, false);
    UpdateBarText();
    if (ColorizeImages) {
        ColorizeImages->Colorize(GetBarColor());
    }
    if (Notches) {
        Notches->Populate();
    }
    if (PipGrid) {
        const auto* set = BattleGameVRN::GetParamSet();
        PopulatePips(set ? set->TurnCount : pipCount);
    }
    if (val_PlayerName) {
        const SportsCharacterItem* sports = player ? player->SportsCharacter() : nullptr;
        val_PlayerName->SetText(sports ? sports->GetGameName() : std::string());
    }
    matchedColorParticles.clear();
    if (MatchedColorVFX) {
        for (Engine::ParticleEffect* emitter :
             MatchedColorVFX->gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
            matchedColorParticles.emplace_back(emitter);
        }
    }
}

// Converts filled cost to a share of the total: 3 of 12 gives 0.25. Nothing is clamped here, so 15
// of 12 passes 1.25 on to SetProgress.
void BattleHudActionBar::SetFilledAmount(float filledCost, bool animate) {
    // A play of no cost is full as soon as anything fills it.
    const float value = totalCost > 0 ? filledCost / float(totalCost) : (filledCost > 0 ? 1.0f : 0.0f);
    SetProgress(value, animate);
    const auto* set = BattleGameVRN::GetParamSet();
    if (set && set->UseScoringRuns && set->UseSinglePossessionGamePlay) {
        UpdateBarText();
    }
}

void BattleHudActionBar::UpdateBarText() {
    std::string caption;
    // Less than one point means a defensive play, the same test OnFlyingBlockArrived uses to
    // choose its shine tween.
    if (pointsValue < 1) {
        caption = OrvCore::OrvLocalization::Get("!!BATTLE_DEFENSE_BAR");
    } else {
        caption = OrvCore::OrvLocalization::Get("!!BATTLE_POINTS_VALUE");
        if (const auto at = caption.find("<val>"); at != std::string::npos) {
            caption.replace(at, 5, std::to_string(pointsValue));
        }
    }
    SetBarText(caption, Engine::Color(0, 0, 0, 0));
}

Engine::Color BattleHudActionBar::GetBarColor() const {
    return DisplayColor(gemType);
}

Engine::Color BattleHudActionBar::DisplayColor(GXProto::GemType gemType) {
    if (GXProto::GemTypeExtension::IsColoredGem(gemType)) {
        const ::GemType core = GXProto::GemTypeExtension::ToCoreGemType(gemType);
        if (core == ::GemType::None) {
            return Engine::Color::white();
        }
        if (SharedSpritesHolder::HasInstance()) {
            return SharedSpritesHolder::Instance()->GetGemColor(core);
        }
        return Engine::Color::white();
    }
    return Engine::Color(0.8f, 0.8f, 0.8f, 1.0f);
}

// The rider's position is copied after the base update, so any move made there is followed in the
// same call.
void BattleHudActionBar::UpdateDisplay(float value) {
    ProgressBarTile::UpdateDisplay(value);
    if (img_BarFill) {
        img_BarFill->SetColor(GetBarColor());
    }
    if (BarRiderObject2 && BarRiderObject) {
        BarRiderObject2->transform()->SetPosition(BarRiderObject->transform()->position());
    }
    if (HighestObjectiveText) {
        HighestObjectiveText->SetText(PercentText(value));
    }
}

// Covers the progress, show and hide tweens; shine and message tweens do not count as the bar
// being busy.
bool BattleHudActionBar::IsTweening() {
    return ProgressBarTile::IsTweening() || (ShowTween && ShowTween->AnyTweenPlaying()) ||
           (HideTween && HideTween->AnyTweenPlaying());
}

void BattleHudActionBar::ShowMessage(const std::string& text, Engine::Color color) {
    if (!val_MessageText) {
        return;
    }
    val_MessageText->SetText(text);
    // A colour with all four channels at zero means "keep the label's colour"; any other value is
    // applied.
    if (!(color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0)) {
        val_MessageText->SetColor(color);
    }
    if (ShowMessageTween) {
        ShowMessageTween->Play(true);
    }
}

void BattleHudActionBar::OnFlyingBlockArrived(GXProto::GemType type) {
    const bool coloured = GXProto::GemTypeExtension::IsColoredGem(gemType);
    // The two effects have separate flags: a first gem of another colour plays the shine, and a
    // later matching gem can still play the burst.
    if (!playedShineEffectThisTurn) {
        playedShineEffectThisTurn = true;
        if (BarShineImage) {
            BarShineImage->SetColor(coloured ? GetBarColor() : OpponentBarShineColor);
        }
        UITweenController* shine = pointsValue < 1 ? OpponentBarShineTween.Get() : PlayerBarShineTween.Get();
        if (shine) {
            shine->Play(true);
        }
    }
    if (type == gemType && GXProto::GemTypeExtension::IsColoredGem(type) && !playedMatchingColorEffectThisTurn) {
        playedMatchingColorEffectThisTurn = true;
        const Engine::Color colour = GetBarColor();
        // Emitters get their colour before the burst is played, so its new particles start with
        // it.
        for (const auto& emitter : matchedColorParticles) {
            if (emitter) {
                emitter->startColor = colour;
            }
        }
        if (MatchedColorVFX) {
            // Played, not just switched on: a burst already on shows nothing new.
            MatchedColorVFX->gameObject()->SetActive(true);
            MatchedColorVFX->Play();
        }
    }
}

void BattleHudActionBar::ResetForNewTurn() {
    playedShineEffectThisTurn = false;
    playedMatchingColorEffectThisTurn = false;
}

// References are dropped before the grid's children are destroyed, so Pips never keeps entries for
// old copies. A count of zero or less leaves the grid empty.
void BattleHudActionBar::PopulatePips(int count) {
    Pips.clear();
    if (!PipGrid) {
        return;
    }
    ScenicExtensions::DestroyAllChildren(PipGrid.Get());
    if (!PipPrefab) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* copy = Engine::Instantiate(PipPrefab.Get(), PipGrid.Get());
        copy->SetActive(true);
        if (auto* pip = copy->GetComponent<BattleHudActionBarPip>()) {
            pip->Init();
            Pips.emplace_back(pip);
        }
    }
}

void BattleHudActionBar::SetTurnsRemaining(int movesLeft) {
    const int n = int(Pips.size());
    for (int i = 0; i < n; ++i) {
        BattleHudActionBarPip* pip = Pips[std::size_t(i)].Get();
        if (!pip) {
            continue;
        }
        // Pips fill from the front as moves are spent: with 5 pips and 3 moves left, 5 - 3 = 2, so
        // pips 0 and 1 are filled. The isFilled tests keep unchanged pips from replaying their
        // tween.
        if (i < n - movesLeft) {
            if (!pip->isFilled) {
                pip->Fill();
            }
        } else if (pip->isFilled) {
            pip->Reset();
        }
    }
}

// Asking for the state the bar is already in returns at once and does not call the callback.
// isShowing changes when the request is made, not when the tween ends.
void BattleHudActionBar::ShowActionBar(bool show, std::function<void()> callback) {
    if (show == isShowing) {
        return;
    }
    isShowing = show;
    // The object must be active before the show tween is started on it.
    if (show) {
        gameObject()->SetActive(true);
    }
    UITweenController* tween = show ? ShowTween.Get() : HideTween.Get();
    // With no tween the change is immediate: a hide switches the object off here, and the callback
    // runs before this method returns.
    if (!tween) {
        if (!show) {
            gameObject()->SetActive(false);
        }
        if (callback) {
            callback();
        }
        return;
    }
    tween->PlayWithCallback(
        [callback = std::move(callback)] {
            if (callback) {
                callback();
            }
        },
        true);
}

void BattleHudActionBar::OnTapExecute() {
    // Calling an empty std::function throws, so a bar with no handler set ignores the tap.
    if (onTapExecute) {
        onTapExecute();
    }
}
