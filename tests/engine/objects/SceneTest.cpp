/*
 * Tests the build list, scene loads of each mode, searches over live objects, the level clock and
 * the named shader values. The fixture registers three scenes as builder functions, and loading
 * one runs its builder to create that scene's objects. Loads and unloads requested through
 * SceneManager take effect as the world steps, so those tests step before they look, while
 * LoadSceneNow has the scene in place when it returns. Marker values tell the searches' results
 * apart.
 */
#include <gtest/gtest.h>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneActivation.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
struct Marker : Behaviour {
    // Differs for each object made, so a search result shows which object it came from.
    int value = 0;
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of registration gives the build index: Boot is 0, Menu 1 and Overlay 2.
        world.AddScene("Boot", [](Scene&) { GameObject::Create("boot")->AddComponent<Marker>()->value = 1; });
        world.AddScene("Menu", [](Scene&) {
            GameObject::Create("menu")->AddComponent<Marker>()->value = 2;
            auto* hidden = GameObject::Create("hidden");
            hidden->tag = "Tagged";
            hidden->AddComponent<Marker>()->value = 3;
            // Inactive but both tagged and marked, so searches by type, by name and by tag each
            // have something to pass over.
            hidden->SetActive(false);
            GameObject::Create("shown")->tag = "Tagged";
        });
        world.AddScene("Overlay", [](Scene&) { GameObject::Create("overlay"); });
    }
    Testing::World world;
};
} // namespace

TEST_F(Scenes, BuildListByNameAndIndex) {
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Menu"), 1);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "Overlay");
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Nope"), -1);
    // The index stands for the scene's place in the build list, so 1 loads Menu.
    SceneManager::LoadScene(1);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    world.LoadSceneNow("Boot");
    auto* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can still be asked after the load,
    // when a plain pointer would dangle.
    Ref<GameObject> boot(GameObject::Find("boot"));
    ASSERT_TRUE(boot);
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(boot) << "a load takes effect at the end of the frame";
    world.Step();
    EXPECT_FALSE(boot);
    EXPECT_TRUE(Ref<GameObject>(kept));
    // Menu alone: the object kept across the load doesn't make a scene that is counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveScene) {
    world.LoadSceneNow("Menu");
    world.LoadSceneNow("Overlay", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_NE(GameObject::Find("overlay"), nullptr);
    EXPECT_EQ(GameObject::Find("overlay")->scene()->name(), "Overlay");
    // An unload waits for the step as a load does, so the object is looked for after it.
    SceneManager::UnloadSceneAsync("Overlay");
    world.Step();
    EXPECT_EQ(GameObject::Find("overlay"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadReportsProgressThenDone) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Subscribe([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    auto op = SceneManager::LoadSceneAsync("Menu");
    EXPECT_FALSE(op->isDone);
    world.Step();
    EXPECT_FALSE(op->isDone);
    // The first step takes the load to 0.9 and leaves the scene inactive; the second activates it
    // and completes the operation.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
}

TEST_F(Scenes, AHeldLoadWaitsUntilItsActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    SceneManager::HoldActivation(op.get(), true);
    // An unheld load is done after two steps, so five leave no doubt that the hold is what stops
    // it.
    world.Step(5);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr) << "nothing of the scene is built while held";
    SceneManager::HoldActivation(op.get(), false);
    // One step is enough, because the load was already waiting at 0.9.
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
}

TEST_F(Scenes, ObjectsOfABuiltSceneWakeAfterTheBuilderFinished) {
    // Static because a member function of a local struct can't use the test's ordinary locals. A
    // value of -1 would mean that Awake never ran.
    static int seenAtAwake = -1;
    struct Looker : Behaviour {
        void Awake() override { seenAtAwake = int(FindObjectsOfType<Marker>().size()); }
    };
    world.AddScene("Ordered", [](Scene&) {
        // Created before the Marker on purpose: if it woke as soon as it was added it would count
        // 0, so the 1 expected shows that waking waits for the builder to return.
        GameObject::Create("first")->AddComponent<Looker>();
        GameObject::Create("second")->AddComponent<Marker>();
    });
    world.LoadSceneNow("Ordered");
    EXPECT_EQ(seenAtAwake, 1);
}

TEST_F(Scenes, Searches) {
    world.LoadSceneNow("Menu");
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 2);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u) << "inactive objects are not found by default";
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Tagged").size(), 1u);
    // Counts menu, hidden and shown, so unlike the searches above this one includes inactive
    // objects without being asked.
    EXPECT_EQ(FindAllGameObjects().size(), 3u);
}

TEST_F(Scenes, SearchesAnswerAsTheObjectsOwnLookUpDoes) {
    struct Special : Marker {};
    world.LoadSceneNow("Menu");
    // One object holding a plain marker about to go and a derived one that stays: the searches
    // skip the one whose destroy is pending, find the derived one by its base, and agree with the
    // object's own look-up before and after it has remembered the type.
    GameObject* both = GameObject::Create("both");
    Marker* going = both->AddComponent<Marker>();
    going->value = 4;
    both->AddComponent<Special>()->value = 5;
    Object::Destroy(going);
    GameObject* first = GameObject::Find("menu");
    // Menu's marker goes too, so of the four made (2, 3, 4 and 5) only 5 is both active and not
    // about to be destroyed. No step comes before the checks, so the pending destroys alone must
    // hide the others.
    Object::Destroy(first->GetComponent<Marker>());
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 5);
    EXPECT_EQ(FindObjectOfType<Marker>(), both->GetComponent<Marker>());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Special>(true).size(), 1u);
    world.Step();
    EXPECT_EQ(FindObjectOfType<Marker>(), both->GetComponent<Marker>()) << "after the destroys are done";
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u) << "the derived one and the hidden one";
}

