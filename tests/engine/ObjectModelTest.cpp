/*
 * Records the callbacks of one component from activation to destruction and compares their whole
 * order, with destruction put off until the step after it is asked for.
 */
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};
} // namespace

TEST(ObjectModel, SmokeLifecycle) {
    Testing::World world;
    std::vector<std::string> log;
    auto* go = GameObject::Create("a");
    // Inactive, so that no callback runs before log is set; Recorder writes through that pointer
    // unchecked.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    world.Step();
    Object::Destroy(go);
    // Destroy only marks the object: it stays alive, and gets one more Update, until the next
    // step.
    EXPECT_TRUE(Ref<Recorder>(r));
    Ref<Recorder> ref(r);
    world.Step();
    EXPECT_FALSE(ref);
    std::vector<std::string> expected{"Awake", "OnEnable", "Start", "Update", "Update", "OnDisable", "OnDestroy"};
    EXPECT_EQ(log, expected);
}
