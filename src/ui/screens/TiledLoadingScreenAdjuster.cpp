/*
 * Works out the canvas size in canvas units from the scaler's settings, then the remainder left
 * after whole tiles, and pushes the background's lower-left corner out by half of what is missing.
 * This happens once, in Awake, so the three references must be set before the object is activated;
 * BuildBackground does so on an inactive root.
 */
#include "ui/screens/TiledLoadingScreenAdjuster.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "ui/screens/ScreenLayout.h"

float TiledLoadingScreenAdjuster::CalculateScreenWidthFromCanvasScaler() const {
    return canvasScaler->referenceResolution.y * static_cast<float>(Engine::Screen::width()) /
           static_cast<float>(Engine::Screen::height());
}

float TiledLoadingScreenAdjuster::CalculateScreenHeightFromCanvasScaler() const {
    return canvasScaler->referenceResolution.x * static_cast<float>(Engine::Screen::height()) /
           static_cast<float>(Engine::Screen::width());
}

void TiledLoadingScreenAdjuster::Awake() {
    if (!background || !tiledSprite || !canvasScaler) {
        return;
    }
    // The sprite's size in world units, times the canvas's 100 units per world unit.
    const float ppu = tiledSprite->pixelsPerUnit;
    const float tileW = ppu > 0.0f ? tiledSprite->rect.width / ppu * 100.0f : 0.0f;
    const float tileH = ppu > 0.0f ? tiledSprite->rect.height / ppu * 100.0f : 0.0f;
    // An empty tile has no whole-tile alignment; a remainder by it would be NaN.
    if (!(tileW > 0.0f) || !(tileH > 0.0f)) {
        return;
    }
    const float match = canvasScaler->matchWidthOrHeight;
    // When the height is matched exactly, the width follows from the screen's shape: 1920 * 1536 /
    // 2048 = 1440. The height is handled likewise for a match of 0. A match in between uses both
    // reference sizes.
    const float canvasW = match == 1.0f ? CalculateScreenWidthFromCanvasScaler() : canvasScaler->referenceResolution.x;
    const float canvasH = match == 0.0f ? CalculateScreenHeightFromCanvasScaler() : canvasScaler->referenceResolution.y;
    const float rx = std::fmod(canvasW, tileW);
    const float ry = std::fmod(canvasH, tileH);
    // For a canvas 1080 wide and tiles of 256, the remainder is 56, so 200 is missing and the
    // corner moves out by 100.
    background->SetOffsetMin({rx == 0.0f ? 0.0f : -(tileW - rx) / 2.0f, ry == 0.0f ? 0.0f : -(tileH - ry) / 2.0f});
    background->SetOffsetMax({0.0f, 0.0f});
}

TiledLoadingScreenAdjuster* TiledLoadingScreenAdjuster::BuildBackground() {
    using namespace ScreenLayout;
    Engine::GameObject* root = OverlayRoot("TiledLoadingBackground", nullptr, -200);
    Engine::GameObject* tiles = Fill("Background", root->transform());
    Engine::Image* image = Paint(tiles, Engine::Color(0.1f, 0.12f, 0.2f), "UI_LoadingTile");
    image->raycastTarget = false;
    image->type = Engine::Image::Type::Tiled;
    // 256 x 256 pixels at 100 per unit: a tile of 256 canvas units each way.
    auto tile = Engine::Sprite::Create("UI_LoadingTile", {256, 256});
    tile->colorGiven = true;
    // Replaces the 64 x 64 sprite Paint made. The adjuster gets this same tile, so the size it
    // measures is the size drawn.
    image->SetSprite(tile);
    auto* adjuster = root->AddComponent<TiledLoadingScreenAdjuster>();
    adjuster->background.Reset(Engine::AsRectTransform(tiles->transform()));
    adjuster->tiledSprite = tile;
    adjuster->canvasScaler.Reset(root->GetComponent<Engine::CanvasScaler>());
    root->SetActive(true); // wakes the adjuster with its parts in place
    return adjuster;
}
