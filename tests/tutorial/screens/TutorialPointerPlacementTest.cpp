// Where the tutorial panel puts its hands and arrows: through the camera that draws the target,
// not at all while that camera is missing, turned to face the target, and the arrow that settles
// on a target for a short while and then stays.
#include <cmath>
#include <optional>
#include <string>

#include "TutorialScreenFixture.h"
#include "city/views/CityCamController.h"
#include "core/SceneFlowManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using namespace ScreensTest;

// Three blocks of one step each, so a test can start just the case it needs. F aims at the shop's
// button, P at the plain object that SetUp names Target, and G has no target: its state name alone
// makes the panel use the gacha camera.
constexpr const char* kSteps = R"json([
  {"State": "F1", "Block": "F", "PopupType": "Finger", "TargetObjectName": "Button", "EndState": true},
  {"State": "P1", "Block": "P", "PopupType": "Finger", "TargetObjectName": "Target", "EndState": true},
  {"State": "Backstage2_DailyGachaTapBox", "Block": "G", "PopupType": "Stay", "EndState": true}
])json";

constexpr int kGachaLayer = 8;
constexpr int kCityLayer = 9;
constexpr int kCylinderLayer = 20; // 10 to 19 are the game's own

// Each camera has its own place and size, so looking through the wrong one gives a clearly
// different point. The 3D camera shows 10 units over 1920 pixels, or 192 pixels a unit. Target is
// 1 right of and 2 above its centre, so the UI camera sees it at (192, 384). The gacha camera
// shows 96 pixels a unit and has Target 151 to its right, which gives (14496, 192).
class TutorialPointerPlacementTest : public TutorialScreenFixture {
protected:
    TutorialPointerPlacementTest() : TutorialScreenFixture(kSteps) {}
    void SetUp() override {
        // Named before the panel's first frame, which looks the layers up.
        Engine::LayerMask::RegisterLayer(kGachaLayer, "GachaCam");
        Engine::LayerMask::RegisterLayer(kCityLayer, "City");
        Engine::LayerMask::RegisterLayer(kCylinderLayer, "FrontEndCylinderMap");
        TutorialScreenFixture::SetUp();
        GameReady();
        // The panel looks for cameras by names that depend on the current scene, so without the
        // front end here the cameras made below would not be found.
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
        ui = MakeCamera(TutorialPanel::kFrontEndUICamera, {0, 0, -10}, 960);
        threeD = MakeCamera(TutorialPanel::kFrontEnd3DCamera, {100, 0, -10}, 5);
        gacha = MakeCamera(TutorialPanel::kGachaCamera, {-50, 0, -10}, 10);
        city = MakeCamera("CityCamWorld", {0, 300, -10}, 20);
        // The city camera is reached through this controller's reference and not through a name
        // the panel knows, so a test that takes it away has to clear the reference as well.
        root->AddComponent<CityCamController>()->CityCamWorld.Reset(city);
        target = Engine::GameObject::Create("Target", root->transform());
        target->transform()->SetPosition({101, 2, 0});
    }
    // Layer names are global, so the built-in set is restored before the next test looks names up.
    void TearDown() override {
        Engine::LayerMask::ResetToBuiltIn();
        TutorialScreenFixture::TearDown();
    }
    Engine::Camera* MakeCamera(const std::string& name, Engine::Vector3 at, float size) {
        auto* camera = Engine::GameObject::Create(name, root->transform())->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        // This is half the visible height: 960 shows 1920 units from top to bottom, which on a
        // screen 1920 pixels high is one unit per pixel.
        camera->orthographicSize = size;
        camera->transform()->SetPosition(at);
        return camera;
    }
    // The point as the UI camera sees the spot on screen where `from` shows it.
    Engine::Vector3 Seen(const Engine::Camera& from, Engine::Vector3 point) const {
        Engine::Vector3 screen = from.WorldToScreenPoint(point);
        // The depth was measured from the first camera and means nothing to the UI camera, so it
        // is dropped. Both cameras are orthographic, so x and y do not depend on it.
        screen.z = 0;
        return ui->ScreenToWorldPoint(screen);
    }
    Engine::Camera *ui = nullptr, *threeD = nullptr, *gacha = nullptr, *city = nullptr;
    Engine::GameObject* target = nullptr;
};

