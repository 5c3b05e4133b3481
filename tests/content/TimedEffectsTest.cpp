// The effect components that act over time: a light along its curve (once and looped), the
// glimmer forced off on this platform, particles kept inside a UI rectangle, the swept trail's
// points, smoothing, ageing and self-destruction; the shadow blob under its root bone, a camera
// that draws only now and then, and the shake of a failed tap.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "content/fx/CameraComponents.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/LightmapComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/Lightmaps.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

using Engine::GameObject;

namespace {

// Runs the same light twice, once per loop setting. The straight curve from 0 to 1 is stretched to
// 2 s and scaled by 3, so the intensity climbs by 1.5 a second and both runs agree until the
// curve's end.
TEST(FX_LightCurves, TheLightFollowsItsCurveOnceOrRoundAndRound) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        Engine::Testing::World world;
        GameObject* go = GameObject::Create("Flash");
        auto* light = go->AddComponent<Engine::Light>();
        auto* curves = go->AddComponent<FX_LightCurves>();
        curves->LightCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        curves->GraphTimeMultiplier = 2;
        curves->GraphIntensityMultiplier = 3;
        curves->IsLoop = loop;
        // Called after the fields are set, so that the run starts from these values.
        curves->OnEnable();
        world.StepSeconds(1.0f);
        EXPECT_NEAR(light->intensity, 1.5f, 0.1f) << "half way along a curve stretched to 2 s, times 3";
        // The clock now stands at 2.2 s. A looping light is 0.2 s into its second round, near 0.1
        // * 3 = 0.3, while a single run has ended and cleared canUpdate.
        world.StepSeconds(1.2f);
        if (loop) {
            EXPECT_LT(light->intensity, 1.0f) << "it starts over";
            EXPECT_TRUE(curves->canUpdate);
        } else {
            EXPECT_FALSE(curves->canUpdate);
            const float held = light->intensity;
            world.StepSeconds(1.0f);
            EXPECT_FLOAT_EQ(light->intensity, held) << "a curve run once stays where it ended";
        }
    }
}

// Neither child is assigned by hand: the component fills obj1 and obj2 itself during the first
// step. The first OrvUpdate then switches both off, and that happens once only.
TEST(FX_RandomControl, TheGlimmerIsForcedOffHereAndItsOwnerSwitchesItOffOnce) {
    Engine::Testing::World world;
    GameObject* go = GameObject::Create("Poster");
    GameObject* shine = GameObject::Create("Glimmer", go->transform());
    GameObject* sparks = GameObject::Create("Particle", go->transform());
    auto* glimmer = go->AddComponent<FX_RandomControl>();
    world.Step(1);
    EXPECT_TRUE(glimmer->ForceDisableGlimmer);
    EXPECT_EQ(glimmer->obj1.Get(), shine);
    EXPECT_EQ(glimmer->obj2.Get(), sparks);
    glimmer->OrvUpdate();
    EXPECT_FALSE(shine->activeSelf());
    EXPECT_FALSE(sparks->activeSelf());
    // Switched back on from outside, so that a second switch-off by the next OrvUpdate would show.
    shine->SetActive(true);
    glimmer->OrvUpdate();
    EXPECT_TRUE(shine->activeSelf()) << "later calls leave the children alone";
    world.StepSeconds(20.0f);
    EXPECT_TRUE(shine->activeSelf()) << "nothing flashes it";

    // The capture has to exist before the childless object starts up, or its message would be
    // missed.
    Engine::LogCapture log;
    GameObject::Create("Bare")->AddComponent<FX_RandomControl>();
    world.Step(1);
    EXPECT_TRUE(log.Contains("not found"));
}

