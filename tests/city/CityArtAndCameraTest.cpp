// The city's building art from its sample bundles (served as on-demand content): the package load,
// sprite requests before and after the atlas is there, fallbacks, objects, bundles switched off and
// unloading. The two cameras' projection, the parallax layers and the scroll view's drag override;
// the move-mode blink and the boost pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/visuals/VisualsTesting.h"
#include "city/CityODBManager.h"
#include "city/views/BuildingHighlights.h"
#include "city/views/CityCamController.h"
#include "city/views/CityView.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"

namespace {

// Fixture that serves the two sample bundles from a content server but starts no load. A test can
// therefore queue requests first and choose when the bundles arrive. The base fixture supplies the
// world that the tests step and pump.
class CityArt : public ContentTesting::ContentTest {
protected:
    CityArt() {
        LodReady();
        VisualsTesting::Files files;
        for (const std::string& name : {CityODBManager::BundleName(), CityODBManager::TextureBundleName()}) {
            // A missing sample file shows up here as an empty entry. The check is non-fatal
            // because googletest's ASSERT macros cannot be used in a constructor, so the tests
            // still run and would fail later on their own waits.
            files[name] = VisualsTesting::SampleBundle(name);
            EXPECT_FALSE(files[name].empty()) << name;
        }
        VisualsTesting::ServeOnDemand(content, files);
        resources = OrvCore::OrvResourceManager::Instance();
        manager = CityODBManager::Instance();
    }
    // Switches bundles off again through the shared resource manager, so the setting does not
    // carry over into the next test. The body runs before the members are destroyed, so the
    // content server still exists during this call.
    ~CityArt() override { resources->SetUsingAssetBundles(false, true); }

    // Makes a new object for each call, so two requests in one test never share a target.
    Engine::SpriteQuad* Quad(const char* name) {
        return Engine::GameObject::Create(name)->AddComponent<Engine::SpriteQuad>();
    }
    static std::string SpriteOf(const Engine::SpriteQuad* quad) { return quad->sprite ? quad->sprite->name : "<none>"; }

    ContentTesting::ContentServer content;
    // Both pointers come from Instance() and are not owned here; nothing in the fixture deletes
    // them.
    OrvCore::OrvResourceManager* resources = nullptr;
    CityODBManager* manager = nullptr;
};

TEST_F(CityArt, ThePackageLoadBringsBothBundlesTheAtlasAndThePackageObject) {
    EXPECT_EQ(CityODBManager::BundleName(), "odb/citypackage/city");
    EXPECT_EQ(CityODBManager::TextureBundleName(), "odb/citypackage/city_tex.high");
    int called = 0;
    // The weights let one number tell the cases apart: one call with a bundle gives 1, two such
    // calls give 2, and a call with a null bundle adds 100. The later check for exactly 1 rules
    // out the last two.
    manager->LoadCityAssetBundleAsync([&](const auto& bundle, const std::any&) { called += bundle ? 1 : 100; }, {});
    // The atlas and the package object are waited for together, since the checks below need the
    // whole load to be finished. It is an ASSERT because the atlas is dereferenced afterwards.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return manager->BuildingAtlas && manager->CityPkg; }));
    EXPECT_EQ(called, 1) << "the callback gets the city bundle once";
    EXPECT_TRUE(manager->CityAssetBundleTex);
    EXPECT_FALSE(manager->loadingODB);
    EXPECT_EQ(manager->BuildingAtlas->name, "buildings_high");
    // Every sprite the sample rows name is in the atlas.
    for (const char* sprite : {"BLD_HQ_01", "BLD_HQ_02", "BLD_HQ_03", "BLD_Workshop_01", "BLD_Workshop_02",
                               "BLD_Storage_01", "BLD_OilRig_01", "BLD_Construction", "BLD_Construction_HQ",
                               "City_SlotType", "SLOT_Production", "SLOT_HQ", "SLOT_Workshop", "SLOT_Storage"}) {
        EXPECT_TRUE(manager->BuildingAtlas->GetSprite(sprite)) << sprite;
    }
}

TEST_F(CityArt, SpriteRequestsWaitForTheBundleThenEachGetsItsOwnSpriteOrTheFallback) {
    Engine::SpriteQuad* hq = Quad("HQ");
    auto* image = Engine::GameObject::Create("Tile")->AddComponent<Engine::Image>();
    Engine::SpriteQuad* missing = Quad("Missing");
    Engine::SpriteQuad* bare = Quad("Bare");
    // Starts with a sprite already set, so the test can tell "emptied by the request" from "never
    // touched".
    bare->sprite = Engine::Sprite::Create("Old", {1, 1});
    int calls = 0;
    auto count = [&] { ++calls; };
    // The four requests are made before any load starts. They cover a quad, a UI image, a missing
    // name with a fallback and a missing name without one; the third argument is the fallback
    // sprite's name.
    manager->LoadBuildingSprite("BLD_HQ_01", hq, "", count);
    manager->LoadBuildingSprite("BLD_OilRig_01", image, "", count);
    manager->LoadBuildingSprite("NoSuchSprite", missing, "City_SlotType", count);
    manager->LoadBuildingSprite("NoSuchSprite", bare, "", count);
    // Passing a few frames shows that the requests really wait and that making them does not start
    // the load; the explicit load below does that.
    world.Step(3);
    EXPECT_EQ(calls, 0) << "no bundle yet";
    manager->LoadODBAssetBundleAsync({}, {});
    // Waiting for four calls also proves that the callback runs for the two unknown names, both
    // with and without a fallback.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return calls == 4; }));
    EXPECT_EQ(SpriteOf(hq), "BLD_HQ_01");
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, "BLD_OilRig_01");
    EXPECT_EQ(SpriteOf(missing), "City_SlotType");
    EXPECT_EQ(SpriteOf(bare), "<none>") << "a missing sprite without a fallback empties the target";

