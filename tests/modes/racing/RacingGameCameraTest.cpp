// The plain-camera rig: cuts and smoothstep blends between its modes, fixed views, follow and
// orbit, and modes it has no camera for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/racing/camera/RacingGameCamera.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using ZUProto::RacingGameCamera;
using Mode = RacingGameCamera::CameraMode;

// Drives the racing camera rig through mode changes and checks which camera is on, where it stands
// and how wide it sees. The fixture builds five cameras whose index matches their mode, saves
// their defaults and then initialises the rig, so each test starts in the first mode. A mode
// change either cuts at once or blends through a separate transition camera. Time moves by
// stepping the whole world or by calling the rig's Step directly, and the rig needs a target for
// its frames to run.
struct CameraRig : ::testing::Test {
    Engine::Testing::World world;
    RacingGameCamera* rig = nullptr;
    std::vector<Engine::Camera*> cams;

    void SetUp() override {
        GameObject* root = GameObject::Create("RacingGameCamera");
        rig = root->AddComponent<RacingGameCamera>();
        // Five cameras, each at its own place and field of view.
        for (int i = 0; i < 5; ++i) {
            GameObject* go = GameObject::Create("Cam" + std::to_string(i), root->transform());
            // Distinct places and widths make a mix-up visible: camera 1 is at x 10 with a field
            // of view of 50, camera 4 at x 40 with 80.
            go->transform()->SetPosition({float(i) * 10, 5, 0});
            auto* c = go->AddComponent<Engine::Camera>();
            c->fieldOfView = 40.0f + 10.0f * float(i);
            rig->cameras.emplace_back(c);
            cams.push_back(c);
        }
        // Called once the cameras are placed and listed, since the rig later answers with these
        // saved positions.
        rig->SaveDefaults();
        rig->Init();
    }
};

TEST_F(CameraRig, ACutShowsTheOverheadCameraAtOnceAndStopsFollowing) {
    EXPECT_TRUE(cams[0]->enabled());
    ASSERT_NE(rig->TransitionCamera(), nullptr);
    EXPECT_EQ(rig->TransitionCamera()->gameObject()->name, "TransitionCamera");
    EXPECT_FALSE(rig->TransitionCamera()->enabled());
    // A blend time of 0 is a cut, so the result can be checked without running a frame.
    rig->SetCameraMode(Mode::Overhead, 0);
    EXPECT_FALSE(rig->follow);
    EXPECT_FALSE(rig->InTransition());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cams[std::size_t(i)]->enabled(), i == 4) << i;
    }
    EXPECT_EQ(rig->camera(), cams[4]);
}

TEST_F(CameraRig, AOneSecondBlendEasesWithSmoothstepThenShowsTheOrbitCamera) {
    // The rig runs its frames while it has a target; the orbit camera holds its place here.
    rig->target.Reset(GameObject::Create("Kart")->transform());
    rig->SetCameraMode(Mode::Orbit, 1.0f);
    EXPECT_TRUE(rig->follow);
    // SetCameraMode has just switched following on, so it is switched off afterwards; otherwise
    // the orbit camera would move and the blend would have no fixed end point.
    rig->follow = false;
    // Smoothstep is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625.
    struct Sample {
        float at;   // seconds into the blend
        float ease; // smoothstep of it
    };
    float elapsed = 0;
    for (const Sample s : {Sample{0.25f, 0.15625f}, Sample{0.5f, 0.5f}, Sample{0.75f, 0.84375f}}) {
        SCOPED_TRACE(s.at);
        // Steps only the time since the previous sample, because the world keeps its progress
        // between passes.
        world.StepSeconds(s.at - elapsed, 0.05f);
        elapsed = s.at;
        Engine::Camera* blend = rig->TransitionCamera();
        ASSERT_TRUE(blend->enabled());
        EXPECT_FALSE(cams[1]->enabled());
        // The blend runs from x 0 to 10 and from 40 to 50 degrees, so a quarter of the way in time
        // it is at about x 1.56 and 41.56 degrees.
        EXPECT_NEAR(blend->transform()->position().x, 10 * s.ease, 0.05f);
        EXPECT_NEAR(blend->fieldOfView, 40 + 10 * s.ease, 0.05f);
    }
    // Brings the total to 1.1 seconds, a little past the end, so that frame rounding cannot leave
    // the blend unfinished.
    world.StepSeconds(0.35f, 0.05f);
    EXPECT_FALSE(rig->InTransition());
    EXPECT_FALSE(rig->TransitionCamera()->enabled());
    EXPECT_TRUE(cams[1]->enabled());
}

