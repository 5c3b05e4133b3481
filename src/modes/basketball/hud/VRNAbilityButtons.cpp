/*
 * Drives the row of ability tiles in the match HUD. The row's controller makes one tile per
 * ability; a tile reads its AbilityState, passes cost or success chance to its counter and shows
 * name, points and momentum pips. Charging goes through FillAbilityMeter or FillSuccessChance,
 * which change the state first and then refresh the display. A tap goes through the match, and
 * when the match accepts the ability the tile tells the controller, which hides the others.
 * Disable and Restore form a pair around saved colours, so a tile can be dimmed repeatedly and
 * still come back as it was.
 */
#include "modes/basketball/hud/VRNAbilityButtons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "classic/board/GemTypeExtensions.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/OrvResourceManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "teams/court/SportsAbilityData.h"
#include "ui/input/OrvButton.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// Transparent black serves as "keep the label's colour" throughout, so it cannot be set as a real
// text colour. The exact comparison works because callers pass literal zeros.
bool IsClear(Engine::Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// Null stands for no ability, no item, or a row of another kind, so callers need just one check
// before reading sports values.
const SportsAbilityData* SportsRow(const AbilityState* ability) {
    return ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form()) : nullptr;
}

BattleGameVRN* Match() {
    return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
}

} // namespace

// ---- pips and icons ------------------------------------------------------------------------------------

void VRNMomentumPip::SetAmount(float amount) {
    if (PipIcon) {
        // Callers may pass a hair more than 1, as SetMomemtumValue does after float arithmetic;
        // the clamp absorbs it.
        PipIcon->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
    }
}

void VRNMomentumPip::SetActive(bool active) {
    if (Background) {
        Background->SetColor(active ? ActiveColor : InactiveColor);
    }
}

void VRNMomentumPip::SetPipColor(Engine::Color color) {
    if (PipIcon) {
        PipIcon->SetColor(color);
    }
}

void VRNAbilityRequirementIcon::SetIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& text,
                                        Engine::Color textColor) {
    // The sprite decides visibility: without one the whole icon goes, text included, and a later
    // call with a sprite brings it back.
    gameObject()->SetActive(sprite != nullptr);
    if (!sprite) {
        return;
    }
    if (RequirementIcon) {
        RequirementIcon->SetSprite(std::move(sprite));
    }
    for (const auto& label : val_RequirementTexts) {
        if (!label) {
            continue;
        }
        // The icon can stay without a caption, so an empty text hides just the labels.
        label->gameObject()->SetActive(!text.empty());
        label->SetText(text);
        if (!text.empty() && !IsClear(textColor)) {
            label->SetColor(textColor);
        }
    }
}

// ---- counter ----------------------------------------------------------------------------------------------

std::string VRNAbilityMeter::GetDisplayedPercentage(float value) {
    // The nudge, far below the last shown digit, keeps a value whose arithmetic left it a rounding
    // error under a shown digit from being truncated to the digit below.
    const double y = std::floor(double(value) * 100.0 * 100.0 + 1e-6) / 100.0;
    char text[32];
    // The value is already cut to two decimals, so printing cannot round it up: 0.99999 gives
    // 99.99%, and 100.00% is kept for a value of 1.
    std::snprintf(text, sizeof text, "%.2f%%", y);
    return text;
}

void VRNAbilityMeter::SetValue(float value, bool animate) {
    // With animate set, this new target is the whole effect; Update then counts towards it.
    desiredNumber = std::clamp(value, 0.0f, 1.0f);
    if (!animate) {
        // Making the three numbers equal stops a count that is under way, since Update returns
        // when current and desired match.
        initialNumber = currentNumber = desiredNumber;
        SetText(GetDisplayedPercentage(currentNumber), Engine::Color(0, 0, 0, 0));
    }
}

void VRNAbilityMeter::Update() {
    // The tolerance is so small that this is equality in all but name. It works because an
    // overshoot below is cut back to exactly desiredNumber.
    if (std::fabs(currentNumber - desiredNumber) <= std::numeric_limits<float>::denorm_min()) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    if (desiredNumber > initialNumber) {
        // The step is a share of the whole distance from initialNumber, so animationTime acts as a
        // rate: at 2, a count from 0 to 0.5 moves 1.0 per second and takes half a second.
        currentNumber += animationTime * dt * (desiredNumber - initialNumber);
        if (currentNumber >= desiredNumber) {
            currentNumber = desiredNumber;
            // Fires on the frame an upward count arrives at 1. The next frame returns early, so it
            // is not repeated, and a value set without animation does not fire it.
            if (desiredNumber >= 1 && animator) {
                animator->SetTrigger("FullyCharged");
            }
        }
    } else {
        currentNumber -= animationTime * dt * (initialNumber - desiredNumber);
        currentNumber = std::max(currentNumber, desiredNumber);
    }
    SetText(GetDisplayedPercentage(currentNumber), Engine::Color(0, 0, 0, 0));
}

