// Hue offsets, the object pools and the effect clean-up components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/EffectCleanup.h"
#include "content/fx/PoolManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Random.h"
#include "engine/components/AudioSource.h"

using Engine::GameObject;

namespace {

// Keeps only the hue, as a fraction of a full turn, so the cases below can compare hues without
// caring about saturation and value.
float Hue(Engine::Color c) {
    float h, s, v;
    HSVColorUtility::RGBToHSV(c, h, s, v);
    return h;
}

// Each case builds a fully saturated colour, shifts it and reads its hue back. The result has to
// stay within one turn whichever way the sum leaves it: 0.75 + 0.5 = 1.25 gives 0.25, 0.1 - 0.2 =
// -0.1 gives 0.9, and 0.5 - 1.25 = -0.75 gives 0.25 although the offset is more than a whole turn.
TEST(OffsetHue, HuesWrapRoundTheCircleEitherWay) {
    struct Case {
        float hue, offset, expected;
    };
    for (const Case& c : std::vector<Case>{{0.75f, 0.5f, 0.25f}, {0.1f, -0.2f, 0.9f}, {0.1f, -0.05f, 0.05f},
                                           {0.5f, -1.25f, 0.25f}, {0.2f, 0.3f, 0.5f}}) {
        const Engine::Color shifted =
            HSVColorUtility::OffsetHue(HSVColorUtility::HSVToRGB(c.hue, 1, 1, 0.4f), c.offset);
        // The hue has gone through RGB and back, so it is compared with a tolerance rather than
        // exactly. The alpha below is carried over untouched and can be compared as a float.
        EXPECT_NEAR(Hue(shifted), c.expected, 1e-4) << c.hue << " by " << c.offset;
        EXPECT_FLOAT_EQ(shifted.a, 0.4f);
        // With saturation and value at 1 the largest channel is 1 at every hue, so a smaller
        // maximum means the conversion met a hue it had no sector for.
        EXPECT_GT(std::max({shifted.r, shifted.g, shifted.b}), 0.99f) << "a shifted hue is never black";
    }
}

// A value or saturation past 1 still gives channels inside 0..1, and so do the operations built on
// the conversion.
TEST(HSVToRGB, ChannelsAreClampedToOne) {
    // Unclamped, the first row would give red 2 and the other channels 2 * (1 - 0.5) = 1. In the
    // third, a saturation of 2 would pull red down to 1 * (1 - 2) = -1, which has to end at 0. The
    // last row checks that hue 1 is a full turn and so the same red as hue 0.
    const struct {
        float h, s, v;
        Engine::Color expected;
    } cases[] = {
        {0.0f, 0.5f, 2.0f, {1, 1, 1, 1}},
        {0.0f, 0.0f, 1.5f, {1, 1, 1, 1}},
        {0.5f, 2.0f, 1.0f, {0, 1, 1, 1}},
        {1.0f, 1.0f, 1.0f, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const Engine::Color got = HSVColorUtility::HSVToRGB(c.h, c.s, c.v);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.h << " " << c.s << " " << c.v;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.h << " " << c.s << " " << c.v;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.h << " " << c.s << " " << c.v;
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
}

// The pitch reported by the player has to hold while the clip sounds and fall back to 1
// afterwards. How long that is depends on the pitch itself: clip length divided by pitch, so 2 /
// 0.5 = 4 s for the lowest and 2 / 1.5 = about 1.33 s for the highest.
TEST(RandomPitch, APitchLastsAsLongAsTheClipSoundsAtIt) {
    Engine::Testing::World world;
    // The player is used through static calls, so what it counts would carry over between tests.
    // It is reset here and again at the end.
    OrvCore::OrvSoundPlayer::ResetCounts();
    auto clip = std::make_shared<Engine::AudioClip>(Engine::AudioClip{"UI_Pop", 2.0f});
    struct Case {
        float draw, pitch, lastsAfter, goneAfter;
    };
    // A draw of 0 gives the lowest pitch, 0.5, which plays 2 s of clip over 4 s.
    for (const Case& c : std::vector<Case>{{0.0f, 0.5f, 3.9f, 4.1f}, {1.0f, 1.5f, 1.3f, 1.4f}}) {
        // The forced draw decides the pitch: 0 gives 0.5 and 1 gives 1.5. It has to be set before
        // the play call, which is what draws it.
        Engine::Random::ForceNextValues({c.draw});
        OrvCore::OrvSoundPlayer::PlayOneShot(clip, true);
        EXPECT_FLOAT_EQ(OrvCore::OrvSoundPlayer::oneShotPitch(), c.pitch);
        world.AdvanceRealtime(c.lastsAfter);
        EXPECT_FLOAT_EQ(OrvCore::OrvSoundPlayer::oneShotPitch(), c.pitch) << "still sounding at " << c.lastsAfter;
        // The clock already stands at lastsAfter, so only the rest is added. For the first case
        // that is 4.1 - 3.9 = 0.2 s, which carries it past the 4 s end.
        world.AdvanceRealtime(c.goneAfter - c.lastsAfter);
        EXPECT_FLOAT_EQ(OrvCore::OrvSoundPlayer::oneShotPitch(), 1.0f);
    }
    // Forced values belong to the shared generator, not to this test, so they are cleared before
    // other tests draw from it.
    Engine::Random::ClearForcedValues();
    OrvCore::OrvSoundPlayer::ResetCounts();
}

// Gives each pool test a fresh world with one manager and one template. The tests mostly call
// static functions of PoolManager, which act on the manager made here, and then look into its
// public lists to see what those calls did.
class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        // The object's name is part of what is tested: the warning about an empty preload entry
        // ends with it.
        manager = GameObject::Create("Pools")->AddComponent<PoolManager>();
        spark = GameObject::Create("Spark");
    }
    Engine::Testing::World world;
    PoolManager* manager = nullptr;
    GameObject* spark = nullptr;
};

// Follows copies through fetch, release and a second fetch, then shows how a copy is matched to
// its pool. The match goes by the copy's name, which is why a renamed one can no longer be given
// back.
TEST_F(Pools, CopiesComeBackLastInFirstOutAndStrangersAreDestroyed) {
    GameObject* first = PoolManager::Fetch(spark, {1, 2, 3}, Engine::Quaternion::identity());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    // The template's instance ID is inside the name, so two templates that are both called "Spark"
    // still get different pools. ObjectBaseName takes the ID and the suffix off again.
    EXPECT_EQ(first->name, "Spark[" + std::to_string(spark->GetInstanceID()) + "](Pool)");
    EXPECT_EQ(PoolManager::ObjectBaseName(first), "Spark");
    GameObject* second = PoolManager::Fetch(spark, {0, 0, 0}, Engine::Quaternion::identity());
    EXPECT_NE(second, first) << "nothing was given back, so a new copy is made";

    PoolManager::Release(first);
    EXPECT_FALSE(first->activeSelf());
    // The same pointer comes back, so the waiting copy is reused instead of a new one being made.
    EXPECT_EQ(PoolManager::Fetch(spark), first);

    // Another template of the same name has its own pool.
    GameObject* twin = GameObject::Create("Spark");
    EXPECT_NE(PoolManager::GetPoolName(twin), PoolManager::GetPoolName(spark));

    // The Ref turns false once its object is destroyed, so it can be tested after the step, when
    // the raw pointer must no longer be used.
    Engine::Ref<GameObject> renamed(second);
    second->name = "Renamed";
    PoolManager::Release(second);
    // Destruction takes effect as the frame ends, so the step has to come before the check.
    world.Step();
    EXPECT_FALSE(renamed) << "a copy no pool knows is destroyed";
    // Fetching by pool name alone offers no template to copy from. Nothing was ever fetched for
    // the twin, so there is no waiting copy and the answer is null.
    EXPECT_EQ(PoolManager::Fetch(PoolManager::GetPoolName(twin), {}, Engine::Quaternion::identity()), nullptr);
}

// The master list holds copies that are out as well as those waiting. Copies destroyed behind the
// manager's back are dropped from it when an empty pool has to be refilled.
TEST_F(Pools, CopiesDestroyedElsewhereLeaveTheMasterList) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(PoolManager::Fetch(spark));
    }
    ASSERT_EQ(manager->objectMasterList.size(), 3u);
    Engine::Object::Destroy(out[0]);
    Engine::Object::Destroy(out[1]);
    world.Step();
    // None of the three was released, so the pool is empty and this call makes a new copy. The
    // count goes 3 - 2 destroyed + 1 new = 2.
    PoolManager::Fetch(spark); // the empty pool is refilled
    EXPECT_EQ(manager->objectMasterList.size(), 2u) << "one live copy out and the new one";

    // The released copy is the one waiting when the pool is removed, so it goes with the pool. The
    // copy fetched just before is still out and stays listed: 2 - 1 = 1.
    PoolManager::Release(out[2]);
    PoolManager::RemoveAll(spark);
    EXPECT_EQ(manager->objectMasterList.size(), 1u) << "the removed pool's waiting copy is gone";
    EXPECT_TRUE(manager->objectStore.empty());
}

