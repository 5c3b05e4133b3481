/*
 * Checks how singleton components are found, created, kept across scene loads and forgotten. One
 * family is only looked up among the live objects, while the other builds its own object on first
 * request, from a registered template if there is one, and hangs it under a shared parent unless
 * told not to. The fixture's world holds the objects and runs the frames, so a test creates
 * objects, steps or loads scenes, then asks the static accessors again. Instances, the persistent
 * root's record and the playing flag are static state, which is why the fixture resets what it can
 * around each test.
 */
#include <gtest/gtest.h>

#include "core/PersistentObject.h"
#include "core/Singleton.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace SingletonTests {

// Counts its own updates, so a test can tell that a component which is not the instance still
// runs.
struct Manager : OrvCore::Singleton<Manager> {
    int updates = 0;
    void Update() override { ++updates; }
};

struct Other : OrvCore::Singleton<Other> {};

struct AutoMgr : OrvCore::OrvSingleton<AutoMgr> {
    int fromTemplate = 0;
};
struct Second : OrvCore::OrvSingleton<Second> {};
struct Templated : OrvCore::OrvSingleton<Templated> {
    int configured = 0;
};
struct Bare : OrvCore::OrvSingleton<Bare> {};

// Asks for its own instance from inside its creation hook, before the base hook ran.
struct Reentrant : OrvCore::OrvSingleton<Reentrant> {
    // Static, so it can be read through the class afterwards. It starts false, so a true value
    // also proves that the creation hook ran.
    static inline bool sawEmpty = false;
    void Awake() override {
        sawEmpty = Instance() == nullptr;
        OrvSingleton::Awake();
    }
};

// A plain struct with no engine base, because the detached kind of singleton needs no game object.
struct Detached {
    int value = 0;
};

class Singletons : public ::testing::Test {
protected:
    // The record of a living root is static. One left over from an earlier test could make the
    // next start-up root look like a duplicate.
    void SetUp() override { OrvCore::PersistentObject::ResetForTests(); }
    // Restores the flag even when a failed ASSERT leaves the test body early.
    void TearDown() override { Application::SetIsPlaying(true); }
    Testing::World world;
};

TEST_F(Singletons, FirstToWakeWinsAndLaterOnesKeepRunning) {
    auto* first = GameObject::Create("a")->AddComponent<Manager>();
    auto* second = GameObject::Create("b")->AddComponent<Manager>();
    // Two frames give two updates to the second manager as well, although the first one holds the
    // instance.
    world.Step(2);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(second->updates, 2);
    Object::DestroyImmediate(first->gameObject());
    // HasInstance only reports what is remembered and does not search, so it is false although the
    // second manager is alive. The Instance call below does search.
    EXPECT_FALSE(Manager::HasInstance()) << "the instance is forgotten with its object";
    EXPECT_EQ(Manager::Instance(), second) << "the next search finds the remaining one";
}

TEST_F(Singletons, MissingSceneSingletonWarnsOnEveryCall) {
    LogCapture capture;
    EXPECT_EQ(Other::Instance(), nullptr);
    // The repeated call matters: a warning given only once would leave the count at 1.
    EXPECT_EQ(Other::Instance(), nullptr);
    EXPECT_FALSE(Other::HasInstance());
    ASSERT_EQ(capture.Count(LogType::Warning), 2);
    EXPECT_EQ(capture.lines[0].message,
              "Singleton object 'SingletonTests.Other' not found. Does it need to be added to PersistentManagers?");
}

TEST_F(Singletons, SelfCreatedWithoutTemplateIsNamedByFullTypeName) {
    AutoMgr* m = AutoMgr::Instance();
    ASSERT_NE(m, nullptr);
    // The name is a fixed prefix joined directly to the full type name, with a dot between
    // namespace and type.
    EXPECT_EQ(m->gameObject()->name, "AutomaticallyCreatedSingletonTests.AutoMgr");
    Transform* parent = m->transform()->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject()->name, "OrvSingletonParent");
    EXPECT_EQ(parent->gameObject()->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(AutoMgr::Instance(), m);
    // One shared parent for every self-created type.
    EXPECT_EQ(Second::Instance()->transform()->parent(), parent);
}

TEST_F(Singletons, WithoutParentTheObjectItselfSurvivesLoads) {
    // The second argument turns the shared parent off, so the object itself has to be moved to the
    // scene that outlives loads.
    Bare* b = Bare::GetInstance(true, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_EQ(b->gameObject()->scene()->name(), "DontDestroyOnLoad");
    world.AddScene("Next", nullptr);
    // The default load mode replaces the current scene, so an object living there would be gone
    // afterwards.
    world.LoadSceneNow("Next");
    EXPECT_EQ(Bare::Instance(), b);
}

// A manager first asked for while a template is being built is made live, in the scene, and its
// routines run; the template's own objects stay template parts.
TEST_F(Singletons, AManagerFirstAskedForInsideATemplatesBuilderIsLive) {
    // A type local to this test has its own static instance, so the first request is certain to
    // come from the builder below.
    struct Counter : OrvCore::OrvSingleton<Counter> {
        int steps = 0;
        Engine::Routine Count() {
            ++steps;
            co_return;
        }
    };
    GameObject* part = nullptr;
    Resources::RegisterTemplate("Test/AskingTemplate", [&] {
        auto* root = GameObject::Create("AskingRoot");
        Counter* counter = Counter::GetInstance(true, false);
        // Started while the template is still being built. The count of 1 after the step shows
        // that the routine ran, and ran once.
        counter->StartRoutine(counter->Count());
        part = GameObject::Create("Part", root->transform());
        return root;
    });
    GameObject* root = Resources::Load("Test/AskingTemplate");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isTemplate());
    EXPECT_TRUE(part->isTemplate());
    ASSERT_TRUE(Counter::HasInstance());
    GameObject* managerObject = Counter::Instance()->gameObject();
    EXPECT_FALSE(managerObject->isTemplate());
    EXPECT_TRUE(managerObject->activeInHierarchy());
    world.Step(1);
    EXPECT_EQ(Counter::Instance()->steps, 1);
    // The builder captures this test's locals by reference, so it must not stay registered after
    // they go out of scope.
    Resources::UnregisterTemplate("Test/AskingTemplate");
    Object::DestroyImmediate(managerObject);
}