void VRNAbilityMeter::SetText(const std::string& text, Engine::Color color) {
    for (const auto& label : val_ProgressionTexts) {
        if (!label) {
            continue;
        }
        label->SetText(text);
        if (!IsClear(color)) {
            label->SetColor(color);
        }
    }
}

void VRNAbilityMeter::SetIcon(std::shared_ptr<Engine::Sprite> sprite, const std::string& text,
                              Engine::Color color, int index) {
    if (index < 0) {
        return;
    }
    if (index >= int(RequirementIcons.size())) {
        // New slots start empty; the slot asked for is filled below, and others stay empty until
        // their own index is set.
        RequirementIcons.resize(std::size_t(index) + 1);
    }
    // Missing icons are copies of the first one, so the layout has to supply at least slot 0;
    // without it the call ends with nothing shown.
    if (!RequirementIcons[std::size_t(index)] && RequirementIcons[0]) {
        Engine::GameObject* first = RequirementIcons[0]->gameObject();
        Engine::GameObject* copy = Engine::Instantiate(first, first->transform()->parent());
        // Places the copy by its index among its siblings, so the icons keep the order of the
        // costs.
        copy->transform()->SetSiblingIndex(index);
        RequirementIcons[std::size_t(index)] = copy->GetComponent<VRNAbilityRequirementIcon>();
    }
    if (RequirementIcons[std::size_t(index)]) {
        RequirementIcons[std::size_t(index)]->SetIcon(std::move(sprite), text, color);
    }
}

void VRNAbilityMeter::ShowIcons(bool show) {
    for (const auto& icon : RequirementIcons) {
        if (icon) {
            icon->gameObject()->SetActive(show);
        }
    }
}

// ---- one tile ----------------------------------------------------------------------------------------------

bool VRNButtonAnimPlayer::UsesSuccessChance(const AbilityState* ability) {
    return ability && AbilityStateExtensions::UsesSuccessChance(*ability);
}

void VRNButtonAnimPlayer::Init(AbilityState* ability) {
    abilityState = ability;
    // A tile without an ability is blanked, and the null abilityState makes the click and fill
    // methods return without effect.
    if (!ability) {
        SetAbilityName({});
        SetPointValue(0);
        SetMomemtumValue(0);
        return;
    }
    if (UsesSuccessChance(ability)) {
        if (counter) {
            // The cast is unchecked and relies on UsesSuccessChance being true just for randomized
            // abilities. The value is set without animation because a new tile should not count up
            // from 0.
            counter->SetValue(static_cast<const RandomizedAbilityState*>(ability)->SuccessChance(), false);
            // A null sprite hides the first icon, as a chance based ability shows a percentage
            // instead of a gem cost.
            counter->SetIcon({}, {}, Engine::Color(0, 0, 0, 0), 0);
        }
    } else {
        UpdateCostFilledDisplay();
        const SportsAbilityData* row = SportsRow(ability);
        // The match size is written on each colour's icon; without such a requirement the text is
        // empty and the icons show no caption.
        const std::string size = row && row->HasMatchSizeReq() ? std::to_string(row->MatchSizeReq) : std::string();
        if (counter && ability->Item && ability->Item->Form()) {
            int i = 0;
            // One icon per cost colour: a cost of two colours fills slots 0 and 1.
            for (const GemType colour : GemTypeExtensions::GetGemTypes(ability->Item->Form()->CostType(), false).ToVector()) {
                const GXProto::GemType gem = GXProto::GemTypeExtension::ToGXGemType(colour);
                counter->SetIcon(GXProto::SharedSpritesHolderGX::HasInstance()
                                     ? GXProto::SharedSpritesHolderGX::Instance()->GetIconGemSprite(gem)
                                     : nullptr,
                                 size, Engine::Color(0, 0, 0, 0), i++);
            }
        }
    }
    if (AbilityIcon && ability->Item && ability->Item->Form() && OrvCore::OrvResourceManager::HasInstance()) {
        const std::string& icon = ability->Item->Form()->LargeIcon();
        if (!icon.empty()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(icon, AbilityIcon.Get());
        }
    }
    SetAbilityName(ability->Item && ability->Item->Form() ? OrvCore::OrvLocalization::Get(ability->Item->Form()->Name())
                                                          : std::string());
    const SportsAbilityData* row = SportsRow(ability);
    SetPointValue(row ? row->PointsValue : 0);
    SetMomemtumValue(row ? row->MomentumValue : 0);
}

