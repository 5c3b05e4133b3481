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
    // The colour turned round the hue circle by offset (a fraction of the circle, either way);
    // hues wrap modulo 1, so an offset below the colour's hue comes round from the top.
    static Engine::Color OffsetHue(Engine::Color c, float offset);
};
