// A renderer's shadows, as data: whether (and how) it casts them and whether others' fall on it.
// It sits on the renderer's object; a renderer without one casts and receives, the defaults.
#pragma once
#include "engine/objects/Component.h"

namespace Engine {

class RendererShadows : public Component {
public:
    enum class Cast { Off, On, TwoSided, OnlyShadow };
    Cast castShadows = Cast::On;
    bool receivesShadows = true;
};

} // namespace Engine
