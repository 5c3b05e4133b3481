/*
 * Turns one absolute growth into separate factors for x and y, so that an oblong element gains the
 * same amount on both axes.
 */
#include "ui/text/StrokeScale.h"

namespace OrvCore {

Engine::Vector2 StrokeScale::StrokeScaleViaScale(const Engine::RectTransform* rect, float scale,
                                                 bool verticalBasis) {
    if (!rect) {
        return {scale, scale};
    }
    Engine::Rect r = rect->rect();
    float w = r.width, h = r.height;
    if (verticalBasis) {
        // With width 200, height 50 and scale 1.2 the height grows by 10, so x becomes 210 / 200 =
        // 1.05.
        return {(w + h * scale - h) / w, scale};
    }
    return {scale, (h + w * scale - w) / h};
}

Engine::Vector2 StrokeScale::StrokeScaleViaPadding(const Engine::RectTransform* rect, float padding) {
    if (!rect) {
        return {1.0f, 1.0f};
    }
    Engine::Rect r = rect->rect();
    return {(r.width + padding) / r.width, (r.height + padding) / r.height};
}

} // namespace OrvCore
