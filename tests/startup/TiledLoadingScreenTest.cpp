/*
 * Checks how far the adjuster moves a stretched background's lower-left offsets so that its
 * repeated tiles end up centred. The first test builds canvas, scaler, background and adjuster by
 * hand for each row of a table, and the second takes the backdrop that the adjuster's own builder
 * makes. In both, the screen size must be set first, because the offsets are read straight after
 * the adjuster is set up, with no frame stepped between.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "ui/screens/TiledLoadingScreenAdjuster.h"

namespace {

TEST(TiledLoadingScreen, CentresTheTilingOnWholeTiles) {
    struct Case {
        const char* name;
        int screenW, screenH;
        Engine::Vector2 reference;
        // 0 follows the width and 1 the height: at 1920 x 1080 with 1, the canvas becomes 600 *
        // 1920 / 1080 = 1066.67 units wide.
        float match;
        float spritePx, ppu;
        Engine::Vector2 offsetMin, offsetMax;
    };
    // A part tile is made whole by moving offsetMin out by half of what is missing: 1050 over
    // 100-unit tiles leaves 50, so x is -(100 - 50) / 2 = -25. The density row has tiles of 256 /
    // 200 * 100 = 128 units; 1000 leaves 104 of the eighth, hence -12.
    const Case cases[] = {
        {"whole tiles both ways", 1080, 1920, {1000, 600}, 0.5f, 100, 100, {0, 0}, {0, 0}},
        {"reference with part tiles", 1080, 1920, {1050, 630}, 0.5f, 100, 100, {-25, -35}, {0, 0}},
        {"match height widens to the screen", 1920, 1080, {1000, 600}, 1.0f, 100, 100,
         {-(100 - 600.0f * 1920 / 1080 + 1000) / 2, 0}, {0, 0}},
        {"match width heightens to the screen", 1080, 1920, {1000, 600}, 0.0f, 100, 100,
         {0, -(100 - (1000.0f * 1920 / 1080 - 1700)) / 2}, {0, 0}},
        {"tile size from the sprite's own density", 1080, 1920, {1000, 512}, 0.5f, 256, 200, {-12, 0}, {0, 0}},
        {"an empty tile leaves the background", 1080, 1920, {1050, 630}, 0.5f, 0, 100, {5, 5}, {-5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        Engine::Screen::SetResolution(c.screenW, c.screenH);
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        auto* bg = Engine::GameObject::Create("Background", canvas->transform());
        auto* rect = bg->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        // Starting from 5 rather than 0 lets the empty-tile row tell an untouched background from
        // one set to zero.
        rect->SetOffsetMin({5, 5});
        rect->SetOffsetMax({-5, -5});

        auto* holder = Engine::GameObject::Create("Adjuster");
        // Activation runs the adjustment, so the holder stays off until the background, sprite and
        // scaler are set.
        holder->SetActive(false);
        auto* adjuster = holder->AddComponent<TiledLoadingScreenAdjuster>();
        adjuster->background.Reset(rect);
        adjuster->tiledSprite = Engine::Sprite::Create("tile", {c.spritePx, c.spritePx}, {}, c.ppu);
        adjuster->canvasScaler.Reset(scaler);
        holder->SetActive(true);

        EXPECT_NEAR(rect->offsetMin().x, c.offsetMin.x, 1e-2f);
        EXPECT_NEAR(rect->offsetMin().y, c.offsetMin.y, 1e-2f);
        EXPECT_NEAR(rect->offsetMax().x, c.offsetMax.x, 1e-2f);
        EXPECT_NEAR(rect->offsetMax().y, c.offsetMax.y, 1e-2f);
        Engine::Screen::Reset();
    }
}

// The loading scene's own backdrop: 256-unit tiles on the 1080 x 1920 design, fitted to the
// screen's width. 1080 leaves 56 of a fifth tile, so the left edge moves out by (256 - 56) / 2;
// 1920 leaves 128 of an eighth, so the bottom moves out by 64.
TEST(TiledLoadingScreen, TheLoadingScenesBackdropIsCentredOnWholeTiles) {
    Engine::Testing::World world;
    Engine::Screen::SetResolution(1080, 1920);
    TiledLoadingScreenAdjuster* adjuster = TiledLoadingScreenAdjuster::BuildBackground();
    ASSERT_TRUE(adjuster->background);
    EXPECT_NEAR(adjuster->background->offsetMin().x, -100, 1e-2f);
    EXPECT_NEAR(adjuster->background->offsetMin().y, -64, 1e-2f);
    EXPECT_NEAR(adjuster->background->offsetMax().x, 0, 1e-2f);
    EXPECT_NEAR(adjuster->background->offsetMax().y, 0, 1e-2f);
    Engine::Screen::Reset();
}

} // namespace