// z is compared too, so a point at the right place on screen but at another depth fails.
void ExpectNear(Engine::Vector3 got, Engine::Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.z, want.z, 0.01f) << what;
}

TEST_F(TutorialPointerPlacementTest, ATargetIsSeenThroughTheCameraOfItsLayerAndNotWithoutIt) {
    const Engine::Vector3 offset(3, 4, 0);
    const Engine::Vector3 p = target->transform()->position();
    // Gacha and city targets are expected at depth zero before the offset is added, while a 3D
    // target keeps the depth that Seen returns.
    auto flat = [](Engine::Vector3 v) { return Engine::Vector3(v.x, v.y, 0); };
    // The expected points are worked out here, while all the cameras are still on. An empty one
    // means that the panel must give no position at all, as opposed to a position at the origin.
    const struct {
        const char* what;
        int layer;
        Engine::Camera* missing;
        std::optional<Engine::Vector3> want;
    } cases[] = {
        {"3D target", 0, nullptr, Seen(*threeD, p) + offset},
        {"3D target without the 3D camera", 0, threeD, std::nullopt},
        {"3D target without the UI camera", 0, ui, std::nullopt},
        {"gacha target", kGachaLayer, nullptr, flat(Seen(*gacha, p)) + offset},
        {"gacha target without the gacha camera", kGachaLayer, gacha, std::nullopt},
        {"city target, through the city's world camera", kCityLayer, nullptr, flat(Seen(*city, p)) + offset},
        {"city target without the city's world camera", kCityLayer, city, std::nullopt},
        {"city target without the UI camera", kCityLayer, ui, std::nullopt},
        {"cylinder map target: the offset alone", kCylinderLayer, nullptr, offset},
    };
    for (const auto& c : cases) {
        target->layer = c.layer;
        if (c.missing) {
            c.missing->gameObject()->SetActive(false);
        }
        // Switching the camera object off is paired with clearing the controller's reference, so
        // the city's world camera is gone by either route.
        if (c.missing == city) {
            CityCamController::Instance()->CityCamWorld.Reset();
        }
        const std::optional<Engine::Vector3> got = panel->GetObjectPosition(target, offset, "None");
        if (c.missing) {
            c.missing->gameObject()->SetActive(true);
        }
        // Everything is put back before the results are checked, so the next row starts with all
        // cameras present. Setting the reference again changes nothing for rows that did not clear
        // it.
        CityCamController::Instance()->CityCamWorld.Reset(city);
        // Once both sides agree on whether there is a position, testing one of them is enough to
        // read both below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
        if (got) {
            ExpectNear(*got, *c.want, c.what);
        }
    }
}

