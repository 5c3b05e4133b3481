// Colour mixing in hue, saturation and value, for tinting art while keeping its shading.
#pragma once
#include "engine/util/Math.h"

class HSVColorUtility {
public:
    // Hue and saturation of b, value (and alpha) of a.
    static Engine::Color MixColorHueSat(Engine::Color a, Engine::Color b);
    // h in [0, 1), s and v in [0, 1].
    static void RGBToHSV(Engine::Color c, float& h, float& s, float& v);
    static Engine::Color HSVToRGB(float h, float s, float v, float alpha = 1.0f);
};
