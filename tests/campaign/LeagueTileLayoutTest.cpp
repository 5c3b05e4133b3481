// The league tile of the limited-time lists, as the mode select and the events tab build it: its
// header (countdown, Normal/Hard switch, hard badge) stays inside the tile, above its tap area,
// whether the tile is closed or open, so a tile stacked above it never covers its switch.
#include <gtest/gtest.h>

#include <string>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/screens/ModeSelectPVELayout.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"

namespace {

Engine::Rect RectOf(Engine::GameObject* go) {
    return Engine::RectTransformUtility::WorldRect(go->GetComponent<Engine::RectTransform>());
}

TEST(LeagueTileLayout, TheHeaderStaysInsideTheTileAndClearOfItsTapAreaClosedOrOpen) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Root");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    auto* screen = root->AddComponent<ModeSelectPVEController>();
    ModeSelectPVELayout::BuildLeagueList(*screen, root->transform(), root->transform());
    PVEEventTileScript* tile = screen->leagueTileTemplate.Get();
    ASSERT_NE(tile, nullptr);
    Engine::GameObject* tap = tile->transform()->Find("Tap")->gameObject();
    for (const float height : {140.0f, 260.0f}) {
        SCOPED_TRACE(height);
        tile->GetComponent<Engine::RectTransform>()->SetSizeWithCurrentAnchors(
            Engine::RectTransform::Axis::Vertical, height);
        const Engine::Rect frame = RectOf(tile->gameObject());
        ASSERT_FLOAT_EQ(frame.height, height);
        const Engine::Rect area = RectOf(tap);
        for (Engine::GameObject* part :
             {tile->timerGroup.Get(), tile->hardModeButton.Get(), tile->hardModeBadge.Get()}) {
            SCOPED_TRACE(part->name);
            const Engine::Rect r = RectOf(part);
            EXPECT_GE(r.y, frame.y);
            EXPECT_LE(r.y + r.height, frame.y + frame.height) << "inside the tile's top edge";
            EXPECT_GE(r.y, area.y + area.height - Engine::LayoutCheck::kOverlapSlack) << "above the tap area";
            EXPECT_LE(frame.y + frame.height - (r.y + r.height), 10.0f) << "held at the tile's top";
        }
        EXPECT_GE(area.y, frame.y) << "the tap area inside the tile";
    }
}

} // namespace