TEST_F(TutorialPointerPlacementTest,
       DuringTheGachaStepsA3DTargetIsSeenThroughTheGachaCameraWithoutTheOffset) {
    // On layer 0 this target would normally go through the 3D camera and land near (192, 384) plus
    // the offset. During the gacha step it must land at the gacha camera's (14496, 192), and the
    // offset of (3, 4) that is passed in must not show up in the result.
    target->layer = 0;
    ASSERT_TRUE(TutorialController::StartTutorialBlock("G", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("Backstage2_DailyGachaTapBox"));
    const std::optional<Engine::Vector3> got = panel->GetObjectPosition(target, {3, 4, 0}, "None");
    ASSERT_TRUE(got);
    ExpectNear(*got, Seen(*gacha, target->transform()->position()), "gacha step");
}

TEST_F(TutorialPointerPlacementTest, TheCamerasAreTheFirstActiveOfTheScenesNames) {
    // A second camera with the UI camera's name, but inactive. Once the real one is switched off
    // as well, both carry the right name and still neither may be returned.
    Engine::Camera* hidden = MakeCamera(TutorialPanel::kFrontEndUICamera, {}, 1);
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(panel->mUICam(), ui);
    ui->gameObject()->SetActive(false);
    EXPECT_EQ(panel->mUICam(), nullptr) << "an inactive camera is never picked";
    ui->gameObject()->SetActive(true);

    auto& flow = *OrvCore::SceneFlowManager::Instance();
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    EXPECT_EQ(panel->mUICam(), nullptr) << "the battle has cameras of its own names";
    EXPECT_EQ(panel->mGachaCam(), nullptr);
    // The front end's cameras are still active at this point, so getting this one shows that the
    // name looked for changed with the scene.
    Engine::Camera* puppet = MakeCamera(TutorialPanel::kBattle3DCamera, {}, 1);
    EXPECT_EQ(panel->m3DCam(), puppet);
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::StartUp;
    EXPECT_EQ(panel->m3DCam(), nullptr) << "no cameras outside the front end and battle";
}

TEST_F(TutorialPointerPlacementTest, AHandWhoseTargetsCameraIsMissingStaysWhereItWasThatFrame) {
    target->layer = 0;
    // Switched off before the block starts, so the hand has had no chance to be placed on its
    // target.
    threeD->gameObject()->SetActive(false);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("P1"));
    ASSERT_FALSE(panel->PointerObjects.empty());
    Engine::Transform* hand = panel->PointerObjects[0].Get();
    // A spot far from any place the target could put the hand. Staying there shows that the panel
    // skipped the hand, and did not move it to the origin or to the bare offset.
    const Engine::Vector3 parked(-777, -777, 0);
    hand->SetPosition(parked);
    Frames(2);
    ExpectNear(hand->position(), parked, "no 3D camera: the hand is not placed");

    threeD->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_GT(std::abs(hand->position().x - parked.x), 1.0f) << "placed once the camera is back";
}

// A UI target under the panel's own root, seen by a camera at the origin that shows one world unit
// per pixel: screen x = world x + 540, screen y = world y + 960.
TEST_F(TutorialPointerPlacementTest, AClassicHandTurnsToThePolarAngleAndFlipsNearTheEdges) {
    Engine::GameObject* button = Engine::GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("F", false));
    Frames(3);
    ASSERT_TRUE(TutorialController::IsStateActive("F1"));
    auto* canvas = panel->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(ui);
    canvas->SetPlaneDistance(10); // the panel's plane at world z 0, where the hands are turned
    button->layer = 5;
    // The pass aims at the step's target; point it at the plain target instead.
    Engine::Object::DestroyImmediate(button->GetComponent<Engine::Button>());
    button->transform()->SetParent(root->transform(), false);
    Engine::Transform* hand = panel->PointerObjects[0].Get();
    // The expected turn is the target's polar angle around the screen centre less 90 degrees. At
    // (100, 100) the angle is 45, which gives -45; at (100, -100) it is -45, which gives -135, the
    // same as 225. Near an edge 180 is added: 17.5 % of 1080 is 189, and x 40 lies below it; 0.65
    // of 960 is 624, and y 1760 is 800 from the centre. The other hand types stay upright wherever
    // the target is.
    const struct {
        Engine::Vector3 at;
        TutorialPanel::HandAnimationType type;
        float rotation;
    } cases[] = {
        {{100, 100, 0}, TutorialPanel::HandAnimationType::Classic, -45},
        {{100, -100, 0}, TutorialPanel::HandAnimationType::Classic, 225},
        // screen x 40, below 17.5 % of the width
        {{-500, 0, 0}, TutorialPanel::HandAnimationType::Classic, 90 + 180},
        // screen y 1760, beyond 0.65 of the half-height
        {{0, 800, 0}, TutorialPanel::HandAnimationType::Classic, 0 + 180},
        {{-500, 0, 0}, TutorialPanel::HandAnimationType::TapEnhancedBottomToTop, 0},
        {{100, 100, 0}, TutorialPanel::HandAnimationType::TapEnhancedTopToBottom, 0},
    };
    for (const auto& c : cases) {
        button->transform()->SetPosition(c.at);
        panel->mHandAnimationType = c.type;
        panel->mTapObjectOffset = Engine::Vector3();
        // Called directly, so the type and offset set just above are the ones used, with no frame
        // in between to change them.
        panel->UpdatePointers();
        const float got = hand->localEulerAngles().z;
        // The remainder folds the difference into -180 to 180, so equal turns written differently
        // match. A reading of 315 against -45 differs by 360 and counts as 0.
        EXPECT_NEAR(std::remainder(got - c.rotation, 360.0f), 0.0f, 0.05f)
            << c.at.x << "," << c.at.y << " type " << int(c.type) << " gave " << got;
    }
}