TEST_F(Scenes, UnknownSceneLogsAndCompletes) {
    // The operation comes back already done without a step, so code waiting on it isn't held up by
    // an unknown name.
    auto op = SceneManager::LoadSceneAsync("Missing");
    EXPECT_TRUE(op->isDone);
}

#include "engine/objects/LevelTime.h"
#include "engine/objects/Time.h"

namespace {
TEST_F(Scenes, TheLevelClockRestartsOnASingleLoadOnly) {
    world.StepSeconds(1.0f, 0.1f);
    EXPECT_LE(Time::timeSinceLevelLoad(), Time::time());
    world.LoadSceneNow("Menu");
    // Five frames of 0.1 s after the load. A clock still counting from the start would also
    // include the second that ran before it.
    world.StepSeconds(0.5f, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 0.05f);
    world.LoadSceneNow("Overlay", LoadSceneMode::Additive);
    world.StepSeconds(0.5f, 0.1f);
    // The half seconds before and after the additive load add up to 1.0; a restart would leave
    // 0.5.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 0.05f) << "an additive load keeps the level's clock";
}

TEST(ShaderValues, NamedValuesAreSharedAndZeroUntilSet) {
    // Values are shared through static calls, so the test clears them before reading and again at
    // the end to leave none behind.
    ShaderValues::Clear();
    EXPECT_EQ(ShaderValues::Get("_BrightShineTime"), 0.0f);
    ShaderValues::Set("_BrightShineTime", 0.5f);
    // Replaces the earlier value rather than adding to it: the result is 0.75, not 1.25.
    ShaderValues::Set("_BrightShineTime", 0.75f);
    EXPECT_EQ(ShaderValues::Get("_BrightShineTime"), 0.75f);
    ShaderValues::Clear();
}
} // namespace

// The searches skip the scan when no live component can be of the type; each case must still
// answer as a scan does.
namespace {
struct Sought : Behaviour {
    int value = 0;
};
struct SoughtKind : Sought {};
// Local to this file and never created in it, so even a search that includes inactive objects must
// come back empty.
struct NeverMade : Behaviour {};
} // namespace

TEST_F(Scenes, SearchesSeeEveryLiveInstanceOfAType) {
    world.LoadSceneNow("Overlay");
    EXPECT_EQ(FindObjectOfType<NeverMade>(true), nullptr);
    EXPECT_TRUE(FindObjectsOfType<NeverMade>(true).empty());

    // The first of a type is gone while a second lives: the second is still found.
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Sought>()->value = 1;
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Sought>()->value = 2;
    // The skip has to depend on how many are still alive: if losing one instance marked the type
    // as absent, the second would be missed.
    Object::DestroyImmediate(first);
    ASSERT_NE(FindObjectOfType<Sought>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Sought>()->value, 2);

    // None left, then one made again, and one of a derived type found by its base.
    Object::DestroyImmediate(second);
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);
    // After the type has dropped to none, a new instance must make searches scan for it again.
    GameObject::Create("again")->AddComponent<Sought>()->value = 3;
    ASSERT_NE(FindObjectOfType<Sought>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Sought>()->value, 3);
    Object::DestroyImmediate(GameObject::Find("again"));
    // Only the derived type is alive now, so a search for the base may not be skipped just because
    // no plain Sought exists.
    GameObject::Create("kind")->AddComponent<SoughtKind>()->value = 4;
    ASSERT_NE(FindObjectOfType<Sought>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Sought>()->value, 4);
    EXPECT_EQ(FindObjectsOfType<SoughtKind>().size(), 1u);

    // A copy of an object is found like the original.
    GameObject* copy = Instantiate(GameObject::Find("kind"));
    Object::DestroyImmediate(GameObject::Find("kind"));
    EXPECT_EQ(FindObjectOfType<Sought>(), copy->GetComponent<Sought>());
}