    // With the atlas held a request is answered within the call, once.
    Engine::SpriteQuad* rig = Quad("Rig");
    // Reset so that the count covers this request alone. No frame is stepped before the check,
    // which is what proves the answer came within the call.
    calls = 0;
    manager->LoadBuildingSprite("BLD_Construction", rig, "", count);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SpriteOf(rig), "BLD_Construction");
}

TEST_F(CityArt, ObjectsComeFromTheCityBundleAndNothingIsMadeForAnUnknownName) {
    Engine::GameObject* spawn = Engine::GameObject::Create("Spawn");
    Engine::GameObject* made = nullptr;
    int calls = 0;
    // Requested before the load, like the sprites above: the request is held until the bundle is
    // there, and the callback then receives the new object.
    manager->LoadPrefabFromODB("CityPkg", spawn->transform(), [&](Engine::GameObject* o) {
        made = o;
        ++calls;
    });
    // Shares the counter with the request above, so a callback for the unknown name would raise
    // the count to 2.
    manager->LoadPrefabFromODB("NoSuchObject", spawn->transform(), [&](Engine::GameObject*) { ++calls; });
    manager->LoadODBAssetBundleAsync({}, {});
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return made != nullptr; }));
    // The wait above ends as soon as the known object exists. These extra frames give a late
    // callback for the unknown name time to show up before the count is checked.
    world.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made->transform()->parent(), spawn->transform());
    EXPECT_TRUE(made->GetComponent<CityPackage>());

    // Unloading keeps what was made; a second unload does nothing.
    manager->UnloadCityAssetBundle();
    EXPECT_FALSE(manager->CityAssetBundle);
    EXPECT_TRUE(manager->CityAssetBundleTex) << "the texture bundle stays";
    manager->UnloadCityAssetBundle();
    EXPECT_TRUE(made->GetComponent<CityPackage>());
}

TEST_F(CityArt, WithoutBundlesRequestsEndWithoutCallbacks) {
    // Must come before the requests, because the fixture leaves bundles usable and the content
    // server could otherwise answer them.
    resources->SetUsingAssetBundles(false, true);
    Engine::SpriteQuad* quad = Quad("HQ");
    int calls = 0;
    manager->LoadBuildingSprite("BLD_HQ_01", quad, "", [&] { ++calls; });
    // The null parent is harmless to the test's aim: with bundles off no object is made, so
    // nothing gets parented.
    manager->LoadPrefabFromODB("CityPkg", nullptr, [&](Engine::GameObject*) { ++calls; });
    manager->LoadCityAssetBundleAsync([&](const auto&, const std::any&) { ++calls; }, {});
    // Ten frames without a callback separate "ended" from "answered a little later". Callers must
    // not wait on these callbacks while bundles are off.
    world.Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(quad->sprite);
    EXPECT_FALSE(manager->CityAssetBundle);
}

