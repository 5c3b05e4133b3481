/*
 * Drives a scroll view by set positions, simulated touches and a linked scrollbar, and checks
 * where its content ends up. Every test gets a fresh view from SetUp in Clamped mode and reads the
 * result mainly as the content's anchored y, which is 0 at the top and 600 at the bottom.
 * Springing, dragging and inertia need frames to pass, so those tests alternate input with Frame
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A 400 x 400 view in the middle of the screen over a 1000-high column pinned to its top.
class UiScrolling : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = MakeBox("view", root(), {0, 0}, {400, 400});
        AddImage(view, Color(0, 0, 0, 0.2f));
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        // Anchors and pivot both sit on the top edge, so anchored y is 0 when the two tops line up
        // and grows as the content moves up. The hidden length is 1000 - 400 = 600, on which the
        // expected numbers below rest.
        content = RT(MakeRect("content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1}));
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
    }
    float ContentY() const { return content->anchoredPosition().y; }

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

} // namespace

TEST_F(UiScrolling, VerticalOneIsTheTopAndPositionsMapOntoTheHiddenLength) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    struct Case {
        float set, y, readBack;
    };
    // Expected y is (1 - set) * 600, so 0.25 gives 450. Clamped mode holds 1.5 and -1 to the ends,
    // which is why they read back as 1 and 0.
    const Case cases[] = {{0, 600, 0}, {0.5f, 300, 0.5f}, {0.25f, 450, 0.25f},
                          {1, 0, 1},   {1.5f, 0, 1},      {-1, 600, 0}};
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(ContentY(), c.y, 1e-3f) << "set " << c.set;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.readBack, 1e-5f) << "set " << c.set;
    }
    // Horizontal scrolling is off: the content never moves sideways.
    scroll->SetNormalizedPosition({0.7f, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

TEST_F(UiScrolling, ElasticContentSpringsBackAndUnrestrictedStaysPut) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->SetVerticalNormalizedPosition(1.5f); // 300 above the top
    // (1 - 1.5) * 600 = -300: the setter does not clamp in Elastic mode, and the return is left to
    // the frames that follow.
    EXPECT_NEAR(ContentY(), -300, 1e-3f);
    Frame();
    float first = ContentY();
    EXPECT_GT(first, -300);
    EXPECT_LT(first, 0);
    Frame(60);
    EXPECT_NEAR(ContentY(), 0, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->SetVerticalNormalizedPosition(1.5f);
    Frame(30);
    EXPECT_NEAR(ContentY(), -300, 1e-3f);
}

TEST_F(UiScrolling, DraggingMovesTheContentAndInertiaCarriesItOn) {
    std::vector<Vector2> reported;
    scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
    // The finger moves 300 up; the drag begins with the first step (50, past the threshold) and the
    // content follows the finger from there.
    Input::BeginTouch(0, {500, 1000});
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Input::MoveTouch(0, {500, 1000 + 50.0f * float(i)});
        Frame();
    }
    // Of the 300 travelled, the first 50 only start the drag, which leaves 250.
    EXPECT_NEAR(ContentY(), 250, 1e-3f);
    EXPECT_TRUE(scroll->isDragging());
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 1 - 250.0f / 600.0f, 1e-4f);
    Input::EndTouch(0);
    Frame();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_GT(scroll->velocity().y, 0);
    Frame(10);
    float carried = ContentY();
    EXPECT_GT(carried, 250);
    // Long enough for the inertia to die out completely, since the velocity is then compared with
    // exact zero.
    Frame(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_LE(ContentY(), 600 + 1e-3f) << "clamped at the bottom end";
    EXPECT_GE(ContentY(), carried);
}

TEST_F(UiScrolling, ElasticDragPastTheEndStretchesLessThanTheFinger) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    Input::BeginTouch(0, {500, 1000});
    Frame();
    Input::MoveTouch(0, {500, 1020}); // past the drag threshold first
    Frame();
    // The finger goes down 220 from where the drag began. The content already rests at its top
    // end, so all of this is stretch, and following one to one would give -220.
    Input::MoveTouch(0, {500, 800});
    Frame();
    float stretched = ContentY();
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);
    Input::EndTouch(0);
    Frame(90);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(UiScrolling, AScrollbarShowsAndSetsThePosition) {
    GameObject* track = MakeBox("track", root(), {220, 0}, {20, 400});
    auto* bar = track->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    GameObject* handle = MakeRect("handle", track->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    bar->handleRect.Reset(RT(handle));
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalNormalizedPosition(0.25f);
    Frame();
    // The handle's share is the visible part of the content, 400 / 1000.
    EXPECT_NEAR(bar->size(), 0.4f, 1e-5f);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    bar->SetValue(0.75f);
    // (1 - 0.75) * 600 = 150, reached without stepping a frame.
    EXPECT_NEAR(ContentY(), 150, 1e-3f);
    // A removed scroll view no longer listens.
    Object::DestroyImmediate(view);
    bar->SetValue(0.1f);
    EXPECT_FLOAT_EQ(bar->value(), 0.1f);
}
