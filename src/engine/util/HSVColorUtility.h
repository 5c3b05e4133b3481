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

    // One branch of RGBToHSV: the dominant channel, the two others (the hue numerator is first
    // minus second) and the branch's hue offset (0 red, 2 green, 4 blue).
    static void RGBToHSVHelper(float offset, float dominantcolor, float colorone, float colortwo, float& H,
                               float& S, float& V);
    // The colour's hue and saturation at value setValue; its own alpha.
    static Engine::Color adjustValueHSV(Engine::Color c, float setValue);
    static Engine::Color ModulateLuminanceToValue(Engine::Color c, float luminanceValue) {
        return adjustValueHSV(c, luminanceValue);
    }
    // Value raised by popAmt (clamped); with alsoModSat what overflows past full value is taken
    // off the saturation, so a strong pop whitens the colour.
    static Engine::Color popLumHSV(Engine::Color c, float popAmt, bool alsoModSat);
    static Engine::Color ModulateLuminanceByPercent(Engine::Color c, float luminanceValue, bool alsoModSat) {
        return popLumHSV(c, luminanceValue, alsoModSat);
    }
    // The colour that, multiplied onto a grey texel of value grayValue, gives back c: hue and
    // saturation kept, value divided by grayValue (clamped).
    static Engine::Color colorMatchOnGrayTexture(Engine::Color c, float grayValue);
    static Engine::Color ModulateColorForGrayscale(Engine::Color c, float grayValueOffset) {
        return colorMatchOnGrayTexture(c, grayValueOffset);
    }
};