// The sample boost's working object comes from the city bundle (as a building loads it while the
// boost runs) and its sprite pulses its tint between 30 % of its colour and black, once a second
// each way.
TEST_F(CityArt, TheSampleBoostsWorkingObjectPulsesItsTint) {
    std::string workingAnim;
    // The path is relative, so the test has to run from the directory that holds data/.
    std::ifstream file("data/blueprints/db_BuildingJobs.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const Engine::Json::Value rows = Engine::Json::Parse(text);
    // Looks the object's name up in the blueprint rows instead of hard-coding it, so the test
    // follows the data: the row with this id gives the name in its "wa" value.
    for (const Engine::Json::Value& row : rows.as_array()) {
        if (row.as_object().at("id").as_string() == "Job_Boost_CityWorker_1") {
            workingAnim = std::string(row.as_object().at("wa").as_string());
        }
    }
    ASSERT_FALSE(workingAnim.empty()) << "the sample boost names its working object";
    Engine::GameObject* building = Engine::GameObject::Create("Workshop");
    Engine::GameObject* made = nullptr;
    // Here the load is started before the object is requested, the reverse of the earlier object
    // test; either order has to deliver the object.
    manager->LoadODBAssetBundleAsync({}, {});
    manager->LoadPrefabFromODB(workingAnim, building->transform(), [&](Engine::GameObject* o) { made = o; });
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return made != nullptr; }));
    auto* pulse = made->GetComponent<CityBoostBlinking>();
    ASSERT_NE(pulse, nullptr) << "the working object carries the pulse";
    EXPECT_FLOAT_EQ(pulse->lerpSpeed, 1);
    EXPECT_FLOAT_EQ(pulse->blinkBrightness, 0.3f);
    // One frame lets the component find its sprite and work out its two end colours, which are
    // read next.
    world.Step(1);
    ASSERT_TRUE(pulse->blinkSprite);
    // The same material is held through the whole loop, so the pulse has to write its tint into
    // this instance; swapping in another material would leave the readings frozen.
    const auto material = pulse->blinkSprite->sharedMaterial();
    ASSERT_TRUE(material && material->HasProperty(CityBoostBlinking::kTintColor));
    EXPECT_NEAR(pulse->fromColor.r, 0.3f, 1e-4);
    EXPECT_NEAR(pulse->toColor.r, 0.0f, 1e-4);
    std::vector<float> seen;
    for (int i = 0; i < 60; ++i) {
        world.Step(1);
        // Since the dark end is 0, the blend between the ends reduces to this product. At phase 0
        // it gives 0.3, at phase 0.5 it gives 0.15 and at phase 1 it gives 0.
        const float expected = 0.3f * (1 - CityHighlight::PingPong01(Engine::Time::time(), 1));
        const float tint = material->GetColor(CityBoostBlinking::kTintColor).r;
        EXPECT_NEAR(tint, expected, 1e-4);
        seen.push_back(tint);
    }
    // The comparison in the loop would also hold if the clock stood still, because the expected
    // value would freeze with it. Asking for a spread above 0.2 out of a possible 0.3 proves that
    // the tint moved.
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 0.2f)
        << "the tint moves over a second";
}

// ---- cameras, parallax and dragging ------------------------------------------------------------------------------

class CityCameras : public ::testing::Test {
protected:
    // Puts both cameras under one root, which also carries the controller, so switching that
    // object switches both. They stand 1000 units apart in x, so a result shows at once which
    // camera's space it is in. The sizes 8 and 4 give a scale of one half between them, and the
    // equal z of -10 gives both the same distance to the plane z = 0.
    CityCameras() {
        Engine::GameObject* root = Engine::GameObject::Create("CityCameras");
        controller = root->AddComponent<CityCamController>();
        worldCam = Camera("World", root, {0, 0, -10}, 8);
        uiCam = Camera("UI", root, {1000, 0, -10}, 4);
        controller->CityCamWorld.Reset(worldCam);
        controller->CityCamUI.Reset(uiCam);
    }
    // The parent is set first and the world position afterwards, so the values passed in are final
    // world coordinates whatever the parent's own position is.
    static Engine::Camera* Camera(const char* name, Engine::GameObject* parent, Engine::Vector3 at, float size) {
        Engine::GameObject* go = Engine::GameObject::Create(name, parent->transform());
        go->transform()->SetPosition(at);
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        return camera;
    }

