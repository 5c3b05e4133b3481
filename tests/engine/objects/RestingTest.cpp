/*
 * Tests that a resting behaviour is left out of the frame hooks yet keeps its place among them.
 * Every hook appends its behaviour's id and its own name to a shared log, and Frame() clears the
 * log, steps once and returns it, so tests compare whole frames as ordered lists. Within a frame
 * all fixed updates come first, then updates, then late updates, each in creation order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resting.h"
#include "engine/objects/Runtime.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
std::vector<std::string> gCalls;

struct Hooks : Behaviour {
    std::string id;
    // Run from this one's Update: another behaviour rests or wakes.
    Behaviour* target = nullptr;
    bool targetRests = false;
    void Update() override {
        // Logged before the target is changed, so a's entry precedes whatever effect the change
        // has on b.
        gCalls.push_back(id + ".Update");
        if (target) {
            SetResting(*target, targetRests);
        }
    }
    void LateUpdate() override { gCalls.push_back(id + ".Late"); }
    void FixedUpdate() override { gCalls.push_back(id + ".Fixed"); }
};

Hooks* Add(const std::string& id) {
    auto* h = GameObject::Create(id)->AddComponent<Hooks>();
    // The id is set once AddComponent has returned, so it must be in place before the world steps
    // and the hooks log it.
    h->id = id;
    return h;
}

class Resting : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    // One frame whose time covers exactly one fixed step.
    std::vector<std::string> Frame() {
        gCalls.clear();
        world.Step(1, 0.02f);
        return gCalls;
    }
    Testing::World world;
};
} // namespace

TEST_F(Resting, RestingSkipsEveryFrameHookAndWakingKeepsTheOrder) {
    Hooks* a = Add("a");
    Hooks* b = Add("b");
    Hooks* c = Add("c");
    (void)a;
    (void)c;
    // A step that is not compared, so the frames checked below are not the one in which the
    // behaviours are new.
    world.Step(1);
    const std::vector<std::string> all{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update",
                                       "c.Update", "a.Late",  "b.Late",  "c.Late"};
    ASSERT_EQ(Frame(), all);

    SetResting(*b, true);
    EXPECT_TRUE(IsResting(*b));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}));
    // The kept entry is what preserves the order: b still holds its slot between a and c, so
    // waking it needs no new insertion at the end.
    EXPECT_EQ(world.runtime().FrameListSize(Runtime::FrameList::Update), 3u) << "a resting one keeps its entry";

    SetResting(*b, false);
    EXPECT_EQ(Frame(), all) << "woken, it is called where it always was";
}

TEST_F(Resting, AHookWakesOrRestsALaterOneWithinTheSameFrame) {
    Hooks* a = Add("a");
    Hooks* b = Add("b");
    world.Step(1);
    SetResting(*b, true);
    a->target = b;
    a->targetRests = false;
    // b still rests when the fixed updates run, so b.Fixed is missing. a.Update then wakes it, and
    // as b comes after a in the list, its Update and LateUpdate run in this same frame.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));

    // The reverse case: b is awake for its fixed update, then a.Update rests it before its own
    // Update is reached.
    a->targetRests = true;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Fixed", "b.Fixed", "a.Update", "a.Late"}));
}

TEST_F(Resting, RestingSurvivesTheListsBeingClosedUp) {
    std::vector<Hooks*> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(Add("h" + std::to_string(i)));
    }
    world.Step(1);
    // h150 lies beyond the 120 that are destroyed, so it survives but moves to another position
    // when the lists close up; its resting state has to move with it.
    SetResting(*many[150], true);
    for (int i = 0; i < 120; ++i) {
        Object::Destroy(many[std::size_t(i)]->gameObject());
    }
    world.Step(1); // the destroys leave holes enough to close the lists up
    EXPECT_EQ(world.runtime().FrameListSize(Runtime::FrameList::Update), 80u);
    const std::vector<std::string> calls = Frame();
    // Of the 80 survivors one rests, so 79 behaviours run three hooks each, 237 calls.
    EXPECT_EQ(calls.size(), 3u * 79u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "h150.Update"), 0);
    EXPECT_EQ(calls.front(), "h120.Fixed");
    SetResting(*many[150], false);
    const std::vector<std::string> after = Frame();
    // Exactly one call: waking after the move neither loses the entry nor doubles it.
    EXPECT_EQ(std::count(after.begin(), after.end(), "h150.Late"), 1);
}
