// The script step that taps a 3D object: the tap lands where the camera showing the object sees
// its collider and reaches the object's click handler through the event system; when it cannot,
// the script fails with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTesting.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UiFixture.h"
#include "ui/input/InputLock.h"
#include "ui/script/ScriptRunner.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Counts the clicks delivered to its own object, which may be a box with a collider or an image on
// the canvas.
struct ClickLog : Behaviour, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Sets a box with a collider ten units in front of a scene camera; each test moves, locks, covers
// or reparents it and then runs a script against it.
class ScriptObjectTap : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputTest::UseGameInputModule();
        GameObject* cameraObject = GameObject::Create("SceneCamera");
        camera = cameraObject->AddComponent<Camera>();
        // The raycaster lets the event system find colliders through this camera. Without it a
        // touch at the right point would reach no click handler on the box.
        cameraObject->AddComponent<PhysicsRaycaster>();
        box = GameObject::Create("GachaBox");
        box->transform()->SetPosition({0, 0, 10});
        collider = box->AddComponent<BoxCollider>();
        collider->size = {2, 2, 2};
        clicks = box->AddComponent<ClickLog>();
        Frame();
    }
    // Advances the script once per frame for at most 60 frames, so a step that keeps waiting comes
    // back as Running rather than Done or Failed. A script that does not parse fails the test and
    // returns Failed with the caller's failure text left as it was.
    UIScript::ScriptRunner::Status Run(const std::string& script, std::string* failure = nullptr) {
        std::string error;
        auto steps = UIScript::Parse(script, &error);
        EXPECT_TRUE(steps) << error;
        if (!steps) {
            return UIScript::ScriptRunner::Status::Failed;
        }
        UIScript::ScriptRunner runner(std::move(*steps));
        for (int i = 0; i < 60 && runner.Advance() == UIScript::ScriptRunner::Status::Running; ++i) {
            Frame();
        }
        // One more frame lets the input module handle the last touch change, so click counts are
        // final when the caller reads them.
        Frame();
        if (failure) {
            *failure = runner.failure();
        }
        return runner.status();
    }

    Camera* camera = nullptr;
    GameObject* box = nullptr;
    BoxCollider* collider = nullptr;
    ClickLog* clicks = nullptr;
};