void VRNButtonAnimPlayer::UpdateCostFilledDisplay() {
    if (!abilityState) {
        return;
    }
    // A dimmed tile comes back once its ability is filled; the colours below then apply on top.
    if (dimmed_ && abilityState->CanBeUsed()) {
        Restore();
    }
    // Clamped so that an overfilled ability counts as ready. With a maximum of 10 and 7.5 filled,
    // 2.5 remain and the counter shows 3.
    const float remaining = std::max(0.0f, float(abilityState->MaxFillAmount) - abilityState->CostFilled);
    if (counter) {
        if (remaining > 0) {
            // Any remainder at all keeps the ability unusable, so it counts as at least one more.
            counter->SetText(std::to_string(int(std::ceil(remaining))), Engine::Color::white());
        } else {
            counter->SetText(OrvCore::OrvLocalization::Get("!!BATTLE_READY"), ReadyColor);
        }
    }
    // The two roots are switched by opposite tests on the same number, so the ready and inactive
    // looks do not show together.
    if (ReadyDisplayRoot) {
        ReadyDisplayRoot->SetActive(remaining <= 0);
    }
    if (InactiveDisplayRoot) {
        InactiveDisplayRoot->SetActive(remaining > 0);
    }
    const Engine::Color c = remaining > 0 ? InactiveColor : ReadyColor;
    for (const auto& label : PointValues) {
        if (label) {
            label->SetColor(c);
        }
    }
    for (const auto& pip : MomentumPips) {
        if (pip) {
            pip->SetPipColor(c);
            pip->SetActive(remaining <= 0);
        }
    }
    if (InactiveBackground) {
        // The cast gives null for an ordinary ability, which therefore gets the usable colour; the
        // unusable one is for a randomized ability whose chance is still 0.
        const auto* random = dynamic_cast<const RandomizedAbilityState*>(abilityState);
        Engine::Color bg = random && random->SuccessChance() < std::numeric_limits<float>::denorm_min() ? UnusableBGColor
                                                                                                        : UsableBGColor;
        // The background takes its hue from the colours above but its opacity from InactiveColor,
        // so both variants are equally transparent.
        bg.a = InactiveColor.a;
        InactiveBackground->SetColor(bg);
    }
}

void VRNButtonAnimPlayer::SetAbilityName(const std::string& name) {
    for (const auto& label : AbilityNames) {
        if (label) {
            label->gameObject()->SetActive(!name.empty());
            label->SetText(name);
        }
    }
}

void VRNButtonAnimPlayer::SetPointValue(int points) {
    std::string text;
    if (points > 0) {
        text = OrvCore::OrvLocalization::Get("!!BATTLE_POINTS_VALUE_SHORT");
        // The marker is five characters long, and the number replaces it wherever the translation
        // puts it: a pattern like "+<val>" with 3 points becomes "+3". A text without the marker
        // is shown unchanged.
        if (const auto at = text.find("<val>"); at != std::string::npos) {
            text.replace(at, 5, std::to_string(points));
        }
    }
    for (const auto& label : PointValues) {
        if (label) {
            label->gameObject()->SetActive(points > 0);
            label->SetText(text);
        }
    }
}

