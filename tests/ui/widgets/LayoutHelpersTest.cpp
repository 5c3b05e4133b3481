/*
 * Checks layout helpers that change sizes over frames: a controller that animates blocks between
 * shown and hidden heights, components that copy another rectangle's size or position, and fitters
 * that cap a preferred size. The tests change a setting, step a simulated world by a chosen time
 * and read the resulting rectangles, so nothing is expected before a step. The block animation
 * also holds a count in the global input lock while it runs. That count is shared by the whole
 * process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/UiPartsTesting.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/ContentSizeFitterMaxHeight.h"
#include "ui/lists/FlexBlocksController.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/MatchRectSize.h"

using namespace Engine;
using UiParts::Box;
using UiParts::RT;

namespace {

// Tolerance for values read in mid animation, which are computed from summed frame times.
constexpr float kEps = 1e-3f;

// A controller with a block that collapses fully (hide heights 0) and one that only shrinks
// (hide heights 20 and 30), both shown at first.
class FlexBlocksTest : public ::testing::Test {
protected:
    // The lock count is static, so one left by an earlier test would spoil the counts expected
    // here.
    void SetUp() override {
        InputLock::ForceUnlock();
        root = Box("list", nullptr, {300, 600});
        collapsing = AddBlock("collapsing");
        shrinking = AddBlock("shrinking");
        controller = root->AddComponent<FlexBlocksController>();
        FlexBlock a;
        a.FlexObject = collapsing;
        a.showMinHeight = 40;
        a.showPreferredHeight = 100;
        FlexBlock b;
        b.FlexObject = shrinking;
        b.showMinHeight = 50;
        b.showPreferredHeight = 80;
        b.hideMinHeight = 20;
        b.hidePreferredHeight = 30;
        // The blocks must be in place before the first step, since the controller's start looks up
        // their layout elements and applies the shown heights.
        controller->flexBlocks = {a, b};
        // Counts finished animations, not blocks: two blocks changed together add one.
        controller->onActionFlexComplete = [this] { ++completions; };
        world.Step(1, 0.1f); // starts
    }
    // Needed even when a test passes: the one that calls InputLock::Lock() itself ends with that
    // count still held.
    void TearDown() override { InputLock::ForceUnlock(); }

    GameObject* AddBlock(const std::string& name) {
        auto* go = Box(name, root->transform(), {300, 100});
        go->AddComponent<LayoutElement>();
        go->AddComponent<CanvasGroup>();
        return go;
    }
    static LayoutElement* Element(GameObject* go) { return go->GetComponent<LayoutElement>(); }
    static CanvasGroup* Group(GameObject* go) { return go->GetComponent<CanvasGroup>(); }

    Testing::World world;
    GameObject* root = nullptr;
    GameObject* collapsing = nullptr;
    GameObject* shrinking = nullptr;
    FlexBlocksController* controller = nullptr;
    int completions = 0;
};

TEST_F(FlexBlocksTest, StartFillsInTheShownHeights) {
    EXPECT_FLOAT_EQ(Element(collapsing)->minHeight(), 40);
    EXPECT_FLOAT_EQ(Element(collapsing)->preferredHeight(), 100);
    EXPECT_FLOAT_EQ(Element(shrinking)->preferredHeight(), 80);
    EXPECT_TRUE(controller->flexBlocks[0].isTargetStateShow);
    EXPECT_EQ(controller->flexBlocks[0].blockLayoutElement.Get(), Element(collapsing));
}

TEST_F(FlexBlocksTest, TwoChangesInOneFrameMakeOneAnimationOfAFifthOfASecond) {
    controller->SetFlexState(collapsing, false);
    controller->SetFlexState(shrinking, false);
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "applied on the next frame";
    world.Step(1, 0.1f); // elapsed 0.1: halfway
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_NEAR(Group(collapsing)->alpha(), 0.5f, kEps);
    EXPECT_NEAR(collapsing->transform()->localScale().y, 0.5f, kEps);
    // Halfway from the shown 80 to the hidden 30 is 55.
    EXPECT_NEAR(Element(shrinking)->preferredHeight(), 55, kEps);
    // Only a block that collapses to nothing fades; one that keeps some height stays opaque.
    EXPECT_FLOAT_EQ(Group(shrinking)->alpha(), 1);
    world.Step(1, 0.1f); // elapsed 0.2: the end values
    // The end values are reached here, but deactivating the block, releasing the lock and
    // reporting completion wait for one more step.
    EXPECT_NEAR(Element(collapsing)->preferredHeight(), 0, kEps);
    EXPECT_TRUE(collapsing->activeSelf());
    EXPECT_EQ(completions, 0);
    world.Step(1, 0.1f); // the final step
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(collapsing->activeSelf());
    EXPECT_EQ(collapsing->transform()->localScale(), Vector3(1, 0, 1));
    EXPECT_FLOAT_EQ(Group(collapsing)->alpha(), 0);
    EXPECT_TRUE(shrinking->activeSelf()) << "a block that does not collapse stays";
    EXPECT_FLOAT_EQ(Element(shrinking)->minHeight(), 20);
    EXPECT_FLOAT_EQ(Element(shrinking)->preferredHeight(), 30);
    // Further frames must not report the same animation again.
    world.Step(3, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(FlexBlocksTest, ANewApplyCutsTheAnimationAndTheLockCountReturns) {
    InputLock::Lock(); // someone else's count
    controller->SetFlexState(collapsing, false);
    world.Step(1, 0.1f);
    // Elapsed is now 0.15 of 0.2 seconds, so the next change arrives before the animation can
    // finish.
    world.Step(1, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 2);
    controller->SetFlexState(collapsing, true);
    world.Step(1, 0.05f);
    // The second animation starts from the full hide values, not from where the first stood.
    EXPECT_EQ(InputLock::lockInputCount(), 2) << "one count for the controller";
    // The new animation has run 0.05 of 0.2 seconds, a quarter. The movement is eased, and 2 *
    // 0.25 * 0.25 gives 0.125, so the height is 12.5 rather than 25.
    EXPECT_NEAR(Element(collapsing)->preferredHeight(), Mathf::Lerp(0, 100, 0.125f), kEps);
    world.Step(5, 0.05f);
    // Only the second animation reports; the one that was cut never does.
    EXPECT_EQ(completions, 1);
    // The controller gave back its own count and left the outside one alone.
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_FLOAT_EQ(Group(collapsing)->alpha(), 1) << "not left half collapsed";
    EXPECT_FLOAT_EQ(Element(collapsing)->preferredHeight(), 100);
}

TEST_F(FlexBlocksTest, DestroyingTheControllerMidAnimationGivesTheLockBack) {
    controller->SetFlexState(shrinking, false);
    world.Step(1, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // Disabling in mid animation must release the lock, or input would stay blocked with nothing
    // left to finish the animation.
    controller->SetEnabled(false);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    controller->SetEnabled(true);
    controller->SetFlexState(shrinking, true);
    world.Step(1, 0.05f);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    Object::Destroy(root);
    // Destroy takes effect during the step, so the count is read after it.
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(FlexBlocksTest, ALongFrameShowsTheEndAndFinishesOnTheNext) {
    controller->SetFlexState(collapsing, false);
    // A step longer than the whole animation stops at the end values instead of overshooting, and
    // completion still takes a separate frame.
    world.Step(1, 0.3f);
    EXPECT_FLOAT_EQ(Group(collapsing)->alpha(), 0);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    EXPECT_EQ(completions, 0);
    world.Step(1, 0.3f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Shown again, the collapsed block starts from its hide heights and from alpha 0.
    controller->SetFlexState(collapsing, true);
    // 0.01 of 0.2 seconds is 0.05, eased to 0.005. That gives a preferred height of 0.5 and a
    // minimum of 0.2, both under the bounds below.
    world.Step(1, 0.01f);
    EXPECT_TRUE(collapsing->activeSelf());
    EXPECT_LT(Group(collapsing)->alpha(), 0.01f);
    EXPECT_LT(Element(collapsing)->preferredHeight(), 1.0f);
    EXPECT_LT(Element(collapsing)->minHeight(), 1.0f);
}

TEST_F(FlexBlocksTest, OnlyBlocksThatChangeOrDoNotCollapseAreAnimated) {
    // The shrinking block stays active, so every apply animates it again.
    controller->SetFlexState(collapsing, true);
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    world.Step(30);
    EXPECT_EQ(completions, 1);

    // A shown, fully collapsing block alone has nothing to do.
    controller->flexBlocks.pop_back();
    controller->SetFlexState(collapsing, true);
    world.Step();
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    world.Step(30);
    // An apply with nothing to animate takes no lock and does not call the completion callback
    // either.
    EXPECT_EQ(completions, 1);
}

TEST(MatchRectSize, LimitsApplyPerAxis) {
    Testing::World world;
    // A limit of -1 means none, separately for each axis. In the last case the width 500 is cut to
    // 300 while the height 400 is raised to 450.
    struct Case {
        Vector2 minSize, maxSize, expected;
    } cases[] = {
        {{-1, -1}, {-1, -1}, {500, 400}},
        // Only the width is capped: the height follows the master instead of becoming -1.
        {{-1, -1}, {300, -1}, {300, 400}},
        {{600, -1}, {-1, -1}, {600, 400}},
        {{100, 450}, {300, 600}, {300, 450}},
    };
    for (const Case& c : cases) {
        auto* master = Box("master", nullptr, {500, 400});
        auto* slave = Box("slave", nullptr, {10, 10});
        auto* match = slave->AddComponent<MatchRectSize>();
        match->masterRect = RT(master);
        match->minSize = c.minSize;
        match->maxSize = c.maxSize;
        world.Step();
        EXPECT_EQ(RT(slave)->rect().size(), c.expected) << c.maxSize.x << "," << c.maxSize.y;
        // The remembered size is the one after the limits, not the master's.
        EXPECT_EQ(match->lastKnownSize, c.expected);
    }
}

TEST(MatchRectSize, FollowsOnlyActiveRectanglesAndCopiesChosenAxes) {
    Testing::World world;
    auto* master = Box("master", nullptr, {200, 100});
    auto* slave = Box("slave", nullptr, {10, 10});
    slave->AddComponent<MatchRectSize>()->masterRect = RT(master);
    master->SetActive(false);
    world.Step();
    // An inactive master is ignored, so the slave keeps its own size until the master is active
    // again.
    EXPECT_EQ(RT(slave)->rect().size(), Vector2(10, 10));
    master->SetActive(true);
    world.Step();
    EXPECT_EQ(RT(slave)->rect().size(), Vector2(200, 100));

    auto* copier = Box("copier", nullptr, {10, 10});
    auto* script = copier->AddComponent<MatchRectSizeScript>();
    script->sourceTransform = RT(master);
    script->matchHeight = false;
    world.Step();
    // With height matching off, only the width of 200 is taken over and the height stays 10.
    EXPECT_EQ(RT(copier)->rect().size(), Vector2(200, 10));

    auto* follower = Box("follower");
    follower->AddComponent<MatchGlobalUIPositionScript>()->sourceTransform = master->transform();
    master->transform()->SetPosition({7, 8, 9});
    world.Step();
    EXPECT_EQ(follower->transform()->position(), Vector3(7, 8, 9));
}

TEST(ContentSizeFitterMax, CapsThePreferredHeight) {
    Testing::World world;
    auto* content = Box("content", nullptr, {100, 10}, {0.5f, 1.0f});
    auto* element = content->AddComponent<LayoutElement>();
    element->SetPreferredHeight(150);
    auto* fitter = content->AddComponent<ContentSizeFitterMaxHeight>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->maxHeight = 200;
    world.Step();
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetHeight(RT(content)), 150);
    EXPECT_EQ(fitter->verticalFit(), ContentSizeFitter::FitMode::Unconstrained) << "it takes the axis over";
    // Corner 1 is the top left in world space, kept to show that the later resize moves only the
    // bottom edge.
    Vector3 top = RT(content)->GetWorldCorners()[1];

    element->SetPreferredHeight(260);
    world.Step();
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetHeight(RT(content)), 200);
    EXPECT_EQ(RT(content)->GetWorldCorners()[1], top) << "resized around its top pivot";

    // A new cap alone waits for the next change of the preferred height.
    auto* field = content->AddComponent<ContentSizeFitterMaxHeightField>();
    // This component passes its own cap on to the fitter during the step. The fitter's maxHeight
    // becomes 250 at once, but the rectangle stays at 200 until the preferred height moves from
    // 260 to 270.
    field->maxHeight = 250;
    world.Step();
    EXPECT_FLOAT_EQ(fitter->maxHeight, 250);
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetHeight(RT(content)), 200);
    element->SetPreferredHeight(270);
    world.Step();
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetHeight(RT(content)), 250);
}

TEST(ContentSizeFitterMax, CapsThePreferredWidthAndMinusOneDoesNothing) {
    Testing::World world;
    auto* content = Box("content", nullptr, {10, 10});
    auto* element = content->AddComponent<LayoutElement>();
    element->SetPreferredWidth(300);
    auto* fitter = content->AddComponent<ContentSizeFitterMaxWidth>();
    world.Step();
    // With no cap set the fitter leaves the width alone, even though the element prefers 300.
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetWidth(RT(content)), 10);
    // Here setting the cap is enough to resize, with the preferred width unchanged: the smaller of
    // 300 and 120 is used.
    fitter->maxWidth = 120;
    world.Step();
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetWidth(RT(content)), 120);
}

} // namespace
