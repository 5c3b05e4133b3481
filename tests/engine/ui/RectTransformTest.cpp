/*
 * Checks how anchors, pivot, anchored position and size delta become rectangles, world corners and
 * screen points, and how cameras are looked up by tag and layer. The fixture puts a 400 x 200
 * parent at the centre of an unscaled 1000 x 2000 overlay, so one world unit is one pixel and
 * expected corners can be worked out by hand. Tests build children under that parent or under the
 * root, change one property, then read the corners back. Where the parent is resized or the canvas
 * is scaled, checks use absolute coordinates, because the relative helper relies on the initial
 * placement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/components/Camera.h"
#include "engine/objects/LayerMask.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Compares each axis within 1e-3, since anchor fractions leave rounding errors. The label names
// the table row or step, and a mismatch does not stop the test, so the remaining checks still
// report.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// x and y are the lower-left corner measured from the pivot, so a centred 100 x 50 rectangle
// starts at (-50, -25).
void ExpectRect(Engine::Rect actual, Engine::Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiRectMath : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 400 x 200 in the middle of the 1000 x 2000 screen: its lower-left corner is (300, 900).
        parent = MakeBox("parent", root(), {0, 0}, {400, 200});
    }
    // A corner of child relative to the parent's lower-left corner.
    static Vector2 Rel(Vector3 world) { return {world.x - 300, world.y - 900}; }
    // Rel() hard-codes this object's initial lower-left corner. A test that resizes it or changes
    // its pivot has to compare world coordinates directly.
    GameObject* parent = nullptr;
};

// Anchors and pivot are fractions, of the parent and of the rectangle itself; position and
// sizeDelta are in units. The size is the anchor span plus sizeDelta, and rect starts at minus
// pivot times size.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Engine::Rect rect;            // expected local rectangle
    Vector2 bottomLeft, topRight; // expected corners, relative to the parent's lower-left
};

// Worked for "stretch with insets": the anchors span 400 x 200, and adding (-20, -40) gives 380 x
// 160. The pivot sits at (200, 100), so the corners are (200 - 190, 100 - 80) = (10, 20) and (390,
// 180). In "top strip" both y anchors are 1, so the height is sizeDelta's 30 alone, hanging down
// from 200 - 10 = 190.
const PlacementCase kPlacements[] = {
    {"centred",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {150, 75},
     {250, 125}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {0, 0, 30, 40}, {10, 20}, {40, 60}},
    {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}, {400, 200}},
    {"stretch with insets",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -40},
     {-190, -80, 380, 160},
     {10, 20},
     {390, 180}},
    {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}, {-200, -30, 400, 30}, {0, 160}, {400, 190}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {50, 50},
     {-50, -50, 50, 50},
     {345, 145},
     {395, 195}},
    {"off-centre pivot",
     {.5f, .5f},
     {.5f, .5f},
     {.25f, .75f},
     {0, 0},
     {100, 100},
     {-25, -75, 100, 100},
     {175, 25},
     {275, 125}},
    {"left column stretched vertically",
     {0, 0},
     {0, 1},
     {0, .5f},
     {20, 0},
     {60, -20},
     {0, -90, 60, 180},
     {20, 10},
     {80, 190}},
};

} // namespace

TEST_F(UiRectMath, AnchorsPivotAndSizeGiveTheRectangleAndItsCorners) {
    for (const auto& c : kPlacements) {
        GameObject* child =
            MakeRect(c.name, parent->transform(), c.anchorMin, c.anchorMax, c.position, c.sizeDelta, c.pivot);
        RectTransform* rt = RT(child);
        ExpectRect(rt->rect(), c.rect, c.name);
        auto corners = rt->GetWorldCorners();
        // Corners run clockwise from the lower-left: lower-left, upper-left, upper-right,
        // lower-right. Other tests rely on this order when they index 0, 1 or 2.
        ExpectNear(Rel(corners[0]), c.bottomLeft, c.name);
        ExpectNear(Rel(corners[1]), {c.bottomLeft.x, c.topRight.y}, c.name);
        ExpectNear(Rel(corners[2]), c.topRight, c.name);
        ExpectNear(Rel(corners[3]), {c.topRight.x, c.bottomLeft.y}, c.name);
        ExpectNear(rt->anchoredPosition(), c.position, c.name);
        // The offsets are the edges relative to the anchors.
        ExpectNear(rt->offsetMin(), c.position - Vector2::Scale(c.sizeDelta, c.pivot), c.name);
        // For "stretch with insets" the offsets come out as (10, 20) and (-10, -20): positive
        // moves an edge right or up from its anchor, so an inset at the upper-right is negative.
        ExpectNear(rt->offsetMax(), c.position + Vector2::Scale(c.sizeDelta, Vector2::one() - c.pivot),
                   c.name);
    }
}

TEST_F(UiRectMath, SettingOffsetsMovesOnlyTheEdgesGiven) {
    RectTransform* rt = RT(MakeRect("panel", parent->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}));
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60. The anchored
    // position is offsetMin plus pivot times size delta, here 10 - 20 and 20 - 30.
    ExpectNear(rt->sizeDelta(), {-40, -60}, "size delta");
    ExpectNear(rt->anchoredPosition(), {-10, -10}, "anchored position");
    auto corners = rt->GetWorldCorners();
    ExpectNear(Rel(corners[0]), {10, 20}, "lower-left");
    ExpectNear(Rel(corners[2]), {370, 160}, "upper-right");
    // Moving one corner has to change both size delta and anchored position; if just one were
    // updated, the upper-right corner would shift too.
    rt->SetOffsetMin({0, 0});
    ExpectNear(Rel(rt->GetWorldCorners()[0]), {0, 0}, "lower-left after");
    ExpectNear(Rel(rt->GetWorldCorners()[2]), {370, 160}, "upper-right kept");
}

TEST_F(UiRectMath, ResizingKeepsThePivotInPlace) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot;
        float leftBefore, rightBefore, leftAfter, rightAfter; // x of the edges, relative to the parent
    };
    // A 100-wide rectangle around x = 200 grows to 200 wide.
    const Case cases[] = {
        {"pivot left: grows to the right", {.5f, .5f}, {.5f, .5f}, {0, .5f}, 200, 300, 200, 400},
        {"pivot centre: grows both ways", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, 150, 250, 100, 300},
        {"pivot right: grows to the left", {.5f, .5f}, {.5f, .5f}, {1, .5f}, 100, 200, 0, 200},
        {"stretched, pivot centre", {.25f, 0}, {.5f, 1}, {.5f, .5f}, 100, 200, 50, 250},
    };
    for (const auto& c : cases) {
        // Width spanned by the anchors. Subtracting it from 100 makes each rectangle 100 wide
        // whatever its anchors: the stretched case spans 100 and gets a size delta of 0.
        float width = (c.anchorMax.x - c.anchorMin.x) * 400;
        GameObject* child = MakeRect(c.name, parent->transform(), c.anchorMin, c.anchorMax, {0, 0},
                                     {100 - width, 20}, c.pivot);
        RectTransform* rt = RT(child);
        // Put the left edge where the case says.
        rt->SetAnchoredPosition(
            {c.leftBefore - (rt->GetWorldCorners()[0].x - 300) + rt->anchoredPosition().x, 0});
        // The starting edges are a precondition for the growth checks, so a mismatch ends the test
        // here.
        ASSERT_NEAR(Rel(rt->GetWorldCorners()[0]).x, c.leftBefore, 1e-3f) << c.name;
        ASSERT_NEAR(Rel(rt->GetWorldCorners()[2]).x, c.rightBefore, 1e-3f) << c.name;
        // Takes the final width, not the size delta. In the stretched case the delta must become
        // 200 - 100 = 100, and the pivot at x = 150 stays put while the edges move to 50 and 250.
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
        EXPECT_NEAR(rt->rect().width, 200, 1e-3f) << c.name;
        EXPECT_NEAR(Rel(rt->GetWorldCorners()[0]).x, c.leftAfter, 1e-3f) << c.name;
        EXPECT_NEAR(Rel(rt->GetWorldCorners()[2]).x, c.rightAfter, 1e-3f) << c.name;
    }
}

TEST_F(UiRectMath, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
    // Three kinds of dependency: a child pinned to a corner, one stretched over the parent, and a
    // grandchild that can be right only if the stretched rectangle is updated as well.
    RectTransform* corner =
        RT(MakeRect("corner", parent->transform(), {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1}));
    RectTransform* fill = RT(MakeRect("fill", parent->transform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20}));
    RectTransform* inner =
        RT(MakeRect("inner", fill->transform(), {0, 1}, {0, 1}, {5, -5}, {10, 10}, {0, 1}));

    RT(parent)->SetSizeDelta({600, 400}); // lower-left moves to (200, 800)
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    Vector3 cornerTR = corner->GetWorldCorners()[2];
    EXPECT_NEAR(cornerTR.x, 200 + 600 - 10, 1e-3f);
    EXPECT_NEAR(cornerTR.y, 800 + 400 - 10, 1e-3f);
    EXPECT_NEAR(fill->rect().width, 580, 1e-3f);
    // The fill is inset by 10 on each side (600 - 20 = 580), and the inner box sits another 5 in
    // from its upper-left corner.
    Vector3 innerTL = inner->GetWorldCorners()[1];
    EXPECT_NEAR(innerTL.x, 200 + 10 + 5, 1e-3f);
    EXPECT_NEAR(innerTL.y, 800 + 400 - 10 - 5, 1e-3f);

    // Changing the pivot keeps the anchored position: the rectangle moves.
    RT(parent)->SetPivot({0, 0});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    // The anchor point is the screen centre, x = 500. With the pivot at the lower-left, that
    // corner lands there instead of at 200.
    EXPECT_NEAR(RT(parent)->GetWorldCorners()[0].x, 500, 1e-3f);
}

TEST_F(UiRectMath, InsetFromParentEdgeAndReparentingKeepTheWorldPlace) {
    RectTransform* rt = RT(MakeBox("bar", parent->transform(), {0, 0}, {10, 10}));
    // The inset is measured inwards from the named edge, so the top ends up at 200 - 15 = 185.
    // Each call sets one axis, which is why two are needed to place the bar.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 40);
    EXPECT_NEAR(Rel(rt->GetWorldCorners()[1]).y, 200 - 15, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 40, 1e-3f);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 25, 60);
    EXPECT_NEAR(Rel(rt->GetWorldCorners()[0]).x, 25, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 60, 1e-3f);

    // Taken before the move, because the new parent is centred elsewhere, at (200, 1500), and the
    // anchored position has to change for the corner to stay.
    Vector3 before = rt->GetWorldCorners()[0];
    GameObject* other = MakeBox("other", root(), {-300, 500}, {100, 100});
    rt->SetParent(other->transform(), true);
    Vector3 after = rt->GetWorldCorners()[0];
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(UiRectMath, ARootCanvasCoversTheScreenInReferenceUnits) {
    RectTransform* rt = RT(canvasObject);
    ExpectRect(rt->rect(), {-500, -1000, 1000, 2000}, "unscaled");
    ExpectNear(Vector2(rt->GetWorldCorners()[0]), {0, 0}, "lower-left at the screen origin");

    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    struct Case {
        int w, h;
        float match, factor;
    };
    // Match 0 uses the width ratio, 1080 / 1080 = 1, and match 1 the height ratio, 2340 / 1920 =
    // 1.21875. In the last row both ratios are 0.5, so the match value makes no difference.
    const Case cases[] = {
        {1080, 2340, 0.0f, 1.0f},
        {1080, 2340, 1.0f, 1.21875f},
        {1080, 2340, 0.5f, 1.1039701f}, // the geometric mean of the two
        {540, 960, 0.3f, 0.5f},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas rectangle is in reference units, the world corners in pixels. At factor
        // 1.21875 the rectangle is 1920 high, which multiplies back to 2340.
        EXPECT_NEAR(rt->rect().width * c.factor, float(c.w), 1e-2f);
        EXPECT_NEAR(rt->rect().height * c.factor, float(c.h), 1e-2f);
        ExpectNear(Vector2(rt->GetWorldCorners()[2]), {float(c.w), float(c.h)},
                   "upper-right at the screen corner");
    }
}

TEST_F(UiRectMath, ACameraCanvasConvertsBetweenScreenAndRectangles) {
    GameObject* camObject = GameObject::Create("UICamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10;
    // With the camera at z = -10 and a plane distance of 10, the canvas plane falls on z = 0, as
    // the box position confirms below.
    camObject->transform()->SetPosition({3, 4, -10});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(10);
    canvas->SetWorldCamera(cam);

    RectTransform* box = RT(MakeBox("box", root(), {100, 200}, {100, 100}));
    Engine::Rect screen = RectTransformUtility::ScreenRect(box, cam);
    // The box centre is (500 + 100, 1000 + 200) = (600, 1200) in pixels, so it covers 550 to 650
    // across; x = 700 is outside, and (560, 1240) is (-40, 40) from the centre.
    ExpectRect(screen, {550, 1150, 100, 100}, "screen rectangle");
    EXPECT_NEAR(box->position().z, 0, 1e-4f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {600, 1200}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {700, 1200}, cam));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {560, 1240}, cam, local));
    ExpectNear(local, {-40, 40}, "local point");
    // The third component is the distance from the camera, here the canvas plane.
    Vector3 world = cam->ScreenToWorldPoint({560, 1240, 10});
    ExpectNear(RectTransformUtility::WorldToScreenPoint(cam, world), {560, 1240}, "round trip");
}

TEST_F(UiRectMath, AnchoredPositionsHoldAcrossParentsAndTakeLocalWrites) {
    RectTransform* badge =
        RT(MakeRect("badge", parent->transform(), {1, 1}, {1, 1}, {-10, -10}, {20, 20}, {1, 1}));
    GameObject* small = MakeBox("small", root(), {0, -500}, {100, 100}); // lower-left (450, 450)

    // Moved without keeping its world place, it keeps its place by the anchors of the new parent.
    badge->SetParent(small->transform(), false);
    EXPECT_EQ(badge->anchoredPosition(), Vector2(-10, -10));
    EXPECT_NEAR(badge->GetWorldCorners()[2].x, 450 + 100 - 10, 1e-3f);
    EXPECT_NEAR(badge->GetWorldCorners()[2].y, 450 + 100 - 10, 1e-3f);

    // A local position written through the plain transform interface becomes the anchored one.
    badge->SetLocalPosition({0, 0, 0}); // the pivot at the parent's centre
    // The anchor is the parent's upper-right corner, 50 right of and above its centre, so a pivot
    // at the centre reads as (-50, -50).
    EXPECT_EQ(badge->anchoredPosition(), Vector2(-50, -50));
    RT(small)->SetSizeDelta({300, 300});
    EXPECT_EQ(badge->anchoredPosition(), Vector2(-50, -50));
    EXPECT_NEAR(badge->position().x, 500 + 150 - 50, 1e-3f) << "placed by the anchors, in the grown parent";
}

TEST_F(UiRectMath, CamerasAreFoundByTagAndByTheLayersTheyShow) {
    GameObject* a = GameObject::Create("World camera");
    auto* world = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("Particle camera");
    auto* particles = b->AddComponent<Camera>();
    LayerMask::RegisterLayer(9, "UI Particle");
    // The name must be registered before the mask is built. An unknown name adds no bit, so the
    // mask is exactly bit 9.
    particles->cullingMask = LayerMask::GetMask({"UI Particle", "no such layer"});
    EXPECT_EQ(LayerMask::NameToLayer("UI Particle"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(particles->cullingMask, 1 << 9);
    EXPECT_TRUE(particles->SeesLayer(9));
    EXPECT_FALSE(particles->SeesLayer(5));
    EXPECT_TRUE(world->SeesLayer(41)); // layer 41 is bit 9 too
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, particles}));
    // Neither camera carries the tag yet, so there is no main camera even though two are active.
    EXPECT_EQ(Camera::main(), nullptr);
    a->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), world);
    b->SetActive(false);
    // Deactivating the object takes its camera out of the list.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    // Layer names are shared static state, so the added one is removed before other tests run. The
    // checks above do not abort on failure, so this line is still reached.
    LayerMask::ResetToBuiltIn();
    EXPECT_EQ(LayerMask::NameToLayer("UI Particle"), -1);
}