// The rectangle is 100 units wide around the origin, so it reaches from -50 to 50 along x.
// Particles at x = 10 lie inside and those at 80 outside, and the second system sits at 500 as a
// whole.
TEST(FX_Bounded, ParticlesOutsideTheRectangleEndAndASystemOutsideStops) {
    Engine::Testing::World world;
    GameObject* area = GameObject::Create("Area");
    auto* rect = area->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({100, 100});
    GameObject* fx = GameObject::Create("Effect");
    auto* inside = GameObject::Create("Inside", fx->transform())->AddComponent<Engine::ParticleEffect>();
    auto* outside = GameObject::Create("Outside", fx->transform())->AddComponent<Engine::ParticleEffect>();
    outside->transform()->SetPosition({500, 0, 0});
    // The trail hangs below the outer system, to show that stopping a system also stops the
    // emitters under it.
    auto* trail = GameObject::Create("Trail", outside->transform())->AddComponent<Engine::TrailEmitter>();
    trail->emitting = true;
    for (auto* system : {inside, outside}) {
        system->Play();
        system->maxParticles = 300;
    }
    // More particles than the buffer holds: every chunk is looked at.
    for (int i = 0; i < 250; ++i) {
        // Even indexes go outside and odd ones inside, which makes 125 of each and mixes both
        // kinds in every chunk.
        inside->particles.push_back({{i % 2 ? 10.0f : 80.0f, 0, 0}, 1.0f});
    }
    inside->particles.push_back({{90, 0, 0}, 0.01f}); // about to end by itself: left as it is
    auto* bounded = fx->AddComponent<FX_Bounded>();
    bounded->bounds.Reset(rect);
    world.Step(2);
    EXPECT_EQ(bounded->particles.size(), std::size_t(FX_Bounded::kMaxBuffer));
    int ended = 0;
    for (std::size_t i = 0; i < 250; ++i) {
        const bool out = i % 2 == 0;
        // An ended particle keeps its place in the list with a lifetime of 0, so the index still
        // tells which kind it was.
        EXPECT_EQ(inside->particles[i].remainingLifetime == 0, out) << i;
        ended += inside->particles[i].remainingLifetime == 0;
    }
    EXPECT_EQ(ended, 125);
    // This one lies outside at x = 90 too, yet its lifetime must not be touched because it was
    // already nearly over.
    EXPECT_FLOAT_EQ(inside->particles.back().remainingLifetime, 0.01f);
    EXPECT_TRUE(inside->isPlaying());
    EXPECT_FALSE(outside->isPlaying()) << "a system that left the rectangle makes no more";
    EXPECT_FALSE(trail->emitting);
}

// Shared stage for the trail tests: a main camera, and a blade whose base and tip the trail
// follows. The world is a member, so it exists before SetUp creates objects in it, and the raw
// pointers are good only while those objects live.
class Trail : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* camera = GameObject::Create("Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Engine::Camera>();
        blade = GameObject::Create("Blade");
        GameObject* base = GameObject::Create("Base", blade->transform());
        GameObject* tip = GameObject::Create("Tip", blade->transform());
        // The tip stands one unit above the base, which gives the trail its width.
        tip->transform()->SetLocalPosition({0, 1, 0});
        trail = blade->AddComponent<FX_MeleeWeaponTrail>();
        trail->_base.Reset(base->transform());
        trail->_tip.Reset(tip->transform());
        trail->subdivisions = 2;
        // Lets the trail start up at the resting position, so that the first Swing is its first
        // movement.
        world.Step(1);
    }
    // A move along a bending path, one new point each.
    void Swing() {
        // The count rises before use, so the blade visits (1, 0.5), (2, 2), (3, 4.5) and (4, 8).
        // Each move is over one unit long, and the bend gives the spline something to smooth.
        const float x = float(++moves);
        blade->transform()->SetPosition({x, float(moves * moves) * 0.5f, 0});
        world.Step(1);
    }

    Engine::Testing::World world;
    GameObject* blade = nullptr;
    FX_MeleeWeaponTrail* trail = nullptr;
    int moves = 0;
};

