/*
 * Tests how template trees are registered and loaded, how live and template trees are copied, and
 * how component methods are called by name, at once or after a delay. A registered builder yields
 * a template that runs no hooks and stays hidden from searches; instantiating it gives a live
 * copy. Linker records hook runs in a file-wide counter and holds references that show what a copy
 * redirects, while Receiver records which calls arrived. Each test gets a fresh world from the
 * fixture, but the counter outlives it and has to be reset.
 */
#include <gtest/gtest.h>

#include "engine/objects/Find.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
// Awake runs of all Linkers together. A test that wakes its originals first has to zero it before
// counting the hooks of a copy.
int gAwakes = 0;

// Holds the references a copy has to sort out: to an object and a component within the tree, to an
// object outside it, and a list that mixes both.
struct Linker : Behaviour {
    Ref<GameObject> inside;
    Ref<Linker> sibling;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> list;
    int value = 0;
    bool childExistedAtAwake = false;
    void Awake() override {
        ++gAwakes;
        // Tells the two possible orders apart: if hooks ran while the tree was still being copied,
        // the root would wake with no child and this would stay false.
        childExistedAtAwake = transform()->childCount() > 0;
    }
};

struct Receiver : Behaviour {
    int calls = 0;
    int last = 0;
    void Ping() { ++calls; }
    void Set(int v) { last = v; }
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { gAwakes = 0; }
    Testing::World world;
};
} // namespace

TEST_F(ResourcesTest, TemplatesRunNoHooksAndAreNotFound) {
    Resources::RegisterTemplate("UI/Thing", [] {
        auto* root = GameObject::Create("Thing");
        root->AddComponent<Linker>();
        return root;
    });
    // A path nobody registered gives null rather than an error the caller has to catch.
    EXPECT_EQ(Resources::Load("UI/Missing"), nullptr);
    GameObject* tmpl = Resources::Load("UI/Thing");
    ASSERT_NE(tmpl, nullptr);
    // The same pointer shows that the builder did not run again, since a second run would create
    // another object.
    EXPECT_EQ(Resources::Load("UI/Thing"), tmpl) << "built once";
    EXPECT_EQ(gAwakes, 0);
    EXPECT_TRUE(tmpl->isTemplate());
    // The true argument lets inactive objects be found too, so null means templates are left out
    // as such, not merely because they are inactive.
    EXPECT_EQ(FindObjectOfType<Linker>(true), nullptr);
}

TEST_F(ResourcesTest, InstantiateCopiesTheTreeAndRedirectsInnerReferences) {
    auto* outside = GameObject::Create("outside");
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* a = root->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    // inside, sibling and list[0] point into Root's tree and must lead to the copies; outside and
    // list[1] leave the tree and must keep their targets.
    a->inside = child;
    a->sibling = b;
    a->outside = outside;
    a->list = {Ref<Transform>(child->transform()), Ref<Transform>(outside->transform())};
    a->value = 7;
    // The originals are live objects with hooks of their own. Counting from zero here makes the 2
    // expected below one Awake for each copied Linker, on Root and on Child.
    gAwakes = 0;

    auto* parent = GameObject::Create("Parent");
    GameObject* copy = Instantiate(root, parent->transform());
    // The suffix goes on the root of the copy alone; the copied child is still named Child.
    EXPECT_EQ(copy->name, "Root(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    auto* ca = copy->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copiedChild->name, "Child");
    EXPECT_EQ(ca->inside.Get(), copiedChild);
    EXPECT_EQ(ca->sibling.Get(), copiedChild->GetComponent<Linker>());
    EXPECT_EQ(ca->outside.Get(), outside) << "references outside the copied tree stay";
    EXPECT_EQ(ca->list[0].Get(), copiedChild->transform());
    EXPECT_EQ(ca->list[1].Get(), outside->transform());
    EXPECT_EQ(ca->value, 7);
    EXPECT_FLOAT_EQ(copiedChild->transform()->localPosition().y, 2);
    EXPECT_EQ(gAwakes, 2);
    EXPECT_TRUE(ca->childExistedAtAwake) << "creation hooks run once the whole tree exists";
}

TEST_F(ResourcesTest, ACopyPlacedInsideItsOriginalCopiesTheTreeAsItWas) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    GameObject::Create("Leaf", child->transform());
    // The copy lands next to Child in the first pass and next to Leaf in the second. Both places
    // lie within the tree being copied, so a walk that read the children after attaching the copy
    // would meet the copy itself.
    for (Transform* under : {root->transform(), child->transform()}) {
        SCOPED_TRACE(under->gameObject()->name);
        const int before = under->childCount();
        GameObject* copy = Instantiate(root, under);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(under->childCount(), before + 1);
        EXPECT_EQ(copy->transform()->parent(), under);
        // The copy holds the original's tree as it was, not a copy of itself.
        ASSERT_EQ(copy->transform()->childCount(), 1);
        Transform* copiedChild = copy->transform()->GetChild(0);
        EXPECT_EQ(copiedChild->gameObject()->name, "Child");
        ASSERT_EQ(copiedChild->childCount(), 1);
        EXPECT_EQ(copiedChild->GetChild(0)->gameObject()->name, "Leaf");
        EXPECT_EQ(copiedChild->GetChild(0)->childCount(), 0);
        // Removed at once so that the second pass starts from the same three objects. A copy left
        // under Root would be copied along with it and give the next copy two children instead of
        // one.
        Object::DestroyImmediate(copy);
    }
}

