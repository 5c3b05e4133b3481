// The animator as data: named parameters, layer weights, and its states' behaviours told of
// entry, each frame in the state and exit in the frame's animation stage, before LateUpdate.
// A trigger with a transition plays its state at the next animation stage, in the same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;

std::vector<std::string>* calls = nullptr;

class Recorder : public StateBehaviour<Recorder> {
public:
    std::string tag = "r";
    void OnStateEnter(Animator&, int) override { calls->push_back(tag + " enter"); }
    void OnStateUpdate(Animator&, int) override { calls->push_back(tag + " update"); }
    void OnStateExit(Animator&, int) override { calls->push_back(tag + " exit"); }
};

class LateProbe : public Behaviour {
public:
    void LateUpdate() override { calls->push_back("late"); }
};

} // namespace

TEST(Animator, ParametersAndLayerWeightsDefaultToNothing) {
    Testing::World world;
    auto* animator = GameObject::Create("Model")->AddComponent<Animator>();
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(animator->GetInteger("Control"), 0);
    EXPECT_FALSE(animator->GetBool("Flag"));
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
    animator->SetFloat("Speed", 1.5f);
    animator->SetInteger("Control", 3);
    animator->SetBool("Flag", true);
    animator->SetLayerWeight(2, 0.25f);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Control"), 3);
    EXPECT_TRUE(animator->GetBool("Flag"));
    EXPECT_EQ(animator->GetLayerWeight(2), 0.25f);
}

TEST(Animator, StateBehavioursHearOfEntryEachFrameAndExitBeforeLateUpdate) {
    Testing::World world;
    std::vector<std::string> log;
    calls = &log;
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Animator>();
    model->AddComponent<LateProbe>();
    animator->AddStateBehaviour<Recorder>("Idle")->tag = "idle";
    animator->AddStateBehaviour<Recorder>("Run")->tag = "run";

    world.Step(); // no state yet
    animator->Play("Idle");
    world.Step(2);
    animator->Play("Run");
    world.Step();
    model->SetActive(false);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "idle enter", "late", "idle update", "late", "idle exit",
                                             "run enter", "late"}));

    // A copy of the object has behaviours of its own.
    model->SetActive(true);
    log.clear();
    GameObject* copy = Instantiate(model);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_EQ(copied->GetBehaviours("Idle").size(), 1u);
    EXPECT_NE(copied->GetBehaviours("Idle")[0], animator->GetBehaviours("Idle")[0]);
    copied->Play("Idle");
    world.Step();
    EXPECT_NE(std::find(log.begin(), log.end(), "idle enter"), log.end());
    calls = nullptr;
}

TEST(Animator, AStateWithAnExitGoesOnByItselfOnceItHasPlayedItsTime) {
    Testing::World world;
    auto* animator = GameObject::Create("Driver")->AddComponent<Animator>();
    animator->SetExitTransition("wave", 0.5f, "idle");
    animator->CrossFade("wave", 0.1f);
    EXPECT_EQ(animator->currentState(), "wave");
    EXPECT_EQ(animator->lastCrossFadeDuration(), 0.1f);
    world.StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(animator->currentState(), "wave");
    world.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(animator->lastCrossFadeDuration(), -1.0f) << "the exit plays its state";
    // Playing the state again starts its time over; a state without an exit stays.
    animator->Play("wave");
    world.StepSeconds(0.3f, 0.1f);
    animator->Play("wave");
    world.StepSeconds(0.3f, 0.1f);
    EXPECT_EQ(animator->currentState(), "wave");
    world.StepSeconds(5.0f, 0.1f);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_EQ(animator->played(), (std::vector<std::string>{"wave", "idle", "wave", "wave", "idle"}));
}

namespace {
// Sets a trigger from a routine, then reads at the end of the same frame whether its state was
// entered.
class TriggerDriver : public Behaviour {
public:
    Ref<Animator> animator;
    std::vector<std::string> seen;
    Routine Fire() {
        co_await NextFrame{};
        animator->SetTrigger("Open");
        co_await WaitForEndOfFrame{};
        seen.push_back(animator->currentState());
    }
};
} // namespace

TEST(Animator, ATriggerSetByARoutinePlaysItsStateInTheSameFrame) {
    Testing::World world;
    std::vector<std::string> log;
    calls = &log;
    GameObject* box = GameObject::Create("Box");
    auto* animator = box->AddComponent<Animator>();
    animator->Play("Idle");
    animator->SetTriggerTransition("Open", "Spin");
    animator->AddStateBehaviour<Recorder>("Spin")->tag = "spin";
    // A trigger without a transition is only recorded.
    animator->SetTrigger("Wave");
    world.Step();
    EXPECT_EQ(animator->currentState(), "Idle");

    auto* driver = box->AddComponent<TriggerDriver>();
    driver->animator.Reset(animator);
    driver->StartRoutine(driver->Fire());
    world.Step(2);
    EXPECT_EQ(driver->seen, (std::vector<std::string>{"Spin"}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "spin enter") << "entered before the end of the frame that set the trigger";
    // A copy keeps the transition but not the triggers already taken.
    GameObject* copy = Instantiate(box);
    auto* copied = copy->GetComponent<Animator>();
    copied->Play("Idle");
    world.Step();
    EXPECT_EQ(copied->currentState(), "Idle");
    copied->SetTrigger("Open");
    world.Step();
    EXPECT_EQ(copied->currentState(), "Spin");
    EXPECT_EQ(animator->firedTriggers(), (std::vector<std::string>{"Wave", "Open"}));
    calls = nullptr;
}