// Follows both lists as points are added. The first point gives one smoothed entry and each later
// one adds subdivisions + 1, here 3, so one, three and four points give 1, 7 and 10 entries.
TEST_F(Trail, PointsFollowTheBladeAndTheFourthSmoothsTheLastThreeSegments) {
    world.Step(5);
    EXPECT_TRUE(trail->_points.empty()) << "standing still makes no point";
    ASSERT_TRUE(trail->_trailObject);
    const int s = trail->subdivisions;
    Swing();
    EXPECT_EQ(trail->_points.size(), 1u);
    EXPECT_EQ(trail->_smoothedPoints.size(), 1u);
    Swing();
    Swing();
    EXPECT_EQ(trail->_points.size(), 3u);
    EXPECT_EQ(trail->_smoothedPoints.size(), std::size_t(1 + 2 * (s + 1)));
    // The lists hold handles to points, so equality here means the very same point, not merely an
    // equal position.
    EXPECT_EQ(trail->_smoothedPoints.back(), trail->_points.back()) << "repeated entries are the point itself";
    Swing();
    ASSERT_EQ(trail->_points.size(), 4u);
    const std::size_t n = trail->_smoothedPoints.size();
    EXPECT_EQ(n, std::size_t(1 + 3 * (s + 1)));
    for (const auto& point : trail->_smoothedPoints) {
        // With four points the last three segments are the whole trail, so none of the 10 entries
        // may still be the newest original point.
        EXPECT_NE(point, trail->_points.back()) << "every entry was replaced by a spline sample";
    }
    // The samples are new objects, but the spline starts and ends exactly on the outer points, so
    // the positions must match.
    EXPECT_EQ(trail->_smoothedPoints.front()->tipPosition, trail->_points.front()->tipPosition);
    EXPECT_EQ(trail->_smoothedPoints.back()->tipPosition, trail->_points.back()->tipPosition);
    ASSERT_TRUE(trail->_trailMesh);
    // Each smoothed entry gives two vertices, one for the base and one for the tip: 20 for 10
    // entries.
    EXPECT_EQ(trail->_trailMesh->vertexCount(), int(2 * n));
    // Neighbouring entries are joined by two triangles of three indices each, so 10 entries make 9
    // strips and 54 indices.
    EXPECT_EQ(trail->_trailMesh->triangles.size(), 6 * (n - 1));

    // Left alone, the points age out and the mesh empties.
    world.StepSeconds(trail->_lifeTime + 0.1f);
    EXPECT_TRUE(trail->_points.empty());
    EXPECT_EQ(trail->_trailMesh->vertexCount(), 0);
}

// Emission ends by time, then the points already made age out, and only the empty trail destroys
// its object.
TEST_F(Trail, ALimitedEmissionStopsAndAnEmptyTrailThatDestroysItselfGoes) {
    trail->_emitTime = 0.5f;
    trail->_autoDestruct = true;
    Swing();
    Swing();
    EXPECT_TRUE(trail->_emit);
    // Together with the frames of the two swings this passes the 0.5 s of emission.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(trail->_emit);
    const std::size_t before = trail->_points.size();
    Swing();
    // Older points may age out during the swing, so the count may fall but not grow.
    EXPECT_LE(trail->_points.size(), before) << "no points once emission is over";
    // The raw blade pointer can't tell that its object is gone. The Ref tests false once the
    // object is destroyed.
    Engine::Ref<GameObject> ref(blade);
    world.StepSeconds(trail->_lifeTime + 0.2f);
    EXPECT_FALSE(ref) << "gone once its last point has aged out";
}

// Four points make three segments, each with steps + 1 samples, and one closing sample. With 4
// steps that is 16 samples, with the given points at 0, 5, 10 and 15; with 0 steps only the points
// themselves remain.
TEST(FX_MeleeWeaponTrail, TheSplineRunsThroughItsPointsWithSamplesPerSegment) {
    const std::vector<Engine::Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    for (const int steps : {0, 2, 4}) {
        const auto curve = FX_MeleeWeaponTrail::CatmullRom(points, steps);
        ASSERT_EQ(curve.size(), std::size_t(3 * (steps + 1) + 1));
        for (int j = 0; j < 4; ++j) {
            const Engine::Vector3 at = curve[std::size_t(j * (steps + 1))];
            EXPECT_NEAR((at - points[std::size_t(j)]).sqrMagnitude(), 0.0f, 1e-8f) << "segment ends on its point";
        }
    }
}

// Only the plane is assigned; the script finds the animator and the bone itself. The blob takes x
// and z from the bone but keeps its own height of 0.05, so a puppet raised to 1.5 doesn't lift its
// shadow.
TEST(ShadowBlobScript, TheBlobStaysUnderTheRootBoneAtItsHeightWhileTheAnimatorRuns) {
    Engine::Testing::World world;
    GameObject* racer = GameObject::Create("Racer");
    auto* animator = racer->AddComponent<Engine::Animator>();
    GameObject* puppet = GameObject::Create("Puppet", racer->transform());
    GameObject* blob = GameObject::Create("Blob", racer->transform());
    blob->transform()->SetPosition({0, 0.05f, 0});
    GameObject* plane = GameObject::Create("Plane", blob->transform());
    // Starts hidden, so that seeing it active after one step proves the script switched it on.
    plane->SetActive(false);
    auto* shadow = blob->AddComponent<ShadowBlobScript>();
    shadow->ShadowPlane.Reset(plane);
    world.Step(1);
    EXPECT_TRUE(plane->activeSelf());
    puppet->transform()->SetPosition({2, 1.5f, -3});
    world.Step(1);
    EXPECT_EQ(blob->transform()->position(), Engine::Vector3(2, 0.05f, -3));
    animator->SetEnabled(false);
    world.Step(1);
    EXPECT_FALSE(plane->activeSelf());
}

