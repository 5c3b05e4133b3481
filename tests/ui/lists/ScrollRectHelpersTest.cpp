/*
 * Tests helpers that move or switch a scroll view: centring on an item, scrolling to a point,
 * timed scrolling through its bar, handing drags on and centring short content. The fixture's view
 * is 400 high over a content of 1000, so 600 units can scroll; normalized position 1 is the top
 * and 0 the bottom. Most helpers work over frames, so a test starts one, runs frames and reads the
 * result back. The input lock is static and is released before and after each fixture test, so a
 * scroll cut short can't block the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollRectHelpers.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A 400 x 400 view over a 1000-high content pinned to its top; vertical only.
class Helpers : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputLock::ForceUnlock();
        view = MakeBox("view", root(), {0, 0}, {400, 400});
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        content = RT(MakeRect("content", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1}));
        scroll->SetContent(content);
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        UiFixture::TearDown();
    }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

} // namespace

TEST_F(Helpers, EnsureVisibleCentresTheTargetUnderTheMask) {
    struct Case {
        ScrollRect::MovementType movement;
        float targetY; // below the content's top
        float expected;
    };
    // The mask's centre is 200 below the top, so a target at 1500 asks for 1300 of scrolling. Only
    // 600 exist, so Clamped and Elastic stop at 0 while Unrestricted goes on to 1 - 1300 / 600,
    // about -1.17.
    const Case cases[] = {
        {ScrollRect::MovementType::Clamped, 700, 1 - 500.0f / 600}, // 500 below the mask's centre
        {ScrollRect::MovementType::Clamped, 1500, 0},
        {ScrollRect::MovementType::Elastic, 1500, 0},
        {ScrollRect::MovementType::Unrestricted, 1500, 1 - 1300.0f / 600},
    };
    for (const auto& c : cases) {
        scroll->movementType = c.movement;
        auto* target = MakeRect("target", content, {0.5f, 1}, {0.5f, 1}, {0, -c.targetY}, {100, 100});
        auto* ensure = view->AddComponent<ScrollRectEnsureVisible>();
        ensure->MaskTransform.Reset(RT(view));
        ensure->Snap = true;
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
        ensure->CenterOnItem(RT(target));
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "waits for the frame's layout";
        Frame();
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.expected, 1e-4f) << "target at " << c.targetY;
        Object::DestroyImmediate(ensure);
        Object::DestroyImmediate(target);
        scroll->movementType = ScrollRect::MovementType::Clamped;
        // Each case expects to begin at the top.
        scroll->SetVerticalNormalizedPosition(1);
    }
}

TEST_F(Helpers, EnsureVisibleWithoutSnapTweensThereInItsTime) {
    auto* target = MakeRect("target", content, {0.5f, 1}, {0.5f, 1}, {0, -700}, {100, 100});
    auto* ensure = view->AddComponent<ScrollRectEnsureVisible>();
    ensure->MaskTransform.Reset(RT(view));
    ensure->CenterOnItem(RT(target));
    Frame(5);
    // Five frames in, the tween must have left the top without yet reaching its end at 1 - 500 /
    // 600, about 0.17.
    float midway = scroll->verticalNormalizedPosition();
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 1 - 500.0f / 600);
    Frame(10); // 0.15 s have passed
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 500.0f / 600, 1e-4f);
}

TEST_F(Helpers, AutoScrollConvertsContentUnitsAndEndsAtOnceWhenAlreadyThere) {
    using namespace ScrollRectAutoScroll;
    // Content y runs from 0 at the top to -600 at the bottom here. -150 is a quarter of the way
    // down and gives 0.75; 900 lies beyond the top and is held to 1.
    EXPECT_EQ(GetScrollMax(scroll).y, 600);
    EXPECT_EQ(Denormalize(scroll, 0, 1).y, 0);
    EXPECT_EQ(Denormalize(scroll, 0, 0).y, -600);
    EXPECT_FLOAT_EQ(Normalize(scroll, 0, -150).y, 0.75f);
    EXPECT_FLOAT_EQ(Normalize(scroll, 0, 900).y, 1);

    bool done = false;
    auto* runner = view->AddComponent<Behaviour>();
    runner->StartRoutine([&]() -> Routine {
        co_await AutoScrollToLocalPosition(scroll, {0, 0}, 1, EaseType::linear);
        done = true;
    });
    // No frame has run since the start, so the scroll ended inside StartRoutine and left no
    // updater behind.
    EXPECT_TRUE(done);
    EXPECT_EQ(view->GetComponent<ScrollRectAutoScrollUpdater>(), nullptr);

    done = false;
    runner->StartRoutine([&]() -> Routine {
        co_await AutoScrollToLocalPosition(scroll, {0, -300}, 0.5f, EaseType::linear);
        done = true;
    });
    // The updater sits on the view while a scroll runs and is gone once it ends.
    EXPECT_NE(view->GetComponent<ScrollRectAutoScrollUpdater>(), nullptr);
    Frame(40);
    EXPECT_TRUE(done);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_EQ(view->GetComponent<ScrollRectAutoScrollUpdater>(), nullptr);
}

TEST_F(Helpers, PercentageScrollEasesInAndOutAndHoldsTheInputLock) {
    auto* barObject = MakeBox("bar", view->transform(), {190, 0}, {20, 400});
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    // The third argument is the end and the fourth the start, so the bar runs from 1, the top,
    // down to 0.
    auto* auto_ = PercentageAutoScroller::CreateAutoScroll(scroll, true, 0, 1, 1, 0, true);
    ASSERT_NE(auto_, nullptr);
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_FALSE(scroll->inertia);
    // Delay, end of frame, 0.2 s of rest, then the eased run: sample its values by frame.
    std::vector<float> values;
    for (int i = 0; i < 120; ++i) {
        Frame();
        values.push_back(bar->value());
    }
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_TRUE(scroll->inertia);
    EXPECT_FLOAT_EQ(values.back(), 0);
    // Each value is a point of the curve: 0.875 at a quarter, 0.5 at half, 0.125 at three quarters.
    auto near = [&](float v) {
        for (float x : values) {
            // For a one-second run at 60 frames a second the steepest step, at half way, is about
            // 2 / 60 = 0.033. The window is 0.04 wide, so it can't fall between two samples.
            if (std::abs(x - v) < 0.02f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(near(0.875f));
    EXPECT_TRUE(near(0.5f));
    EXPECT_TRUE(near(0.125f));

    // A start of -1 begins from where the bar is; aborting releases the lock.
    bar->SetValue(0.4f);
    PercentageAutoScroller::CreateAutoScroll(scroll, true, 1, -1, 1, 0, true);
    // The first call's pointer shows the second call's start, so the component on the view is
    // reused rather than added again.
    EXPECT_FLOAT_EQ(auto_->autoScrollStart, 0.4f);
    auto_->AbortAutoScroll();
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(Helpers, AScrollWhoseViewIsDestroyedMidwayGivesTheInputBack) {
    auto* barObject = MakeBox("bar", view->transform(), {190, 0}, {20, 400});
    auto* bar = barObject->AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    ASSERT_NE(PercentageAutoScroller::CreateAutoScroll(scroll, true, 0, 1, 1, 0, true), nullptr);
    Frame();
    EXPECT_TRUE(InputLock::IsLocked());
    // The screen holding the list goes (a popped hub) while its scroll runs.
    Object::Destroy(view);
    // Destroy takes effect during the frame, and the lock has to go with the scroller, as nothing
    // is left to finish the run.
    Frame();
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST(ScrollRectBubbleUpRule, StepsAlongTheOwnAxisStayAndStepsAcrossItGoOn) {
    struct Case {
        bool horizontal, vertical;
        float threshold;
        Vector2 delta;
        bool passed;
    };
    // The step across the axis is measured against the one along it: 2 / 10 = 0.2 is over a
    // threshold of 0.1 and goes on, but under 0.3 and stays. A threshold of -1 passes even a
    // straight step, and a view that scrolls both ways passes its step on too.
    const Case cases[] = {
        {true, false, 1, {10, 2}, false},    {true, false, 1, {2, 10}, true},
        {false, true, 1, {2, 10}, false},    {false, true, 1, {10, 2}, true},
        {true, false, 0.1f, {10, 2}, true}, // too diagonal for 0.1
        {true, false, 0.3f, {10, 2}, false}, {true, false, -1, {10, 0}, true},
        {true, true, 1, {10, 2}, true},
    };
    for (const auto& c : cases) {
        ScrollRectBubbleUp view;
        view.horizontal = c.horizontal;
        view.vertical = c.vertical;
        view.threshold = c.threshold;
        EXPECT_EQ(view.PassesOn(c.delta), c.passed)
            << c.delta.x << "," << c.delta.y << " threshold " << c.threshold;
    }
}

TEST_F(Helpers, CenterSpacerCentresShortContentAndSwitchesScrollingOff) {
    scroll->horizontal = true;
    scroll->vertical = false;
    auto* viewport = RT(view);
    viewport->SetSizeDelta({800, 400});
    auto* row = content->gameObject();
    row->AddComponent<HorizontalLayoutGroup>()->SetChildForceExpandWidth(false);
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    row->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Made before the items, so the row lays it out to their left.
    auto* spacerObject = MakeBox("spacer", content, {0, 0}, {0, 10});
    auto* spacer = spacerObject->AddComponent<ScrollRectCenterSpacer>();
    spacer->scrollRect.Reset(scroll);
    auto* items = MakeBox("items", content, {0, 0}, {0, 10});
    auto* itemsLayout = items->AddComponent<LayoutElement>();
    struct Case {
        float items, spacer;
        bool scrolls;
    };
    // The spacer takes half the spare width of 800: (800 - 500) / 2 = 150 and (800 - 750) / 2 =
    // 25. Items of 850 leave none, so it drops to 0 and scrolling comes back on.
    for (Case c : {Case{500, 150, false}, Case{750, 25, false}, Case{850, 0, true}}) {
        itemsLayout->SetMinWidth(c.items);
        Frame(4);
        EXPECT_FLOAT_EQ(spacer->layoutElement->minWidth(), c.spacer) << "items " << c.items;
        EXPECT_EQ(scroll->horizontal, c.scrolls) << "items " << c.items;
    }
}
