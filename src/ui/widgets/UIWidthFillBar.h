// A bar whose fill is a fraction of its track's width, resized about the fill's pivot every frame.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"

class UIWidthFillBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> Track;
    Engine::Ref<Engine::RectTransform> Fill;
    // 0..1.
    float fillPercent = 0.0f;

    void Update() override;
};
