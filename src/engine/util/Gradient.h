// A colour gradient: colour keys and alpha keys over 0..1, blended between keys or held fixed
// (each key's value up to its time).
#pragma once
#include <vector>

#include "engine/util/Math.h"

namespace Engine {

enum class GradientMode { Blend = 0, Fixed = 1 };

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }
    // The colour at time (keys taken in the order given, which is time order).
    Color Evaluate(float time) const;
};

} // namespace Engine