    // Built before the constructor body runs, so it is already there when the cameras' objects are
    // created.
    Engine::Testing::World world;
    CityCamController* controller = nullptr;
    Engine::Camera* worldCam = nullptr;
    Engine::Camera* uiCam = nullptr;
};

TEST_F(CityCameras, APositionIsCarriedFromTheWorldCameraToTheSamePlaceOnTheUICamera) {
    const Engine::Vector3 in{3, -2, 0};
    // Naming the same camera as source and target must be an exact identity, hence the comparison
    // without a tolerance; the projections between two cameras below allow for rounding.
    const Engine::Vector3 same = controller->GetProjectedUIPos(in, worldCam, worldCam);
    EXPECT_EQ(same, in) << "one camera twice gives the input back";
    // The form without cameras uses the two references set on the controller. The world camera's
    // centre lands on the UI camera's centre, x = 1000. The depth is 0 - (-10) = 10, and 10 in
    // front of the UI camera's z of -10 is 0 again.
    const Engine::Vector3 centre = controller->GetProjectedUIPos({0, 0, 0});
    EXPECT_NEAR(centre.x, 1000, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_NEAR(centre.z, 0, 1e-3) << "the depth seen by the world camera (10) is kept in front of the UI camera";
    // The UI camera shows half as much: a point 4 units up is 2 up on it.
    const Engine::Vector3 up = controller->GetProjectedUIPos({0, 4, 0});
    EXPECT_NEAR(up.y, 2, 1e-3);

    // The bottom menu switches the object that carries both cameras.
    EXPECT_TRUE(controller->CameraEnabled());
    // Neither camera is touched directly; both report inactive because the object above them is
    // switched off.
    controller->SetCameraEnabled(false);
    EXPECT_FALSE(controller->CameraEnabled());
    EXPECT_FALSE(worldCam->isActiveAndEnabled());
    EXPECT_FALSE(uiCam->isActiveAndEnabled());
}

TEST_F(CityCameras, AParallaxLayerFollowsTheWorldCameraByItsShareAndKeepsItsDepth) {
    // Makes a layer with explicit shares. All layers start at (1, 1, 5), away from the origin, so
    // that a layer which jumped to the camera's scaled position instead of adding the camera's
    // movement to its own start would be noticed.
    auto layer = [&](const char* name, float x, float y) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition({1, 1, 5});
        auto* scroller = go->AddComponent<CityParallaxScroller>();
        scroller->relativeSpeedX = x;
        scroller->relativeSpeedY = y;
        return go;
    };
    // Built without the helper because the helper overwrites both speeds, and this layer has to
    // keep the component's default ones.
    Engine::GameObject* byDefault = Engine::GameObject::Create("Default");
    byDefault->transform()->SetPosition({1, 1, 5});
    byDefault->AddComponent<CityParallaxScroller>();
    Engine::GameObject* still = layer("Still", 0, 0);
    Engine::GameObject* locked = layer("Locked", 1, 1);
    // One frame with the camera at its starting place, so the scrollers have run before the move
    // and see it as a change of 10 in x and y.
    world.Step(1);
    worldCam->transform()->SetPosition({10, 10, -10});
    world.Step(1);
    // The defaults are a share of 0.2 in x and 0.1 in y: 1 + 10 * 0.2 = 3 and 1 + 10 * 0.1 = 2. A
    // share of 0 stays at 1, and a share of 1 gives 1 + 10 = 11. The camera's z does not change,
    // so the kept 5 is simply each layer's own depth.
    EXPECT_EQ(byDefault->transform()->position(), (Engine::Vector3{3, 2, 5}));
    EXPECT_EQ(still->transform()->position(), (Engine::Vector3{1, 1, 5}));
    EXPECT_EQ(locked->transform()->position(), (Engine::Vector3{11, 11, 5}));
}