// In Skip mode the component turns the camera off and asks for each draw itself, by elapsed time.
// The checks fall on both sides of each wait of about 0.33 s.
TEST(CameraBlits, ASkippingCameraDrawsOnlyEveryFewFramesWorthOfTime) {
    Engine::Testing::World world;
    GameObject* go = GameObject::Create("Cam");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->targetTexture = std::make_shared<Engine::RenderTexture>(64, 32);
    auto* blits = go->AddComponent<CameraBlits>();
    blits->Mode = CameraBlitMode::Skip;
    world.Step(1);
    EXPECT_FALSE(camera->enabled()) << "it no longer draws by itself";
    // Taken as a baseline, so that draws made during the first step don't count.
    const int drawnAtStart = camera->targetTexture->renderCount;
    // 20 frames' worth is a third of a second.
    world.StepSeconds(0.3f);
    EXPECT_EQ(blits->rendersAsked, 0);
    EXPECT_EQ(camera->targetTexture->renderCount, drawnAtStart);
    world.StepSeconds(0.1f);
    EXPECT_EQ(blits->rendersAsked, 1);
    EXPECT_EQ(camera->targetTexture->renderCount, drawnAtStart + 1) << "the asked draw reaches the target";
    // About 0.6 s have passed since the start, and the second draw isn't due until about 0.67 s.
    world.StepSeconds(0.2f);
    EXPECT_EQ(blits->rendersAsked, 1) << "the wait starts again from each draw";
    world.StepSeconds(0.2f);
    EXPECT_EQ(blits->rendersAsked, 2);
    EXPECT_EQ(camera->targetTexture->renderCount, drawnAtStart + 2);
    EXPECT_EQ(camera->shownImage, camera->targetTexture) << "a skipping camera passes its picture on as drawn";
}

// The frame hands each drawn picture to the camera's image steps: a blitting camera shows its
// saved picture, refreshed on frames that are a multiple of everyNframe; a freezer passes nothing.
TEST(CameraBlits, ABlittingCameraShowsItsSavedPictureRefreshedEveryFewFrames) {
    Engine::Testing::World world;
    GameObject* labelObject = GameObject::Create("Sign");
    labelObject->transform()->SetPosition({0, 0, 5});
    auto* label = labelObject->AddComponent<Engine::TextLabel3D>();
    label->text = "first";
    GameObject* go = GameObject::Create("Cam");
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->targetTexture = std::make_shared<Engine::RenderTexture>(64, 32);
    auto* blits = go->AddComponent<CameraBlits>();
    // With 3, the saved picture changes on frames 3, 6, 9 and so on, and stands still on the two
    // between.
    blits->everyNframe = 3;
    world.Step(1);
    ASSERT_NE(blits->mSavedTexture, nullptr) << "made at the first picture";
    EXPECT_EQ(blits->mSavedTexture->width, 64);
    EXPECT_EQ(blits->mSavedTexture->height, 32);
    // Walk to a refreshing frame, then change what the camera sees right after it.
    while (Engine::Time::frameCount() % 3 != 0) {
        world.Step(1);
    }
    EXPECT_EQ(blits->mSavedTexture->content, std::vector<std::string>{"first"});
    // Read on a refreshing frame, so exactly one more refresh is due three steps later.
    const int refreshes = blits->mSavedTexture->renderCount;
    label->text = "second";
    for (int i = 0; i < 2; ++i) {
        world.Step(1);
        // The camera itself still draws every frame, so its target has the new text at once while
        // the shown picture lags behind.
        EXPECT_EQ(camera->targetTexture->content, std::vector<std::string>{"second"});
        EXPECT_EQ(blits->mSavedTexture->content, std::vector<std::string>{"first"}) << "stands still in between";
        EXPECT_EQ(camera->shownImage, blits->mSavedTexture);
    }
    world.Step(1);
    EXPECT_EQ(blits->mSavedTexture->content, std::vector<std::string>{"second"}) << "the third frame refreshes it";
    EXPECT_EQ(blits->mSavedTexture->renderCount, refreshes + 1);

    // Added beside the blitting component, which is still enabled, so the freezer's empty result
    // has to win over the saved picture.
    auto* freezer = go->AddComponent<CameraFreezer>();
    world.Step(1);
    EXPECT_EQ(camera->shownImage, nullptr) << "a freezer passes nothing on";
    // Both image steps must be off before the camera falls back to its own target.
    freezer->SetEnabled(false);
    blits->SetEnabled(false);
    world.Step(1);
    EXPECT_EQ(camera->shownImage, camera->targetTexture) << "without steps the drawn picture is shown";
}