TEST_F(ScriptObjectTap, TapsTheNamedObjectThroughTheSceneCamera) {
    EXPECT_EQ(Run("tap object \"GachaBox\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(clicks->clicks, 1);
    // Off the screen's centre too: the point follows the camera's view of the collider.
    box->transform()->SetPosition({3, -2, 12});
    // The count runs on from the first tap, so 2 means that exactly one more click arrived at the
    // new position.
    EXPECT_EQ(Run("tap object \"GachaBox\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(clicks->clicks, 2);
}

// Two objects share the view while the lock names only the ball. The box has to ignore its tap,
// the ball has to take one, and the box has to answer again once the lock is stopped.
TEST_F(ScriptObjectTap, AButtonLockHoldsTheSceneCollidersExceptItsTargets) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 10});
    ball->AddComponent<SphereCollider>()->radius = 1;
    auto* ballClicks = ball->AddComponent<ClickLog>();
    Frame();
    // The list is handed over by address and stays alive until the lock is stopped further down.
    std::vector<GameObject*> targets{ball};
    InputLock::LockButtonInput(&targets);
    std::string failure;
    // The returned status is left aside here; what counts is that the box received no click.
    Run("tap object \"GachaBox\"", &failure);
    EXPECT_EQ(clicks->clicks, 0) << "the held box lets the touch through: " << failure;
    EXPECT_EQ(Run("tap object \"Ball\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(ballClicks->clicks, 1) << "the step's target stays touchable";
    // The lock is set through static calls and does not belong to the fixture, so the test has to
    // end it itself.
    InputLock::StopButtonLockInList();
    EXPECT_EQ(Run("tap object \"GachaBox\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(clicks->clicks, 1);
}

// Each case spoils one condition for the tap, runs the script and looks for the reason inside the
// failure text. The object, collider and camera settings are put back after each case, but added
// objects stay.
TEST_F(ScriptObjectTap, FailsWithTheReasonWhenNothingIsHit) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string script;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no such object", [] {}, "tap object \"Chest\"", "line 1: tap object \"Chest\": no such object in the scene"},
        {"no collider",
         [] { GameObject::Create("Plain"); },
         "tap object \"Plain\"", "no collider"},
        {"collider off", [this] { collider->SetEnabled(false); }, "tap object \"GachaBox\"", "collider is switched off"},
        {"layer not shown", [this] { camera->cullingMask = ~(1 << 5); box->layer = 5; }, "tap object \"GachaBox\"",
         "no camera shows the object"},
        {"behind the camera", [this] { box->transform()->SetPosition({0, 0, -10}); }, "tap object \"GachaBox\"",
         "no camera shows the object"},
        {"covered by a panel",
         [this] {
             // This panel is not removed after its case and would cover the box in any later one,
             // so the case has to stay last.
             AddImage(MakeBox("Panel", root(), {0, 0}, {400, 400}));
         },
         "tap object \"GachaBox\"", "the object is covered by Panel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Frame();
        std::string failure;
        EXPECT_EQ(Run(c.script, &failure), UIScript::ScriptRunner::Status::Failed);
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        EXPECT_EQ(clicks->clicks, 0);
        // Back to a box the camera can tap.
        collider->SetEnabled(true);
        // A mask of -1 has every bit set and so shows all layers again. The layer case had cleared
        // bit 5 alone and moved the box to layer 5, which hid the box and nothing on other layers.
        camera->cullingMask = -1;
        box->layer = 0;
        box->transform()->SetPosition({0, 0, 10});
    }
}

TEST_F(ScriptObjectTap, ASlotIsTappedThroughItsBuildingAndAUiObjectAtItsCentre) {
    GameObject* slot = GameObject::Create("Slot_10_02");
    // Passing true keeps the box at its world position, so it stays in front of the camera under
    // its new parent. The slot has no collider of its own.
    box->transform()->SetParent(slot->transform(), true);
    EXPECT_EQ(Run("tap object \"Slot_10_02\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(clicks->clicks, 1) << "the child's collider answers for the slot";

    GameObject* tile = MakeBox("Tile_Oil_Rig", root(), {200, 300}, {160, 120});
    AddImage(tile);
    auto* tileClicks = tile->AddComponent<ClickLog>();
    Frame();
    EXPECT_EQ(Run("tap object \"Tile_Oil_Rig\""), UIScript::ScriptRunner::Status::Done);
    EXPECT_EQ(tileClicks->clicks, 1);
    // The box's count is still 1, so the tap on the tile did not also reach the scene behind the
    // canvas.
    EXPECT_EQ(clicks->clicks, 1);

    // The cover has the tile's centre and is larger, 400 by 400 against 160 by 120, so the point
    // where the tile would be tapped lies under it.
    AddImage(MakeBox("Cover", root(), {200, 300}, {400, 400}));
    Frame();
    std::string failure;
    EXPECT_EQ(Run("tap object \"Tile_Oil_Rig\"", &failure), UIScript::ScriptRunner::Status::Failed);
    EXPECT_NE(failure.find("covered by Cover"), std::string::npos) << failure;
    EXPECT_EQ(tileClicks->clicks, 1);
}

// The word object is a keyword only without quotes: the second step has it in quotes and is read
// as a plain tap on a label of that text. A missing name, an unquoted name and a trailing word are
// each refused.
TEST(ScriptObjectTapParse, ReadsTheObjectNameAndRefusesAStepWithoutOne) {
    std::string error;
    auto steps = UIScript::Parse("tap object \"GachaBox\"\ntap \"object\"", &error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].kind, UIScript::Step::Kind::TapObject);
    EXPECT_EQ((*steps)[0].text, "GachaBox");
    EXPECT_EQ((*steps)[1].kind, UIScript::Step::Kind::Tap);
    EXPECT_EQ((*steps)[1].text, "object");
    for (const char* bad : {"tap object", "tap object GachaBox", "tap object \"GachaBox\" now"}) {
        EXPECT_FALSE(UIScript::Parse(bad, &error)) << bad;
    }
}

} // namespace
