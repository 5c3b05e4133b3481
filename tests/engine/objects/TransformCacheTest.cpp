// The world poses a transform keeps answer, bit for bit, what a walk up the hierarchy gives, through
// moves, turns, scales and re-parenting at any level, copies and replaced transforms; Euler angles
// worked out when asked match the rotation they come from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"

namespace {

using namespace Engine;

// The walk up the hierarchy, nothing kept: the world pose as the transforms' local values give it.
Vector3 WalkedPosition(const Transform* t) {
    return t->parent() ? t->parent()->TransformPoint(t->localPosition()) : t->localPosition();
}
Quaternion WalkedRotation(const Transform* t) {
    return t->parent() ? WalkedRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 WalkedScale(const Transform* t) {
    return t->parent() ? Vector3::Scale(WalkedScale(t->parent()), t->localScale()) : t->localScale();
}

template <class T> bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectWalked(const std::vector<Transform*>& all, const std::string& when) {
    for (const Transform* t : all) {
        const std::string name = t->gameObject()->name;
        EXPECT_TRUE(Same(t->position(), WalkedPosition(t))) << when << ": " << name;
        EXPECT_TRUE(Same(t->rotation(), WalkedRotation(t))) << when << ": " << name;
        EXPECT_TRUE(Same(t->lossyScale(), WalkedScale(t))) << when << ": " << name;
    }
}

// count transforms in trees under the first roots, each placed and turned at random under an
// earlier one; every third also scaled when scaled is set.
std::vector<Transform*> RandomTrees(RandomStream& rng, int count, int roots, bool scaled) {
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
    std::vector<Transform*> all;
    for (int i = 0; i < count; ++i) {
        Transform* parent = i < roots ? nullptr : all[std::size_t(rng.Range(0, int(all.size())))];
        GameObject* go = GameObject::Create("T" + std::to_string(i), parent);
        go->transform()->SetLocalPosition({range(-5, 5), range(-5, 5), range(-5, 5)});
        go->transform()->SetLocalRotation(Quaternion::Euler(range(0, 360), range(0, 360), range(0, 360)));
        if (scaled && i % 3 == 0) {
            go->transform()->SetLocalScale({range(0.5f, 2), range(0.5f, 2), range(0.5f, 2)});
        }
        all.push_back(go->transform());
    }
    return all;
}

TEST(TransformCache, KeptPosesAnswerAsAWalkUpTheHierarchyThroughEveryChange) {
    Testing::World world;
    RandomStream rng(5);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
    // A few trees, four levels deep.
    const std::vector<Transform*> all = RandomTrees(rng, 40, 4, true);
    ExpectWalked(all, "built");
    for (int step = 0; step < 200; ++step) {
        // Everything read, so that every transform keeps its poses, then one change somewhere.
        for (Transform* t : all) {
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
        }
        Transform* t = all[std::size_t(rng.Range(0, int(all.size())))];
        switch (step % 6) {
        case 0:
            t->SetLocalPosition({range(-5, 5), range(-5, 5), range(-5, 5)});
            break;
        case 1:
            t->SetRotation(Quaternion::Euler(0, range(0, 360), 0));
            break;
        case 2:
            t->SetLocalScale({range(0.5f, 2), 1, range(0.5f, 2)});
            break;
        case 3:
            t->SetPosition({range(-5, 5), 0, range(-5, 5)});
            break;
        case 4: {
            Transform* other = all[std::size_t(rng.Range(0, int(all.size())))];
            t->SetParent(other == t ? nullptr : other, step % 12 == 4);
            break;
        }
        default:
            t->SetLocalEulerAngles({range(0, 90), range(0, 90), 0});
            break;
        }
        ExpectWalked(all, "step " + std::to_string(step));
    }
}

TEST(TransformCache, PosesReadHereAndThereFollowChangesAbove) {
    // Only a few transforms read between changes: most of each tree keeps nothing, and a change
    // must still reach every one that keeps something, however deep below unread ones it sits.
    Testing::World world;
    RandomStream rng(11);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
    const std::vector<Transform*> all = RandomTrees(rng, 60, 3, false);
    for (int step = 0; step < 300; ++step) {
        std::vector<Transform*> read;
        for (int k = 0; k < 4; ++k) {
            read.push_back(all[std::size_t(rng.Range(0, int(all.size())))]);
        }
        ExpectWalked(read, "step " + std::to_string(step) + ", read");
        Transform* t = all[std::size_t(rng.Range(0, int(all.size())))];
        switch (step % 5) {
        case 0:
            t->SetLocalPosition({range(-5, 5), range(-5, 5), range(-5, 5)});
            break;
        case 1:
            t->SetRotation(Quaternion::Euler(0, range(0, 360), 0));
            break;
        case 2:
            // The rotation it has, then one more write of it: nothing to forget either time.
            t->SetLocalRotation(t->localRotation());
            t->SetRotation(t->rotation());
            break;
        case 3: {
            Transform* other = all[std::size_t(rng.Range(0, int(all.size())))];
            t->SetParent(other == t ? nullptr : other, step % 10 == 3);
            break;
        }
        default:
            t->SetLocalScale({range(0.5f, 2), 1, range(0.5f, 2)});
            break;
        }
        ExpectWalked(read, "step " + std::to_string(step) + ", after the change");
    }
    ExpectWalked(all, "at the end");
}

TEST(TransformCache, CopiesAndReplacedTransformsStartFromWhatTheyAre) {
    Testing::World world;
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({1, 2, 3});
    GameObject* child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    GameObject* leaf = GameObject::Create("Leaf", child->transform());
    leaf->transform()->SetLocalPosition({2, 0, 0});
    (void)leaf->transform()->position();
    // The middle object's transform replaced by a derived one: the leaf follows the new one.
    child->AddComponent<RectTransform>();
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectWalked({root->transform(), child->transform(), leaf->transform()}, "replaced");
    // A copy under another parent.
    GameObject* copy = Instantiate(child, root->transform());
    std::vector<Transform*> copied{copy->transform(), copy->transform()->GetChild(0)};
    ExpectWalked(copied, "copied");
    root->transform()->SetLocalScale({2, 2, 2});
    ExpectWalked(copied, "copied, then the parent scaled");
}

TEST(TransformCache, EulerAnglesAreWorkedOutWhenAsked) {
    Testing::World world;
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    // Angles set as angles come back as they were set.
    a->SetLocalEulerAngles({10, 200, 30});
    EXPECT_TRUE(Same(a->localEulerAngles(), Vector3{10, 200, 30}));
    // Angles of a rotation are those of that rotation, however often it was set before.
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    a->SetLocalRotation(Quaternion::Euler(1, 2, 3));
    a->SetLocalRotation(q);
    b->SetLocalRotation(q);
    EXPECT_TRUE(Same(a->localEulerAngles(), b->localEulerAngles()));
    EXPECT_NEAR(a->localEulerAngles().x, 20, 1e-3f);
    EXPECT_NEAR(a->localEulerAngles().y, 40, 1e-3f);
    EXPECT_NEAR(a->localEulerAngles().z, 60, 1e-3f);
    // Angles set as angles, then the rotation they made set again: the angles of that rotation.
    a->SetLocalEulerAngles({10, 200, 30});
    a->SetLocalRotation(a->localRotation());
    b->SetLocalRotation(Quaternion::Euler(10, 200, 30));
    EXPECT_TRUE(Same(a->localEulerAngles(), b->localEulerAngles()));
    // A copy made before the angles were asked for answers the same angles.
    b->SetLocalRotation(Quaternion::Euler(5, 15, 25));
    GameObject* copy = Instantiate(b->gameObject());
    EXPECT_TRUE(Same(copy->transform()->localEulerAngles(), b->localEulerAngles()));
}

} // namespace