TEST_F(CityCameras, AnOverrideEndsTheRunningDragAndTheGestureResumesOnceLifted) {
    Engine::GameObject* go = Engine::GameObject::Create("CityScroll", worldCam->transform());
    // Ten units in front of the camera, which stands at z = -10, so the view lies on the plane z =
    // 0.
    go->transform()->SetLocalPosition({0, 0, 10});
    auto* viewport = go->AddComponent<Engine::RectTransform>();
    viewport->SetSizeDelta({20, 16});
    Engine::GameObject* contentObject = Engine::GameObject::Create("Content", go->transform());
    auto* content = contentObject->AddComponent<Engine::RectTransform>();
    content->SetSizeDelta({40, 30});
    auto* scroll = go->AddComponent<CameraZoomAndDragScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    // Unrestricted movement without inertia leaves the drag as the sole cause of movement. Elastic
    // pull-back or leftover speed would shift the content between events and spoil the exact
    // comparison made during the override.
    scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    world.Step(1);

    Engine::PointerEventData drag;
    // Reuses one event object and changes x alone, so the steps belong to a single pointer gesture
    // that runs horizontally.
    auto moveTo = [&](float x) {
        drag.position = {x, 100};
        scroll->OnDrag(drag);
    };
    drag.position = {100, 100};
    scroll->OnBeginDrag(drag);
    ASSERT_TRUE(scroll->IsDragAccepted());
    moveTo(120);
    // Kept as the reference for the rest of the test. Its sign is checked and not its size,
    // because the distance depends on how pixels scale to canvas units.
    const Engine::Vector2 moved = content->anchoredPosition();
    EXPECT_GT(moved.x, 0);

    // Only the flag while idle: the override during a drag ends it at once.
    scroll->SetOverrideDrag(true);
    EXPECT_FALSE(scroll->IsDragAccepted());
    EXPECT_FALSE(scroll->isDragging());
    moveTo(150);
    EXPECT_EQ(content->anchoredPosition(), moved) << "the rest of that gesture is ignored";
    scroll->SetOverrideDrag(false);
    // No OnBeginDrag is sent after the override is lifted; this OnDrag has to start the drag by
    // itself. The new drag therefore begins at x = 160, and the move to 170 that follows is the
    // one expected to carry the content further.
    moveTo(160);
    EXPECT_TRUE(scroll->IsDragAccepted()) << "the first drag after the override begins a new drag";
    moveTo(170);
    EXPECT_GT(content->anchoredPosition().x, moved.x);
    scroll->OnEndDrag(drag);
    EXPECT_FALSE(scroll->IsDragAccepted());
    // With no drag running, setting the override has nothing to end and just stores the flag.
    scroll->SetOverrideDrag(true);
    EXPECT_TRUE(scroll->overrideDrag());
}

