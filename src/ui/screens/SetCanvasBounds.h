// Fits a canvas to the device: a rectangle anchored to the safe area, and the canvas scaler fitted
// to the width on screens taller than the 9:16 design and to the height on wider ones. Applies
// when enabled and again whenever the safe area changes; a zero-sized area is retried next frame.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class SetCanvasBounds : public Engine::Behaviour {
public:
    // The design's width over height.
    static inline float BaseAspectRatio = 0.5625f;

    Engine::Ref<Engine::CanvasScaler> canvasScaler;
    Engine::Ref<Engine::RectTransform> SafeAreaRect;
    Engine::Rect lastSafeArea;
    Engine::Vector2 refRez;

    // 1 on screens as wide as 9:16 or wider, less on taller ones.
    static float ScaleRatioFromAspect();
    // The device's safe area in pixels.
    static Engine::Rect GetSafeArea();

    void ApplySafeArea(Engine::Rect area);
    void ApplyCanvasScale();

    void OnEnable() override;
    void Update() override;
};
