// Clip events: read from a clip by operation name, and delivered to the operations of the
// animated object's components with the argument each operation takes; an event nobody takes is
// dropped with a warning. The look-at an animator is given is kept for the components that set it
// in the animation stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using namespace Engine;

// Has one operation for each shape of parameter, and each adds a line with its name and what it
// was given. A test can thus tell from heard both which operation ran and which field of the event
// reached it.
class BallReceiver : public Behaviour {
public:
    std::vector<std::string> heard;
    void Catch(std::string hand) { heard.push_back("Catch " + hand); }
    // Takes the whole event instead of one field. std::to_string writes six decimals for a float,
    // so a real of 2.5 is heard as "2.500000".
    void Sound(ClipEvent event) {
        heard.push_back("Sound " + std::to_string(event.whole) + " " + std::to_string(event.real));
    }
    void Step(int foot) { heard.push_back("Step " + std::to_string(foot)); }
    void Lean(float amount) { heard.push_back("Lean " + std::to_string(amount)); }
    void Land() { heard.push_back("Land"); }
    void Pitch(int index, float adjust) {
        heard.push_back("Pitch " + std::to_string(index) + " " + std::to_string(adjust));
    }
};

// Has Catch but not Throw, as a receiver that ignores the ball would.
class QuietReceiver : public Behaviour {
public:
    int catches = 0;
    void Catch(std::string) { ++catches; }
};

// Sets the look-at from inside the animation stage and notes when it was called. OnAnimatorIK
// overrides nothing and is reached through its registered name, while LateUpdate is an ordinary
// override. The object must also carry an Animator, and order must be set before the first frame,
// since both pointers are used unchecked.
class HeadAim : public Behaviour {
public:
    std::vector<std::string>* order = nullptr;
    void OnAnimatorIK(int layer) {
        auto* animator = GetComponent<Animator>();
        animator->SetLookAtWeight(0.75f, 0.1f, 0.9f);
        animator->SetLookAtPosition({1, 2, 3});
        order->push_back("ik " + std::to_string(layer));
    }
    void LateUpdate() override { order->push_back("late"); }
};

// Each test that dispatches events or runs HeadAim calls this first, so the tests work alone or in
// any order. The static flag keeps a second call in the same process from registering the same
// names again.
void RegisterOnce() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Methods::Register<BallReceiver, std::string>("Catch", &BallReceiver::Catch);
    // The registered name is what an event must carry, and it need not be the method's own:
    // "PlaySound" reaches Sound.
    Methods::Register<BallReceiver, ClipEvent>("PlaySound", &BallReceiver::Sound);
    Methods::Register<BallReceiver, int>("Step", &BallReceiver::Step);
    Methods::Register<BallReceiver, float>("Lean", &BallReceiver::Lean);
    Methods::Register<BallReceiver>("Land", &BallReceiver::Land);
    Methods::Register<BallReceiver, int, float>("Pitch", &BallReceiver::Pitch);
    Methods::Register<QuietReceiver, std::string>("Catch", &QuietReceiver::Catch);
    Methods::Register<HeadAim, int>("OnAnimatorIK", &HeadAim::OnAnimatorIK);
}

} // namespace

TEST(ClipEvents, AClipCountsItsEventsAndFindsTheFirstOfAName) {
    AnimationClip clip;
    clip.name = "Pass_Catch_High";
    // Added out of time order on purpose: 0.8, 0.2, 0.5, 0.5 must be kept as Step, Catch "L",
    // GunFire, Catch "R". The first Catch in time is therefore the one at 0.5, although the one at
    // 0.8 was added earlier.
    clip.AddEvent({0.8f, "Catch", "R"});
    clip.AddEvent({0.2f, "Step", "", 1});
    clip.AddEvent({0.5f, "Catch", "L"});
    clip.AddEvent({0.5f, "GunFire"});
    EXPECT_EQ(clip.CountEvents("Catch"), 2);
    // Names are matched with their case.
    EXPECT_EQ(clip.CountEvents("catch"), 0);
    EXPECT_EQ(clip.CountEvents("Throw"), 0);
    ASSERT_TRUE(clip.FirstEventTime("Catch"));
    EXPECT_FLOAT_EQ(*clip.FirstEventTime("Catch"), 0.5f);
    EXPECT_FALSE(clip.FirstEventTime("Throw"));
    // Kept in time order; equal times keep the order they were added in.
    ASSERT_EQ(clip.events().size(), 4u);
    EXPECT_EQ(clip.events()[0].functionName, "Step");
    EXPECT_EQ(clip.events()[1].text, "L");
    EXPECT_EQ(clip.events()[2].functionName, "GunFire");
}

