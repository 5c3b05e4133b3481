// Tints a set of images from one key colour (team and class colours on tiles): each image is
// brightened, darkened and given an opacity of its own.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"

struct ColorizeImageData {
    Engine::Ref<Engine::Image> img;
    // Blend towards opaque white, then towards opaque black (0: none).
    float whiteMultiplier = 0.0f;
    float blackMultiplier = 0.0f;
    // The opacity; 0 or less keeps the blended one.
    float alphaValue = 0.0f;
};

class ColorizeImageAdjuster : public Engine::Behaviour {
public:
    // The entries, in the order they are tinted.
    std::vector<::ColorizeImageData> ColorizeImageData;

    // The tint an entry gets from the key colour.
    static Engine::Color Tint(const ::ColorizeImageData& data, Engine::Color keyColor);
    void Colorize(Engine::Color keyColor);
};