// An element over the city takes the city's scroll view from under the world camera at start; the
// first conversion decides once whether pointer positions need carrying into the city's camera.
TEST_F(CityCameras, ADragPassOverTheCityFindsTheScrollViewAndDecidesItsConversionOnce) {
    // The canvas and the scroll view sit below the world camera on purpose: the pass-through
    // elements search there, and the canvas tells them which camera the city is drawn with.
    Engine::GameObject* cityCanvasObject =
        Engine::GameObject::Create("CityScrollCanvas", worldCam->transform());
    auto* cityCanvas = cityCanvasObject->AddComponent<Engine::Canvas>();
    cityCanvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    cityCanvas->SetWorldCamera(worldCam);
    Engine::GameObject* scrollObject =
        Engine::GameObject::Create("CityScroll", cityCanvasObject->transform());
    auto* scroll = scrollObject->AddComponent<CameraZoomAndDragScrollRect>();

    Engine::GameObject* labels = Engine::GameObject::Create("Labels");
    auto* labelCanvas = labels->AddComponent<Engine::Canvas>();
    labelCanvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    // The labels are drawn by the UI camera while the city uses the world camera. This difference
    // is what makes a conversion necessary for the menu element below.
    labelCanvas->SetWorldCamera(uiCam);
    Engine::GameObject* menuObject = Engine::GameObject::Create("Menu", labels->transform());
    menuObject->AddComponent<Engine::RectTransform>();
    auto* onCanvas = menuObject->AddComponent<PassDragToCameraZoomAndDrag>();
    // Has no canvas above it, so there is no camera to convert from. It still has to find the
    // scroll view, because that search starts at the world camera and not at the element.
    auto* bare = Engine::GameObject::Create("Loose")->AddComponent<PassDragToCameraZoomAndDrag>();
    world.Step(1);
    EXPECT_EQ(onCanvas->cityScrollRect.Get(), scroll);
    EXPECT_EQ(bare->cityScrollRect.Get(), scroll);

    Engine::PointerEventData pointer;
    pointer.position = {200, 150};
    // The first call settles the optional flag and the two cameras, then overwrites the event's
    // position in place. Callers that still need the screen position must save it beforehand.
    onCanvas->ScreenToWorldTransform(pointer);
    ASSERT_EQ(onCanvas->needScreenToWorldTransform, std::optional<bool>(true));
    EXPECT_EQ(onCanvas->fromCamera.Get(), uiCam);
    EXPECT_EQ(onCanvas->toCamera.Get(), worldCam);
    // The pixel is carried with z = 0, and x and y of the resulting world point become the new
    // pointer position.
    const Engine::Vector3 expected = worldCam->ScreenToWorldPoint({200, 150, 0});
    EXPECT_NEAR(pointer.position.x, expected.x, 1e-4);
    EXPECT_NEAR(pointer.position.y, expected.y, 1e-4);

    // Set back to pixels, since the call above left world coordinates in the shared event.
    pointer.position = {200, 150};
    bare->ScreenToWorldTransform(pointer);
    EXPECT_EQ(bare->needScreenToWorldTransform, std::optional<bool>(false));
    EXPECT_EQ(pointer.position, Engine::Vector2(200, 150)) << "nothing to convert without a canvas";
    // Decided once: putting the element under a canvas later changes nothing.
    bare->transform()->SetParent(labels->transform(), false);
    bare->ScreenToWorldTransform(pointer);
    EXPECT_EQ(pointer.position, Engine::Vector2(200, 150));

    // Its drag handlers take the events and do nothing with them.
    pointer.position = {10, 10};
    // The scroll view found at start is a live target here, so the final check would notice a
    // begin event that was forwarded to it.
    onCanvas->OnBeginDrag(pointer);
    onCanvas->OnDrag(pointer);
    onCanvas->OnEndDrag(pointer);
    EXPECT_FALSE(scroll->IsDragAccepted());
}

// ---- highlights -----------------------------------------------------------------------------------------------------

class CityHighlights : public ::testing::Test {
protected:
    // Gives the city view a blink material whose shader has the fill ratio and fill colour, and
    // gives the sprite a separate plain material. That one is also held in a field, so the tests
    // can check by pointer that the very same material comes back.
    CityHighlights() {
        view = Engine::GameObject::Create("CityView")->AddComponent<CityView>();
        auto shader = Engine::Shader::Register("Test/FillBlink");
        shader->properties = {CityBuildingBlinking::kFillRatio, CityBuildingBlinking::kFillColor};
        view->BlinkMaterial = std::make_shared<Engine::Material>(shader);
        sprite = Engine::GameObject::Create("Base")->AddComponent<Engine::SpriteQuad>();
        own = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
        sprite->SetSharedMaterial(own);
    }
    // Reads through the sprite every time and keeps no material, because starting and stopping a
    // blink swaps the one the sprite uses.
    float FillRatio() const { return sprite->sharedMaterial()->GetFloat(CityBuildingBlinking::kFillRatio); }

    Engine::Testing::World world;
    CityView* view = nullptr;
    Engine::SpriteQuad* sprite = nullptr;
    std::shared_ptr<Engine::Material> own;
};