TEST(ClipEvents, ClipsAreFoundByNameUntilCleared) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Fidget_A";
    AnimationClip::Register(clip);
    EXPECT_EQ(AnimationClip::Find("Fidget_A"), clip);
    EXPECT_EQ(AnimationClip::Find("Fidget_B"), nullptr);
    // Also leaves no clip of this test behind for later ones.
    AnimationClip::ClearAll();
    EXPECT_EQ(AnimationClip::Find("Fidget_A"), nullptr);
}

TEST(ClipEvents, EachOperationGetsTheArgumentItTakes) {
    Testing::World world;
    RegisterOnce();
    GameObject* model = GameObject::Create("Model");
    auto* receiver = model->AddComponent<BallReceiver>();
    struct Case {
        ClipEvent event;
        std::string heard;
    };
    // The fields an operation should not take hold other values, so a mix-up changes the line
    // heard. For Step the event holds "x", 7 and 2.5, and only the 7 may arrive.
    const std::vector<Case> cases = {
        {{0, "Catch", "L", 4, 2.5f}, "Catch L"},
        {{0, "PlaySound", "x", 4, 2.5f}, "Sound 4 2.500000"},
        {{0, "Step", "x", 7, 2.5f}, "Step 7"},
        {{0, "Lean", "x", 7, 0.25f}, "Lean 0.250000"},
        {{0, "Land", "x", 7, 0.25f}, "Land"},
        // Two parameters: the whole number and the real number, each where its type goes.
        {{0, "Pitch", "x", 3, 0.75f}, "Pitch 3 0.750000"},
    };
    for (const Case& c : cases) {
        // One receiver serves all cases, so the lines of the case before must go, or the size
        // check below would fail from the second case on.
        receiver->heard.clear();
        EXPECT_EQ(DispatchClipEvent(*model, c.event), 1) << c.event.functionName;
        ASSERT_EQ(receiver->heard.size(), 1u) << c.event.functionName;
        EXPECT_EQ(receiver->heard[0], c.heard);
    }
}

TEST(ClipEvents, EveryComponentWithTheOperationHearsItAndAMissingOneIsIgnoredWithAWarning) {
    Testing::World world;
    RegisterOnce();
    GameObject* model = GameObject::Create("Model");
    auto* receiver = model->AddComponent<BallReceiver>();
    auto* quiet = model->AddComponent<QuietReceiver>();
    // The result counts the components that took the event: one BallReceiver and one QuietReceiver
    // make 2.
    EXPECT_EQ(DispatchClipEvent(*model, {0, "Catch", "R"}), 2);
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"Catch R"});
    EXPECT_EQ(quiet->catches, 1);

    GameObject* roster = GameObject::Create("RosterModel");
    roster->AddComponent<QuietReceiver>();
    // Made just before the dispatch, so that the single line expected is the warning of that
    // dispatch. The message has to name both the event and the object.
    LogCapture log;
    EXPECT_EQ(DispatchClipEvent(*roster, {0, "Throw"}), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, LogType::Warning);
    EXPECT_NE(log.lines[0].message.find("Throw"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("RosterModel"), std::string::npos);
}

TEST(ClipEvents, AnInactiveObjectTakesNoEvent) {
    Testing::World world;
    RegisterOnce();
    GameObject* model = GameObject::Create("Model");
    auto* receiver = model->AddComponent<BallReceiver>();
    model->SetActive(false);
    // Land is registered and the receiver has it, so the 0 comes from the object being inactive
    // and not from an unknown name.
    EXPECT_EQ(DispatchClipEvent(*model, {0, "Land"}), 0);
    EXPECT_TRUE(receiver->heard.empty());
}

TEST(AnimatorLookAt, WeightsDefaultAsTheEngineDoesAndAreSetInTheAnimationStageBeforeLateUpdate) {
    Testing::World world;
    RegisterOnce();
    std::vector<std::string> order;
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Animator>();
    EXPECT_EQ(animator->lookAtWeights().weight, 0.0f);
    // With only the overall weight given, the other four take their defaults: body 0, head 1, eyes
    // 0 and clamp 0.5.
    animator->SetLookAtWeight(1.0f);
    EXPECT_EQ(animator->lookAtWeights().body, 0.0f);
    EXPECT_EQ(animator->lookAtWeights().head, 1.0f);
    EXPECT_EQ(animator->lookAtWeights().eyes, 0.0f);
    EXPECT_EQ(animator->lookAtWeights().clamp, 0.5f);

    // The log is handed over before the first step, because HeadAim writes to it during that
    // frame.
    model->AddComponent<HeadAim>()->order = &order;
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"ik 0", "late"}));
    // These values replace the weight of 1 set above, which shows that the call made during the
    // animation stage took effect and was kept after the frame.
    EXPECT_EQ(animator->lookAtWeights().weight, 0.75f);
    EXPECT_EQ(animator->lookAtWeights().body, 0.1f);
    EXPECT_EQ(animator->lookAtWeights().head, 0.9f);
    EXPECT_EQ(animator->lookAtPosition(), (Vector3{1, 2, 3}));
}