TEST_F(CameraRig, FollowAndOrbitMoveTowardsTheTarget) {
    GameObject* kart = GameObject::Create("Kart");
    kart->transform()->SetPosition({0, 0, 50});
    rig->target.Reset(kart->transform());
    rig->cameraOffsets[0] = {0, 2, -6};
    rig->Step(0.1f);
    // 0.995 of the way in one frame, looking along the reverse of the offset.
    const Vector3 goal{0, 2, 44};
    // The goal is the kart's place plus the offset, 50 - 6 = 44 along z, and the camera begins at
    // its fixture position, so the expected height is 5 - 3 * 0.995 = 2.015.
    const Vector3 start{0, 5, 0};
    const Vector3 expected = start + (goal - start) * 0.995f;
    EXPECT_NEAR((cams[0]->transform()->position() - expected).magnitude(), 0.0f, 1e-3f);

    rig->SetCameraMode(Mode::Orbit, 0);
    rig->cameraOffsets[1] = {0, 0, -10};
    rig->Step(1.0f);
    // The orbit turns 45 degrees per second and adds up over steps, so the second one-second step
    // reaches 90.
    EXPECT_NEAR(rig->OrbitAngle(), 45.0f, 1e-4f);
    rig->Step(1.0f);
    EXPECT_NEAR(rig->OrbitAngle(), 90.0f, 1e-4f);
    // The orbit camera looks at the target.
    const Vector3 toTarget = (kart->transform()->position() - cams[1]->transform()->position()).normalized();
    const Vector3 looking = cams[1]->transform()->rotation() * Vector3::forward();
    // A dot product above 0.9 allows about 25 degrees between the view and the kart.
    EXPECT_GT(Vector3::Dot(toTarget, looking), 0.9f);
}

TEST_F(CameraRig, AModeWithoutACameraDoesNothing) {
    // A second rig with a single camera, so modes beyond the first have nothing to show; lookups
    // then give null or zero, and stepping or moving must do nothing.
    RacingGameCamera* small = GameObject::Create("Small")->AddComponent<RacingGameCamera>();
    GameObject* one = GameObject::Create("OnlyFollow");
    small->cameras.emplace_back(one->AddComponent<Engine::Camera>());
    small->SaveDefaults();
    small->Init();
    GameObject* kart = GameObject::Create("Kart");
    small->target.Reset(kart->transform());
    small->SetCameraMode(Mode::LowRear, 0);
    EXPECT_EQ(small->camera(), nullptr);
    EXPECT_EQ(small->GetCamera(Mode::Overhead), nullptr);
    EXPECT_EQ(small->GetDefaultPosition(Mode::Overhead), Vector3::zero());
    EXPECT_EQ(small->GetPosition(), Vector3::zero());
    small->Step(0.1f);
    small->MoveCameraTo(nullptr, {1, 2, 3}, Engine::Quaternion::identity());
    EXPECT_FALSE(one->GetComponent<Engine::Camera>()->enabled()) << "only the current mode's camera is on";

    // Back on the five-camera rig, a move with no camera named goes to the overhead one. It takes
    // x and z from the request and keeps its own y of 5, and the saved default moves along with
    // it.
    rig->MoveCameraTo(nullptr, {7, 0, 9}, Engine::Quaternion::identity());
    EXPECT_EQ(cams[4]->transform()->position(), (Vector3{7, 5, 9})) << "the overhead keeps its height";
    EXPECT_EQ(rig->GetDefaultPosition(Mode::Overhead), (Vector3{7, 5, 9}));
}

} // namespace
