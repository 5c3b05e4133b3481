// Records that the flying-effect code hands around: where an effect flies to and what to call
// when it arrives.
#pragma once
#include <any>
#include <functional>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

class OnFlyFXDoneCallbackData {
public:
    OnFlyFXDoneCallbackData(Engine::Component* target, float amount, int multiplier, std::any param)
        : target(target), amount(amount), multiplier(multiplier), param(std::move(param)) {}

    Engine::Ref<Engine::Component> target;
    float amount = 0;
    int multiplier = 0;
    std::any param;
};

using FlyFXDoneCallback = std::function<void(const OnFlyFXDoneCallbackData&)>;

class FlyFXTargetData {
public:
    FlyFXTargetData(Engine::Component* target, FlyFXDoneCallback callback)
        : target(target), callback(std::move(callback)) {}

    Engine::Ref<Engine::Component> target;
    FlyFXDoneCallback callback;
};