TEST_F(TutorialPointerPlacementTest, TheArrowRoutineFollowsItsTargetForHalfASecondThenStays) {
    target->layer = 5;
    target->transform()->SetPosition({10, 20, 0});
    TutorialController::Instance()->StartRoutine(
        panel->ArrowOnObject(Engine::Ref<Engine::GameObject>(target)), "ArrowOnObject");
    // No frame has passed since the routine was started, so it must create and place the arrow
    // before its first wait.
    ASSERT_EQ(panel->arrows.size(), 1u);
    Engine::GameObject* arrow = panel->arrows[0].Get();
    ExpectNear(arrow->transform()->position(), {10, 20, 0}, "placed at once");
    EXPECT_EQ(arrow->layer, panel->gameObject()->layer);

    target->transform()->SetPosition({30, 40, 0});
    world.StepSeconds(0.2f);
    ExpectNear(arrow->transform()->position(), {30, 40, 0}, "followed while it settles");

    // With the 0.2 s above this makes 0.6 s, past the half second of following. The target moves
    // after that, so the arrow must still be at (30, 40) when the last step is over.
    world.StepSeconds(0.4f);
    target->transform()->SetPosition({70, 80, 0});
    world.StepSeconds(0.3f);
    ExpectNear(arrow->transform()->position(), {30, 40, 0}, "left where it was last put");
}

TEST_F(TutorialPointerPlacementTest, NoArrowWithoutItsTemplate) {
    // Without the template, both ways to get an arrow, the routine and ShowArrows, must leave the
    // list empty.
    panel->arrowPrefab.Reset();
    TutorialController::Instance()->StartRoutine(
        panel->ArrowOnObject(Engine::Ref<Engine::GameObject>(target)), "ArrowOnObject");
    panel->ShowArrows({}, target, {});
    EXPECT_TRUE(panel->arrows.empty());
}

// An arrow shown on a target turns its own picture over while it stands low on the screen, and
// back once it is up again.
TEST_F(TutorialPointerPlacementTest, AnArrowLowOnTheScreenTurnsItsPictureOver) {
    target->layer = panel->gameObject()->layer;
    target->transform()->SetPosition({10, 50, 0});
    panel->ShowArrows({}, target, {});
    ASSERT_EQ(panel->arrows.size(), 1u);
    Engine::GameObject* arrow = panel->arrows[0].Get();
    auto* turner = arrow->GetComponent<TutorialArrow>();
    ASSERT_NE(turner, nullptr);
    ASSERT_TRUE(turner->rotationOffsetRoot);
    Engine::Transform* art = turner->rotationOffsetRoot->transform();
    // The copy's reference has to point at its own child. If it pointed at the template's picture,
    // turning this arrow would turn the template and leave the copy upright.
    EXPECT_EQ(art->parent(), arrow->transform()) << "the copy turns its own picture";
    EXPECT_NE(art->gameObject()->GetComponent<Engine::Image>(), nullptr);
    // The heights go down through two close values to far below and then up again, so the last one
    // also checks that a turned picture turns back.
    for (const float y : {50.0f, -3.5f, -3.7f, -400.0f, 20.0f}) {
        target->transform()->SetPosition({10, y, 0});
        Frames(2);
        // The expected turn is worked out from the arrow's real height and not from y, so a small
        // error in placing it near the limit cannot upset the check.
        const float at = arrow->transform()->position().y;
        EXPECT_NEAR(at, y, 0.01f) << "the arrow is on its target";
        EXPECT_FLOAT_EQ(art->localEulerAngles().z, at < TutorialArrow::kFlipBelowY ? 180.0f : 0.0f) << y;
    }
    EXPECT_FLOAT_EQ(panel->arrowPrefab->GetComponent<TutorialArrow>()
                        ->rotationOffsetRoot->transform()
                        ->localEulerAngles()
                        .z,
                    0.0f)
        << "the template is left as it is";
}

} // namespace
