#include "ui/widgets/StackBubbleController.h"

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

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
