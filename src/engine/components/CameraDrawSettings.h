// How a camera puts down its picture, as data: what it clears with, the clear colour, whether it
// also draws a depth picture and which drawing path it takes. A camera without one keeps the
// game's defaults; headless nothing is drawn, so these are only recorded.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class CameraDrawSettings : public Component {
public:
    // What is put down before the camera draws: the sky, the clear colour, depth only or nothing.
    enum class ClearWith { Sky = 0, ClearColor = 1, DepthOnly = 2, Nothing = 3 };
    ClearWith clearWith = ClearWith::Sky;
    Color clearColor{0.19f, 0.3f, 0.47f, 0.0f};
    bool drawsDepthPicture = false;
    // Default takes the game's setting.
    enum class DrawPath { Default = 0, Forward = 1, Deferred = 2 };
    DrawPath drawPath = DrawPath::Default;
};

} // namespace Engine
