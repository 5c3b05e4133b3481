/*
 * Checks the scene, value, layout and LOD helpers by building small object trees in memory and
 * reading back what the helpers changed. The fixture gives a test its own Testing::World, and
 * MakeScene adds a posed parent plus a template for the instantiation tests to copy. Where
 * destruction is tested, Ref handles watch the objects, and world.Step() has to run before they
 * turn false. The low-end flag and the screen size are static state shared between tests, so the
 * fixture puts them back. Tests of plain values need no world and stand in a separate suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/components/LODGroup.h"
#include "engine/components/Render.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Absolute tolerance for positions, scales and quaternion parts. Poses here pass through rotations
// and parent scales in float arithmetic, so exact comparison would be too strict.
constexpr float kEps = 1e-3f;

// Gives null when the object still has a plain Transform. Callers use the result unchecked, so
// pass objects made by UiObject or ones that were given a RectTransform themselves.
RectTransform* RT(GameObject* go) {
    return dynamic_cast<RectTransform*>(go->transform());
}

// Adding the RectTransform makes it the object's transform, which is what RT() relies on. With no
// parent the object becomes a scene root.
GameObject* UiObject(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// A quaternion and its negation describe the same rotation, so w may come out as 1 or -1 and is
// compared without its sign.
void ExpectIdentity(Quaternion q) {
    EXPECT_NEAR(std::fabs(q.w), 1.0f, kEps);
    EXPECT_NEAR(q.x, 0.0f, kEps);
    EXPECT_NEAR(q.y, 0.0f, kEps);
    EXPECT_NEAR(q.z, 0.0f, kEps);
}

// An empty component with two uses: a component template for the InstantiateAsChild overloads, and
// a type CopyComponentInChildren has no copier for.
struct Marker : Behaviour {};

class ScenicExtensionsTest : public ::testing::Test {
protected:
    // The flag is static and decides whether instantiation changes materials, so a value left by
    // another test would alter results here.
    void SetUp() override { OrvCore::OrvLODManager::isLowEndDevice = false; }
    // Runs after a failed assertion too, so a test that switched the flag or the resolution cannot
    // pass it on to the next one.
    void TearDown() override {
        OrvCore::OrvLODManager::isLowEndDevice = false;
        Screen::Reset();
    }

    // A posed parent (moved, turned and scaled) and a template whose own pose differs in all three.
    void MakeScene() {
        // The parent's pose makes local and world values differ. A copy that kept its world scale
        // of 3 under this parent would show a local scale of 1.5, and the checks would catch it.
        parent = GameObject::Create("parent");
        parent->transform()->SetLocalPosition({10, 20, 0});
        parent->transform()->SetLocalEulerAngles({0, 0, 90});
        parent->transform()->SetLocalScale({2, 2, 2});
        // The template is a factory, registered before the Load below can find it. Its two
        // children serve the shader test: "Art" has a sprite and qualifies for the fast material,
        // "Label" is a text and does not.
        Resources::RegisterTemplate("Test/Tile", [] {
            auto* root = GameObject::Create("Tile");
            root->transform()->SetLocalPosition({5, 6, 7});
            root->transform()->SetLocalEulerAngles({0, 0, 45});
            root->transform()->SetLocalScale({3, 3, 3});
            root->AddComponent<Marker>();
            auto* art = GameObject::Create("Art", root->transform());
            art->AddComponent<RectTransform>();
            art->AddComponent<Image>()->SetSprite(Sprite::Create("tile", {10, 10}));
            auto* label = GameObject::Create("Label", root->transform());
            label->AddComponent<RectTransform>();
            label->AddComponent<RichLabel>();
            return root;
        });
        prefab = Resources::Load("Test/Tile");
    }

    // Checks what the instantiation forms have in common: parent, clone name, local scale and
    // local position. Rotation is left to the caller because one form treats it differently.
    void ExpectPlacedCopy(Transform* copy) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->parent(), parent->transform());
        EXPECT_EQ(copy->gameObject()->name, "Tile(Clone)");
        ExpectNear(copy->localScale(), {3, 3, 3});
        ExpectNear(copy->localPosition(), {5, 6, 7});
    }

    // Owns the scene for the length of one test. The two pointers below are plain observers into
    // it and must not be deleted or kept past the test.
    Testing::World world;
    GameObject* parent = nullptr;
    GameObject* prefab = nullptr;
};

// Collects copies from the overloads taking a game object, a transform, a component or a plain
// Object, with the parent given as transform or as object, and holds them to one set of rules.
TEST_F(ScenicExtensionsTest, EveryChildFormCopiesLocalScaleThenPositionButNotRotation) {
    MakeScene();
    const Marker* marker = prefab->GetComponent<Marker>();
    std::vector<Transform*> copies;
    copies.push_back(ScenicExtensions::InstantiateAsChild(parent->transform(), prefab)->transform());
    copies.push_back(ScenicExtensions::InstantiateAsChild(parent, prefab)->transform());
    copies.push_back(ScenicExtensions::InstantiateAsChild(parent->transform(), prefab->transform()));
    copies.push_back(ScenicExtensions::InstantiateAsChild(parent, prefab->transform()));
    // The component overload copies the whole game object and returns the matching component of
    // the copy, hence the check that it differs from the template's own.
    Marker* fromComponent = ScenicExtensions::InstantiateAsChild(parent->transform(), marker);
    ASSERT_NE(fromComponent, nullptr);
    EXPECT_NE(fromComponent, marker);
    copies.push_back(fromComponent->transform());
    copies.push_back(ScenicExtensions::InstantiateAsChild(parent, marker)->transform());
    // The cast to const Object* selects the general overload; without it the GameObject overload
    // would be the better match. The result comes back as Object and has to be cast down again.
    auto* anyObject = dynamic_cast<GameObject*>(
        ScenicExtensions::InstantiateAsChild(parent->transform(), static_cast<const Object*>(prefab)));
    ASSERT_NE(anyObject, nullptr);
    copies.push_back(anyObject->transform());
    for (Transform* copy : copies) {
        SCOPED_TRACE(copies.size());
        ExpectPlacedCopy(copy);
        // Made at the parent's rotation and attached keeping it: the template's 45 degrees are gone.
        ExpectIdentity(copy->localRotation());
    }
    // The object-parent form of any object starts from the template's own pose instead.
    auto* component = dynamic_cast<Marker*>(
        ScenicExtensions::InstantiateAsChild(parent, static_cast<const Object*>(marker)));
    ASSERT_NE(component, nullptr);
    ExpectPlacedCopy(component->transform());
}

TEST_F(ScenicExtensionsTest, MissingTemplatesGiveNothing) {
    MakeScene();
    // The casts pick the overload, since a bare nullptr would fit several. A null template yields
    // null, and the child count below shows that no empty object was left under the parent.
    EXPECT_EQ(ScenicExtensions::InstantiateAsChild(parent, static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(ScenicExtensions::InstantiateAsChild(parent, static_cast<const Marker*>(nullptr)), nullptr);
    EXPECT_EQ(ScenicExtensions::InstantiateAsChild(parent, static_cast<const Object*>(nullptr)), nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(ScenicExtensionsTest, BothFixesRunOnTheCopy) {
    MakeScene();
    // Made while the flag is off, so its image keeps an empty material. It stays in the scene as a
    // witness for whether later calls reach a sibling.
    GameObject* plain = ScenicExtensions::InstantiateAsChild(parent, prefab);
    EXPECT_EQ(plain->transform()->Find("Art")->GetComponent<Image>()->material, "");
    // The template fix lives on the resource manager's instance, which the call creates.
    EXPECT_TRUE(OrvCore::OrvResourceManager::HasInstance());

    OrvCore::OrvLODManager::isLowEndDevice = true;
    // The flag is read at the time of the call, so the same template now gives a copy whose image
    // uses the fast material.
    GameObject* copy = ScenicExtensions::InstantiateAsChild(parent, prefab);
    EXPECT_EQ(copy->transform()->Find("Art")->GetComponent<Image>()->material, "FastUI");
    EXPECT_EQ(copy->transform()->Find("Label")->GetComponent<RichLabel>()->material, "")
        << "texts keep theirs";
    // The copy's own fix does not reach its siblings...
    EXPECT_EQ(plain->transform()->Find("Art")->GetComponent<Image>()->material, "");
    // ...but the transform form treats the parent's whole subtree.
    ScenicExtensions::InstantiateAsChild(parent->transform(), prefab->transform());
    EXPECT_EQ(plain->transform()->Find("Art")->GetComponent<Image>()->material, "FastUI");
}

// Builds one graphic per reason for being skipped, plus an inactive one that must still be
// treated, and runs the material fix over the whole tree once.
TEST_F(ScenicExtensionsTest, FastShaderSkipsMaskedForeignAndSpritelessGraphics) {
    OrvCore::OrvLODManager::isLowEndDevice = true;
    auto* root = UiObject("root");
    auto* masked = UiObject("masked", root->transform());
    masked->AddComponent<Image>()->SetSprite(Sprite::Create("m", {4, 4}));
    masked->AddComponent<Mask>();
    // Sits below the Mask rather than on it, so the skip has to come from looking up the hierarchy
    // and not just at the object itself.
    auto* inner = UiObject("inner", masked->transform());
    auto* innerImage = inner->AddComponent<Image>();
    innerImage->SetSprite(Sprite::Create("i", {4, 4}));
    auto* custom = UiObject("custom", root->transform());
    auto* customImage = custom->AddComponent<Image>();
    customImage->SetSprite(Sprite::Create("c", {4, 4}));
    // A material that is already set marks the graphic as foreign, and the fix must not overwrite
    // it.
    customImage->material = "Glow";
    auto* empty = UiObject("empty", root->transform());
    // An Image without a sprite is skipped, whereas the RawImage below has no texture set and is
    // treated all the same.
    auto* emptyImage = empty->AddComponent<Image>();
    auto* hidden = UiObject("hidden", root->transform());
    auto* hiddenRaw = hidden->AddComponent<RawImage>();
    hidden->SetActive(false);

    OrvCore::OrvResourceManager::ApplyFastUIShaderToChildren(root);
    EXPECT_EQ(innerImage->material, "");
    EXPECT_EQ(customImage->material, "Glow");
    EXPECT_EQ(emptyImage->material, "");
    EXPECT_EQ(hiddenRaw->material, "FastUI") << "inactive graphics are treated too";

    OrvCore::OrvLODManager::isLowEndDevice = false;
    // A RawImage like the hidden one, which did qualify. Its empty material after the second run
    // can therefore be put down to the flag being off.
    auto* later = UiObject("later", root->transform())->AddComponent<RawImage>();
    OrvCore::OrvResourceManager::ApplyFastUIShaderToChildren(root);
    EXPECT_EQ(later->material, "");
}

TEST_F(ScenicExtensionsTest, DestroyAllChildrenEmptiesAtOnceAndDestroysAtTheEndOfTheFrame) {
    auto* box = GameObject::Create("box");
    ScenicExtensions::DestroyAllChildren(box->transform()); // nothing to do
    EXPECT_EQ(box->transform()->childCount(), 0);
    // Ref turns false once its object is destroyed. A raw pointer could not be asked that without
    // touching freed memory.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = GameObject::Create("child" + std::to_string(i), box->transform());
        // One child is inactive, to show that the helper does not pass over such children.
        if (i == 1) {
            child->SetActive(false);
        }
        children.emplace_back(child);
    }
    ScenicExtensions::DestroyAllChildren(box->transform());
    // The children are detached at once although they still exist, so a caller can refill the
    // parent in the same frame and count just the new ones.
    EXPECT_EQ(box->transform()->childCount(), 0);
    for (auto& child : children) {
        EXPECT_TRUE(child) << "still there until the frame ends";
    }
    // Ends the frame, which is when the deferred destruction takes place.
    world.Step();
    for (auto& child : children) {
        EXPECT_FALSE(child);
    }
}

TEST_F(ScenicExtensionsTest, TickTowardsNeverOvershoots) {
    // TickTowards multiplies its rates by the frame time, so one frame of a known length has to
    // run first. At 0.25 s a rate of 4 becomes a step of 1.
    world.Step(1, 0.25f); // frame time 0.25 s
    struct Case {
        float val, target, up, down, expected;
    } cases[] = {
        {0, 10, 4, 4, 1}, {9.5f, 10, 4, 4, 10},  {10, 0, -4, -4, 9},    {1, 0, 1, 8, 0},
        {5, 5, 3, 3, 5},  {0, 10, 2, 100, 0.5f}, {10, 0, 100, 2, 9.5f},
    };
    // The direction picks the rate: 0 to 10 with up 2 and down 100 moves by 2 x 0.25 = 0.5. A step
    // past the target stops on it: 9.5 + 1 gives 10, and 1 - 2 gives 0. The sign of a rate is
    // ignored, so 10 to 0 at -4 still reaches 9.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ScenicExtensions::TickTowards(c.val, c.target, c.up, c.down), c.expected)
            << c.val << " -> " << c.target;
    }
    // With the down rate left out, a single rate serves; its size counts, not its sign: 6 x 0.25 =
    // 1.5.
    EXPECT_FLOAT_EQ(ScenicExtensions::TickTowards(0, 10, -6), 1.5f);
}

// Uses TEST with another suite name because GoogleTest does not let TEST and TEST_F share a suite.
TEST(ScenicExtensionsValues, HexTextAndUnixSeconds) {
    // Channels are cut, not rounded: 0.5 x 255 = 127.5 becomes 127, or 7F. Alpha is left out of
    // the text.
    EXPECT_EQ(ScenicExtensions::ToHexString({1, 0.5f, 0, 0.25f}), "FF7F00");
    EXPECT_EQ(ScenicExtensions::ToHexString({0, 0, 0, 1}), "000000");
    // 0.2 and 0.4 give 51 and 102, which are 33 and 66 in hex; 1.5 is clamped to FF instead of
    // spilling into a third digit.
    EXPECT_EQ(ScenicExtensions::ToHexString({0.2f, 0.4f, 1.5f, 1}), "3366FF");

    EXPECT_EQ(ScenicExtensions::UnixTimestamp(DateTime(1970, 1, 1, DateTimeKind::Utc)), 0u);
    // One day and thirty seconds: 86400 + 30.
    EXPECT_EQ(ScenicExtensions::UnixTimestamp(DateTime(1970, 1, 2, 0, 0, 30, DateTimeKind::Utc)), 86'430u);
    // The 999 milliseconds are dropped, and a Local time is taken at face value with no zone
    // shift, so the result is the same on any machine.
    EXPECT_EQ(ScenicExtensions::UnixTimestamp(DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Local)), 1u);
    // The result is an unsigned 32-bit number. Times before 1970 stop at 0, and the year 2200,
    // about 7.26 billion seconds, stops at the largest value instead of wrapping round.
    EXPECT_EQ(ScenicExtensions::UnixTimestamp(DateTime(1969, 12, 31, DateTimeKind::Utc)), 0u);
    EXPECT_EQ(ScenicExtensions::UnixTimestamp(DateTime(2200, 1, 1, DateTimeKind::Utc)), 4'294'967'295u);
}

TEST(ScenicExtensionsValues, ArraySearches) {
    std::vector<int> values{3, 8, 5, 8, 1};
    auto big = [](int v) { return v > 4; };
    EXPECT_EQ(ScenicExtensions::Find(values, big), 8);
    // No match gives the element type's default value. For int that is 0, which looks the same as
    // a found 0; use FindIndexes or IndexOf where the difference matters.
    EXPECT_EQ(ScenicExtensions::Find(values, [](int v) { return v > 100; }), 0);
    // Keeps the order and the repeated 8; the index form below returns the places of the same
    // three elements.
    EXPECT_EQ(ScenicExtensions::FindAll(values, big), (std::vector<int>{8, 5, 8}));
    EXPECT_EQ(ScenicExtensions::FindIndexes(values, big), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ScenicExtensions::IndexOf(values, 8), 1);
    EXPECT_EQ(ScenicExtensions::IndexOf(values, 7), -1);

    std::vector<int> none, one{4};
    // Empty and one-element lists are the edge cases of a shuffle, where there is no pair to swap.
    RectTransformExtensions::Shuffle(none);
    RectTransformExtensions::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{4});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    RectTransformExtensions::Shuffle(many);
    // A shuffle may give any order, the old one included, so sorting first checks just that no
    // element was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ScenicExtensionsTest, LayersSearchesAndAxisSetters) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    // Two objects are named "target", this one deeper but in the earlier branch. A breadth-first
    // search would meet the other one first, so the result below tells the two orders apart.
    auto* hidden = GameObject::Create("target", a->transform());
    hidden->SetActive(false);
    auto* later = GameObject::Create("target", root->transform());
    ScenicExtensions::ChangeLayer(root, 5);
    for (GameObject* go : {root, a, hidden, later}) {
        EXPECT_EQ(go->layer, 5) << go->name;
    }
    EXPECT_EQ(ScenicExtensions::FindInChildren(root, "target"), hidden) << "depth first, inactive included";
    EXPECT_EQ(ScenicExtensions::FindInChildren(root, "root"), root);
    EXPECT_EQ(ScenicExtensions::FindInChildren(root, "none"), nullptr);

    Transform* t = a->transform();
    t->SetLocalPosition({1, 2, 3});
    // The setters touch one axis and leave the rest: {1, 2, 3} becomes {1, 7, 3}, then {3, 7, 3},
    // then {3, 7, 2}.
    ScenicExtensions::SetLocalPositionY(t, 7);
    ScenicExtensions::AddLocalPositionX(t, 2);
    ScenicExtensions::AddLocalPositionZ(t, -1);
    ExpectNear(t->localPosition(), {3, 7, 2});
    ScenicExtensions::SetLocalScaleZ(t, 4);
    ExpectNear(t->localScale(), {1, 1, 4});
}

TEST_F(ScenicExtensionsTest, SetSizeGrowsAroundThePivotWhateverTheAnchors) {
    auto* parentRect = UiObject("parent");
    RT(parentRect)->SetSizeDelta({400, 400});
    struct Case {
        Vector2 anchorMin, anchorMax, pivot;
        // Growth is shared out by the pivot: with pivot x 0.25 the left edge moves 0.25 x 60 = 15
        // to the left and the right edge 45 to the right.
        float leftMove, rightMove; // how far each edge moves when the width grows by 60
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, 0, 60},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, -30, 30},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, -60, 0},
        {{0, 0}, {1, 1}, {0.25f, 0.5f}, -15, 45},
    };
    for (const Case& c : cases) {
        auto* go = UiObject("child", parentRect->transform());
        RectTransform* rt = RT(go);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        // The size delta is measured against the span of the anchors. With stretched anchors the
        // 400 wide parent and a delta of -300 give 100, and 400 - 350 gives 50, so the rect starts
        // at the same size in both branches.
        if (c.anchorMin == c.anchorMax) {
            rt->SetSizeDelta({100, 50});
        } else {
            rt->SetSizeDelta({-300, -350});
        }
        auto before = rt->GetWorldCorners();
        Vector3 pivotBefore = rt->position();
        // The width is asked for as the real width, not as a delta, which is why adding 60 has the
        // same meaning for fixed and stretched anchors.
        RectTransformExtensions::SetWidth(rt, RectTransformExtensions::GetWidth(rt) + 60);
        auto after = rt->GetWorldCorners();
        EXPECT_NEAR(after[0].x - before[0].x, c.leftMove, kEps);
        EXPECT_NEAR(after[3].x - before[3].x, c.rightMove, kEps);
        EXPECT_NEAR(after[0].y, before[0].y, kEps) << "the height is untouched";
        ExpectNear(rt->position(), pivotBefore);
    }
}

TEST_F(ScenicExtensionsTest, CornerSettersPutThatCornerAtThePoint) {
    auto* parentRect = UiObject("parent");
    auto* go = UiObject("child", parentRect->transform());
    RectTransform* rt = RT(go);
    rt->SetSizeDelta({80, 40});
    // Off centre on both axes, so a setter that ignored the pivot would miss. To bring the
    // bottom-left corner of this 80 x 40 rect to (12, -7), the pivot has to go to (12 + 20, -7 +
    // 30) = (32, 23).
    rt->SetPivot({0.25f, 0.75f});
    rt->SetLocalPosition({0, 0, 9});
    struct Case {
        void (*set)(RectTransform*, Vector2);
        int corner; // bottom-left, top-left, top-right, bottom-right
    } cases[] = {
        {&RectTransformExtensions::SetLeftBottomPosition, 0},
        {&RectTransformExtensions::SetLeftTopPosition, 1},
        {&RectTransformExtensions::SetRightTopPosition, 2},
        {&RectTransformExtensions::SetRightBottomPosition, 3},
    };
    for (const Case& c : cases) {
        // The cases share one rect, each starting where the last one left it. World corners can be
        // compared with the point directly because the parent sits unscaled at the origin.
        c.set(rt, {12, -7});
        Vector3 corner = rt->GetWorldCorners()[std::size_t(c.corner)];
        EXPECT_NEAR(corner.x, 12, kEps) << c.corner;
        EXPECT_NEAR(corner.y, -7, kEps) << c.corner;
        // The setters take a two-dimensional point, so the depth set above has to survive.
        EXPECT_FLOAT_EQ(rt->localPosition().z, 9);
    }
    RectTransformExtensions::SetPositionOfPivot(rt, {3, 4});
    ExpectNear(rt->localPosition(), {3, 4, 9});
}

TEST_F(ScenicExtensionsTest, ScreenRectHasItsOriginAtTheTopLeft) {
    Screen::SetResolution(1000, 2000);
    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    // No frame is stepped in this test, so the canvas is brought up to date by hand once the
    // resolution is set.
    Canvas::ForceUpdateCanvases();
    auto* go = UiObject("panel", canvasObject->transform());
    RectTransform* rt = RT(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({100, 1700}); // bottom-left corner, 1800 up to its top
    // The rect's y is counted down from the top of the screen: its upper edge is at 1700 + 100 =
    // 1800, and 2000 - 1800 = 200.
    Rect r = RectTransformExtensions::GetScreenRect(rt, canvas);
    EXPECT_NEAR(r.x, 100, kEps);
    EXPECT_NEAR(r.y, 200, kEps);
    EXPECT_NEAR(r.width, 200, kEps);
    EXPECT_NEAR(r.height, 100, kEps);
}

TEST_F(ScenicExtensionsTest, CopyComponentCopiesRegisteredTypesOntoTheSameType) {
    auto* source = UiObject("source");
    auto* element = source->AddComponent<LayoutElement>();
    element->SetPreferredHeight(42);
    element->SetMinWidth(7);
    auto* group = source->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(12);
    source->AddComponent<Marker>();
    auto* destination = UiObject("destination");

    // The type asked for is looked up on the source, and its values are written to a component of
    // the destination, added there if it has none.
    auto* copy = RectTransformExtensions::CopyComponentInChildren<LayoutElement>(source, destination);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject(), destination);
    EXPECT_FLOAT_EQ(copy->preferredHeight(), 42);
    EXPECT_FLOAT_EQ(copy->minWidth(), 7);
    element->SetPreferredHeight(50);
    EXPECT_EQ(RectTransformExtensions::CopyComponentInChildren<LayoutElement>(source, destination), copy)
        << "the existing component is reused";
    EXPECT_FLOAT_EQ(copy->preferredHeight(), 50);
    // Asked as its base type, the copy still has the source's own type.
    auto* groupCopy = RectTransformExtensions::CopyComponentInChildren<LayoutGroup>(source, destination);
    // The cast has to be checked before the static_cast below, which would be undefined on another
    // layout type.
    ASSERT_NE(dynamic_cast<VerticalLayoutGroup*>(groupCopy), nullptr);
    EXPECT_FLOAT_EQ(static_cast<VerticalLayoutGroup*>(groupCopy)->spacing(), 12);
    // Null has two causes here: Marker is on the source but its type is not registered for
    // copying, and Image is registered or not but absent from the source.
    EXPECT_EQ(RectTransformExtensions::CopyComponentInChildren<Marker>(source, destination), nullptr);
    EXPECT_EQ(RectTransformExtensions::CopyComponentInChildren<Image>(source, destination), nullptr);
}

} // namespace

namespace {

TEST(LODGroupExtension, LevelsOfAnObjectAndWhatACameraSees) {
    Testing::World world;
    auto* groupObject = GameObject::Create("group");
    // The world size uses the largest axis scale by absolute value, here 4, so the negative z
    // tests that the sign does not matter.
    groupObject->transform()->SetLocalScale({1, 4, -2});
    auto* group = groupObject->AddComponent<LODGroup>();
    group->size = 2;
    auto* near = GameObject::Create("near", groupObject->transform());
    // Nested below "near" and not directly below the group, so the search for the group has to
    // climb more than one step.
    auto* far = GameObject::Create("far", near->transform());
    auto* stray = GameObject::Create("stray", groupObject->transform());
    auto* nearRenderer = near->AddComponent<MeshRenderer>();
    auto* farRenderer = far->AddComponent<MeshRenderer>();
    stray->AddComponent<MeshRenderer>();
    group->SetLODs(
        {{0.5f, {Ref<Renderer>(nearRenderer)}}, {0.1f, {Ref<Renderer>(farRenderer)}}, {0.01f, {}}});

    EXPECT_EQ(LODGroupExtension::GetLODid(near), 0);
    EXPECT_EQ(LODGroupExtension::GetLODid(far), 1);
    // The stray has a renderer below the group but is listed in no level. Being a child is not
    // enough: it has no level id, and the group lookup below gives null for it too.
    EXPECT_EQ(LODGroupExtension::GetLODid(stray), -1);
    EXPECT_EQ(LODGroupExtension::GetParentLODGroupComponent(far), group);
    EXPECT_EQ(LODGroupExtension::GetParentLODGroupGameObject(near), groupObject);
    EXPECT_EQ(LODGroupExtension::GetParentLODGroupComponent(stray), nullptr);
    EXPECT_FLOAT_EQ(LODGroupExtension::GetWorldSpaceSize(group), 8); // scale 4 x size 2
    // The highest level index, not the number of levels: three levels give 2.
    EXPECT_EQ(LODGroupExtension::GetMaxLOD(group), 2);

    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->fieldOfView = 90; // tan(45) = 1: relative height = 4 / distance
    struct Case {
        float distance;
        int level;
    } cases[] = {{5, 0}, {8, 0}, {20, 1}, {200, 2}, {1000, 2}};
    // A level holds while the relative height is at least its threshold. Distance 8 gives exactly
    // 0.5 and stays at level 0, 20 gives 0.2 for level 1, and 200 gives 0.02 for level 2. At 1000
    // the height of 0.004 is below the last threshold, yet the last level is still returned.
    for (const Case& c : cases) {
        camera->transform()->SetPosition({0, 0, -c.distance});
        EXPECT_EQ(LODGroupExtension::GetVisibleLOD(group, camera), c.level) << c.distance;
    }
    camera->orthographic = true;
    camera->orthographicSize = 10;
    // An orthographic view ignores the distance: 8 x 0.5 / 10 = 0.4, whatever the 123 says.
    EXPECT_FLOAT_EQ(LODGroupExtension::DistanceToRelativeHeight(camera, 123, 8), 0.4f);
}

} // namespace
