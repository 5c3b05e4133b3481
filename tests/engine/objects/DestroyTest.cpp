/*
 * Checks what happens to objects, components and the handles to them when something is destroyed,
 * unloaded, reparented or built as a template. Several tests walk a table of cases: each case
 * builds a small tree, makes its request directly or through an Actor inside Update, and steps the
 * World so that deferred work takes effect. The behaviours count their own hooks, some of them
 * into global maps keyed by id, because a component may be freed before its counts are read. One
 * World serves all cases of a test, so a case has to leave neither objects nor counts behind for
 * the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
// Removal hooks run so far, by component id. It lives outside the components because it is read
// after they are gone, and being global it carries over between tests unless cleared.
std::map<std::string, int> gRemovals;

// Counts its removal, then runs an optional extra action. The count comes first, so it is already
// made when the action destroys something else or its own object again.
struct Tracked : Behaviour {
    std::string id;
    std::function<void(Tracked&)> onRemoval;
    void OnDestroy() override {
        ++gRemovals[id];
        if (onRemoval) {
            onRemoval(*this);
        }
    }
};

// The id is set only after AddComponent has returned, so a hook that runs inside that call would
// see an empty one. Tracked overrides only OnDestroy, which comes later.
Tracked* AddTracked(GameObject* go, std::string id) {
    auto* t = go->AddComponent<Tracked>();
    t->id = std::move(id);
    return t;
}

// The count is shared by all instances, so it also covers copies a test holds no pointer to.
// Nothing resets it by itself; a test that compares it must set it to 0 first.
struct Awakes : Behaviour {
    static inline int count = 0;
    void Awake() override { ++count; }
};

struct Frames : Behaviour {
    int updates = 0, lates = 0, fixeds = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixeds; }
};

// Runs an action from inside Update, before the behaviours that follow it in the frame list.
struct Actor : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (action) {
            // Moving the action into a local keeps the closure alive for the whole call, even if
            // it assigns a new action to this behaviour while it runs.
            auto a = std::move(action);
            a();
        }
    }
};

// A new World is built for each test, but gRemovals is global and has to be cleared by hand.
class Destroying : public ::testing::Test {
protected:
    void SetUp() override { gRemovals.clear(); }
    Testing::World world;
};
} // namespace

// However requests for a parent, its child and their components overlap, each of the three tracked
// components must get its removal hook exactly once. Each case mixes deferred and immediate
// requests in a different order.
TEST_F(Destroying, RemovalHookRunsOncePerComponentWhateverTheMix) {
    struct Case {
        const char* what;
        // Gets a parent with components "p1", "p2" and a child with "c"; asks for destruction.
        std::function<void(GameObject* parent, GameObject* child, Tracked* p1, Tracked* p2, Tracked* c)> act;
    };
    const std::vector<Case> cases = {
        {"component, then its object",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             Object::Destroy(p1);
             Object::Destroy(parent);
         }},
        {"object, then its component",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             Object::Destroy(parent);
             Object::Destroy(p1);
         }},
        {"component deferred, object at once",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             Object::Destroy(p1);
             Object::DestroyImmediate(parent);
         }},
        {"object deferred, component at once",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             Object::Destroy(parent);
             Object::DestroyImmediate(p1);
         }},
        {"child component, then the parent",
         [](GameObject* parent, GameObject*, Tracked*, Tracked*, Tracked* c) {
             Object::Destroy(c);
             Object::Destroy(parent);
         }},
        {"child object deferred, parent at once",
         [](GameObject* parent, GameObject* child, Tracked*, Tracked*, Tracked*) {
             Object::Destroy(child);
             Object::DestroyImmediate(parent);
         }},
        {"component twice, then at once",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             Object::Destroy(p1);
             Object::Destroy(p1);
             Object::DestroyImmediate(p1);
             Object::Destroy(parent);
         }},
        {"a removal hook destroys its sibling at once",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked* p2, Tracked*) {
             // The sibling is held through a Ref and not a raw pointer, since the hook runs during
             // the teardown of the object they share, when the sibling may already have been
             // removed.
             Ref<Tracked> sibling(p2);
             p1->onRemoval = [sibling](Tracked&) { Object::DestroyImmediate(sibling.Get()); };
             Object::Destroy(parent);
         }},
        {"a removal hook destroys its own object again",
         [](GameObject* parent, GameObject*, Tracked* p1, Tracked*, Tracked*) {
             // The object is already being destroyed when this hook runs, so the nested request
             // must neither start the teardown again nor run a hook twice.
             p1->onRemoval = [](Tracked& self) { Object::DestroyImmediate(self.gameObject()); };
             Object::Destroy(parent);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gRemovals.clear();
        auto* parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child", parent->transform());
        Tracked* p1 = AddTracked(parent, "p1");
        Tracked* p2 = AddTracked(parent, "p2");
        Tracked* ct = AddTracked(child, "c");
        c.act(parent, child, p1, p2, ct);
        // Deferred requests take effect in this step; immediate ones were carried out inside act.
        // The counts are therefore final only after it.
        world.Step();
        // Comparing whole maps catches both kinds of mistake: an id whose hook did not run is
        // missing from the map, and one that ran twice holds 2.
        EXPECT_EQ(gRemovals, (std::map<std::string, int>{{"c", 1}, {"p1", 1}, {"p2", 1}}));
        EXPECT_EQ(GameObject::Find("parent"), nullptr);
    }
}

// Separates two moments: lookups stop finding the component as soon as destruction is asked for,
// while a handle to it goes dead only when the frame has ended.
TEST_F(Destroying, AskedForDestructionMeansGoneForTheRestOfTheFrame) {
    struct Case {
        const char* what;
        std::function<void(Frames* victim)> ask;
    };
    const std::vector<Case> cases = {
        {"the component", [](Frames* victim) { Object::Destroy(victim); }},
        {"its object", [](Frames* victim) { Object::Destroy(victim->gameObject()); }},
        {"its parent", [](Frames* victim) { Object::Destroy(victim->transform()->parent()->gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = GameObject::Create("root");
        // The third case destroys root itself, so the cleanup at the end of the loop must go
        // through a handle; the raw pointer would dangle by then.
        Ref<GameObject> rootRef(root);
        auto* actor = GameObject::Create("actor")->AddComponent<Actor>();
        auto* go = GameObject::Create("victim", root->transform());
        auto* victim = go->AddComponent<Frames>();
        world.Step(); // started
        ASSERT_EQ(victim->updates, 1);
        Ref<Frames> ref(victim);
        bool foundAfterAsk = true;
        std::size_t rootsAfterAsk = 0;
        // Captures the locals by reference, which holds because the action runs inside the next
        // Step of this same iteration. The lookups are made right after the ask, before the frame
        // can carry it out.
        actor->action = [&] {
            c.ask(victim);
            foundAfterAsk = go->GetComponent<Frames>() != nullptr;
            rootsAfterAsk = root->scene()->GetRootGameObjects().size();
        };
        std::size_t rootsBefore = root->scene()->GetRootGameObjects().size();
        world.Step();
        EXPECT_FALSE(foundAfterAsk);
        EXPECT_FALSE(ref) << "gone once the frame is over";
        // Only this case destroys a root. The victim is a child of root, so the other two cases
        // say nothing about the list of roots.
        if (std::string(c.what) == "its parent") {
            EXPECT_EQ(rootsAfterAsk, rootsBefore - 1) << "a root being destroyed is left out";
        }
        Object::DestroyImmediate(actor->gameObject());
        Object::DestroyImmediate(rootRef.Get());
    }
}

// The actor asks during Update, ahead of the victim, so the victim must get neither the Update nor
// the LateUpdate of that frame.
TEST_F(Destroying, NoPerFrameCallsAfterTheAskInTheSameFrame) {
    auto* actor = GameObject::Create("actor")->AddComponent<Actor>();
    auto* victim = GameObject::Create("victim")->AddComponent<Frames>();
    world.Step();
    int updates = victim->updates, lates = victim->lates;
    Ref<Frames> ref(victim);
    actor->action = [victim] { Object::Destroy(victim); };
    struct Spy : Behaviour {
        Ref<Frames> watched;
        // Starting at -1 makes the test fail if the spy finds the handle already dead: the
        // expected values are counts and cannot be negative.
        int seenUpdates = -1, seenLates = -1;
        void LateUpdate() override {
            if (watched) {
                seenUpdates = watched->updates;
                seenLates = watched->lates;
            }
        }
    };
    // Added after the victim, so the spy's LateUpdate comes later in the list and would see a
    // LateUpdate the victim wrongly got. It must read the counters during the frame, because they
    // go away with the victim at its end.
    auto* spy = GameObject::Create("spy")->AddComponent<Spy>();
    spy->watched = ref;
    world.Step();
    EXPECT_EQ(spy->seenUpdates, updates);
    EXPECT_EQ(spy->seenLates, lates);
    EXPECT_FALSE(ref);
}

// Loading B removes the objects of A, and a removal hook of A creates an object in the middle of
// that. The object must land in B and survive, and A must not stay loaded because of it.
TEST_F(Destroying, ObjectsMadeByRemovalHooksDuringASingleLoadGoToTheNewScene) {
    world.AddScene("A", [](Scene&) {
        auto* t = AddTracked(GameObject::Create("a"), "a");
        t->onRemoval = [](Tracked&) { GameObject::Create("made while unloading"); };
    });
    world.AddScene("B", [](Scene&) { GameObject::Create("b"); });
    world.LoadSceneNow("A");
    world.LoadSceneNow("B");
    // Shows first that the hook ran at all; without it the lookup below would fail for an
    // unrelated reason.
    ASSERT_EQ(gRemovals["a"], 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    GameObject* made = GameObject::Find("made while unloading");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(made->scene()->name(), "B");
}

// Reads a Scene through a raw pointer after its unload, so the Scene object must outlive its
// contents: it keeps its name, has no roots and reports that it is not loaded.
TEST_F(Destroying, SceneKeptPastALoadReadsUnloaded) {
    world.AddScene("A", [](Scene&) { GameObject::Create("a"); });
    world.AddScene("B", [](Scene&) {});
    world.LoadSceneNow("A");
    Scene* kept = SceneManager::GetActiveScene();
    ASSERT_TRUE(kept->isLoaded());
    world.LoadSceneNow("B");
    EXPECT_FALSE(kept->isLoaded());
    EXPECT_EQ(kept->name(), "A");
    EXPECT_TRUE(kept->GetRootGameObjects().empty());
    // An unloaded scene is refused as the active scene, and the refusal shows in the return value.
    EXPECT_FALSE(SceneManager::SetActiveScene(kept));

    // Loaded next to B, so that A can be unloaded on its own. This unload is asynchronous, and its
    // result is checked only after a step.
    world.LoadSceneNow("A", LoadSceneMode::Additive);
    Scene* additive = SceneManager::GetSceneByName("A");
    SceneManager::UnloadSceneAsync("A");
    world.Step();
    EXPECT_FALSE(additive->isLoaded());
}

// Whatever a builder creates and puts under its root must belong to the template, even when it
// starts out loose or is copied from a live object. Such objects run no hooks and are not found by
// searches.
TEST_F(Destroying, ObjectsMadeInsideATemplateBuilderAreTemplateObjects) {
    auto* live = GameObject::Create("live source");
    live->AddComponent<Awakes>();
    // Adding the component to the live source has already run its Awake, so the count starts again
    // from zero here.
    Awakes::count = 0;
    struct Case {
        const char* what;
        std::function<void(GameObject* root)> make;
    };
    const std::vector<Case> cases = {
        {"created under the root",
         [](GameObject* root) { GameObject::Create("made", root->transform())->AddComponent<Awakes>(); }},
        {"created loose, then re-parented",
         [](GameObject* root) {
             auto* go = GameObject::Create("made");
             go->AddComponent<Awakes>();
             go->transform()->SetParent(root->transform());
         }},
        {"instantiated under the root",
         [live](GameObject* root) { Instantiate(live, root->transform())->name = "made"; }},
        {"instantiated loose, then re-parented",
         [live](GameObject* root) {
             auto* copy = Instantiate(live);
             copy->name = "made";
             copy->transform()->SetParent(root->transform());
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own path, from "Templates/T0" to "Templates/T3", so Load cannot
        // answer with the template of an earlier case.
        std::string path = "Templates/T" + std::to_string(n++);
        // The builder refers to the case by reference, which holds because the table lives until
        // the test ends.
        Resources::RegisterTemplate(path, [&c] {
            auto* root = GameObject::Create("root");
            c.make(root);
            return root;
        });
        GameObject* tmpl = Resources::Load(path);
        ASSERT_NE(tmpl, nullptr);
        world.Step();
        EXPECT_EQ(Awakes::count, 0) << "template objects run no hooks";
        EXPECT_EQ(GameObject::Find("made"), nullptr);
        EXPECT_EQ(FindObjectsOfType<Awakes>(true).size(), 1u) << "only the live source is found";
        ASSERT_EQ(tmpl->transform()->childCount(), 1);
        EXPECT_TRUE(tmpl->transform()->GetChild(0)->gameObject()->isTemplate());

        GameObject* copy = Instantiate(tmpl);
        // The count goes from 0 to 1 because the root has no Awakes of its own: the single hook
        // comes from the copied child.
        EXPECT_EQ(Awakes::count, 1) << "a copy of the template is live";
        // The copy is live and would be found by the searches of the next case, which expect only
        // the live source.
        Object::DestroyImmediate(copy);
        Awakes::count = 0;
    }
}

// The reverse direction: a running object that is moved under a template becomes part of it. It
// has one update by then and must still have one after two more frames, though the object itself
// stays valid.
TEST_F(Destroying, LiveObjectPutUnderATemplateLeavesTheScene) {
    Resources::RegisterTemplate("Templates/Holder", [] { return GameObject::Create("holder"); });
    GameObject* tmpl = Resources::Load("Templates/Holder");
    auto* go = GameObject::Create("moved");
    auto* frames = go->AddComponent<Frames>();
    world.Step();
    int updates = frames->updates;
    go->transform()->SetParent(tmpl->transform());
    world.Step(2);
    EXPECT_EQ(frames->updates, updates);
    EXPECT_TRUE(go->isTemplate());
    EXPECT_EQ(GameObject::Find("moved"), nullptr);
}

// Two components of the same type sit on one object, so answering with the first match by type
// would return "first" for both calls. The copy must correspond to the very component that was
// passed in.
TEST_F(Destroying, InstantiateOfAComponentAnswersTheCopyOfThatComponent) {
    auto* go = GameObject::Create("two");
    auto* first = AddTracked(go, "first");
    auto* second = AddTracked(go, "second");
    EXPECT_EQ(Instantiate(first)->id, "first");
    Tracked* copy = Instantiate(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, "second");
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->gameObject()->name, "two(Clone)");
}

// In the first frame the handle is live and after becomes 1. In the second the access throws
// before ++after, so after stays 1, while the witness, created later, still gets its second
// update.
TEST_F(Destroying, DeadRefCallsReportTheTypeAndEndOnlyThatCallback) {
    struct User : Behaviour {
        Ref<Frames> target;
        int after = 0;
        void Update() override {
            target->updates += 1000;
            ++after;
        }
    };
    auto* target = GameObject::Create("target")->AddComponent<Frames>();
    auto* user = GameObject::Create("user")->AddComponent<User>();
    user->target = target;
    auto* witness = GameObject::Create("witness")->AddComponent<Frames>();
    world.Step();
    Object::DestroyImmediate(target->gameObject());
    // Begins after the first frame, so that what it captures comes from the frame with the dead
    // handle.
    LogCapture capture;
    world.Step();
    EXPECT_EQ(user->after, 1) << "the call through the dead handle ends that Update";
    EXPECT_EQ(witness->updates, 2) << "the frame goes on for the rest";
    EXPECT_TRUE(capture.Contains("Frames")) << "the error names the type";
    // A handle that was never set throws as well. Here no callback surrounds it, so the exception
    // reaches the test.
    Ref<Frames> empty;
    EXPECT_THROW((void)empty->updates, std::exception);
}

namespace {
// What one behaviour was called, by id; kept apart from the behaviour, which may be freed.
struct Calls {
    int starts = 0, updates = 0, lates = 0, fixeds = 0, steps = 0, removals = 0;
};
std::map<std::string, Calls> gCalls;

// Counts its per-frame calls and the steps of a routine it runs from its start.
struct Lively : Behaviour {
    std::string id;
    void Start() override {
        ++gCalls[id].starts;
        StartRoutine([this]() -> Routine {
            for (;;) {
                // Waiting before counting means the frame of the start counts no step: after one
                // frame updates is 1 and steps 0, after two frames 2 and 1.
                co_await NextFrame{};
                ++gCalls[id].steps;
            }
        });
    }
    void Update() override { ++gCalls[id].updates; }
    void LateUpdate() override { ++gCalls[id].lates; }
    void FixedUpdate() override { ++gCalls[id].fixeds; }
    void OnDestroy() override { ++gCalls[id].removals; }
};

Lively* AddLively(GameObject* go, std::string id) {
    auto* l = go->AddComponent<Lively>();
    // Makes a zero entry even if no hook ever runs, so the id shows up when the test loops over
    // gCalls. It must come before the move below, which leaves id unusable as a key.
    gCalls[id] = {};
    l->id = std::move(id);
    return l;
}

// One fixed step in each frame, so that every hook counts once a frame.
constexpr float kFixedFrame = 0.02f;

// A tree root > mid > kid under destruction, with objects moved in and out of it.
struct Doomed {
    GameObject* root;
    GameObject* mid;
    GameObject* kid;
    Lively* kidSecond;
    GameObject* outside;
    // Set during a case rather than at setup, and mutable because the actions receive the tree as
    // const. In cases that do not call MakeFresh it stays empty.
    mutable Ref<GameObject> fresh;
    // Makes a fresh object under mid whose behaviour has not started yet.
    GameObject* MakeFresh() const {
        fresh.Reset(GameObject::Create("fresh", mid->transform()));
        AddLively(fresh.Get(), "fresh");
        return fresh.Get();
    }
};
} // namespace

// Until a deferred destroy takes effect, it covers whatever is in the tree at that time, not what
// was there when it was asked for. An object moved out keeps its hooks, one moved in is lost, and
// a request made for the object or component itself goes with it wherever it moves.
TEST_F(Destroying, ObjectsMovedOutOfATreeBeforeItsDestroyKeepTheirHooks) {
    struct Case {
        const char* what;
        // Whether the ask and the moves run before the behaviours of the tree in this frame's
        // Update; otherwise after them.
        bool beforeTheirUpdate;
        std::function<void(const Doomed&)> act;
        // Ids of the behaviours that must live on; an id that is not listed must be removed
        // exactly once. The root carries no behaviour, so it has no id.
        std::set<std::string> survivors;
    };
    auto toRoot = [](GameObject* go) { go->transform()->SetParent(nullptr); };
    const std::vector<Case> cases = {
        {"moved out of its parent, before its update",
         true,
         [&](const Doomed& d) {
             Object::Destroy(d.mid);
             toRoot(d.kid);
         },
         {"kid", "kid2", "outside"}},
        {"moved out of its parent, after its update",
         false,
         [&](const Doomed& d) {
             Object::Destroy(d.mid);
             toRoot(d.kid);
         },
         {"kid", "kid2", "outside"}},
        {"moved out of its grandparent",
         true,
         [&](const Doomed& d) {
             Object::Destroy(d.root);
             toRoot(d.kid);
         },
         {"kid", "kid2", "outside"}},
        {"moved under a live object",
         false,
         [&](const Doomed& d) {
             Object::Destroy(d.root);
             d.kid->transform()->SetParent(d.outside->transform());
         },
         {"kid", "kid2", "outside"}},
        {"a whole branch moved out",
         true,
         [&](const Doomed& d) {
             Object::Destroy(d.root);
             toRoot(d.mid);
         },
         {"mid", "kid", "kid2", "outside"}},
        {"moved out before its first start",
         true,
         [&](const Doomed& d) {
             // The object is created, covered by the destroy and moved out within one action, so
             // its Start is still due when it leaves the tree.
             GameObject* fresh = d.MakeFresh();
             Object::Destroy(d.root);
             toRoot(fresh);
         },
         {"fresh", "outside"}},
        {"moved out and back in",
         true,
         [&](const Doomed& d) {
             // Only the final place counts: kid leaves the tree, comes back under mid and is
             // destroyed with it.
             Object::Destroy(d.root);
             toRoot(d.kid);
             d.kid->transform()->SetParent(d.mid->transform());
         },
         {"outside"}},
        {"a live object moved into the tree",
         false,
         [&](const Doomed& d) {
             Object::Destroy(d.root);
             d.outside->transform()->SetParent(d.mid->transform());
         },
         {}},
        {"its own destroy asked as well",
         true,
         [&](const Doomed& d) {
             Object::Destroy(d.root);
             Object::Destroy(d.kid);
             toRoot(d.kid);
         },
         {"outside"}},
        {"one of its components asked for itself",
         false,
         [&](const Doomed& d) {
             // Two requests of different reach: leaving the tree frees kid from the one for root,
             // but not kidSecond from its own. The object survives with one Lively of two.
             Object::Destroy(d.root);
             Object::Destroy(d.kidSecond);
             toRoot(d.kid);
         },
         {"kid", "outside"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gCalls.clear();
        Actor* actor = nullptr;
        auto makeActor = [&] { actor = GameObject::Create("actor")->AddComponent<Actor>(); };
        // The place of the actor in the frame list is set by when it is created, so creating it
        // before or after the tree decides whether the ask comes before or after the tree's own
        // updates.
        if (c.beforeTheirUpdate) {
            makeActor();
        }
        Doomed d{};
        d.root = GameObject::Create("root");
        d.mid = GameObject::Create("mid", d.root->transform());
        AddLively(d.mid, "mid");
        d.kid = GameObject::Create("kid", d.mid->transform());
        AddLively(d.kid, "kid");
        d.kidSecond = AddLively(d.kid, "kid2");
        d.outside = GameObject::Create("outside");
        AddLively(d.outside, "outside");
        if (!c.beforeTheirUpdate) {
            makeActor();
        }
        // Handles are taken before anything is destroyed, because the raw pointers in d may dangle
        // afterwards. The order matters: all[2] is the kid in the check further down.
        std::vector<Ref<GameObject>> all = {d.root, d.mid, d.kid, d.outside};
        world.Step(1, kFixedFrame);
        // A copy, not a reference, since gCalls goes on counting in the steps that follow.
        const std::map<std::string, Calls> before = gCalls;
        actor->action = [&] { c.act(d); };
        world.Step(1, kFixedFrame); // the frame of the ask
        for (const auto& [id, calls] : gCalls) {
            SCOPED_TRACE(id);
            // "fresh" is added during the ask and has no earlier counts to compare with.
            if (!before.count(id)) {
                continue;
            }
            if (c.survivors.count(id)) {
                EXPECT_EQ(calls.updates, before.at(id).updates + 1)
                    << "no update lost in the frame of the ask";
                EXPECT_EQ(calls.lates, before.at(id).lates + 1);
            } else {
                // Only LateUpdate is compared for the doomed ones: where the actor comes after the
                // tree, their Update had already run before the ask.
                EXPECT_EQ(calls.lates, before.at(id).lates) << "no calls once the ask covers it";
            }
        }
        const std::map<std::string, Calls> afterAsk = gCalls;
        world.Step(2, kFixedFrame);
        for (const auto& [id, calls] : gCalls) {
            SCOPED_TRACE(id);
            const Calls& then = afterAsk.at(id);
            if (c.survivors.count(id)) {
                EXPECT_EQ(calls.removals, 0);
                // Moving out must not start a behaviour a second time, and one that had not
                // started yet must still get its one start. For "kid" updates goes 1, 2, 4 over
                // the three snapshots.
                EXPECT_EQ(calls.starts, 1);
                EXPECT_EQ(calls.updates, then.updates + 2);
                EXPECT_EQ(calls.lates, then.lates + 2);
                EXPECT_EQ(calls.fixeds, then.fixeds + 2);
                // A routine started in the first of these frames takes its first step in the second.
                EXPECT_EQ(calls.steps, then.steps + (before.count(id) ? 2 : 1)) << "its routine runs on";
            } else {
                EXPECT_EQ(calls.removals, 1);
                EXPECT_EQ(calls.updates, then.updates);
                EXPECT_EQ(calls.lates, then.lates);
            }
        }
        if (c.survivors.count("kid")) {
            // Has to stop the test on failure, because the next line uses the raw pointer.
            ASSERT_TRUE(all[2]);
            EXPECT_NE(d.kid->GetComponent<Lively>(), nullptr) << "found again";
        }
        all.push_back(d.fresh);
        // Each handle is asked again at its turn: destroying root may take mid and kid with it
        // before the loop reaches them.
        for (auto& ref : all) {
            Object::DestroyImmediate(ref.Get());
        }
        Object::DestroyImmediate(actor->gameObject());
    }
}

// Once removal hooks are running it is too late to move anything across the border of the tree, in
// either direction. The move is refused with one logged error, and the hierarchy stays as it was.
TEST_F(Destroying, ATreeWhoseDestroyIsTakingEffectCannotBeReparented) {
    struct Case {
        const char* what;
        bool immediate;
        bool intoTheTree; // else out of it
    };
    const Case cases[] = {
        {"moved out by a removal hook", false, false},
        {"moved out by a removal hook of an immediate destroy", true, false},
        {"moved in by a removal hook", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gRemovals.clear();
        auto* parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child", parent->transform());
        AddTracked(child, "child");
        auto* outside = GameObject::Create("outside");
        Ref<GameObject> childRef(child), outsideRef(outside);
        // The hook reaches into child, so the child must still exist while the parent's hook runs.
        // The captures by reference hold because the destroy takes effect within this iteration.
        AddTracked(parent, "parent")->onRemoval = [&](Tracked&) {
            if (c.intoTheTree) {
                outside->transform()->SetParent(child->transform());
            } else {
                child->transform()->SetParent(nullptr);
            }
        };
        // A new capture for each case, so that the expected count of 1 does not include errors of
        // earlier cases.
        LogCapture capture;
        if (c.immediate) {
            Object::DestroyImmediate(parent);
        } else {
            Object::Destroy(parent);
            world.Step();
        }
        EXPECT_EQ(capture.Count(LogType::Error), 1) << "the move is refused";
        EXPECT_FALSE(childRef) << "the child goes with its tree";
        EXPECT_EQ(gRemovals["child"], 1);
        // Guards the uses of the raw pointer below.
        ASSERT_TRUE(outsideRef) << "an object outside stays out";
        EXPECT_EQ(outside->transform()->parent(), nullptr);
        Object::DestroyImmediate(outside);
    }
}

// A root whose removal destroys another root at once: unloading the scene meets the second root
// only if it is still there, and each is removed once.
TEST_F(Destroying, ARootTakenByAnotherRootsRemovalIsNotDestroyedAgain) {
    world.AddScene("A", [](Scene&) {
        auto* first = AddTracked(GameObject::Create("first"), "first");
        GameObject* second = GameObject::Create("second");
        AddTracked(second, "second");
        // The closure owns its handle because the builder's locals are gone when the hook runs. If
        // second happens to be removed before first, the handle tests false and the hook does
        // nothing.
        first->onRemoval = [ref = Ref<GameObject>(second)](Tracked&) {
            if (ref) {
                Object::DestroyImmediate(ref.Get());
            }
        };
    });
    world.AddScene("B", [](Scene&) {});
    world.LoadSceneNow("A");
    world.LoadSceneNow("B");
    EXPECT_EQ(gRemovals["first"], 1);
    EXPECT_EQ(gRemovals["second"], 1);
}
