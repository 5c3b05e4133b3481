/*
 * Checks when and in what order the hooks of a behaviour run as objects are created, activated,
 * enabled, reparented and destroyed. Recorder and Quiet append their hooks to one global log, and
 * tests compare it with an exact list, often clearing it first so that only the step of interest
 * remains. Other tests use counters or the sizes of the runtime's frame lists. Frames advance only
 * through the World's Step, so hooks seen before a Step ran inside the call that caused them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

using namespace Engine;

namespace {
// Shared by all recorders so that the order between different objects shows too. The fixture
// clears it before each test.
std::vector<std::string> gLog;

struct Recorder : Behaviour {
    // Awake and OnEnable run inside AddComponent on an active object, before a caller can set the
    // id, so they are logged under this default: a recorder later named "p" still logs "r.Awake".
    std::string id = "r";
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Overrides no per-frame hook, which makes it the case that must stay out of the frame lists.
struct Quiet : Behaviour {
    void Awake() override { gLog.push_back("Quiet.Awake"); }
};

struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

struct Counter : Behaviour {
    int updates = 0, lates = 0, fixeds = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixeds; }
};

Recorder* AddRecorder(GameObject* go, std::string id) {
    // Logged before the component exists, to mark where the hooks that run inside AddComponent
    // begin.
    gLog.push_back("add " + id);
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Testing::World world;
};
} // namespace

TEST_F(Lifecycle, CreationHookRunsInsideAddComponentOnActiveObjects) {
    auto* go = GameObject::Create("a");
    gLog.push_back("before");
    go->AddComponent<Quiet>();
    gLog.push_back("after");
    EXPECT_EQ(gLog, (std::vector<std::string>{"before", "Quiet.Awake", "after"}));
}

// While the object is inactive, three frames pass without the hook. The first activation runs it
// at once, without a step, and a later switch off and on does not repeat it.
TEST_F(Lifecycle, CreationHookWaitsForFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Quiet>();
    world.Step(3);
    EXPECT_TRUE(gLog.empty());
    go->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Quiet.Awake"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(gLog.size(), 1u) << "the creation hook runs once";
}

// The child is active by its own flag but not in the hierarchy, and only the latter decides
// whether its hooks run. Activating the parent wakes it without touching the child.
TEST_F(Lifecycle, ChildOfInactiveParentWakesWhenParentActivates) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    auto* r = child->AddComponent<Recorder>();
    (void)r;
    EXPECT_TRUE(gLog.empty());
    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// Start waits for the first frame and then runs once: two steps give one Start followed by two
// Updates.
TEST_F(Lifecycle, StartRunsBeforeFirstUpdateNotInsideAddComponent) {
    auto* go = GameObject::Create("a");
    AddRecorder(go, "r");
    EXPECT_EQ(gLog, (std::vector<std::string>{"add r", "r.Awake", "r.OnEnable"}));
    world.Step(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"add r", "r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

// The hooks follow the combined state, object active and component enabled, and run only when that
// state changes, not at every call that sets a flag.
TEST_F(Lifecycle, EnableAndDisableHooksFollowActiveAndEnabled) {
    struct Case {
        const char* what;
        std::function<void(GameObject*, Recorder*)> act;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"disable component", [](GameObject*, Recorder* r) { r->SetEnabled(false); }, {"r.OnDisable"}},
        {"deactivate object", [](GameObject* g, Recorder*) { g->SetActive(false); }, {"r.OnDisable"}},
        {"disable twice", [](GameObject*, Recorder* r) { r->SetEnabled(false); r->SetEnabled(false); }, {"r.OnDisable"}},
        {"disable then enable",
         [](GameObject*, Recorder* r) {
             r->SetEnabled(false);
             r->SetEnabled(true);
         },
         {"r.OnDisable", "r.OnEnable"}},
        {"disabled component on deactivated object",
         [](GameObject* g, Recorder* r) {
             // Only this call changes the combined state. The component stays disabled while the
             // object goes off and on, so no further hook runs.
             r->SetEnabled(false);
             g->SetActive(false);
             g->SetActive(true);
         },
         {"r.OnDisable"}},
        {"enable while object inactive",
         [](GameObject* g, Recorder* r) {
             // The combined state turns false here and stays false through both SetEnabled calls.
             // It turns true again only with the last line, which gives one hook for each change.
             g->SetActive(false);
             r->SetEnabled(false);
             r->SetEnabled(true);
             g->SetActive(true);
         },
         {"r.OnDisable", "r.OnEnable"}},
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create(c.what);
        auto* r = go->AddComponent<Recorder>();
        // Lets Start and the first Update happen before the log is cleared, so that they do not
        // mix with the hooks of the case.
        world.Step();
        gLog.clear();
        c.act(go, r);
        std::vector<std::string> hooks;
        for (auto& l : gLog) {
            if (l != "r.Update") {
                hooks.push_back(l);
            }
        }
        EXPECT_EQ(hooks, c.expected) << c.what;
        Object::DestroyImmediate(go);
    }
}

// Either switch alone is enough: the second frame runs with the component disabled, the third with
// it enabled on an inactive object. Both counts stay at 1 from the first frame.
TEST_F(Lifecycle, DisabledOrInactiveComponentsGetNoUpdate) {
    auto* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    world.Step();
    c->SetEnabled(false);
    world.Step();
    c->SetEnabled(true);
    go->SetActive(false);
    world.Step();
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(c->lates, 1);
}

// Components join a list inside AddComponent, without a step, and only for hooks their type
// overrides. Recorder adds itself to Update alone, Counter to all three, so Update holds 2 and the
// others 1. Destroying the object empties the Update list at once.
TEST_F(Lifecycle, OnlyOverridingComponentsJoinTheFrameLists) {
    auto& rt = world.runtime();
    using List = Runtime::FrameList;
    auto* go = GameObject::Create("a");
    go->AddComponent<Quiet>();
    EXPECT_EQ(rt.FrameListSize(List::Update), 0u);
    go->AddComponent<Recorder>();
    EXPECT_EQ(rt.FrameListSize(List::Update), 1u);
    EXPECT_EQ(rt.FrameListSize(List::LateUpdate), 0u);
    go->AddComponent<Counter>();
    EXPECT_EQ(rt.FrameListSize(List::Update), 2u);
    EXPECT_EQ(rt.FrameListSize(List::LateUpdate), 1u);
    EXPECT_EQ(rt.FrameListSize(List::FixedUpdate), 1u);
    Object::DestroyImmediate(go);
    EXPECT_EQ(rt.FrameListSize(List::Update), 0u);
}

TEST_F(Lifecycle, DestroyTakesEffectAfterTheFrameWithChildrenAndComponents) {
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        bool stillThere = false;
        void Update() override {
            Object::Destroy(target);
            // Taken right after the ask, inside the same frame, to show that the object still
            // exists until the frame is over.
            stillThere = bool(Ref<GameObject>(target));
        }
    };
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* rp = AddRecorder(parent, "p");
    auto* rc = AddRecorder(child, "c");
    // Created after both recorders, so they have had their Update of this frame before the destroy
    // is asked for.
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    killer->target = parent;
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> rpRef(rp), rcRef(rc);
    world.Step();
    EXPECT_TRUE(killer->stillThere);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rpRef);
    EXPECT_FALSE(rcRef);
    // Both updated in the frame of the destroy, then disable and removal hooks ran.
    auto count = [](const std::string& s) { return std::count(gLog.begin(), gLog.end(), s); };
    EXPECT_EQ(count("p.Update"), 1);
    EXPECT_EQ(count("c.Update"), 1);
    EXPECT_EQ(count("p.OnDestroy"), 1);
    EXPECT_EQ(count("c.OnDestroy"), 1);
    auto disable = std::find(gLog.begin(), gLog.end(), "p.OnDisable");
    auto destroy = std::find(gLog.begin(), gLog.end(), "p.OnDestroy");
    // Also fails if OnDisable was not logged, since the search then gives the end of the log,
    // which comes before nothing.
    EXPECT_LT(disable, destroy);
}

TEST_F(Lifecycle, ImmediateDestroyRunsRemovalHookAtOnce) {
    auto* go = GameObject::Create("a");
    AddRecorder(go, "r");
    gLog.clear();
    Object::DestroyImmediate(go);
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = AddRecorder(go, "r");
    Object::Destroy(r);
    // Found by nobody already, though the component is only removed in the step below.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
    world.Step();
    EXPECT_TRUE(Ref<GameObject>(go));
    // An object has one component from its creation, and that one remains when the recorder is
    // gone.
    EXPECT_EQ(go->components().size(), 1u);
}

// The removal hook pairs with the creation hook: a component that never woke has nothing to undo,
// so neither OnDisable nor OnDestroy runs.
TEST_F(Lifecycle, NeverActiveComponentsGetNoRemovalHook) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    AddRecorder(go, "r");
    gLog.clear();
    Object::DestroyImmediate(go);
    EXPECT_TRUE(gLog.empty());
}

// The thrower is created first, so its exception comes ahead of the counter's Update in each
// frame. Two errors in two frames show that it is still called after the first failure.
TEST_F(Lifecycle, AnExceptionInOneHookDoesNotStopTheFrame) {
    LogCapture capture;
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    world.Step(2);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(capture.Count(LogType::Error), 2);
    EXPECT_TRUE(capture.Contains("boom"));
}

// Changing the parent changes the active state in the hierarchy, so the hooks run inside SetParent
// itself, without a step.
TEST_F(Lifecycle, ReparentingIntoAnInactiveParentDisables) {
    auto* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    auto* go = GameObject::Create("a");
    AddRecorder(go, "r");
    gLog.clear();
    go->transform()->SetParent(inactive->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(gLog, (std::vector<std::string>{"r.OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(gLog.back(), "r.OnEnable");
}

// By default a move recomputes the local position: with the parent at x 10 and scale 2, world (4,
// 2) becomes local ((4 - 10) / 2, 2 / 2) = (-3, 1). Passing false keeps the local values, so local
// x 1 ends up at 10 + 2 * 1 = 12.
TEST_F(Lifecycle, WorldPositionIsKeptWhenReparenting) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* go = GameObject::Create("a");
    go->transform()->SetLocalPosition({4, 2, 0});
    go->transform()->SetParent(parent->transform());
    EXPECT_FLOAT_EQ(go->transform()->position().x, 4);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 1);
    auto* other = GameObject::Create("b");
    other->transform()->SetLocalPosition({1, 1, 0});
    other->transform()->SetParent(parent->transform(), false);
    EXPECT_FLOAT_EQ(other->transform()->position().x, 12);
}
