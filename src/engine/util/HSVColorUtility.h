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

    // Value (lum) or saturation (sat) scaled by a factor k: above 1 it moves that far towards
    // full, below 1 towards none (2 gives full, 0 none); exactly 1 returns the colour as it is.
    static Engine::Color adjustLumHSV(Engine::Color c, float lumPct);
    static Engine::Color adjustSatHSV(Engine::Color c, float satPct);
    // The luminance scaled the other way round: a factor k acts as 2 - k.
    Engine::Color adjustLumHSVInvert(Engine::Color c, float lumPct) const { return adjustLumHSV(c, 2 - lumPct); }
    // The colour's hue and saturation at the value targetGV (clamped to 0..1); its own alpha.
    static Engine::Color adjustLumToGrayValue(Engine::Color c, float targetGV);
    // How far the channels stand from mid-grey, 0 for mid-grey, 1 for a corner of the cube.
    static float colorIntensity(Engine::Color c);
    static Engine::Color adjustAlpha(Engine::Color c, float thisAlpha) { return {c.r, c.g, c.b, thisAlpha}; }
};