// A copy given back later stays out until its time has passed, then waits in its pool; one that
// is gone by then is no harm.
TEST_F(Pools, ReleaseLaterGivesTheCopyBackOnceItsTimeHasPassed) {
    GameObject* copy = PoolManager::Fetch(spark);
    GameObject* gone = PoolManager::Fetch(spark);
    PoolManager::ReleaseLater(copy, 0.5f);
    PoolManager::ReleaseLater(gone, 0.5f);
    // The object dies while its release is still pending, so the release finds nothing when its
    // 0.5 s are up and must cope with that.
    Engine::Object::Destroy(gone);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(copy->activeSelf()) << "still out";
    // Total time is now 0.3 + 0.4 = 0.7 s, past the 0.5 s delay, whereas the earlier check came
    // before it.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(copy->activeSelf());
    // A waiting copy hangs under the manager, while a fetched one has no parent.
    EXPECT_EQ(copy->transform()->parent(), manager->transform());
    EXPECT_EQ(PoolManager::Fetch(spark), copy);
}

TEST_F(Pools, ReleaseLaterWithoutAManagerLeavesTheObjectAlone) {
    GameObject* copy = PoolManager::Fetch(spark);
    // Destroyed at once rather than at the end of the frame, so the manager is already gone when
    // ReleaseLater runs below. The copy is not its child and so survives it.
    Engine::Object::DestroyImmediate(manager);
    Engine::Ref<GameObject> held(copy);
    PoolManager::ReleaseLater(copy, 0.1f);
    world.StepSeconds(0.5f);
    // Neither outcome of a release may happen here: the copy is not destroyed, and it is not
    // switched off either.
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->activeSelf());
}

