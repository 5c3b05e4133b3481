// Darkens every image and text of a tile by a factor and later restores the colours it saved. The
// colours are captured on the first darkening (after creation or after a restore), so darkening
// again with another factor does not compound, and elements added since are left alone.
#pragma once
#include <optional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/text/OrvRichGlyphLabel.h"

class DarkenAndRestoreColors : public Engine::Behaviour {
public:
    std::optional<std::vector<Engine::Ref<Engine::Image>>> tileImages;
    std::optional<std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>>> tileTexts;
    std::vector<Engine::Color> colorsImages;
    std::vector<Engine::Color> colorsTexts;

    // Captures the active images and texts under this object (its own included) and their colours.
    void InitColors();
    // 0 leaves the captured colours, 1 makes them black; alpha is kept.
    void DarkenColors(float darkness);
    // Puts the captured colours back and forgets the capture; nothing without one.
    void RestoreColors();
};
