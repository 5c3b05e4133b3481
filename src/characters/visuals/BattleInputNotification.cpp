/*
 * Caches the banner's rect and canvas and works out its pixel size and screen anchor once, at
 * start; a missing banner or tween is logged and the rest still runs.
 */
#include "characters/visuals/BattleInputNotification.h"

#include "characters/visuals/WrestlerModel.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/UITweenController.h"

void BattleInputNotification::Start() {
    if (!NotificationObject) {
        Engine::Debug::LogWarning("BattleInputNotification - Cannot find banner");
    } else {
        NotificationRect.Reset(NotificationObject->GetComponent<Engine::RectTransform>());
        NotificationCanvas.Reset(GetComponentInParent<Engine::Canvas>(true));
        // Without a canvas the scale is 1; a rect 300 wide at scale 2 gives 600 pixels.
        const float scale = NotificationCanvas ? NotificationCanvas->scaleFactor() : 1.0f;
        const Engine::Rect rect = NotificationRect ? NotificationRect->rect() : Engine::Rect{};
        windowDimensions = {rect.width * scale, rect.height * scale};
    }
    if (!NotificationTween) {
        Engine::Debug::LogWarning("BattleInputNotification - Cannot find tween");
    }
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    // The width is halved as an integer: 1125 by 2000 gives (562, 1200).
    centerPoint = {float(width / 2), float(height) * 0.6f};
    screenDimensions = {float(width), float(height)};
}