TEST_F(Pools, CopiesOutsideThePoolsAndStampedLogLines) {
    GameObject* loose = PoolManager::GOInstantiate(spark, {4, 5, 6}, Engine::Quaternion::identity());
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform()->position().x, 4);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_TRUE(manager->objectStore.empty()) << "no pool is made for it";
    Engine::Ref<GameObject> held(loose);
    // The delay is 0.5 s, so the object is still there after 0.25 s and gone after 0.75 s.
    PoolManager::GODestroy(loose, 0.5f);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(held);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(held);
    // A null object is accepted and does nothing.
    PoolManager::GODestroy(nullptr);
    EXPECT_EQ(PoolManager::GOFind("Spark"), spark);
    EXPECT_EQ(PoolManager::GOFind("Nobody"), nullptr);

    Engine::LogCapture log;
    PoolManager::WarnStamp("{0} sparks left", 3);
    // No step lies between the warning and this line, so the frame number read here is the one
    // stamped on the message.
    const std::string frame = std::to_string(Engine::Time::frameCount());
    EXPECT_TRUE(log.Contains("3 sparks left @ " + frame));
}

// The authored list fills one pool a frame after a frame's wait; an entry without a template is
// warned about and costs no frame.
TEST_F(Pools, PreloadFillsOnePoolPerFrameAndWarnsOfEmptyEntries) {
    GameObject* glow = GameObject::Create("Glow");
    PoolManager::PreloadEntry sparks(spark);
    sparks.count = 2;
    PoolManager::PreloadEntry glows(glow);
    glows.count = 3;
    // The list is set before the first step, because filling starts with the frames that follow.
    // The middle entry has no template.
    manager->preload = {sparks, PoolManager::PreloadEntry{}, glows};
    Engine::LogCapture log;
    const std::string warning = "Empty preload or prefab in PoolManager: Pools";

    world.Step(1);
    EXPECT_TRUE(manager->objectStore.empty()) << "the first frame only waits";
    world.Step(1);
    ASSERT_EQ(manager->objectStore.size(), 1u);
    const auto& sparkPool = manager->objectStore[PoolManager::GetPoolName(spark)];
    ASSERT_EQ(sparkPool.size(), 2u);
    for (const auto& copy : sparkPool) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), manager->transform());
    }
    EXPECT_FALSE(log.Contains(warning));
    world.Step(1);
    // The empty entry is reached only in the third frame, together with the one after it, so the
    // warning was still absent a frame earlier.
    EXPECT_TRUE(log.Contains(warning));
    ASSERT_EQ(manager->objectStore.size(), 2u) << "the empty entry is skipped in the same frame";
    EXPECT_EQ(manager->objectStore[PoolManager::GetPoolName(glow)].size(), 3u);
    // Copies from both pools are in the one list: 2 + 3 = 5. The further frames below must not add
    // to it.
    EXPECT_EQ(manager->objectMasterList.size(), 5u);
    world.Step(3);
    EXPECT_EQ(manager->objectMasterList.size(), 5u) << "each entry is filled once";
}