TEST_F(Singletons, TemplateIsUsedAndMissingComponentIsAdded) {
    // The template path is a fixed folder plus the bare type name, without the namespace that the
    // generated object name carries.
    Resources::RegisterTemplate("OrvSingletons/Templated", [] {
        auto* root = GameObject::Create("TemplatedRoot");
        root->AddComponent<Templated>()->configured = 42;
        return root;
    });
    // This template lacks the Second component, so the accessor has to add it to the copy. The
    // "(Clone)" name below proves that the object came from the template.
    Resources::RegisterTemplate("OrvSingletons/Second", [] { return GameObject::Create("SecondRoot"); });
    EXPECT_EQ(Templated::Instance()->configured, 42);
    Second* s = Second::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name, "SecondRoot(Clone)");
    EXPECT_EQ(s->transform()->parent()->gameObject()->name, "OrvSingletonParent");
}

TEST_F(Singletons, NothingIsCreatedWhileNotPlaying) {
    Application::SetIsPlaying(false);
    EXPECT_EQ(AutoMgr::Instance(), nullptr);
    auto* placed = GameObject::Create("placed")->AddComponent<AutoMgr>();
    (void)placed;
    Application::SetIsPlaying(true);
    // The hand-placed component is found, and the refused request before it left no other object
    // to find.
    EXPECT_EQ(AutoMgr::FindInstance(), placed);
}

TEST_F(Singletons, InstanceAskedFromInsideItsCreationIsEmpty) {
    // Creation runs Awake, which asks for the instance again. That inner request must return null,
    // since creating another object there would recurse.
    Reentrant* r = Reentrant::Instance();
    EXPECT_NE(r, nullptr);
    EXPECT_TRUE(Reentrant::sawEmpty);
    EXPECT_EQ(world.runtime().ObjectCount(), 2u) << "one parent and one manager, no second copy";
}

TEST_F(Singletons, DetachedSingletonIsCreatedLazilyAndForgotten) {
    EXPECT_FALSE(OrvCore::DetachedSingleton<Detached>::HasInstance());
    OrvCore::DetachedSingleton<Detached>::Instance().value = 3;
    EXPECT_EQ(OrvCore::DetachedSingleton<Detached>::Instance().value, 3);
    OrvCore::DetachedSingleton<Detached>::Destroy();
    // Destroy drops the value 3, and the next request builds a fresh object whose value is 0
    // again.
    EXPECT_EQ(OrvCore::DetachedSingleton<Detached>::Instance().value, 0);
    OrvCore::DetachedSingleton<Detached>::Destroy();
}

// A start-up scene with the persistent root and a manager under it, loaded twice.
void BuildStartup(Scene&) {
    // The manager is a child of the tagged root, so it survives loads with the root and disappears
    // with it.
    auto* root = GameObject::Create("PersistentManagers");
    root->tag = "Persistent";
    root->AddComponent<OrvCore::PersistentObject>();
    GameObject::Create("Manager", root->transform())->AddComponent<Manager>();
}

TEST_F(Singletons, ASecondPersistentRootDestroysItself) {
    world.AddScene("Startup", BuildStartup);
    world.AddScene("Other", nullptr);
    world.LoadSceneNow("Startup");
    EXPECT_TRUE(OrvCore::PersistentObject::PersistentObjectAwake());
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    world.LoadSceneNow("Other");
    EXPECT_EQ(Manager::Instance(), first) << "the root survived the load";
    // Loading additively brings in a second root and manager while the first ones live on. The
    // step below lets the duplicate's removal finish.
    world.LoadSceneNow("Startup", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Persistent").size(), 1u);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u) << "the duplicate's managers vanished within the frame";
}

TEST_F(Singletons, AfterTheRootIsGoneTheNextRootStays) {
    world.AddScene("Startup", BuildStartup);
    world.LoadSceneNow("Startup");
    // Destroying the root must also clear the static record of it. Otherwise the root of the next
    // load would take itself for a duplicate and the tag count would be 0.
    Object::DestroyImmediate(GameObject::FindGameObjectsWithTag("Persistent")[0]);
    EXPECT_FALSE(Manager::HasInstance());
    world.LoadSceneNow("Startup");
    world.Step();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Persistent").size(), 1u);
    EXPECT_TRUE(Manager::HasInstance());
    EXPECT_TRUE(OrvCore::PersistentObject::PersistentObjectAwake());
}

} // namespace SingletonTests
