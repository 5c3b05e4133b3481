// An invisible area that only catches touches: a graphic that draws nothing. Switching it off
// makes its area untouchable.
#pragma once
#include "engine/ui/Graphic.h"

class Touchable : public Engine::Graphic {
protected:
    void OnPopulateMesh(std::vector<Engine::UIVertex>& triangles) const override { triangles.clear(); }
};
