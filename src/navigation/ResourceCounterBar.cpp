/*
 * Keeps a currency counter in step with the player's stored balance and shows the tooltip that
 * explains that currency. PopulateResourceCounterBar binds a currency row and draws it at once;
 * after that Update polls the balance each frame, and UpdateResourceCounterBar turns a difference
 * from the last known values into a count, or into a flight of icons followed by a count. The
 * isAnimatingCurrency flag ties the routines together: while it is set, polling is refused, so a
 * balance that moves meanwhile is picked up once the animation clears it. A click hands the
 * currency id and display options to the tooltip, which looks the row up again and runs its own
 * timer.
 */
#include "navigation/ResourceCounterBar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/ScenicExtensions.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "navigation/NavigationHooks.h"
#include "navigation/TopMenuController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/CurrencyManager.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"

namespace {
// Membership here decides two things: a counter bound to one of these ids shows its maximum beside
// the amount, and its tooltip shows the regeneration timer. The ids are compared exactly, case
// included.
constexpr const char* kEnergies[] = {"EnergyCurrency_PVE", "EnergyCurrency_PVP", "EnergyCurrency_LTEPVE",
                                     "EnergyCurrency_BOTD"};
// Unlike the energies, these ids bring neither a maximum nor a timer; they make a currency
// eligible for the tooltip's GetMoreButton.
constexpr const char* kEnhancements[] = {"Enhance_Red_Tier1_Currency", "Enhance_Blue_Tier1_Currency",
                                         "Enhance_Green_Tier1_Currency", "Enhance_Yellow_Tier1_Currency",
                                         "Enhance_Purple_Tier1_Currency"};

// Points into the live save data, or is null before PlayerInfoScript exists. Callers check for
// null and fetch it afresh for each reading instead of storing it.
QFResourceData* PlayerResources() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

// An animation in the top bar holds back every counter's update, forced ones included.
bool TopBarAnimating() {
    return TopMenuController::HasInstance() && TopMenuController::Instance()->isAnimatingCurrency;
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void Show(const Engine::Ref<Engine::GameObject>& go, bool show) {
    if (go) {
        go->SetActive(show);
    }
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Answers 0 for a missing image or one without a RectTransform, the same value that
// PopulateResourceCounterBar reads as "not measured yet".
float WidthOf(const Engine::Image* image) {
    auto* rt = image ? dynamic_cast<Engine::RectTransform*>(image->transform()) : nullptr;
    return rt ? rt->rect().width : 0.0f;
}

void SetWidth(Engine::RectTransform* rt, float width) {
    if (rt) {
        rt->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    }
}
} // namespace

bool ResourceCounterBar::IsEnergyCurrency(const std::string& id) {
    return std::find(std::begin(kEnergies), std::end(kEnergies), id) != std::end(kEnergies);
}

bool ResourceCounterBar::IsEnhancementCurrency(const std::string& id) {
    return std::find(std::begin(kEnhancements), std::end(kEnhancements), id) != std::end(kEnhancements);
}

// --- binding and drawing ---------------------------------------------------------------------------

void ResourceCounterBar::Start() {
    Show(RegenTimerObject, false);
    if (progBarFillImage) {
        progBarFillImage->gameObject()->SetActive(useProgBar);
    }
    Show(addButtonRoot, useAddButton);
    if (!startingCurrencyID.empty()) {
        PopulateResourceCounterBar(startingCurrencyID, false);
    }
}

// Binds the bar to a currency row and redraws it without animation. An unknown id leaves currency
// null; the bar then keeps its old text, and updates, timer and tooltip clicks all do nothing
// until a valid id is bound.
void ResourceCounterBar::PopulateResourceCounterBar(const std::string& currencyID, bool hideButton) {
    // Measured on the first binding that finds a width; later bindings keep the remembered value.
    if (progBarFillImageWidth == 0) {
        progBarFillImageWidth = WidthOf(progBarFillImage.Get());
    }
    hideTooltipButton = hideButton;
    currency = UIButtonArt::CurrencyRow(currencyID);
    if (!currency) {
        Engine::Debug::LogWarning("ResourceCounterBar: no currency row " + currencyID, this);
    }
    // Turns the maximum on for energies but does not turn it off for others, so a ShowMax that was
    // already set survives the binding.
    if (IsEnergyCurrency(currencyID)) {
        ShowMax = true;
    }
    if (currency) {
        if (img_Icon) {
            currency->LoadTextureToImage(img_Icon.Get(), 0.15f, nullptr);
        }
        if (img_FlyIcon) {
            // Made transparent before the load, so isFlyIconImageReady answers false until the
            // icon is back at full opacity.
            img_FlyIcon->SetColor(Engine::Color(1, 1, 1, 0));
            currency->LoadTextureToImage(img_FlyIcon.Get(), 0.01f, nullptr);
        }
        if (!flyIconTargetOnly && progBarFillImage) {
            // A currency without an entry keeps the bar's present color; among duplicate entries
            // the last one wins.
            for (const auto& entry : currencyBarColors) {
                if (entry.currencyID == currencyID) {
                    progBarFillImage->SetColor(entry.currencyBarColor);
                }
            }
        }
    }
    // An override belongs to one binding, so an owner that wants its own tooltip text has to set
    // overrideDesc after this call.
    overrideDesc.clear();
    // Forced, so the bar is drawn even while its object is inactive. A running animation still
    // refuses the redraw; the new currency's amount then shows up through Update.
    UpdateResourceCounterBar(true);
}

// Appends lastKnownMax, not a maximum passed in, so that field must be current before the call.
// The separator carries the text markup that sets the maximum apart from the amount.
std::string ResourceCounterBar::AmountText(int amount, const std::string& separator) const {
    std::string text = OrvCore::ScenicUtils::FormatTruncateLargeNum(amount);
    if (ShowMax) {
        text += separator + OrvCore::ScenicUtils::FormatTruncateLargeNum(lastKnownMax);
    }
    return text;
}

std::string ResourceCounterBar::ValueText() const {
    return val_Value ? val_Value->text() : std::string();
}

// Compares the stored balance with the last known one and shows the difference. Force skips the
// visibility test and the animation, but not the test for change: equal amount and maximum draw
// nothing. Without force, a source with a positive iconCount starts the icon flight, and otherwise
// the number simply counts up or down.
void ResourceCounterBar::UpdateResourceCounterBar(bool force, Engine::GameObject* source,
                                                  const std::string& sourceText, int iconCount) {
    if ((!gameObject()->activeInHierarchy() && !force) || isAnimatingCurrency || TopBarAnimating() ||
        !currency) {
        return;
    }
    QFResourceData* resources = PlayerResources();
    const int amount = resources ? resources->GetCurrencyAmount(currency->ID()) : 0;
    // Saved before lastKnownMax is overwritten, so that a raised capacity with an unchanged amount
    // still counts as a change.
    const int previousMax = lastKnownMax;
    if (useProgBar || ShowMax) {
        // The player's own capacity comes first, then the row's RegenerationMax. If both are below
        // 1 the currency has no limit to show, and the bar and the maximum are switched off.
        int maximum = resources ? resources->GetCurrencyCapacity(currency->ID()) : -1;
        if (maximum < 1) {
            maximum = currency->RegenerationMax();
        }
        if (maximum < 1) {
            useProgBar = false;
            ShowMax = false;
            if (progBarFillImage) {
                progBarFillImage->gameObject()->SetActive(false);
            }
        }
        lastKnownMax = maximum;
    }
    const bool changed = amount != lastKnownAmount || lastKnownMax != previousMax;
    if (!changed) {
        return;
    }
    if (!force) {
        if (iconCount > 0 && source) {
            // A new flight replaces the running one, so two routines never share flyIcons and the
            // flight's rects.
            if (animateCurrencyFlyCo) {
                StopRoutine(animateCurrencyFlyCo);
            }
            animateCurrencyFlyCo = StartRoutine(
                AnimateCurrencyFlySequence(Engine::Ref<Engine::GameObject>(source), sourceText, iconCount,
                                           lastKnownAmount, amount, lastKnownMax, kChangeSeconds));
        } else {
            AnimateCurrencyChange(lastKnownAmount, amount, lastKnownMax, kChangeSeconds, 0.0f);
        }
    } else {
        SetText(val_Value, AmountText(amount, "<alpha=#AA>/"));
    }
    // An amount of 30 with a maximum of 50 gives 0.6. Outside a forced update the fill is set here
    // only if the image's width differs from the remembered one or none was remembered; otherwise
    // the count animation moves it.
    if (useProgBar && progBarFillImage) {
        const float current = WidthOf(progBarFillImage.Get());
        const float fraction = lastKnownMax > 0 ? float(amount) / float(lastKnownMax) : 0.0f;
        if (progBarFillImageWidth == 0 || progBarFillImageWidth != current) {
            progBarFillImageWidth = current;
            SetBarFill(fraction);
        } else if (force) {
            SetBarFill(fraction);
        }
    }
    // Stored as soon as the animation is started, not when it ends, so the next poll sees no
    // difference and does not start the same count again.
    lastKnownAmount = amount;
}

void ResourceCounterBar::Update() {
    if (!currency) {
        return;
    }
    UpdateResourceCounterBar(false);
    if (UseRegenTimer) {
        QFResourceData* resources = PlayerResources();
        const int amount = resources ? resources->GetCurrencyAmount(currency->ID()) : 0;
        // The countdown runs against the row's RegenerationMax, not the player's capacity, so it
        // disappears at that amount even when the capacity is higher.
        if (amount < currency->RegenerationMax()) {
            const long long seconds = resources ? resources->GetTimeToRefillRegenerationCurrency(
                                                      currency->ID(), currency->RegenerationTimeInMin())
                                                : 0;
            UpdateRegenLabel(false, seconds);
        } else {
            UpdateRegenLabel(true, 0);
        }
    }
    // Neither remembered value stays negative past this point: the next comparison starts from 0
    // at the least, and a missing maximum is kept as 0.
    lastKnownAmount = std::max(lastKnownAmount, 0);
    lastKnownMax = std::max(lastKnownMax, 0);
}

// Shows the timer only below the maximum and with at least one whole second left; the text is left
// alone while hidden.
void ResourceCounterBar::UpdateRegenLabel(bool isAtMax, long long seconds) {
    const bool shown = seconds >= 1 && !isAtMax;
    Show(RegenTimerObject, shown);
    if (shown) {
        SetText(RegenTimer, PlayerInfoScript::BuildSeasonDaysString(int(seconds)));
    }
}

// Sizes the fill as a share of the track: a 200-wide track at 0.25 gives 50. Clamping keeps an
// amount above the maximum from running past the track's end.
void ResourceCounterBar::SetBarFill(float fraction) {
    if (progBarFillRect && progBarTrackRect) {
        SetWidth(progBarFillRect.Get(), progBarTrackRect->rect().width * Clamp01(fraction));
    }
}

// Works from the remembered image width instead of the track, so before a binding has measured it
// the result is a width of 0.
void ResourceCounterBar::SetProgressBarFill(float fraction) {
    if (progBarFillImage) {
        SetWidth(dynamic_cast<Engine::RectTransform*>(progBarFillImage->transform()),
                 progBarFillImageWidth * Clamp01(fraction));
    }
}

void ResourceCounterBar::SetJustification(bool left) {
    Show(frameLeft, left);
    Show(frame, !left);
}

// --- the change animation ---------------------------------------------------------------------------

void ResourceCounterBar::AnimateCurrencyChange(int startValue, int endValue, int maxValue, float duration,
                                               float startDelay) {
    // Two counts at once would write different numbers to the same label. A stopped routine never
    // reaches its own clearing of isAnimatingCurrency; the replacement clears it when it finishes.
    if (animateCurrencyChangeCo) {
        StopRoutine(animateCurrencyChangeCo);
    }
    animateCurrencyChangeCo =
        StartRoutine(AnimateCurrencyChangeSequence(startValue, endValue, maxValue, duration, startDelay));
}

// Waits out startDelay, plays a pulse, then steps the number and the fill together from start to
// end. A negative duration means kChangeSeconds, and 0 jumps to the end value in one step.
Engine::Routine ResourceCounterBar::AnimateCurrencyChangeSequence(int startValue, int endValue, int maxValue,
                                                                  float duration, float startDelay) {
    if (startDelay > 0) {
        co_await Engine::WaitForSeconds{startDelay};
    }
    if (duration < 0) {
        duration = kChangeSeconds;
    }
    for (const auto* group : {pulsePosTween.Get(), pulseNegTween.Get()}) {
        if (group && group->Tweens()) {
            for (const auto& tween : *group->Tweens()) {
                if (tween) {
                    // The extra 0.2 covers the two 0.1-second waits before and after the count, so
                    // the pulse lasts as long as the whole animation.
                    tween->duration = duration + 0.2f;
                }
            }
        }
    }
    // Only a gain plays pulsePosTween; any other pair of values takes pulseNegTween.
    if (UITweenController* pulse = startValue < endValue ? pulsePosTween.Get() : pulseNegTween.Get()) {
        pulse->Play(true);
    }
    isAnimatingCurrency = true;
    const bool fill = useProgBar && maxValue > 0;
    const float fromFill = fill ? float(startValue) / float(maxValue) : 0.0f;
    const float toFill = fill ? float(endValue) / float(maxValue) : 0.0f;
    co_await Engine::WaitForSeconds{0.1f};
    float elapsed = 0;
    float progress = 0;
    while (progress < 1.0f) {
        elapsed += Engine::Time::deltaTime();
        progress = duration > 0 ? Clamp01(elapsed / duration) : 1.0f;
        // From 100 to 160, half the duration shows 130; with a maximum of 200 the fill stands at
        // 0.65 then, between 0.5 and 0.8.
        const int shown = int(std::lround(float(startValue) + float(endValue - startValue) * progress));
        SetText(val_Value, AmountText(shown, "<alpha=#CD>/<size=80%>"));
        if (useProgBar) {
            SetBarFill(fromFill + (toFill - fromFill) * progress);
        }
        if (progress < 1.0f) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::WaitForSeconds{0.1f};
    // From here polling works again, and a balance that changed during the count starts a new one
    // on the next Update.
    isAnimatingCurrency = false;
}

// --- fly icons ----------------------------------------------------------------------------------------

void ResourceCounterBar::StopAndResetPulses() {
    for (const auto& group : {pulsePosTween, pulseNegTween, sourcePopTween}) {
        if (group) {
            group->StopAndReset();
        }
    }
}

// Replays a gain that is already in the save data. Setting lastKnownAmount back to startingCount
// makes the update find a difference: with startingCount 100 and a balance of 150, the flight is
// labeled 50 and the count runs from 100 to 150. The balance therefore has to be credited before
// this call.
void ResourceCounterBar::TriggerFlyIcons(Engine::GameObject* source, int startingCount,
                                         const std::string& sourceText, int iconCount,
                                         std::function<void()> onComplete) {
    actionFlyIconComplete = std::move(onComplete);
    if (!gameObject()->activeInHierarchy()) {
        // Nothing will fly, so nothing would ever run the completion: run it now.
        if (auto done = std::exchange(actionFlyIconComplete, nullptr)) {
            done();
        }
        return;
    }
    // A flag left set by a running animation would make the update below return at once, and
    // nothing would fly.
    isAnimatingCurrency = false;
    StopAndResetPulses();
    lastKnownAmount = startingCount;
    UpdateResourceCounterBar(false, source, sourceText, iconCount);
    // An amount that did not change flies nothing: the completion must not wait for a flight.
    if (!animateCurrencyFlyCo) {
        if (auto done = std::exchange(actionFlyIconComplete, nullptr)) {
            done();
        }
    }
}

// The copies start inactive because the flight releases them one by one. Without a template or a
// parent the list stays empty, which the flight treats as already landed.
void ResourceCounterBar::CreateCurrencyFlyIcons(int count) {
    flyIcons.clear();
    if (!flyIcon || !flyIconAttachRoot) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* icon = Engine::Instantiate(flyIcon.Get(), flyIconAttachRoot->transform());
        icon->SetActive(false);
        flyIcons.emplace_back(icon);
    }
}

// Places both ends of the flight: the start over the source, converted from the city's camera to
// the UI camera and raised by 66, and the end on the counter's icon. With a null source the start
// stays where it was last put.
void ResourceCounterBar::UpdateSourceRectPosition(Engine::GameObject* source) {
    if (sourceRect && source) {
        Engine::Vector3 at = source->transform()->position();
        // The slot may still be empty before the install, and the conversion would then get no
        // world camera.
        NavigationHooks::EnsureInstalled();
        Engine::Camera* world = NavigationHooks::cityWorldCamera ? NavigationHooks::cityWorldCamera() : nullptr;
        Engine::Camera* ui = FrontEndCameraController::HasInstance()
                                 ? FrontEndCameraController::Instance()->FrontEndUICam.Get()
                                 : nullptr;
        at = RectTransformExtensions::ConvertFromCameraCoordinates(ui, world, at);
        at.z = 0;
        sourceRect->SetPosition(at);
        ScenicExtensions::AddLocalPositionY(sourceRect.Get(), 66);
    }
    if (destinationRect && iconRoot) {
        Engine::Vector3 at = iconRoot->transform()->position();
        at.z = 0;
        destinationRect->SetPosition(at);
    }
}

bool ResourceCounterBar::isFlyIconImageReady() const {
    return img_FlyIcon && img_FlyIcon->color().a >= 1.0f;
}

// Pops the source label, releases the icons at kIconInterval, waits for the last to land, then
// cleans up and runs the completion. With flyIconTargetOnly the bar counts nothing: it shows the
// caller's sourceText and only fades its icon in and out through tweens.
Engine::Routine ResourceCounterBar::AnimateCurrencyFlySequence(Engine::Ref<Engine::GameObject> source,
                                                               std::string sourceText, int iconCount,
                                                               int startValue, int endValue, int maxValue,
                                                               float duration) {
    Show(flyAnimRoot, true);
    isAnimatingCurrency = true;
    CreateCurrencyFlyIcons(iconCount);
    UpdateSourceRectPosition(source.Get());
    SetText(val_Source, flyIconTargetOnly ? sourceText : std::to_string(endValue - startValue));
    // Flags the tweens' callbacks share with this routine: a stopped routine's frame is gone
    // while the tweens may still finish.
    auto popped = std::make_shared<bool>(!sourcePopTween);
    auto landed = std::make_shared<bool>(false);
    if (sourcePopTween) {
        sourcePopTween->PlayWithCallback([popped] { *popped = true; }, true);
    }
    co_await Engine::WaitForSeconds{0.2f};
    if (!flyIconTargetOnly) {
        // The 0.4-second delay lets the first icons travel before the number moves. This count,
        // not the flight, clears isAnimatingCurrency.
        AnimateCurrencyChange(startValue, endValue, maxValue, duration, 0.4f);
    } else if (IconShowTween) {
        IconShowTween->Play(true);
    }
    *landed = flyIcons.empty();
    for (std::size_t i = 0; i < flyIcons.size(); ++i) {
        Engine::GameObject* icon = flyIcons[i].Get();
        if (icon) {
            icon->SetActive(true);
            // Measured again for each icon, since the source or the camera may have moved during
            // the intervals.
            UpdateSourceRectPosition(source.Get());
            // Each copy sets out from the source, whatever its template's own tweens do.
            if (sourceRect) {
                icon->transform()->SetPosition(sourceRect->position());
            }
            auto* group = icon->GetComponent<UITweenController>();
            if (group && group->Tweens()) {
                const auto& tweens = *group->Tweens();
                // The order of tweens in the icon's template matters: the second scatters the copy
                // sideways and the third up or down, by up to 50 each way. An entry that is not a
                // TweenPosition is left as it is.
                if (tweens.size() > 1) {
                    if (auto* move = dynamic_cast<TweenPosition*>(tweens[1].Get())) {
                        move->to = Engine::Vector3(Engine::Random::Range(-50.0f, 50.0f), 0, 0);
                    }
                }
                if (tweens.size() > 2) {
                    if (auto* move = dynamic_cast<TweenPosition*>(tweens[2].Get())) {
                        move->to = Engine::Vector3(0, Engine::Random::Range(-50.0f, 50.0f), 0);
                    }
                }
            }
            // Only the last icon reports the landing, so its tweens should not end before those of
            // the icons released earlier.
            if (i + 1 == flyIcons.size()) {
                if (group) {
                    group->PlayWithCallback([landed] { *landed = true; }, true);
                } else {
                    *landed = true;
                }
            } else if (group) {
                group->Play(true);
            }
        } else if (i + 1 == flyIcons.size()) {
            *landed = true;
        }
        if (i + 1 < flyIcons.size()) {
            co_await Engine::WaitForSeconds{kIconInterval};
        }
    }
    while (!*landed || (!flyIconTargetOnly && !*popped)) {
        co_await Engine::NextFrame{};
    }
    flyIcons.clear();
    if (flyIconAttachRoot) {
        // Destroys every child of the root, including copies left by a flight that was stopped
        // early. Nothing permanent, the flyIcon template included, may be parented there.
        for (Engine::Transform* child : flyIconAttachRoot->transform()->children()) {
            Destroy(child->gameObject());
        }
    }
    Show(flyAnimRoot, false);
    // No count was started in this mode, so the flight has to clear the flag itself.
    if (flyIconTargetOnly) {
        if (IconHideTween) {
            IconHideTween->Play(true);
        }
        co_await Engine::WaitForSeconds{0.2f};
        isAnimatingCurrency = false;
    }
    // The slot is emptied before the call, so a completion that triggers another flight can store
    // its own callback without losing it.
    if (auto done = std::exchange(actionFlyIconComplete, nullptr)) {
        done();
    }
}

// --- the tool tip --------------------------------------------------------------------------------------

void ResourceCounterBar::OnClickButton() {
    if (!onClickTooltip || !currency || !UIToolTipController::HasInstance()) {
        return;
    }
    // The tooltip reads these entries back by the same keys, as a string, a bool and a string; a
    // change on one side needs the same change in Populate.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(ResourceCounterTooltip::infoCurrencyID, currency->ID());
    info->Add(ResourceCounterTooltip::infoHideButton, hideTooltipButton);
    info->Add(ResourceCounterTooltip::infoOverrideDesc, overrideDesc);
    Engine::GameObject* anchor = toolTipRoot ? toolTipRoot.Get() : gameObject();
    UIToolTipController::Instance()->Show(anchor->transform()->position(), toolTipConfig,
                                          resourceCounterTooltipPrefab.Get(), info, -1, false);
    OrvCore::OrvSoundPlayer::PlayGUISound(toolTipShowSound, true, false, 1.0f, 20);
}

// Fills the tooltip from the entries OnClickButton packed; a null info or an unknown id leaves the
// name blank.
void ResourceCounterTooltip::Populate(UIScreen::InfoPtr info) {
    const std::string id = info ? info->TryGet<std::string>(infoCurrencyID) : std::string();
    const bool hideButton = info && info->TryGet<bool>(infoHideButton);
    const std::string overrideText = info ? info->TryGet<std::string>(infoOverrideDesc) : std::string();
    currency = UIButtonArt::CurrencyRow(id);
    // A caller's override wins over the row's own description. Either one goes through
    // localization, and an empty result hides the label.
    const std::string description = overrideText.empty() && currency ? currency->Description() : overrideText;
    SetText(val_ResourceName, currency ? currency->CurrencyName() : std::string());
    SetText(val_Description, OrvCore::OrvLocalization::Get(description));
    if (val_Description) {
        val_Description->gameObject()->SetActive(!description.empty());
    }
    Show(currentTotalRoot, false);
    Show(capacityRoot, false);
    Show(hourlyProductionRoot, false);
    const bool energy = ResourceCounterBar::IsEnergyCurrency(id);
    Show(regenTimerRoot, energy);
    // The button needs all three: an eligible currency, an upsell defined for it, and a caller
    // that did not hide it.
    const bool kind = energy || ResourceCounterBar::IsEnhancementCurrency(id) || id == "SimTicket";
    const bool upsell =
        MiscParams::HasInstance() && MiscParams::Instance().GetUpsellForCurrency(id) != nullptr;
    Show(GetMoreButton, kind && upsell && !hideButton);
    isTimerNeeded = energy;
}

// Starts the timer loop once; populating again does not add a second one, because the running loop
// reads the current currency on each tick.
void ResourceCounterTooltip::Update() {
    if (isTimerNeeded && !isTimerStarted) {
        isTimerStarted = true;
        regenTimerCo = StartRoutine(regenTimerSeq());
    }
}

Engine::Routine ResourceCounterTooltip::regenTimerSeq() {
    QFResourceData* resources = PlayerResources();
    // Asks for fresh balances once per tooltip, and only below the maximum, where the countdown
    // depends on them.
    if (!hasForceRefreshedCurrencies && currency && resources &&
        resources->GetCurrencyAmount(currency->ID()) < currency->RegenerationMax()) {
        hasForceRefreshedCurrencies = true;
        if (CurrencyManager::HasInstance()) {
            CurrencyManager::Instance()->ForceRefreshCurrencies();
        }
    }
    for (;;) {
        UpdateRegenCurrency();
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// Unlike the bar, which hides its timer, this label always has a text: the time left, floored at
// 0, or the localized maximum marker.
void ResourceCounterTooltip::UpdateRegenCurrency() {
    QFResourceData* resources = PlayerResources();
    if (!currency) {
        return;
    }
    const int amount = resources ? resources->GetCurrencyAmount(currency->ID()) : 0;
    if (amount < currency->RegenerationMax()) {
        const long long seconds = resources ? resources->GetTimeToRefillRegenerationCurrency(
                                                  currency->ID(), currency->RegenerationTimeInMin())
                                            : 0;
        SetText(val_RegenTimer, PlayerInfoScript::BuildSeasonDaysString(int(std::max(0LL, seconds))));
    } else {
        SetText(val_RegenTimer, OrvCore::OrvLocalization::Get("!!MAX"));
    }
}

void ResourceCounterTooltip::OnClickGetMore() {
    // Ignores the click while a screen is changing or waiting in the queue, so the store is not
    // opened on top of a pending move.
    if (UIManager::HasInstance() &&
        (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() > 0)) {
        return;
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // HardCurrency leads to the "Cash" tab; every other currency, and a tooltip without a row,
    // leads to "Gold".
    const std::string tab = currency && currency->ID() == "HardCurrency" ? "Cash" : "Gold";
    NavigationHooks::EnsureInstalled();
    if (NavigationHooks::openStoreTab) {
        NavigationHooks::openStoreTab(tab);
    }
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}