TEST_F(ResourcesTest, InstantiateOfATemplateMakesALiveCopy) {
    Resources::RegisterTemplate("Thing", [] {
        auto* root = GameObject::Create("Thing");
        root->AddComponent<Linker>();
        GameObject::Create("Inner", root->transform());
        return root;
    });
    GameObject* copy = Instantiate(Resources::Load("Thing"));
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    // The one Awake belongs to the copy's Linker: the template's own Linker adds none, and Inner
    // carries no Linker.
    EXPECT_EQ(gAwakes, 1);
    EXPECT_EQ(FindObjectOfType<Linker>(), copy->GetComponent<Linker>());
}

TEST_F(ResourcesTest, CallsByNameReachDisabledComponentsOfActiveObjectsOnly) {
    // The static lasts for the whole process, so these registrations are made once here even if
    // the test is repeated.
    static bool registered = false;
    if (!registered) {
        Methods::Register<Receiver>("Ping", &Receiver::Ping);
        Methods::Register<Receiver>("Set", &Receiver::Set);
        registered = true;
    }
    auto* go = GameObject::Create("r");
    auto* r = go->AddComponent<Receiver>();
    go->SendMessage("Ping");
    go->SendMessage("Unknown");
    // The argument travels in a std::any, so it is passed as an int, the type that Set takes.
    go->SendMessage("Set", std::any(5));
    // Disabling the component does not block a call by name, so the next Ping raises calls from 1
    // to 2. Deactivating the object does block it, and the last Ping leaves calls at 2.
    r->SetEnabled(false);
    go->SendMessage("Ping");
    EXPECT_EQ(r->calls, 2);
    EXPECT_EQ(r->last, 5);
    go->SetActive(false);
    go->SendMessage("Ping");
    EXPECT_EQ(r->calls, 2);
}

TEST_F(ResourcesTest, ACallByNameToAnObjectAndItsChildrenTellsWhetherAnyoneTookIt) {
    Methods::Register<Receiver>("Ping", &Receiver::Ping);
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* grandchild = GameObject::Create("grandchild", child->transform());
    auto* inactive = GameObject::Create("inactive", parent->transform());
    // Receivers sit on an active child, a grandchild and an inactive child, with none on the
    // parent. One Ping sent to the parent and its children must therefore count 1, 0 and 0.
    auto* onChild = child->AddComponent<Receiver>();
    auto* onGrandchild = grandchild->AddComponent<Receiver>();
    auto* onInactive = inactive->AddComponent<Receiver>();
    inactive->SetActive(false);

    EXPECT_FALSE(parent->SendMessage("Ping")) << "no component of the object itself takes it";
    EXPECT_TRUE(parent->SendMessageToSelfAndChildren("Ping"));
    EXPECT_EQ(onChild->calls, 1);
    EXPECT_EQ(onGrandchild->calls, 0) << "direct children only";
    EXPECT_EQ(onInactive->calls, 0) << "an inactive child receives nothing";
    EXPECT_FALSE(parent->SendMessageToSelfAndChildren("Unknown"));

    // Captured from here so that the count covers the calls below: the plain unknown call adds no
    // error, the one expecting a receiver adds one, and the delivered Ping adds none, which makes
    // 1.
    LogCapture capture;
    EXPECT_FALSE(parent->SendMessage("Unknown"));
    EXPECT_EQ(capture.Count(LogType::Error), 0) << "no receiver is no error by default";
    EXPECT_FALSE(parent->SendMessageExpectingReceiver("Unknown"));
    EXPECT_TRUE(capture.Contains("SendMessage Unknown has no receiver on parent"));
    EXPECT_TRUE(child->SendMessageExpectingReceiver("Ping"));
    EXPECT_EQ(capture.Count(LogType::Error), 1);
}

TEST_F(ResourcesTest, DelayedCallsRunInScaledTime) {
    Methods::Register<Receiver>("Ping", &Receiver::Ping);
    auto* r = GameObject::Create("r")->AddComponent<Receiver>();
    // Two calls wait under the same name, each with its own due time. The first step runs the one
    // whose delay is raised from -3 to zero; the other comes due during the half second after it.
    r->Invoke("Ping", 0.5f);
    r->Invoke("Ping", -3.0f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    world.Step();
    EXPECT_EQ(r->calls, 1) << "a negative delay counts as zero";
    world.StepSeconds(0.5f);
    EXPECT_EQ(r->calls, 2);
    r->Invoke("Ping", 0.1f);
    r->CancelInvoke("Ping");
    // Well past the 0.1 s delay, so a count still at 2 shows that the call was cancelled and not
    // just late.
    world.StepSeconds(0.5f);
    EXPECT_EQ(r->calls, 2);
}
