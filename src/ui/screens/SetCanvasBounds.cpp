/*
 * Turns the safe area from pixels into anchor fractions and remembers it, then picks the scaler's
 * match value from the remembered area.
 */
#include "ui/screens/SetCanvasBounds.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/platform/Screen.h"

float SetCanvasBounds::ScaleRatioFromAspect() {
    float aspect = float(Engine::Screen::width()) / float(Engine::Screen::height());
    return std::min(aspect / BaseAspectRatio, 1.0f);
}

Engine::Rect SetCanvasBounds::GetSafeArea() {
    return Engine::Screen::safeArea();
}

void SetCanvasBounds::OnEnable() {
    ApplySafeArea(GetSafeArea());
}

void SetCanvasBounds::Update() {
    Engine::Rect area = GetSafeArea();
    if (!(area == lastSafeArea)) {
        ApplySafeArea(area);
    }
}

void SetCanvasBounds::ApplySafeArea(Engine::Rect area) {
    if (Engine::RectTransform* rect = SafeAreaRect.Get()) {
        float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
        rect->SetAnchorMin({area.x / w, area.y / h});
        rect->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
    } else {
        Engine::Debug::LogError("SetCanvasBound : SafeAreaRect is not assigned.", gameObject());
    }
    lastSafeArea = area;
    ApplyCanvasScale();
}

void SetCanvasBounds::ApplyCanvasScale() {
    Engine::CanvasScaler* scaler = canvasScaler.Get();
    if (!scaler) {
        return;
    }
    if (lastSafeArea.width == 0.0f || lastSafeArea.height == 0.0f) {
        // Forgetting the area makes Update apply again as soon as the device reports one that
        // differs from the empty rectangle.
        lastSafeArea = {};
        return;
    }
    // 0 fits the width and 1 the height: an area of 1080 x 2200 has a ratio of 0.49 and gives 0,
    // one of 1536 x 2048 has 0.75 and gives 1.
    scaler->matchWidthOrHeight = lastSafeArea.width / lastSafeArea.height < BaseAspectRatio ? 0.0f : 1.0f;
}
