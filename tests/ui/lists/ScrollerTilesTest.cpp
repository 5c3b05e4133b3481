#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "ui/lists/ScrollerEdgeShadows.h"
#include "ui/lists/ScrollerTileAutoHide.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A 400 x 400 vertical view over a 1000-high content pinned to the top of its viewport (whose
// pivot is its top edge, so the content's local y is how far it has scrolled).
class ScrollView : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = MakeBox("view", root(), {0, 0}, {400, 400});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        auto* viewport = RT(MakeRect("viewport", view->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 1}));
        scroll->SetViewport(viewport);
        content = RT(MakeRect("content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0, 1}));
        scroll->SetContent(content);
    }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

} // namespace

TEST_F(ScrollView, TileContentIsHiddenOffScreenAndAVariableTileKeepsItsSize) {
    // A tile 150 high, 500 below the content's top: off screen until the content moves up 100.
    auto* tile = MakeRect("tile", content, {0, 1}, {1, 1}, {0, -500}, {0, 150}, {0.5f, 1});
    auto* tileLayout = tile->AddComponent<LayoutElement>();
    auto* inner = MakeRect("inner", tile->transform(), {0, 1}, {0, 1}, {0, 0}, {380, 150}, {0, 1});
    auto* innerLayout = inner->AddComponent<LayoutElement>();
    innerLayout->SetMinWidth(10);
    innerLayout->SetMinHeight(20);
    auto* hide = tile->AddComponent<ScrollerTileAutoHide>();
    hide->autoHideRoot.Reset(inner);
    hide->isContentSizeVariable = true;
    hide->Init(scroll);
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_EQ(hide->initialMinSize, Vector2(10, 20));

    struct Step {
        float contentY;
        bool shown;
        Vector2 min;
    };
    const Step steps[] = {
        {0, false, {-1, -1}},  // 100 below the view: stays hidden, sizes untouched
        {100, true, {10, 20}}, // edges touch: shown, with the minimum it started with
        {300, true, {10, 20}},
        {900, false, {380, 150}}, // scrolled past: hidden, holding its size
    };
    for (const auto& s : steps) {
        content->SetAnchoredPositionOnAxis(1, s.contentY);
        Frame();
        EXPECT_EQ(inner->activeSelf(), s.shown) << "content at " << s.contentY;
        EXPECT_EQ(Vector2(tileLayout->minWidth(), tileLayout->minHeight()), s.min)
            << "content at " << s.contentY;
    }
}

TEST_F(ScrollView, EdgeShadowsFadeInWhereMoreContentLies) {
    auto* top = MakeBox("top", view->transform(), {0, 190}, {400, 20});
    auto* bottom = MakeBox("bottom", view->transform(), {0, -190}, {400, 20});
    auto* shadows = view->AddComponent<ScrollerEdgeShadows>();
    shadows->topShadow.Reset(top);
    shadows->bottomShadow.Reset(bottom);
    Frame();
    auto* topGroup = top->GetComponent<CanvasGroup>();
    auto* bottomGroup = bottom->GetComponent<CanvasGroup>();
    ASSERT_TRUE(topGroup && bottomGroup);
    EXPECT_FALSE(bottomGroup->blocksRaycasts());
    Frame(15); // 0.25 s: the fade has ended
    EXPECT_FLOAT_EQ(topGroup->alpha(), 0);
    EXPECT_FLOAT_EQ(bottomGroup->alpha(), 1);

    struct Case {
        float y, top, bottom;
    };
    // Content y runs 0 (top) to 600 (bottom); within one unit of an end counts as at it.
    for (Case c : {Case{300, 1, 1}, Case{599.5f, 1, 0}, Case{0.5f, 0, 1}}) {
        content->SetAnchoredPositionOnAxis(1, c.y);
        Frame(15);
        EXPECT_FLOAT_EQ(topGroup->alpha(), c.top) << "content at " << c.y;
        EXPECT_FLOAT_EQ(bottomGroup->alpha(), c.bottom) << "content at " << c.y;
    }
    // Half way through a fade the alpha is between.
    content->SetAnchoredPositionOnAxis(1, 300);
    Frame(1);
    Frame(6);
    EXPECT_GT(topGroup->alpha(), 0.2f);
    EXPECT_LT(topGroup->alpha(), 0.8f);
}
