// Virtual cameras and their director: which shot is live, cuts and blends, and the targets a shot
// can follow (groups, path carts).
#include <gtest/gtest.h>

#include <string>

#include "engine/components/Camera.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;

// Places a shot and sets its state before a frame runs, so the director first sees it with its
// final priority. The order in which shots are enabled matters, as it settles ties.
VirtualCamera* Shot(const std::string& name, int priority, Vector3 at, bool on = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* camera = go->AddComponent<VirtualCamera>();
    camera->priority = priority;
    camera->SetEnabled(on);
    return camera;
}

// The director drives the Camera on its own object, so both are added to the same one.
CameraDirector* Director() {
    GameObject* go = GameObject::Create("Brain");
    go->AddComponent<Camera>();
    return go->AddComponent<CameraDirector>();
}

TEST(CameraDirector, TheLiveShotIsTheHighestPriorityThenTheLatestEnabled) {
    Testing::World world;
    CameraDirector* brain = Director();
    // A cut takes effect within one step, which lets the camera position be compared exactly
    // below.
    brain->defaultBlend = {CameraBlend::Style::Cut, 0};
    VirtualCamera* follow = Shot("Follow", 10, {0, 0, 0});
    VirtualCamera* cut = Shot("Cut", 15, {10, 0, 0}, false);
    VirtualCamera* other = Shot("Other", 10, {20, 0, 0}, false);
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);

    other->SetEnabled(true); // same priority, enabled later
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), other);
    cut->SetEnabled(true);
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), cut);
    EXPECT_EQ(brain->GetComponent<Camera>()->transform()->position(), (Vector3{10, 0, 0}));
    // A shot switched off, or its object, leaves the choice.
    cut->gameObject()->SetActive(false);
    // The component is still enabled here, but its object is inactive. The choice falls back to
    // Other and not Follow, since both have priority 10 and Other was enabled later.
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), other);
    other->SetEnabled(false);
    follow->SetEnabled(false);
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST(CameraDirector, AChangeBlendsByItsRuleAndASwitchedOffDirectorDropsTheBlend) {
    Testing::World world;
    CameraDirector* brain = Director();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1.0f};
    // Names Finish as the shot being entered. Leaving Finish is not covered by it and uses the
    // one-second default.
    brain->customBlends.push_back({"", "Finish", {CameraBlend::Style::Cut, 0}});
    VirtualCamera* a = Shot("A", 10, {0, 0, 0});
    VirtualCamera* b = Shot("B", 20, {10, 0, 0}, false);
    VirtualCamera* finish = Shot("Finish", 30, {0, 0, 50}, false);
    world.Step();
    // The first shot is cut to, never blended into.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->position(), (Vector3{0, 0, 0}));

    b->SetEnabled(true);
    world.Step(); // the blend starts at weight 0
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    world.StepSeconds(0.5f);
    // Ten units in one second: the tolerance of 0.2 allows for 0.02 s of difference in how frames
    // fill the half second.
    EXPECT_NEAR(brain->position().x, 5.0f, 0.2f);
    // Brings the total to 1.1 s, past the end of the blend, so the position is exactly that of B.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->position(), (Vector3{10, 0, 0}));

    // A rule names a cut into the finish shot.
    finish->SetEnabled(true);
    world.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->position(), (Vector3{0, 0, 50}));

    // B, with priority 20, beats A and takes over again. This starts a blend that the next lines
    // interrupt.
    finish->SetEnabled(false);
    world.Step();
    ASSERT_TRUE(brain->IsBlending());
    // Switching off forgets the blend and the shot it came from, so the next step cuts to B as it
    // would to a first shot.
    brain->SetEnabled(false);
    brain->SetEnabled(true);
    world.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->position(), (Vector3{10, 0, 0}));
    (void)a;
}

TEST(VirtualCamera, AShotStandsAtItsTargetWithOffsetsLooksAtItsAimAndRolls) {
    Testing::World world;
    GameObject* kart = GameObject::Create("Kart");
    kart->transform()->SetPosition({5, 0, 5});
    GameObject* aim = GameObject::Create("Aim");
    aim->transform()->SetPosition({5, 0, 20});
    VirtualCamera* shot = Shot("Shot", 10, {0, 0, 0});
    shot->follow.Reset(kart->transform());
    shot->followOffset = {0, 2, -4};
    shot->offset = {0, 1, 0};
    // Target plus both offsets: (5,0,5) + (0,2,-4) + (0,1,0) = (5,3,1). No frame is stepped, so
    // position and rotation are worked out when asked for.
    EXPECT_EQ(shot->Position(), (Vector3{5, 3, 1}));
    shot->lookAt.Reset(aim->transform());
    const Vector3 forward = shot->Rotation() * Vector3::forward();
    // The view runs from the offset position to the aim: (5,0,20) - (5,3,1) = (0,-3,19).
    EXPECT_NEAR(forward.z, (Vector3{0, -3, 19}).normalized().z, 1e-4f);
    shot->lens.roll = 90;
    const Vector3 up = shot->Rotation() * Vector3::up();
    // A quarter roll lays the up vector on its side. The absolute value leaves open to which side.
    EXPECT_NEAR(std::abs(up.x), 1.0f, 1e-3f);
}

TEST(CameraTargets, AGroupIsItsWeightedCentreAndACartRunsAlongItsPath) {
    Testing::World world;
    auto* group = GameObject::Create("Group")->AddComponent<TargetGroup>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({9, 0, 0});
    group->AddMember(a->transform(), 2, 1);
    group->AddMember(b->transform(), 1, 1);
    // Weights 2 and 1 give (2*0 + 1*9) / 3 = 3. With the first weight set to 0 below, only B
    // counts and the centre is 9.
    EXPECT_EQ(group->Center(), (Vector3{3, 0, 0}));
    group->AddMember(a->transform(), 0, 1); // updated, not added twice
    EXPECT_EQ(group->members.size(), 2u);
    EXPECT_EQ(group->Center(), (Vector3{9, 0, 0}));

    auto* cart = GameObject::Create("Cart")->AddComponent<PathCart>();
    cart->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    struct Case {
        bool looped;
        float at;
        Vector3 expected;
    };
    // Positions are fractions of the whole path. Open, it has three segments: 0.5 is 1.5 segments
    // along, the middle of the second, and 2.0 stops at the last point. Looped, a fourth segment
    // leads back to the start: 0.875 * 4 = 3.5 is its middle, and 1.25 wraps to 0.25, the second
    // point.
    const Case cases[] = {
        {false, 0.0f, {0, 0, 0}}, {false, 0.5f, {10, 0, 5}}, {false, 2.0f, {0, 0, 10}},
        {true, 0.875f, {0, 0, 5}}, {true, 1.25f, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        cart->looped = c.looped;
        const Vector3 p = cart->EvaluatePosition(c.at);
        EXPECT_NEAR((p - c.expected).magnitude(), 0.0f, 1e-4f) << c.looped << " " << c.at;
    }
}

} // namespace
