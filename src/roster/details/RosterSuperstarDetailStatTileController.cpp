/*
 * Shows one stat row, with its value, its gain and an optional info button, and can count the
 * value up over time. Populate sets the row at once; AnimateOriginalValue calls it for the
 * starting state and then starts AnimateValue, which writes each step through SetValue. countCo_
 * holds the running count, so that a new Populate can stop it.
 */
#include "roster/details/RosterSuperstarDetailStatTileController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

// An empty action hides the button, so a row without information offers nothing to press.
void RosterSuperstarDetailStatTileController::SetOnInfoClick(std::function<void()> action) {
    onInfoClick_ = std::move(action);
    if (Engine::GameObject* button = infoButton.Get()) {
        button->SetActive(static_cast<bool>(onInfoClick_));
    }
}

void RosterSuperstarDetailStatTileController::Populate(SpritePtr iconSprite, const std::string& titleText,
                                                       int originalValue, int deltaValue, bool percentage,
                                                       std::function<void()> infoAction, int index,
                                                       float spriteScale, bool showName) {
    (void)spriteScale;
    // A count still running would overwrite the new values on its next frame. Once stopped, it no
    // longer reaches its completion callback.
    if (countCo_) {
        StopRoutine(countCo_);
        countCo_ = {};
    }
    // A row keeps the icon it had when given none; one that never had a picture shows none.
    if (icon) {
        UIUtils::ShowIcon(icon, iconSprite ? std::move(iconSprite) : icon->sprite());
    }
    if (!titleText.empty() && title) {
        title->SetText(titleText);
    }
    SetOnInfoClick(std::move(infoAction));
    isPercentage = percentage;
    // -1 means "keep the index", which is what AnimateOriginalValue passes.
    if (index != -1) {
        cachedIndex = index;
    }
    // Must follow the assignment of isPercentage, which decides the unit.
    SetValue(originalValue, deltaValue);
    if (title) {
        title->gameObject()->SetActive(showName);
    }
}

// As a percentage, 80 with a gain of 5 shows "80%" and "+5%". A gain of zero or less hides the
// second label.
void RosterSuperstarDetailStatTileController::SetValue(int originalValue, int deltaValue) {
    const std::string unit = isPercentage ? "%" : "";
    if (value) {
        value->SetText(std::to_string(originalValue) + unit);
    }
    if (updateValue) {
        const bool gain = deltaValue >= 1;
        updateValue->SetText(gain ? "+" + std::to_string(deltaValue) + unit : std::string());
        updateValue->gameObject()->SetActive(gain);
    }
}

void RosterSuperstarDetailStatTileController::ShowValues(int shown, int gain) {
    SetValue(shown, gain);
}

void RosterSuperstarDetailStatTileController::AnimateOriginalValue(SpritePtr iconSprite, const std::string& titleText,
                                                                   int fromValue, int toValue, bool percentage,
                                                                   std::function<void()> infoAction,
                                                                   float animateDuration,
                                                                   std::function<void()> isAnimateDone) {
    Populate(std::move(iconSprite), titleText, fromValue, toValue - fromValue, percentage, std::move(infoAction), -1,
             1.0f, false);
    // The callback is moved on into the routine, so this lambda is good for one call only.
    countCo_ = StartRoutine(
        [this, fromValue, toValue, animateDuration, done = std::move(isAnimateDone)]() mutable {
            return AnimateValue(fromValue, toValue, animateDuration, std::move(done));
        },
        "CountUp");
}

Engine::Routine RosterSuperstarDetailStatTileController::AnimateValue(int fromValue, int toValue,
                                                                      float animateDuration,
                                                                      std::function<void()> isAnimateDone) {
    // The negated test also catches a duration that is not a number, and it keeps the division
    // below from dividing by zero. Equal values still wait out the duration, so the callback comes
    // no earlier than for a real count.
    if (fromValue == toValue || !(animateDuration > 0)) {
        ShowValues(toValue, 0);
        co_await Engine::WaitForSeconds{std::max(0.0f, animateDuration)};
    } else {
        const float speed = static_cast<float>(toValue - fromValue) / animateDuration;
        float shown = static_cast<float>(fromValue);
        float remaining = static_cast<float>(toValue - fromValue);
        // A count downwards moves once and stops: the tab sets the final values afterwards.
        do {
            co_await Engine::NextFrame{};
            const float step = Engine::Time::deltaTime() * speed;
            shown = std::min(shown + step, static_cast<float>(toValue));
            remaining = std::max(0.0f, remaining - step);
            // Rounding one down and the other up keeps their sum on the target. From 10 to 20 in
            // one second, a first frame of 0.25 s gives 12.5 and 7.5, shown as 12 and +8.
            ShowValues(static_cast<int>(std::floor(shown)), static_cast<int>(std::ceil(remaining)));
        } while (shown < static_cast<float>(toValue) || remaining > 0);
        // The pulse follows only a real count, and the callback waits until it has finished.
        if (UITweenController* pulse = pulseGreenTween.Get()) {
            pulse->Play();
            while (pulse->AnyTweenPlaying()) {
                co_await Engine::NextFrame{};
            }
        }
    }
    // Cleared before the callback, which may start another count on this row: Populate then does
    // not try to stop the routine it is called from, and the new handle is not wiped afterwards.
    countCo_ = {};
    if (isAnimateDone) {
        isAnimateDone();
    }
}

void RosterSuperstarDetailStatTileController::OnClickInfo() {
    if (onInfoClick_) {
        onInfoClick_();
    }
}

// Flips the rect between two placements: pivot 1 goes to pivot 0 at x 100, and any other pivot,
// 0.5 included, goes to pivot 1 at x 0. The other coordinates are kept.
void RosterSuperstarDetailStatTileController::SwapPivot(Engine::RectTransform* rect) {
    if (!rect) {
        return;
    }
    Engine::Vector2 pivot = rect->pivot();
    Engine::Vector3 position = rect->localPosition();
    if (pivot.x == 1.0f) {
        pivot.x = 0.0f;
        position.x = 100.0f;
    } else {
        pivot.x = 1.0f;
        position.x = 0.0f;
    }
    rect->SetPivot(pivot);
    rect->SetLocalPosition(position);
}
