#include "ui/widgets/StackBubbleController.h"

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/util/AnimationCurve.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.15f;
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseAlpha = 0.55f;

UITweenController* TweenHolder(const char* name, Engine::GameObject* bubble) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, bubble->transform());
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    // A badge animates beside whatever the player is doing: it never holds the input.
    group->DisableInput = false;
    return group;
}

// Tweens wait for their group's play: one left switched on would run by itself at start.
template <class T> T* IdleTween(UITweenController* group, Engine::RectTransform* target, float seconds) {
    auto* tween = group->gameObject()->AddComponent<T>();
    tween->target.Reset(target);
    tween->duration = seconds;
    tween->SetEnabled(false);
    return tween;
}

// Fades only the bubble's group: the disc's own colour keeps its alpha, or a hidden bubble shown
// again would come back without its disc.
TweenAlpha* GroupFade(UITweenController* group, StackBubbleController& bubble, float seconds, float from,
                      float to) {
    auto* fade = IdleTween<TweenAlpha>(group, Engine::AsRectTransform(bubble.transform()), seconds);
    fade->mCanvasGroup = bubble.canvasGroup;
    fade->mCached = true;
    fade->from = from;
    fade->to = to;
    return fade;
}

UITweenController* Fade(const char* name, StackBubbleController& bubble, float seconds, float from,
                        float to) {
    UITweenController* group = TweenHolder(name, bubble.gameObject());
    GroupFade(group, bubble, seconds, from, to);
    group->gameObject()->SetActive(true);
    return group;
}

} // namespace

void StackBubbleController::BuildPopTweens(StackBubbleController& bubble) {
    Engine::GameObject* go = bubble.gameObject();
    // The show and hide only fade: a bubble shrunk below its size would cut its count.
    UITweenController* up = Fade("PopUpTween", bubble, kShowSeconds, 0, 1);
    UITweenController* down = Fade("PopDownTween", bubble, kHideSeconds, 1, 0);
    up->TweenToCancel.Reset(down);
    down->TweenToCancel.Reset(up);
    // The pulse dims the bubble once and back: its size stays, so its count is never pushed past
    // the button it sits on.
    UITweenController* pulse = TweenHolder("PopAttractTween", go);
    TweenAlpha* dip = GroupFade(pulse, bubble, kPulseSeconds, 1, kPulseAlpha);
    // Out and back in one play: the curve returns to the start value.
    dip->animationCurve =
        Engine::AnimationCurve{Engine::Keyframe(0, 0), Engine::Keyframe(0.5f, 1), Engine::Keyframe(1, 0)};
    pulse->gameObject()->SetActive(true);
    bubble.popUpTween.Reset(up);
    bubble.popDownTween.Reset(down);
    bubble.popAttractTween.Reset(pulse);
}

float StackBubbleController::Opacity() const {
    return canvasGroup ? canvasGroup->alpha() : 1.0f;
}

void StackBubbleController::SetOpacity(float alpha) {
    if (canvasGroup) {
        canvasGroup->SetAlpha(alpha);
    }
}

bool StackBubbleController::IsShown() const {
    return gameObject()->activeInHierarchy() && Opacity() > 0;
}

std::string StackBubbleController::Text() const {
    return stackCounter ? stackCounter->text() : std::string();
}

void StackBubbleController::SetLabel(const std::string& text) {
    if (stackCounter) {
        stackCounter->SetText(text);
    }
}

void StackBubbleController::MarkLayout() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
}

void StackBubbleController::PlayShowHideTween(bool show, bool popIt) {
    if (show && Opacity() < 1) {
        if (popUpTween) {
            popUpTween->Play();
        } else {
            SetOpacity(1);
        }
    } else if (popIt) {
        PlayPopTween();
    } else if (!show && Opacity() > 0) {
        if (popDownTween) {
            popDownTween->Play();
        } else {
            SetOpacity(0);
        }
    }
}

void StackBubbleController::PlayPopTween() {
    if (popAttractTween) {
        popAttractTween->Play();
    }
}

void StackBubbleController::SetStackCount(int count, bool firstTime) {
    firstTime = firstTime || lastKnownCount == kNeverSet;
    if (count == 0) {
        if (firstTime) {
            SetOpacity(0);
        } else {
            PlayShowHideTween(false, false);
        }
        lastKnownCount = 0;
        return;
    }
    if (!firstTime && count == lastKnownCount) {
        return;
    }
    PlayShowHideTween(true, count != lastKnownCount);
    lastKnownCount = count;
    const std::string text = CountText(count);
    if (text.empty()) {
        return;
    }
    SetLabel(text);
    SetOpacity(1);
    MarkLayout();
}

std::string StackBubbleController::CountText(int count) {
    if (count == -1) {
        return "!";
    }
    if (count >= 6) {
        return " 5+";
    }
    return count >= 1 ? std::to_string(count) : std::string();
}

void StackBubbleController::SetStackString(const std::string& text, bool firstTime) {
    if (text != "0") {
        PlayShowHideTween(true, text != lastKnownString);
    } else if (firstTime) {
        SetOpacity(0);
    } else {
        PlayShowHideTween(false, false);
    }
    lastKnownString = text;
    // "0" keeps the old text, so that the hide animation shows the value it hides.
    if (text != "0") {
        SetLabel(OrvCore::OrvLocalization::Get(text));
    }
    MarkLayout();
}

void StackBubbleController::RunAttractTimer() {
    currentAttractTime += Engine::Time::deltaTime();
    if (currentAttractTime >= attractTime) {
        currentAttractTime = 0;
        if (lastKnownCount == -1 || lastKnownCount > 0) {
            PlayPopTween();
        }
    }
}
