// Aligns a tiled background to whole tiles: where the canvas is not a whole number of tiles, the
// background's lower-left corner moves out by half the missing part of a tile, so the tiling is
// centred.
#pragma once
#include <memory>

#include "engine/objects/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class TiledLoadingScreenAdjuster : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> background;
    std::shared_ptr<Engine::Sprite> tiledSprite;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;

    void Awake() override;

    // The loading scene's tiled backdrop, under every other canvas: it shows while nothing else
    // does, before the target scene has come.
    static TiledLoadingScreenAdjuster* BuildBackground();

    // The canvas width when the height matches the reference.
    float CalculateScreenWidthFromCanvasScaler() const;
    // The canvas height when the width matches the reference.
    float CalculateScreenHeightFromCanvasScaler() const;
};
