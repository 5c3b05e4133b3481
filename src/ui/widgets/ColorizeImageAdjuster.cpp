/*
 * Derives one tint per entry from a shared key colour and writes it to that entry's image,
 * skipping entries without one.
 */
#include "ui/widgets/ColorizeImageAdjuster.h"

Engine::Color ColorizeImageAdjuster::Tint(const ::ColorizeImageData& data, Engine::Color keyColor) {
    Engine::Color c = keyColor;
    if (data.whiteMultiplier > 0.0f) {
        c = Engine::Color::Lerp(c, Engine::Color::white(), data.whiteMultiplier);
    }
    // Darkening acts on the whitened colour: red with both multipliers 0.5 becomes (1, 0.5, 0.5),
    // then (0.5, 0.25, 0.25).
    if (data.blackMultiplier > 0.0f) {
        c = Engine::Color::Lerp(c, Engine::Color::black(), data.blackMultiplier);
    }
    if (data.alphaValue > 0.0f) {
        c.a = data.alphaValue;
    }
    return c;
}

void ColorizeImageAdjuster::Colorize(Engine::Color keyColor) {
    for (const ::ColorizeImageData& data : ColorizeImageData) {
        if (Engine::Image* image = data.img.Get()) {
            image->SetColor(Tint(data, keyColor));
        }
    }
}