void VRNButtonAnimPlayer::SetMomemtumValue(float momentum) {
    // One pip stands for 0.1 momentum. A value of 0.25 gives 2.5, rounded up to three pips, of
    // which the last is half full.
    const float v = momentum * 10.0f;
    const auto* set = BattleGameVRN::GetParamSet();
    // Momentum rows such as 0.3 are floats a hair above their tenths: that hair is no extra pip.
    const int n = set && !set->UseMomentum ? 0 : int(std::ceil(v - 1e-4f));
    if (MomentumRoot) {
        MomentumRoot->SetActive(n > 0);
    }
    if (n < 1) {
        return;
    }
    // The list grows but does not shrink; surplus pips are hidden further down and used again when
    // a higher value comes.
    if (int(MomentumPips.size()) < n) {
        MomentumPips.resize(std::size_t(n));
    }
    for (int i = 0; i < int(MomentumPips.size()); ++i) {
        auto& pip = MomentumPips[std::size_t(i)];
        if (i < n) {
            // Further pips are copies of the first, so at least that one has to be in the layout.
            if (!pip && i > 0 && MomentumPips[0]) {
                Engine::GameObject* copy = Engine::Instantiate(MomentumPips[0]->gameObject(),
                                                               MomentumRoot ? MomentumRoot->transform() : transform());
                pip = copy->GetComponent<VRNMomentumPip>();
            }
            if (pip) {
                pip->gameObject()->SetActive(true);
                // Pips before the last are full and the last takes the rest: with v at 2.5 and n
                // at 3 that is 2.5 - 3 + 1 = 0.5.
                pip->SetAmount(i == n - 1 ? v - float(n) + 1.0f : 1.0f);
            }
        } else if (pip) {
            pip->gameObject()->SetActive(false);
        }
    }
}

void VRNButtonAnimPlayer::OnClickButton() {
    BattleGameVRN* match = Match();
    if (!match || !match->OKToAcceptInputForMoveSimple() || !abilityState) {
        return;
    }
    // A tap on an ability that is not ready explains it instead of doing nothing.
    if (abilityState->CanBeUsed()) {
        UseAbility();
    } else {
        ShowAbilityInfoPopup();
    }
}

void VRNButtonAnimPlayer::OnHoldButton() {
    if (BattleGameVRN* match = Match(); match && match->OKToAcceptInputForMoveSimple()) {
        ShowAbilityInfoPopup();
    }
}

void VRNButtonAnimPlayer::UseAbility() {
    BattleGameVRN* match = Match();
    // The order matters: TryUseAbility is the step that acts, so it comes last and runs only when
    // the match exists and accepts an ability now.
    if (!match || !match->OKToAcceptInputForAbility() || !match->TryUseAbility(abilityState)) {
        return;
    }
    PlayTileActivated();
    // The tile also works outside a row; inside one, the controller is told after the match has
    // accepted the ability, so a refused tap leaves the other tiles up.
    if (auto* tiles = gameObject()->GetComponentInParent<VRNAbilityTilesController>(true)) {
        tiles->OnTileSelected(this);
    }
}