// No step is run before Instance() is asked, and no field links the shake to the emitter that sits
// on the same object.
TEST(VantelScreenShake, AFailedTapShakesOnce) {
    Engine::Testing::World world;
    GameObject* go = GameObject::Create("Shake");
    auto* emitter = go->AddComponent<Engine::CameraShakeEmitter>();
    go->AddComponent<VantelScreenShake>();
    ASSERT_NE(VantelScreenShake::Instance(), nullptr) << "found by the scene search";
    VantelScreenShake::Instance()->QTEFailScreenShake();
    EXPECT_EQ(emitter->fired(), 1);
}

// A template keeps the baked lighting it was authored with; the switcher brings in each
// environment in turn with its own lightmaps, wrapping to the first.
TEST(Lightmaps, ATemplateKeepsItsLightingAndTheSwitcherTurnsThroughItsEnvironments) {
    Engine::Testing::World world;
    GameObject* stage = GameObject::Create("Stage");
    GameObject* floor = GameObject::Create("Floor", stage->transform());
    floor->AddComponent<Engine::MeshRenderer>();
    auto* baked = floor->AddComponent<Engine::RendererLightmap>();
    baked->lightmapIndex = 2;
    baked->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
    auto* prefab = stage->AddComponent<LightmapPrefab>();
    // Records the lighting of the renderers below the stage. The one floor gives one entry, and
    // the later step writes it back over the cleared index.
    prefab->Setup();
    ASSERT_EQ(prefab->lightmapParameters.size(), 1u);
    baked->lightmapIndex = -1; // as a fresh copy would have it
    world.Step(1);
    EXPECT_EQ(baked->lightmapIndex, 2);
    EXPECT_EQ(baked->lightmapScaleOffset.z, 0.25f);

    auto day = std::make_shared<Engine::Texture>();
    auto night = std::make_shared<Engine::Texture>();
    GameObject* dayEnv = GameObject::Create("DayEnv");
    GameObject* nightEnv = GameObject::Create("NightEnv");
    auto* switcher = GameObject::Create("Switcher")->AddComponent<LightmapSwitcher>();
    switcher->lightmapSets = {{Engine::Ref<GameObject>(dayEnv), {day}, {nullptr}},
                              {Engine::Ref<GameObject>(nightEnv), {night}, {nullptr}}};
    world.Step(1);
    // Two sets and three rounds: the third must bring the day set again, which shows the wrap. It
    // also needs DayEnv to be usable after its first appearance was removed.
    for (const auto& [texture, name] : {std::pair{day, "DayEnv"}, std::pair{night, "NightEnv"}, std::pair{day, "DayEnv"}}) {
        SCOPED_TRACE(name);
        // The flag is a single request: the switcher clears it once the swap is made, so every
        // round has to raise it again.
        switcher->swapLight = true;
        world.Step(2);
        EXPECT_FALSE(switcher->swapLight);
        ASSERT_EQ(Engine::LightmapSettings::lightmaps().size(), 1u);
        EXPECT_EQ(Engine::LightmapSettings::lightmaps()[0].lightmapColor, texture);
        ASSERT_TRUE(switcher->currentEnvObj);
        EXPECT_EQ(switcher->currentEnvObj->transform()->parent(), switcher->transform());
        EXPECT_EQ(switcher->transform()->childCount(), 1) << "the environment before it is gone";
        // Searched for rather than compared whole, since the name of a copied object may carry an
        // addition.
        EXPECT_NE(switcher->currentEnvObj->name.find(name), std::string::npos);
    }
    // The lightmap list is static and outlives this world, so it is emptied to keep these textures
    // out of later tests.
    Engine::LightmapSettings::lightmaps().clear();
}

} // namespace
