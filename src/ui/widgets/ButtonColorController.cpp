/*
 * Tints a set of images and texts to follow whether a button is interactable. Start paints the
 * current state at once; Update then watches for a change and starts Tint, which blends between
 * the two colours over ColorTintTime.
 */
#include "ui/widgets/ButtonColorController.h"

#include <cmath>

#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void ButtonColorController::Paint(Engine::Color color) {
    for (const auto& image : mImages) {
        if (image) {
            image->SetColor(color);
        }
    }
    for (const auto& text : mTexts) {
        if (text) {
            text->SetColor(color);
        }
    }
}

void ButtonColorController::Start() {
    // Without a button, mButtonStatus keeps the value it already had.
    if (mButton) {
        mButtonStatus = mButton->IsInteractable();
    }
    Paint(mButtonStatus ? NormalColor : DisabledColor);
}

void ButtonColorController::Update() {
    if (mButton && mButton->IsInteractable() != mButtonStatus) {
        mButtonStatus = !mButtonStatus;
        StartColorBannerTween();
    }
}

void ButtonColorController::StartColorBannerTween() {
    // A running transition is not stopped: both share the timer and the colours, so the newer
    // colours win.
    StartRoutine(Tint());
}

Engine::Routine ButtonColorController::Tint() {
    mTimer = 0;
    mColor1 = mButtonStatus ? DisabledColor : NormalColor;
    mColor2 = mButtonStatus ? NormalColor : DisabledColor;
    while (mTimer < ColorTintTime) {
        // Sine easing, quick at first: halfway through the time the blend is already about 0.707.
        const float t = std::sin(mTimer / ColorTintTime * float(M_PI) / 2);
        Paint(Engine::Color::Lerp(mColor1, mColor2, t));
        mTimer += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    // The loop ends before t reaches 1, so the exact final colour is painted here, also when
    // ColorTintTime is 0.
    Paint(mColor2);
}