TEST_F(CityHighlights, TheMovingBuildingBlinksPaleYellowUpToAThirdAndGetsItsMaterialBack) {
    auto* blink = sprite->gameObject()->AddComponent<CityBuildingBlinking>();
    // The argument marks the building as being moved, which selects the pale yellow fill colour
    // checked below.
    blink->StartBlink(true);
    ASSERT_TRUE(blink->shouldBlink);
    EXPECT_NE(sprite->sharedMaterial(), view->BlinkMaterial) << "each building blinks on its own copy";
    const Engine::Color fill = sprite->sharedMaterial()->GetColor(CityBuildingBlinking::kFillColor);
    EXPECT_NEAR(fill.r, 1.0f, 1e-4);
    EXPECT_NEAR(fill.g, 0.96f, 1e-4);
    EXPECT_NEAR(fill.b, 0.508f, 1e-4);
    // Start at the opposite ends of the range, so the first sample replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step(1);
        lowest = std::min(lowest, FillRatio());
        highest = std::max(highest, FillRatio());
    }
    // Frames sample the wave at fixed steps and may miss its exact turning points, so both
    // extremes get a tolerance of 0.04. The upper limit is then checked tightly, because no sample
    // may go past a third.
    EXPECT_NEAR(lowest, 0.0f, 0.04f);
    EXPECT_NEAR(highest, 0.333f, 0.04f);
    EXPECT_LE(highest, 0.333f + 1e-4);
    blink->StopBlink();
    EXPECT_FALSE(blink->shouldBlink);
    EXPECT_EQ(sprite->sharedMaterial(), own);

    // A later plain blink of the same building keeps the moving colour; a material without the
    // ratio does not blink.
    blink->StartBlink(false);
    EXPECT_NEAR(sprite->sharedMaterial()->GetColor(CityBuildingBlinking::kFillColor).b, 0.508f, 1e-4);
    blink->StopBlink();
    // Replaces the view's material between two blinks; the next start has to look it up again, not
    // reuse the earlier copy. The Standard shader stands for a material without the fill ratio.
    view->BlinkMaterial = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    blink->StartBlink(false);
    EXPECT_FALSE(blink->shouldBlink);
    // Stopping after a start that was refused must be harmless and leave the building's own
    // material in place.
    blink->StopBlink();
    EXPECT_EQ(sprite->sharedMaterial(), own);
}

// With a half period of 1 the value climbs from 0 to 1 in the first second and returns in the
// next: time 1.5 gives 0.5, and 2.25 is a quarter into the second round and gives 0.25. A half
// period of 0 has to give 0 and not divide by zero.
TEST(CityHighlightTiming, ThePingPongRunsUpAndBackOncePerTwoHalfPeriods) {
    const struct {
        float time, half, expected;
    } cases[] = {{0, 1, 0}, {0.5f, 1, 0.5f}, {1, 1, 1}, {1.5f, 1, 0.5f}, {2, 1, 0}, {2.25f, 1, 0.25f}, {1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CityHighlight::PingPong01(c.time, c.half), c.expected, 1e-5) << c.time << " / " << c.half;
    }
}

TEST_F(CityHighlights, TheBoostPulseRecomputesItsEndsTheFrameAfterTheBrightnessChanges) {
    auto shader = Engine::Shader::Register("Test/Tint");
    shader->properties = {CityBoostBlinking::kTintColor};
    // The fixture's plain material is replaced before the pulse is added, so the component finds a
    // material with the tint property when it sets itself up.
    sprite->SetSharedMaterial(std::make_shared<Engine::Material>(shader));
    auto* pulse = sprite->gameObject()->AddComponent<CityBoostBlinking>();
    world.Step(1);
    ASSERT_TRUE(pulse->initDone);
    EXPECT_NEAR(pulse->fromColor.r, 0.3f, 1e-4) << "30 % of the colour";
    EXPECT_NEAR(pulse->toColor.r, 0.0f, 1e-4) << "to black";
    // The change takes two frames to reach the end colours: after the first they still hold the
    // old values, after the second they hold the new ones. Code that sets the brightness must not
    // read the ends right away.
    pulse->blinkBrightness = 0.5f;
    world.Step(1);
    EXPECT_NEAR(pulse->fromColor.r, 0.3f, 1e-4) << "not yet";
    world.Step(1);
    // Both ends move up by the same 0.2, from 0.3 and 0 to 0.5 and 0.2, so the pulse keeps its
    // swing of 0.3 and no longer reaches black.
    EXPECT_NEAR(pulse->fromColor.r, 0.5f, 1e-4);
    EXPECT_NEAR(pulse->toColor.r, 0.2f, 1e-4);
    const Engine::Color tint = sprite->sharedMaterial()->GetColor(CityBoostBlinking::kTintColor);
    // The phase at this frame is not fixed by the test, so the tint is checked to lie between the
    // new ends, with a small margin for rounding.
    EXPECT_GE(tint.r, 0.2f - 1e-4);
    EXPECT_LE(tint.r, 0.5f + 1e-4);
}

} // namespace
