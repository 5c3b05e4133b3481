// A component that the tween group on its object sets off each time the group plays (a click
// effect, for one). The group collects them when it wakes.
#pragma once
#include "engine/objects/Component.h"

class UITweenPlayTrigger : public Engine::Behaviour {
public:
    virtual void Trigger() = 0;
};
