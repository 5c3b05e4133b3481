#include "engine/util/HSVColorUtility.h"

#include <algorithm>
#include <cmath>

void HSVColorUtility::RGBToHSV(Engine::Color c, float& h, float& s, float& v) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0 ? delta / maxC : 0.0f;
    if (delta <= 0) {
        h = 0;
        return;
    }
    float sector;
    if (maxC == c.r) {
        sector = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
        sector = 2.0f + (c.b - c.r) / delta;
    } else {
        sector = 4.0f + (c.r - c.g) / delta;
    }
    h = sector / 6.0f;
    if (h < 0) {
        h += 1.0f;
    }
}

Engine::Color HSVColorUtility::HSVToRGB(float h, float s, float v, float alpha) {
    if (s <= 0) {
        return {v, v, v, alpha};
    }
    const float scaled = (h - std::floor(h)) * 6.0f;
    const int sector = int(scaled) % 6;
    const float f = scaled - float(int(scaled));
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, alpha};
    case 1:
        return {q, v, p, alpha};
    case 2:
        return {p, v, t, alpha};
    case 3:
        return {p, q, v, alpha};
    case 4:
        return {t, p, v, alpha};
    default:
        return {v, p, q, alpha};
    }
}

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
    h -= std::floor(h);
    return HSVToRGB(h, s, v, c.a);
}
