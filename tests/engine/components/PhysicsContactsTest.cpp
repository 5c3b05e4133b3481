// The trigger pass's ends of trigger contacts and its touches of self-moving bodies on solid
// colliders: which messages come, in which order, and when none comes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/PhysicsBody.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;
using Lines = std::vector<std::string>;

// Records every contact message that reaches its object: "+" enter, "-" exit, "=" stay for
// triggers; "hit" and "touch" for a solid contact's first and later passes.
struct ContactTrail : Behaviour {
    static inline std::vector<std::string>* log = nullptr;
    static inline std::vector<Vector3>* speeds = nullptr;
    void Note(const char* what, const GameObject* other) { log->push_back(gameObject()->name + what + other->name); }
    void OnTriggerEnter(Collider* other) { Note("+", other->gameObject()); }
    void OnTriggerExit(Collider* other) { Note("-", other->gameObject()); }
    void OnCollisionEnter(const Collision& c) {
        Note(" hit ", c.gameObject);
        speeds->push_back(c.relativeVelocity);
    }
    void OnCollisionStay(const Collision& c) { Note(" touch ", c.gameObject); }
};

class Contacts : public ::testing::Test {
protected:
    Contacts() {
        ContactTrail::log = &log;
        ContactTrail::speeds = &speeds;
        Methods::Register<ContactTrail>(std::string(Physics::OnTriggerEnter), &ContactTrail::OnTriggerEnter);
        Methods::Register<ContactTrail>(std::string(Physics::OnTriggerExit), &ContactTrail::OnTriggerExit);
        Methods::Register<ContactTrail>(std::string(Physics::OnCollisionEnter), &ContactTrail::OnCollisionEnter);
        Methods::Register<ContactTrail>(std::string(Physics::OnCollisionStay), &ContactTrail::OnCollisionStay);
    }
    ~Contacts() override {
        ContactTrail::log = nullptr;
        ContactTrail::speeds = nullptr;
    }

    BoxCollider* Block(const std::string& name, Vector3 position, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = trigger;
        go->AddComponent<ContactTrail>();
        return box;
    }
    // A ball that moves itself, held still so that only the test moves it.
    PhysicsBody* Ball(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* body = go->AddComponent<PhysicsBody>();
        body->useGravity = false;
        go->AddComponent<ContactTrail>();
        return body;
    }
    void MoveTo(PhysicsBody* body, Vector3 at) {
        body->MovePosition(at);
        world.Step();
    }

    Testing::World world;
    std::vector<std::string> log;
    std::vector<Vector3> speeds;
};

// Every way a trigger contact ends but one raises its exit on both sides, once (an inactive
// object hears nothing); a destroyed collider is told nothing and tells nothing.
TEST_F(Contacts, AnEndedTriggerContactRaisesItsExitOnBothSidesOnce) {
    const struct {
        const char* how;
        std::function<void(PhysicsBody*, BoxCollider*)> end;
        Lines expected;
    } cases[] = {
        {"moved away", [](PhysicsBody* b, BoxCollider*) { b->MovePosition({0, 0, 30}); }, {"Ring-Ball", "Ball-Ring"}},
        {"collider off", [](PhysicsBody* b, BoxCollider*) { b->GetComponent<Collider>()->SetEnabled(false); },
         {"Ring-Ball", "Ball-Ring"}},
        {"ring deactivated", [](PhysicsBody*, BoxCollider* r) { r->gameObject()->SetActive(false); }, {"Ball-Ring"}},
        {"ring destroyed", [](PhysicsBody*, BoxCollider* r) { Object::Destroy(r->gameObject()); }, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        BoxCollider* ring = Block("Ring", {0, 0, 0}, true);
        PhysicsBody* ball = Ball("Ball", {0, 0, 10});
        world.Step();
        MoveTo(ball, {0, 0, 0.5f});
        EXPECT_EQ(log, (Lines{"Ring+Ball", "Ball+Ring"})) << c.how;
        log.clear();
        c.end(ball, ring);
        world.Step(3);
        EXPECT_EQ(log, c.expected) << c.how;
        Object::Destroy(ball->gameObject());
        if (!c.expected.empty()) {
            Object::Destroy(ring->gameObject());
        }
        world.Step();
    }
}

// Passing from one trigger into the next in one frame: the exit comes before the entry.
TEST_F(Contacts, ExitsComeBeforeEntriesOfTheSamePass) {
    Block("First", {0, 0, 0}, true);
    Block("Second", {0, 0, 5}, true);
    PhysicsBody* ball = Ball("Ball", {0, 0, 0});
    world.Step();
    log.clear();
    MoveTo(ball, {0, 0, 5});
    EXPECT_EQ(log, (Lines{"First-Ball", "Ball-First", "Second+Ball", "Ball+Second"}));
}

// A self-moving body touching something solid: the first pass raises enter, every pass after
// while it goes on raises stay, body first, in creation order of the other; its end raises nothing,
// and a touch that comes again is a new one.
TEST_F(Contacts, ASelfMovingBodyTouchingSolidsIsToldEnterThenStay) {
    Block("Board", {0, 0, 0}, false);
    Block("Rim", {0, 0, 1.8f}, false);
    PhysicsBody* ball = Ball("Ball", {0, 0, 10});
    world.Step();
    EXPECT_TRUE(log.empty());
    MoveTo(ball, {0, 0, 0.9f}); // inside the board, touching the rim's edge
    EXPECT_EQ(log, (Lines{"Ball hit Board", "Board hit Ball", "Ball hit Rim", "Rim hit Ball"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Lines{"Ball touch Board", "Board touch Ball", "Ball touch Rim", "Rim touch Ball"}));
    log.clear();
    MoveTo(ball, {0, 0, 10});
    EXPECT_TRUE(log.empty()) << "an ended touch raises nothing";
    MoveTo(ball, {0, 0, -0.5f});
    EXPECT_EQ(log, (Lines{"Ball hit Board", "Board hit Ball"}));
}

// Only a body that moves itself touches: a kinematic or switched-off one does not, and a trigger
// is never touched (it has its own messages). The contact carries the body's speed against the other.
TEST_F(Contacts, OnlyAnActiveSelfMovingBodyTouchesAndTriggersAreNotTouched) {
    Block("Wall", {0, 0, 0}, false);
    Block("Sensor", {0, 0, 0}, true);
    PhysicsBody* ball = Ball("Ball", {0, 0, 10});
    ball->isKinematic = true;
    world.Step();
    MoveTo(ball, {0, 0, 0});
    EXPECT_EQ(log, (Lines{"Sensor+Ball", "Ball+Sensor"})) << "kinematic: only the trigger's entry";
    log.clear();
    ball->isKinematic = false;
    ball->SetEnabled(false);
    world.Step();
    EXPECT_TRUE(log.empty()) << "switched off";
    ball->SetEnabled(true);
    ball->velocity = {0, 0, -1}; // a frame's drift keeps it inside the wall
    world.Step();
    world.Step();
    EXPECT_EQ(log, (Lines{"Ball hit Wall", "Wall hit Ball", "Ball touch Wall", "Wall touch Ball"}));
    EXPECT_EQ(speeds, (std::vector<Vector3>{{0, 0, -1}, {0, 0, 1}})) << "each side's speed against the other";
}

} // namespace
