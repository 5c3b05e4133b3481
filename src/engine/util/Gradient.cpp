/*
 * Samples colour and alpha as two separate key tracks that share one mode, then joins them, so any
 * alpha stored in a colour key is overwritten. With no keys the result is opaque white.
 */
#include "engine/util/Gradient.h"

#include <utility>

namespace Engine {

namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            if (mode == GradientMode::Fixed) {
                return get(keys[i]);
            }
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            // Keys at 0.2 and 0.6 sampled at 0.3 give f = 0.25: three quarters of the earlier key,
            // one quarter of the later.
            return get(keys[i - 1]) * (1.0f - f) + get(keys[i]) * f;
        }
    }
    return get(keys.back());
}

} // namespace

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colorKeys, time, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    c.a = Sample(alphaKeys, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace Engine