void VRNButtonAnimPlayer::ShowAbilityInfoPopup() {
    if (!abilityState || !abilityState->Item || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    const AbilityData* row = abilityState->Item->Form();
    OrvCore::SimplePopupController::Instance()->ShowMessage(
        row ? OrvCore::OrvLocalization::Get(row->Name()) : std::string(),
        abilityState->Item->GetParsedDescription(abilityState).value_or(std::string()));
}

Engine::Vector3 VRNButtonAnimPlayer::GetMomentumPosition() const {
    // Falls back to the tile itself, so an effect that starts at the momentum display has a
    // position without one.
    return MomentumRoot ? MomentumRoot->transform()->position() : transform()->position();
}

void VRNButtonAnimPlayer::FillAbilityMeter(int amount, bool playEffect) {
    if (!abilityState || amount == 0) {
        return;
    }
    // An empty meter cannot lose charge and, below, a full one cannot gain any; returning here
    // also keeps effects from playing for a change that does not happen.
    if (amount < 0 && abilityState->CostFilled <= 0) {
        return;
    }
    if (amount > 0 && abilityState->CostFilled >= float(abilityState->MaxFillAmount)) {
        return;
    }
    // The surplus is dropped: at 8 of 10, an amount of 5 gives 10, and taking 20 away gives 0.
    abilityState->CostFilled =
        std::clamp(abilityState->CostFilled + float(amount), 0.0f, float(abilityState->MaxFillAmount));
    if (amount > 0 && playEffect) {
        // Asked after the fill, so the amount that completes the cost gets the ready effect and
        // earlier ones the charge effect.
        if (abilityState->CanBeUsed()) {
            ShowReadyToUseEffects();
        } else {
            ShowChargeEffects();
        }
    }
    UpdateCostFilledDisplay();
}

void VRNButtonAnimPlayer::FillSuccessChance(float amount, bool playEffect) {
    // The cast also gives null when the tile has no ability, so that case ends in the same error
    // message.
    auto* random = dynamic_cast<RandomizedAbilityState*>(abilityState);
    if (!random || !UsesSuccessChance(random)) {
        Engine::Debug::LogError("cannot fill success chance if ability doesn't use it.");
        return;
    }
    // Comes before the check for a full chance, so something that flies to the tile still lands
    // visibly when there is nothing left to gain.
    if (playEffect && arrivePrefab && ParticleCanvasController::HasInstance()) {
        ParticleCanvasController::Instance()->SpawnVFX(arrivePrefab.Get(), transform());
    }
    if (random->SuccessChance() >= 1) {
        return;
    }
    random->SetSuccessChance(random->SuccessChance() + amount);
    // This path does not go through UpdateCostFilledDisplay, so a dimmed tile has to be brought
    // back here.
    if (dimmed_ && random->CanBeUsed()) {
        Restore();
    }
    if (counter) {
        counter->SetValue(random->SuccessChance(), true);
    }
    if (playEffect) {
        ShowChargeEffects();
    }
}

void VRNButtonAnimPlayer::AnimateCostFilledDisplay(float fraction) {
    if (!abilityState || !counter) {
        return;
    }
    const float remaining = std::max(0.0f, float(abilityState->MaxFillAmount) - abilityState->CostFilled);
    // Shows a share of the remaining cost for a count in progress: 4 remaining at a fraction of
    // 0.5 gives 2. It rounds to the nearest number and changes neither the stored fill nor the
    // label's colour.
    counter->SetText(std::to_string(int(std::lround(remaining * fraction))), Engine::Color(0, 0, 0, 0));
}

void VRNButtonAnimPlayer::ShowFlashEffect(std::function<void()> callback) {
    if (FlashTween) {
        FlashTween->PlayWithCallback(std::move(callback), true);
    }
}

void VRNButtonAnimPlayer::Disable(bool displayOnly) {
    // 70 % of the way to opaque black.
    const auto darken = [](Engine::Color c) {
        // A white of alpha 0.5 becomes a grey of 0.3 with alpha 0.85, so see-through parts grow
        // more solid as they darken.
        return Engine::Color(c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, c.a + (1 - c.a) * 0.7f);
    };
    // Dimmed from the colours the tile had before: the match dims what is unfilled at every turn,
    // and darkening the darkened colour again turned the tile black within a few turns.
    if (!dimmed_) {
        undimmedImages_.clear();
        undimmedLabels_.clear();
        // Inactive children are included, so a part that is switched on while the tile is dimmed
        // appears dimmed too.
        for (Engine::Image* image : gameObject()->GetComponentsInChildren<Engine::Image>(true)) {
            undimmedImages_.emplace_back(image, image->color());
        }
        for (Engine::TextLabel* label : gameObject()->GetComponentsInChildren<Engine::TextLabel>(true)) {
            undimmedLabels_.emplace_back(label, label->color());
        }
        dimmed_ = true;
    }
    // Works from the saved colours, so a repeated call gives the same result, and colours set on
    // these parts in the meantime are overwritten.
    for (const auto& [image, colour] : undimmedImages_) {
        if (image) {
            image->SetColor(darken(colour));
        }
    }
    for (const auto& [label, colour] : undimmedLabels_) {
        if (label) {
            label->SetColor(darken(colour));
        }
    }
    // Stands outside the block above so that a tile dimmed for display can still lose its buttons
    // in a second call. With displayOnly the tile goes on taking taps, which can open its info
    // popup.
    if (!displayOnly) {
        for (Engine::Button* button : gameObject()->GetComponentsInChildren<Engine::Button>(true)) {
            button->SetInteractable(false);
        }
        for (OrvButton* press : gameObject()->GetComponentsInChildren<OrvButton>(true)) {
            press->SetEnabled(false);
        }
        buttonsOff_ = true;
    }
}

void VRNButtonAnimPlayer::Restore() {
    if (!dimmed_) {
        return;
    }
    for (const auto& [image, colour] : undimmedImages_) {
        // The saved references are checked because a child, such as an old effect under vfx_Root,
        // may have been destroyed since.
        if (image) {
            image->SetColor(colour);
        }
    }
    for (const auto& [label, colour] : undimmedLabels_) {
        if (label) {
            label->SetColor(colour);
        }
    }
    // Emptied together with the flag, so the next Disable saves the colours the tile has by then.
    undimmedImages_.clear();
    undimmedLabels_.clear();
    dimmed_ = false;
    // Buttons come back only if Disable turned them off; after a dimming for display they are left
    // as they are.
    if (buttonsOff_) {
        for (Engine::Button* button : gameObject()->GetComponentsInChildren<Engine::Button>(true)) {
            button->SetInteractable(true);
        }
        for (OrvButton* press : gameObject()->GetComponentsInChildren<OrvButton>(true)) {
            press->SetEnabled(true);
        }
        buttonsOff_ = false;
    }
}

void VRNButtonAnimPlayer::Trigger(const std::string& name) {
    // Recorded even without an animator, so the last request can still be read.
    lastTrigger = name;
    if (animator) {
        animator->SetTrigger(name);
    }
}

void VRNButtonAnimPlayer::ShowEffect(const std::string& trigger, const Engine::GameObject* effectTemplate) {
    Trigger(trigger);
    ShowVFX(effectTemplate);
}

void VRNButtonAnimPlayer::ShowVFX(const Engine::GameObject* effectTemplate) {
    if (!effectTemplate || !vfx_Root) {
        return;
    }
    // A tile shows one effect at a time; a new one replaces what is still playing.
    ScenicExtensions::DestroyAllChildren(vfx_Root.Get());
    Engine::GameObject* effect = Engine::Instantiate(effectTemplate, vfx_Root.Get());
    effect->SetActive(true);
    // One effect template serves every tile: it takes this tile's colour so it reads as its own.
    ApplyColor(effect);
}

void VRNButtonAnimPlayer::ApplyColor(Engine::GameObject* effect) const {
    const auto* image = gameObject()->GetComponent<Engine::Image>();
    if (!effect || !image) {
        return;
    }
    const Engine::Color colour = image->color();
    for (Engine::ParticleEffect* emitter : effect->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        emitter->startColor = colour;
    }
    if (auto* trail = effect->GetComponentInChildren<Engine::TrailEmitter>(true)) {
        Engine::Gradient& gradient = trail->colorGradient;
        // Read before the keys are replaced: the trail starts in the tile's colour but keeps the
        // end colour its template had.
        const Engine::Color end = gradient.colorKeys.empty() ? colour : gradient.Evaluate(1);
        gradient.colorKeys = {{colour, 0}, {end, 1}};
    }
}

// ---- the row ---------------------------------------------------------------------------------------------------

void VRNAbilityTilesController::Init(const std::vector<AbilityState*>& abilities) {
    if (!AbilityButtonsLayoutGroup) {
        AbilityButtonsLayoutGroup = gameObject()->GetComponent<Engine::HorizontalLayoutGroup>();
    }
    Engine::Transform* parent = AbilityButtonsLayoutGroup ? AbilityButtonsLayoutGroup->transform() : transform();
    if (AbilityButtonsLayoutGroup) {
        // OnTileSelected switches the layout group off, so a new set of tiles needs it on again to
        // be spread out.
        AbilityButtonsLayoutGroup->SetEnabled(true);
    }
    ScenicExtensions::DestroyAllChildren(parent);
    // The references go together with the destroyed tiles, and without a prefab the row ends up
    // empty.
    abilityTiles.clear();
    if (!AbilityTilePrefab) {
        return;
    }
    for (AbilityState* ability : abilities) {
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(parent, AbilityTilePrefab.Get());
        copy->SetActive(true);
        if (auto* tile = copy->GetComponent<VRNButtonAnimPlayer>()) {
            tile->Init(ability);
            abilityTiles.emplace_back(tile);
        }
    }
}

void VRNAbilityTilesController::OnTileSelected(const VRNButtonAnimPlayer* selected) {
    if (AbilityButtonsLayoutGroup) {
        // Switched off before the other tiles are hidden; otherwise the group would close the gaps
        // and the chosen tile would slide away from where it was tapped.
        AbilityButtonsLayoutGroup->SetEnabled(false);
    }
    for (const auto& tile : abilityTiles) {
        if (tile && tile.Get() != selected) {
            tile->gameObject()->SetActive(false);
        }
    }
}

// Compares by address, so it needs the same AbilityState object that Init was given; one with
// equal content is not found.
VRNButtonAnimPlayer* VRNAbilityTilesController::GetAbilityTile(const AbilityState* ability) const {
    for (const auto& tile : abilityTiles) {
        if (tile && tile->abilityState == ability) {
            return tile.Get();
        }
    }
    return nullptr;
}
