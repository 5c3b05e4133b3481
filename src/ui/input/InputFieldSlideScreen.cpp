/*
 * Raises this component's own rect while the keyboard covers the focused input field. LateUpdate
 * decides each frame whether to slide, and SetIsSliding saves the resting position on the way in
 * and restores it on the way out.
 */
#include "ui/input/InputFieldSlideScreen.h"

#include "core/ScenicExtensions.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

void InputFieldSlideScreen::SetIsSliding(bool value) {
    // Without this return, a repeated true would save the raised position as the resting one.
    if (value == _IsSliding) {
        return;
    }
    if (auto* rect = AsRectTransform(transform())) {
        if (value) {
            slideScreenAnchoredPosition = rect->anchoredPosition();
        } else {
            rect->SetAnchoredPosition(slideScreenAnchoredPosition);
        }
    }
    _IsSliding = value;
}

float InputFieldSlideScreen::GetKeyboardHeight() {
    return TouchScreenKeyboard::area().height;
}

void InputFieldSlideScreen::Start() {
    for (const auto& field : inputFields) {
        if (field) {
            field->shouldHideMobileInput = true;
        }
    }
}

void InputFieldSlideScreen::LateUpdate() {
    if (!TouchScreenKeyboard::isSupported()) {
        return;
    }
    SetIsSliding(TouchScreenKeyboard::visible());
    if (!_IsSliding) {
        return;
    }
    InputField* editing = nullptr;
    for (const auto& field : inputFields) {
        if (field && field->isFocused()) {
            editing = field.Get();
            break;
        }
    }
    SetIsSliding(editing != nullptr);
    if (!_IsSliding) {
        return;
    }
    auto* fieldRect = AsRectTransform(editing->transform());
    auto* rect = AsRectTransform(transform());
    if (!fieldRect || !rect) {
        return;
    }
    Rect screen = RectTransformExtensions::GetScreenRect(fieldRect, canvas.Get());
    // Bottom edge of the field against the top of the keyboard, y counted downward: a field ending
    // at 700 on a 1000 pixel screen with a 400 pixel keyboard gives 700 - 600 = 100, or 50 units
    // at scale 2. Each frame adds just the overlap still left.
    float overlap = screen.y + screen.height - (float(Screen::height()) - GetKeyboardHeight());
    if (overlap > 0) {
        float scale = canvas ? canvas->scaleFactor() : 1.0f;
        Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({p.x, p.y + overlap / scale});
    }
}
