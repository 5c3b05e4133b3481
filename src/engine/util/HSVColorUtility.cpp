/*
 * Adjusts colours by converting RGB to HSV, changing one or more components and converting back,
 * with the input's alpha carried over. Hue is a fraction of the circle, so 0 and 1 are the same
 * red. HSVToRGB limits the channels it returns to 0..1, but RGBToHSV takes its input as it is.
 */
#include "engine/util/HSVColorUtility.h"

#include <algorithm>
#include <cmath>

namespace {
// Limits to 0..1; a value that is not a number (a division by a zero grey) counts as 0.
float Clamp01(float x) {
    return x > 0 ? (x < 1 ? x : 1.0f) : 0.0f;
}
Engine::Color Clamped(Engine::Color c, float alpha) {
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), alpha};
}
// One HSV component scaled by a factor k towards 1 (k above 1) or towards 0 (k below 1).
float ScaledComponent(float x, float k) {
    // For x = 0.4, k = 1.5 covers half the way to 1 and gives 0.7, while k = 0.5 gives 0.2; k = 2
    // already reaches 1.
    return Clamp01(k > 1 ? x + (k - 1) * (1 - x) : x - (1 - k) * x);
}
} // namespace

// The offset is the dominant channel's place on a six-part circle (red 0, green 2, blue 4), and
// the other two channels shift the hue up to one part either way. For (1, 0, 0.5) red dominates,
// the numerator is -0.5 and H is -0.083, which wraps to 0.917.
void HSVColorUtility::RGBToHSVHelper(float offset, float dominantcolor, float colorone, float colortwo,
                                     float& H, float& S, float& V) {
    V = dominantcolor;
    if (V == 0) {
        H = S = 0;
        return;
    }
    const float spread = dominantcolor - std::min(colorone, colortwo);
    float numerator = colorone - colortwo;
    if (spread == 0) {
        S = 0;
    } else {
        S = spread / V;
        numerator /= spread;
    }
    H = (numerator + offset) / 6.0f;
    if (H < 0) {
        H += 1.0f;
    }
}

void HSVColorUtility::RGBToHSV(Engine::Color c, float& h, float& s, float& v) {
    if (c.b > c.r && c.b > c.g) {
        RGBToHSVHelper(4, c.b, c.r, c.g, h, s, v);
    } else if (c.g > c.r) {
        RGBToHSVHelper(2, c.g, c.b, c.r, h, s, v);
    } else {
        RGBToHSVHelper(0, c.r, c.g, c.b, h, s, v);
    }
}

// setValue is not limited before the conversion, so above 1 the channels clip one by one and the
// hue can shift; adjustLumToGrayValue limits its value first.
Engine::Color HSVColorUtility::adjustValueHSV(Engine::Color c, float setValue) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return Clamped(HSVToRGB(h, s, setValue), c.a);
}

Engine::Color HSVColorUtility::popLumHSV(Engine::Color c, float popAmt, bool alsoModSat) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    Engine::Color result = Clamped(HSVToRGB(h, s, Clamp01(v + popAmt)), c.a);
    if (alsoModSat) {
        // Brightness that does not fit below 1 is taken from the saturation instead, moving the
        // colour towards white: v = 0.8 with popAmt = 0.5 leaves an excess of 0.3.
        const float excess = v + popAmt > 1 ? v + popAmt - 1 : 0.0f;
        float h2, s2, v2;
        RGBToHSV(result, h2, s2, v2);
        result = Clamped(HSVToRGB(h2, Clamp01(s2 - excess), v2), c.a);
    }
    return result;
}

// Scaling by a positive grey leaves hue and saturation alone apart from rounding, so in effect the
// value becomes v1 / grayValue, limited to 1: 0.3 on a grey of 0.5 gives 0.6.
Engine::Color HSVColorUtility::colorMatchOnGrayTexture(Engine::Color c, float grayValue) {
    float h1, s1, v1, h2, s2, v2;
    RGBToHSV(c, h1, s1, v1);
    RGBToHSV({c.r * grayValue, c.g * grayValue, c.b * grayValue, c.a * grayValue}, h2, s2, v2);
    return Clamped(HSVToRGB(Clamp01(h1 + (h1 - h2)), Clamp01(s1 + (s1 - s2)), Clamp01(v1 + (v1 - v2) / grayValue)),
                   c.a);
}

Engine::Color HSVColorUtility::HSVToRGB(float h, float s, float v, float alpha) {
    // A value or saturation outside 0..1 (a caller's sum) still gives a colour inside it.
    const auto clamped = [alpha](float r, float g, float b) {
        return Engine::Color{Clamp01(r), Clamp01(g), Clamp01(b), alpha};
    };
    if (s <= 0) {
        return clamped(v, v, v);
    }
    const float scaled = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round to exactly 1 after wrapping, making scaled 6; the remainder
    // brings it back to sector 0.
    const int sector = int(scaled) % 6;
    const float f = scaled - float(int(scaled));
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return clamped(v, t, p);
    case 1:
        return clamped(q, v, p);
    case 2:
        return clamped(p, v, t);
    case 3:
        return clamped(p, q, v);
    case 4:
        return clamped(t, p, v);
    default:
        return clamped(v, p, q);
    }
}

// Hue and saturation come from b, value and alpha from a, so a grey b turns a grey.
Engine::Color HSVColorUtility::MixColorHueSat(Engine::Color a, Engine::Color b) {
    float ha, sa, va, hb, sb, vb;
    RGBToHSV(a, ha, sa, va);
    RGBToHSV(b, hb, sb, vb);
    return HSVToRGB(hb, sb, va, a.a);
}

Engine::Color HSVColorUtility::OffsetHue(Engine::Color c, float offset) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    h += offset;
    // A hue past either end of the circle is the same hue again: wrapping both ways keeps an
    // offset below the colour's hue from turning the colour black.
    h -= std::floor(h);
    return HSVToRGB(h, s, v, c.a);
}

Engine::Color HSVColorUtility::adjustLumHSV(Engine::Color c, float lumPct) {
    // Returning early avoids the rounding and clamping of a round trip through HSV.
    if (lumPct == 1) {
        return c;
    }
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return Clamped(HSVToRGB(h, s, ScaledComponent(v, lumPct)), c.a);
}

Engine::Color HSVColorUtility::adjustSatHSV(Engine::Color c, float satPct) {
    if (satPct == 1) {
        return c;
    }
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return Clamped(HSVToRGB(h, ScaledComponent(s, satPct), v), c.a);
}

Engine::Color HSVColorUtility::adjustLumToGrayValue(Engine::Color c, float targetGV) {
    float h, s, v;
    RGBToHSV(c, h, s, v);
    return Clamped(HSVToRGB(h, s, Clamp01(targetGV)), c.a);
}

// Averages how far the channels lie from 0.5, scaled so that black and white both give 1 and mid
// grey gives 0.
float HSVColorUtility::colorIntensity(Engine::Color c) {
    return (std::fabs(2 * c.r - 1) + std::fabs(2 * c.g - 1) + std::fabs(2 * c.b - 1)) / 3;
}