// Builds an effect whose particle system sits on a child object, and keeps that system at hand so
// a test can stop or replay it while the clean-up watches it.
class AutoDestruct : public ::testing::Test {
protected:
    GameObject* Effect(bool onlyDeactivate) {
        GameObject* fx = GameObject::Create("Fx");
        // The object stays inactive until it is complete, so the clean-up component first wakes
        // with its child system already playing and OnlyDeactivate already set.
        fx->SetActive(false);
        system = GameObject::Create("Sparks", fx->transform())->AddComponent<Engine::ParticleEffect>();
        system->Play();
        fx->AddComponent<VFXAutoDestructShuriken>()->OnlyDeactivate = onlyDeactivate;
        fx->SetActive(true);
        return fx;
    }
    Engine::Testing::World world;
    Engine::ParticleEffect* system = nullptr;
};

TEST_F(AutoDestruct, AnEffectEndsOnceItsSystemsDie) {
    Engine::Ref<GameObject> fx(Effect(false));
    world.StepSeconds(3);
    ASSERT_TRUE(fx) << "a system that plays keeps its effect";
    system->Stop();
    world.StepSeconds(0.6f);
    EXPECT_FALSE(fx);
}

TEST_F(AutoDestruct, AReEnabledEffectChecksAfreshWithOneCleanUp) {
    // Only deactivating keeps the object alive, which is what lets it be switched on a second
    // time.
    GameObject* fx = Effect(true);
    system->Stop();
    world.StepSeconds(0.6f);
    ASSERT_FALSE(fx->activeSelf()) << "only deactivated";

    // The system plays again before the object is enabled, so the new check starts with a living
    // system. A result remembered from the first run would switch the effect off again within the
    // 2 s.
    system->Play();
    fx->SetActive(true);
    world.StepSeconds(2);
    EXPECT_TRUE(fx->activeSelf()) << "the systems that died last time play again";
    // The test adds no VFX_ParticleCleanup itself; it comes with the effect. Enabling the effect
    // twice must still leave one, and the search includes inactive objects so that none is missed.
    EXPECT_EQ(system->gameObject()->GetComponentsInChildren<VFX_ParticleCleanup>(true).size(), 1u);
}

TEST(MapTwinkle, OneTwinkleSwapsTheSpriteEveryWait) {
    Engine::Testing::World world;
    GameObject* map = GameObject::Create("Map");
    // Kept inactive until the switch and both colours are set, since the twinkle begins when the
    // object is enabled.
    map->SetActive(false);
    auto* sprite = map->AddComponent<Engine::SpriteQuad>();
    auto* effect = map->AddComponent<VFX_MapParticleEffect>();
    effect->TwinkleSwitch = true;
    effect->startColor = Engine::Color::red();
    effect->endColor = Engine::Color::blue();
    map->SetActive(true);
    int changes = 0;
    // Read before the first step, while the sprite is still white, so the change to red is counted
    // as well.
    Engine::Color last = sprite->color;
    std::vector<Engine::Color> seen;
    for (int frame = 0; frame < 170; ++frame) { // about 2.8 s
        world.Step();
        if (!(sprite->color == last)) {
            ++changes;
            last = sprite->color;
        }
        // The samples lie near 0.5 s, 1.5 s and 2.5 s, a second apart, so each falls into a
        // different stretch of colour.
        if (frame == 30 || frame == 90 || frame == 150) {
            seen.push_back(sprite->color);
        }
    }
    EXPECT_TRUE(effect->twinkling());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Engine::Color::red());
    EXPECT_EQ(seen[1], Engine::Color::blue());
    EXPECT_EQ(seen[2], Engine::Color::red());
    // The samples alone would not show extra swaps between them. A second twinkle running
    // alongside would raise this count.
    EXPECT_EQ(changes, 3) << "white to red, to blue, back to red";
}

} // namespace
