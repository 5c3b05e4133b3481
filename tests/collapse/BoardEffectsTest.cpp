// The board's effects on the particle canvas (projection, spawning with the board's scale,
// colouring, the line-clear sweep, the power-up item's flight), the gem bomb's ripple through the
// shader values, and the pieces of the bonus stage (the skip and the trail that converts a cell).
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/ui/BattleStageComponents.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "collapse/levelgame/LevelHud.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvUtils.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using Engine::Vector3;
using GXProto::BattleVFXController;

// Compares axis by axis with an absolute tolerance of 1e-3 and records failures without ending the
// test. At coordinates near 9999, which the bonus stage test uses, neighbouring floats are already
// about 0.001 apart, so there the check is close to exact.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// The camera is orthographic with its size left at the default, so a test that needs the view's
// extent reads orthographicSize back instead of assuming a number. Callers place it at z -10,
// looking at content on z 0.
Engine::Camera* MakeCamera(const std::string& name, Vector3 at) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    return camera;
}

// Scene for the effects that need a particle canvas: a controller, a canvas and a spawn point at
// depth 5, which the spawning test reads back from the objects it gets. No camera is assigned
// here, so a test of the projection sets puzzleCam and uiParticleCam itself.
struct Canvas {
    Canvas() {
        effects = Engine::GameObject::Create("Effects")->AddComponent<BattleVFXController>();
        Engine::GameObject* go = Engine::GameObject::Create("ParticleCanvas");
        canvas = go->AddComponent<ParticleCanvasController>();
        canvas->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", go->transform())->transform();
        canvas->VFXSpawnPoint->SetPosition({0, 0, 5});
    }
    // Being a member, the world is constructed before the constructor's body runs, so it already
    // exists when the body creates its objects. Turning it into a local of the constructor would
    // end it before the test starts.
    Engine::Testing::World world;
    BattleVFXController* effects = nullptr;
    ParticleCanvasController* canvas = nullptr;
};

// The projection needs both cameras. With the same camera in both roles, or with one of them null,
// the position has to come back as it went in.
TEST(EffectsController, ABoardPositionIsCarriedToTheSameScreenPointOfTheParticleCamera) {
    Canvas c;
    Engine::Camera* board = MakeCamera("BoardCam", {0, 0, -10});
    Engine::Camera* particles = MakeCamera("ParticleCam", {100, 0, -10});
    const Vector3 at{3, 4, 0};
    c.effects->puzzleCam = board;
    c.effects->uiParticleCam = board;
    ExpectNear(c.effects->GetUIParticleCamPos(at), at, "one camera: unchanged");
    // The point lies 3 right of and 4 above the board camera at x 0. The same place in the view of
    // the camera at x 100 is 100 + 3 = 103, with y still 4.
    c.effects->uiParticleCam = particles;
    ExpectNear(c.effects->GetUIParticleCamPos(at), {103, 4, 0}, "the second camera sees it 100 further on");
    c.effects->puzzleCam = nullptr;
    ExpectNear(c.effects->GetUIParticleCamPos(at), at, "a camera missing: unchanged");
}

// The expected scale is the prefab's own, multiplied by the board's present scale over its
// origScale: (2, 3, 1) * 2 / 1 = (4, 6, 2). Without the apply flag the prefab's scale stays as it
// is.
TEST(EffectsController, SpawnedEffectsTakeTheBoardsScaleWhenAskedAndStayOffWhileSwitchedOff) {
    Canvas c;
    GXProto::GXGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    Engine::GameObject* prefab = Engine::GameObject::Create("Spin");
    prefab->transform()->SetLocalScale({2, 3, 1});
    struct Case {
        // setup goes into the board's origScale and now into its live local scale; want is the
        // scale of the spawned copy.
        Vector3 setup, now;
        bool apply;
        Vector3 want;
    };
    // The third row has an origScale of zero, where the ratio would divide by zero. The result has
    // to be a zero scale, not an infinite or undefined one.
    for (const Case& k : {Case{{1, 1, 1}, {2, 2, 2}, true, {4, 6, 2}}, Case{{1, 1, 1}, {2, 2, 2}, false, {2, 3, 1}},
                          Case{{0, 0, 0}, {2, 2, 2}, true, {0, 0, 0}}}) {
        board->origScale = k.setup;
        board->transform()->SetLocalScale(k.now);
        // The cast gives the null a type, so the overload taking a Transform is chosen; the call
        // at the end of the test uses the one taking a Vector3.
        Engine::GameObject* shown =
            GXProto::ParticleCanvasControllerExtensions::SpawnVFX(c.canvas, prefab, static_cast<Engine::Transform*>(nullptr), k.apply);
        ASSERT_NE(shown, nullptr);
        ExpectNear(shown->transform()->localScale(), k.want, "scale");
        EXPECT_FLOAT_EQ(shown->transform()->position().z, 5) << "at the spawn point's depth";
        EXPECT_TRUE(shown->activeSelf());
    }
    // The switch does not make the spawn return null: an object still comes back, but inactive, so
    // a caller can go on using the result.
    c.canvas->ForceDisableVFX = true;
    EXPECT_FALSE(GXProto::ParticleCanvasControllerExtensions::SpawnVFX(c.canvas, prefab, Vector3{1, 2, 3})->activeSelf());
}

// Colouring replaces red, green and blue and keeps the alpha that was there, both in plain start
// colours and in gradient keys. The alphas 0.4, 0.7, 0.8, 0.1 and 0.5 differ from one another and
// from the 1 in the new colour, so an alpha that was overwritten or mixed up shows at once.
TEST(EffectsController, ColouringKeepsEveryAlphaAndLeavesTrailsOfHiddenPartsAlone) {
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Effect");
    auto* system = root->AddComponent<Engine::ParticleEffect>();
    system->startColor = {1, 1, 1, 0.4f};
    system->trails.enabled = true;
    // One colour key but two alpha keys: after colouring, both alpha keys must still be there, the
    // second still at 0.1. colorOverTrail gets no keys here, so the two red ones found later come
    // from the call itself.
    system->trails.colorOverLifetime.SetKeys({{Engine::Color::white(), 0}}, {{0.8f, 0}, {0.1f, 1}});
    Engine::GameObject* hidden = Engine::GameObject::Create("Hidden", root->transform());
    auto* hiddenSystem = hidden->AddComponent<Engine::ParticleEffect>();
    hiddenSystem->startColor = {1, 1, 1, 0.7f};
    // This emitter's gradient is left without keys, so finding it still empty after the call
    // proves that it was passed over, while the particle system on the same hidden object is
    // coloured.
    auto* hiddenTrail = hidden->AddComponent<Engine::TrailEmitter>();
    hidden->SetActive(false);
    auto* trail = root->AddComponent<Engine::TrailEmitter>();
    trail->colorGradient.SetKeys({{Engine::Color::white(), 0}}, {{0.5f, 0}});
    const Engine::Color red{0.9f, 0.1f, 0.1f, 1};
    BattleVFXController::ColorizeVFX(root, red, true);
    EXPECT_EQ(system->startColor, (Engine::Color{0.9f, 0.1f, 0.1f, 0.4f}));
    EXPECT_EQ(hiddenSystem->startColor, (Engine::Color{0.9f, 0.1f, 0.1f, 0.7f})) << "inactive systems too";
    ASSERT_EQ(system->trails.colorOverTrail.colorKeys.size(), 2u);
    EXPECT_EQ(system->trails.colorOverTrail.colorKeys[1].color, red);
    ASSERT_EQ(system->trails.colorOverLifetime.alphaKeys.size(), 2u);
    EXPECT_FLOAT_EQ(system->trails.colorOverLifetime.alphaKeys[1].alpha, 0.1f);
    EXPECT_EQ(system->playCount(), 1);
    ASSERT_EQ(trail->colorGradient.colorKeys.size(), 2u);
    EXPECT_FLOAT_EQ(trail->colorGradient.alphaKeys[0].alpha, 0.5f);
    EXPECT_TRUE(hiddenTrail->colorGradient.colorKeys.empty()) << "a trail on a hidden part is left";
}

// A row sweep moves along x and keeps the y of 40; a column sweep moves along y and keeps the x of
// 100. With LineClearInPlace set, the object is shown at the given position and stays there.
TEST(EffectsController, TheLineSweepRunsToTheCanvasEdgeTheDirectionSays) {
    struct Case {
        BattleVFXController::LineClearDir dir;
        bool forRow, inPlace;
        Vector3 want;
    };
    using Dir = BattleVFXController::LineClearDir;
    for (const Case& k : {Case{Dir::ToLeft, true, false, {-270, 40, 0}}, Case{Dir::ToRight, true, false, {270, 40, 0}},
                          Case{Dir::ToUp, false, false, {100, -350, 0}}, Case{Dir::ToLeft, true, true, {100, 40, 0}}}) {
        // A new scene for every row, so that neither the moved sweep object nor a movement still
        // running carries over into the next case.
        Canvas c;
        c.effects->LineClearVFX = Engine::GameObject::Create("Sweep");
        c.effects->LineClearVFX->SetActive(false);
        c.effects->AbilityLineClearDir = k.dir;
        c.effects->LineClearInPlace = k.inPlace;
        bool lineclear = false;
        // The call has two results: the returned sign, which must be handed on to
        // PlayLineClearVFX, and the flag, which says whether a direction is set at all.
        const Vector3 sign = c.effects->GetAbilityLineClearDirection(lineclear);
        EXPECT_TRUE(lineclear);
        c.effects->PlayLineClearVFX({100, 40, 0}, sign, k.forRow);
        EXPECT_TRUE(c.effects->LineClearVFX->activeSelf());
        // The step must outlast the sweep, since the check that follows wants the final position
        // and not one on the way.
        c.world.StepSeconds(0.55f);
        ExpectNear(c.effects->LineClearVFX->transform()->position(), k.want, "sweep end");
    }
    Canvas c;
    // The flag starts as true here, so reading false afterwards shows that the call wrote it and
    // did not just leave it alone.
    bool lineclear = true;
    EXPECT_EQ(c.effects->GetAbilityLineClearDirection(lineclear), (Vector3{1, 1, 1}));
    EXPECT_FALSE(lineclear) << "no direction, no line clear";
    c.effects->PlayLineClearVFX({0, 0, 0}, {1, 1, 1}, true);  // no sweep object: nothing
}

// The prop's impact effect is switched on by the end of the flight, not by its start. For an item
// without a PropParamScript the routine moves it and finishes.
TEST(EffectsController, APowerUpItemFliesToItsCellAndItsPropStrikesOnArrival) {
    Canvas c;
    Engine::GameObject* item = Engine::GameObject::Create("Item");
    auto* prop = item->AddComponent<PropParamScript>();
    prop->impactVFX = Engine::GameObject::Create("Impact", item->transform());
    prop->impactVFX->SetActive(false);
    c.effects->StartRoutine(c.effects->MovePowerUpItemtoGemPo({60, -30, 0}, item, 0.7f));
    // 0.35 s is half of the 0.7 s flight, so the impact must still be off. The next 0.4 s bring
    // the total to 0.75 s, just past the arrival.
    c.world.StepSeconds(0.35f);
    EXPECT_FALSE(prop->impactVFX->activeSelf());
    c.world.StepSeconds(0.4f);
    ExpectNear(item->transform()->position(), {60, -30, 0}, "at the cell");
    EXPECT_TRUE(prop->impactVFX->activeSelf());
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");
    c.effects->StartRoutine(c.effects->MovePowerUpItemtoGemPo({5, 5, 0}, plain, 0.2f));
    c.world.StepSeconds(0.3f);
    ExpectNear(plain->transform()->position(), {5, 5, 0}, "moved, nothing more");
}

// The fade runs between zero and the material's own tint alpha. A material whose alpha is already
// 0 would have nothing to fade, so it starts from 0.5 instead.
TEST(EffectsController, AMaterialFadesItsTintAndAClearTintCountsAsHalf) {
    struct Case {
        float alpha;
        bool fadeIn;
        float first, last;
    };
    // Half way, the first row should stand at (0.5 + 0) / 2 = 0.25 and the second at (0 + 0.8) / 2
    // = 0.4. The tolerance of 0.05 leaves room for the frame in which the value is sampled.
    for (const Case& k : {Case{0, false, 0.5f, 0}, Case{0.8f, true, 0, 0.8f}}) {
        Engine::Testing::World world;
        auto* host = Engine::GameObject::Create("Effects")->AddComponent<BattleVFXController>();
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
        material->SetColor("_TintColor", {0.2f, 0.3f, 0.4f, k.alpha});
        // StartRoutine runs the routine up to its first wait, so the starting alpha can be read
        // before the world has stepped. A fade that first waited a frame would show the old alpha
        // for that frame.
        auto fade = host->StartRoutine(BattleVFXController::FadeInOutMaterial(material, 1, k.fadeIn));
        EXPECT_NEAR(material->GetColor("_TintColor").a, k.first, 0.05f) << "from the start";
        world.StepSeconds(0.5f);
        EXPECT_NEAR(material->GetColor("_TintColor").a, (k.first + k.last) / 2, 0.05f) << "half way";
        // 0.5 + 0.6 = 1.1 s, past the 1 s duration. The end alpha is compared exactly, so the
        // routine has to write the end value itself and not stop at the last interpolated one.
        world.StepSeconds(0.6f);
        EXPECT_FALSE(fade.IsRunning());
        EXPECT_FLOAT_EQ(material->GetColor("_TintColor").a, k.last) << "ends on the end alpha";
        EXPECT_FLOAT_EQ(material->GetColor("_TintColor").r, 0.2f);
    }
    Engine::Testing::World world;
    auto* host = Engine::GameObject::Create("Effects")->AddComponent<BattleVFXController>();
    // This material is given no _TintColor, and the routine must be over by the time StartRoutine
    // returns.
    auto plain = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    EXPECT_FALSE(host->StartRoutine(BattleVFXController::FadeInOutMaterial(plain, 1, true)).IsRunning())
        << "no tint: nothing to fade";
}

// doneTrailCount holds the trails still in flight, in spite of its name: a start adds one and a
// landing takes one away. isTrailDone needs both a count of zero and allTrailsSpawned; without the
// flag, a zero count before the first trail would already look finished.
TEST(EffectsController, AbilityTrailsFlyToTheirTargetsAndCountUntilTheyLand) {
    Canvas c;
    c.effects->SetupAbilityTrailTargets({});
    EXPECT_FALSE(c.effects->isTrailDone()) << "not all spawned yet";
    auto set = std::make_shared<GXProto::TrailVFXSet>();
    set->TrailVFX = Engine::GameObject::Create("AbilityTrail");
    set->FlyTime = 0.5f;
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    target->transform()->SetPosition({40, 80, 0});
    auto* component = target->AddComponent<Engine::ParticleEffect>();
    // The target goes in as a plain Object reference holding a component, from which the routine
    // gets the position to aim at. Handing over the GameObject itself, as at the end of the test,
    // starts no trail and leaves the count at 0.
    c.effects->StartRoutine(c.effects->TrailAbilityTargetSetup(Engine::Ref<Engine::Object>(component), set, 0, 0));
    EXPECT_EQ(c.effects->doneTrailCount, 1);
    // Set by hand because the test starts a single trail's routine directly. From here on the
    // count alone decides whether the trails are done.
    c.effects->allTrailsSpawned = true;
    EXPECT_FALSE(c.effects->isTrailDone());
    c.world.StepSeconds(0.6f);
    EXPECT_TRUE(c.effects->isTrailDone()) << "the landing counts it down";
    ExpectNear(set->DestPos, {40, 80, 0}, "aimed at the target");
    c.effects->StartRoutine(c.effects->TrailAbilityTargetSetup(Engine::Ref<Engine::Object>(target), set, 0, 0));
    EXPECT_EQ(c.effects->doneTrailCount, 0) << "an object that is not a component flies nothing";
}

// Follows one trail along its timeline: scale step 1 at the start, growing toward 2 by 0.5 s,
// shrinking by 0.94 s, at rest on 0.5 after 1.04 s. Position, spin and scale run side by side, and
// the landing comes slightly before the full fly time.
TEST(TrailCurves, ATrailFliesItsTimeSpinsStepsItsScaleAndKeepsItsOffset) {
    Canvas c;
    auto set = std::make_shared<GXProto::TrailVFXSet>();
    set->TrailVFX = Engine::GameObject::Create("Trail");
    set->curveType = static_cast<GXProto::TrailVFXSet::CurveType>(7);  // straight
    set->DestPos = {300, 0, 0};
    // With a speed set, the time follows from the distance: 300 / 200 = 1.5 s. A speed of 0
    // switches to the set's FlyTime, which the flight below uses, and so avoids dividing by zero.
    set->FlySpeed = 200;
    EXPECT_NEAR(set->CalculateFlyTime(nullptr), 1.5f, 1e-5f);
    set->FlySpeed = 0;
    set->DestPos = {100, 0, 0};
    set->FlyTime = 1;
    set->SpinSpeed = 90;
    set->scaleValues = std::vector<float>{1, 2, 0.5f};
    // Held as a Ref because the trail is destroyed during the test: a Ref then tests false, while
    // a raw pointer would be left dangling and the last check could not be made.
    Engine::Ref<Engine::GameObject> trail = c.effects->PlaySingleTrail(set, nullptr, false, false, {0, 10, 0});
    ASSERT_TRUE(trail);
    ExpectNear(trail->transform()->position(), {0, 10, 0}, "the start moved by the offset");
    EXPECT_FLOAT_EQ(trail->transform()->localScale().x, 1) << "the first step at once";
    c.world.StepSeconds(0.5f);
    EXPECT_GT(trail->transform()->localScale().x, 1.2f) << "growing toward 2";
    c.world.StepSeconds(0.44f);
    EXPECT_LT(trail->transform()->localScale().x, 1.0f) << "the last step takes over and shrinks it";
    EXPECT_NEAR(trail->transform()->position().x, 100, 0.5f) << "landed at 0.95 of its time";
    c.world.StepSeconds(0.1f);
    EXPECT_NEAR(trail->transform()->localScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(std::abs(trail->transform()->localEulerAngles().z), 90, 0.5f) << "90 degrees a second for 1 s";
    // The set is changed by playing it: the offset is added to its stored start, so y goes 0, 10,
    // 20. Anyone replaying one set with an offset has to reckon with this drift.
    Engine::Ref<Engine::GameObject> second = c.effects->PlaySingleTrail(set, nullptr, false, false, {0, 10, 0});
    EXPECT_FLOAT_EQ(second->transform()->position().y, 20) << "the offset adds up in the set";
    // The first trail is about 1.04 s old here. Landing at 0.95 s plus 1 s gives its removal at
    // 1.95 s, well inside the added 2.1 s.
    c.world.StepSeconds(2.1f);
    EXPECT_FALSE(trail) << "removed 1 s after landing";
}

// The two landings a move tween calls by name: one hides the trail at once, the other leaves it
// showing; both show the landing effect, count the trail down and remove it a second later.
TEST(TrailCurves, ALandingCalledByNameShowsItsEffectAndRemovesTheTrailASecondLater) {
    // Both names must be reachable through SendMessage, which looks a handler up by its string.
    // Renaming a handler without its string would still compile, and this ASSERT would catch it.
    for (const bool hide : {false, true}) {
        Canvas c;
        const char* method = hide ? "PlayDestVFX_HideImmediately" : "PlayDestVFX";
        Engine::Ref<Engine::GameObject> trail = Engine::GameObject::Create("Landed");
        trail->transform()->SetPosition({70, 20, 0});
        auto set = std::make_shared<GXProto::TrailVFXSet>();
        set->DestVFX = Engine::GameObject::Create("Splash");
        // Stands in for one trail in flight, so that the landing has something to count down to 0.
        c.effects->doneTrailCount = 1;
        // The trail as a plain pointer: any handle to the object will do.
        ASSERT_TRUE(c.effects->gameObject()->SendMessage(
            method, std::any(BattleVFXController::TrailLanding{trail.Get(), set})))
            << method;
        EXPECT_EQ(c.effects->doneTrailCount, 0) << method;
        EXPECT_EQ(trail->activeSelf(), !hide) << method;
        // The landing effect is a copy, found by the "(Clone)" suffix that instantiated objects
        // get. The template named Splash is a different object.
        Engine::GameObject* splash = Engine::GameObject::Find("Splash(Clone)");
        ASSERT_NE(splash, nullptr) << method;
        ExpectNear(splash->transform()->position(), {70, 20, 0}, "where the trail landed");
        // 0.9 s is just short of the one second delay and 0.9 + 0.15 = 1.05 s just past it, so the
        // two checks bracket the removal.
        c.world.StepSeconds(0.9f);
        EXPECT_TRUE(trail) << method;
        c.world.StepSeconds(0.15f);
        EXPECT_FALSE(trail) << method << ": gone 1 s after landing";
        // Elements of another kind are none: nothing to place or remove, but it still counts.
        c.effects->gameObject()->SendMessage(
            method, std::any(BattleVFXController::TrailLanding{42, std::string("set")}));
        // The count goes from 0 to -1: a landing takes one off even when its payload holds an int
        // and a string, and nothing stops the count at zero.
        EXPECT_EQ(c.effects->doneTrailCount, -1) << method;
    }
}

// The routine works with half the distance. For 200 that is 100, giving a radius of 100 - 20 = 80
// and a radius speed of 100 / 100 * 150 = 150. For 40 it is 20, the radius becomes 0 and the edge
// is switched off.
TEST(TrailCurves, TheBeamStretchesItsEdgesOverTheDistanceAndHidesThemWhenShort) {
    struct Case {
        Vector3 dest;
        float radius;
        bool edgeShown;
    };
    for (const Case& k : {Case{{200, 0, 0}, 80, true}, Case{{40, 0, 0}, 0, false}}) {
        Canvas c;
        auto set = std::make_shared<GXProto::TrailVFXSet>();
        Engine::GameObject* beam = Engine::GameObject::Create("Beam");
        Engine::GameObject* edgeObject = Engine::GameObject::Create("Edge", beam->transform());
        // The two children differ in their shape: this one is a single-sided edge, the other keeps
        // the default. The edge is expected to be stretched, the other one just placed at local x
        // 20.
        edgeObject->AddComponent<Engine::ParticleEffect>()->shape.shapeType =
            Engine::ParticleEffect::ShapeModule::Shape::SingleSidedEdge;
        Engine::GameObject::Create("End", beam->transform())->AddComponent<Engine::ParticleEffect>();
        set->ConstantFlowVFX = beam;
        set->StartPos = {0, 0, 0};
        set->DestPos = k.dest;
        auto flow = c.effects->StartRoutine(c.effects->ElectricityFlowSetup(set));
        // ElectricityFlowSetup works on a copy of the beam, so the lookup has to use the clone's
        // name; the original Beam stays in the scene too.
        Engine::GameObject* shown = Engine::GameObject::Find("Beam(Clone)");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_TRUE(flow.IsRunning()) << "it ends a frame later";
        Engine::Transform* edge = shown->transform()->Find("Edge");
        auto* edgeSystem = edge->GetComponent<Engine::ParticleEffect>();
        EXPECT_FLOAT_EQ(edgeSystem->shape.radius, k.radius) << "half the distance less 20";
        EXPECT_FLOAT_EQ(edgeSystem->shape.radiusSpeedMax, k.dest.x / 2 / 100 * 150);
        EXPECT_EQ(edge->gameObject()->activeSelf(), k.edgeShown);
        EXPECT_FLOAT_EQ(shown->transform()->position().z, 300) << "moved in front by 300";
        EXPECT_FLOAT_EQ(shown->transform()->Find("End")->localPosition().x, 20);
        c.world.Step();
        EXPECT_FALSE(flow.IsRunning());
    }
}

// Two phases of one delay each: in the first the trail waits for half the time and fades over the
// other half, in the second it stays on, fully faded, until it is destroyed. With a delay of 1 s
// it is gone after 2 s.
TEST(TrailCurves, ALandedTrailFadesItsOwnMaterialCopyBeforeItGoes) {
    Canvas c;
    auto set = std::make_shared<GXProto::TrailVFXSet>();
    set->TrailVFX = Engine::GameObject::Create("TrailTemplate");
    Engine::GameObject* trail = Engine::GameObject::Create("Trail");
    auto* emitter = trail->AddComponent<Engine::TrailEmitter>();
    // The emitter points at this material, and other trails could point at it as well. Fading it
    // directly would fade them all, so the routine has to swap in a copy before it changes the
    // alpha.
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    shared->SetColor("_TintColor", {1, 1, 1, 1});
    emitter->sharedMaterial = shared;
    Engine::Ref<Engine::GameObject> kept = trail;
    c.effects->StartRoutine(c.effects->DelayVFXDestroy(kept, 1, set, false, false));
    EXPECT_NE(emitter->sharedMaterial, shared) << "its own copy";
    // Half of the 0.5 s fade has passed at 0.75 s, so the alpha should be near 0.5; the limit of
    // 0.8 just proves that the fade has begun.
    c.world.StepSeconds(0.75f);
    EXPECT_LT(emitter->sharedMaterial->GetColor("_TintColor").a, 0.8f) << "fading in its second half second";
    c.world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(emitter->sharedMaterial->GetColor("_TintColor").a, 0);
    EXPECT_FLOAT_EQ(shared->GetColor("_TintColor").a, 1) << "the shared material is left";
    EXPECT_TRUE(kept);
    // 0.75 + 0.3 + 1.05 = 2.1 s in total, past the end of the second delay.
    c.world.StepSeconds(1.05f);
    EXPECT_FALSE(kept) << "gone after the fade and one more delay";
}

// Scene for the ripple tests. The ripple writes to shader values that are static and outlive a
// scene, so they are cleared on the way in and on the way out; otherwise one test would start with
// another's ripple.
struct Bomb {
    Bomb() {
        Engine::ShaderValues::Clear();
        effects = Engine::GameObject::Create("Effects")->AddComponent<BattleVFXController>();
        camera = MakeCamera("BoardCam", {0, 0, -10});
        effects->puzzleCam = camera;
    }
    ~Bomb() { Engine::ShaderValues::Clear(); }
    // The ripple does not begin inside this call but with the next world step, which leaves the
    // caller time to set fields such as Delay on the returned component.
    GXProto::GemBombDistortVFX* At(Vector3 where) {
        Engine::GameObject* go = Engine::GameObject::Create("GemBomb");
        go->transform()->SetPosition(where);
        return go->AddComponent<GXProto::GemBombDistortVFX>();
    }
    static Engine::Vector4 Intensity() { return Engine::ShaderValues::GetVector(GXProto::GemBombDistortVFX::kIntensity); }
    Engine::Testing::World world;
    BattleVFXController* effects = nullptr;
    Engine::Camera* camera = nullptr;
};

// The shader values have room for one ripple, so the first bomb owns them until its time is up or
// it is destroyed. A bomb that finds them in use marks itself done, and neither its start nor its
// destruction may touch them.
TEST(EffectsController, AGemBombRipplesForItsDurationFromWhereItIsAndASecondStandsAside) {
    Bomb b;
    // orthographicSize is half the view's height, and times the aspect it is half the width. With
    // the camera at the origin the bomb therefore sits exactly in the top-right corner.
    const float half = b.camera->orthographicSize;
    b.At({half * b.camera->aspect(), half, 0});
    b.world.Step();
    EXPECT_EQ(Engine::ShaderValues::GetVector(GXProto::GemBombDistortVFX::kSourcePos), (Engine::Vector4{1, 1, 0, 0}))
        << "the top-right corner";
    EXPECT_FLOAT_EQ(Engine::ShaderValues::Get(GXProto::GemBombDistortVFX::kExponent), 0.2f);
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0.06f, 0}));
    // Placed in the middle of the view, so that if it took over, the source position would move
    // away from (1, 1).
    GXProto::GemBombDistortVFX* second = b.At({0, 0, 0});
    b.world.Step();
    EXPECT_TRUE(second->mDone) << "one ripple at a time";
    EXPECT_EQ(Engine::ShaderValues::GetVector(GXProto::GemBombDistortVFX::kSourcePos), (Engine::Vector4{1, 1, 0, 0}));
    // Destroyed at once, while the first ripple is still running: the clean-up on destruction must
    // tell whether this bomb owned the values.
    Engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0.06f, 0})) << "the one aside resets nothing";
    // About 0.3 s plus two frames is still inside the 0.4 s duration; the further 0.15 s ends it.
    b.world.StepSeconds(0.3f);
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0.06f, 0}));
    b.world.StepSeconds(0.15f);
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0, 0})) << "over after 0.4 s";

    GXProto::GemBombDistortVFX* late = b.At({0, 0, 0});
    // Must be set before the first step, because the bomb begins its wait there.
    late->Delay = 0.2f;
    b.world.Step();
    EXPECT_EQ(Engine::ShaderValues::GetVector(GXProto::GemBombDistortVFX::kSourcePos), (Engine::Vector4{0, 0, 0, 0}));
    b.world.StepSeconds(0.15f);
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0, 0})) << "still waiting its delay";
    // The waits add up to about 0.35 s: past the 0.2 s delay and short of 0.2 + 0.4 = 0.6 s, so
    // the bomb is destroyed in the middle of its ripple.
    b.world.StepSeconds(0.2f);
    EXPECT_NE(Bomb::Intensity(), (Engine::Vector4{0, 0, 0, 0}));
    Engine::Object::DestroyImmediate(late->gameObject());
    EXPECT_EQ(Bomb::Intensity(), (Engine::Vector4{0, 0, 0, 0})) << "destroyed halfway: reset";
}

// Without a label of its own the number takes the first active text on its object or below it.
TEST(GemDamageNumber, AnUnsetLabelIsTheFirstActiveTextOnTheObjectOrBelow) {
    // The flags say which texts the small hierarchy gets. The search order is the object itself,
    // then what lies below it, and a label that is already set ends the matter before any search.
    struct Case {
        const char* what;
        bool onRoot, inactiveChild, activeGrandchild, preset;
        const char* expected; // the name of the label's object, "" for none
    };
    // The first and last rows also contain an active grandchild. A search that looked below first,
    // or that ignored the preset label, would return "Grandchild" there and fail.
    const Case cases[] = {
        {"its own text first", true, false, true, false, "Root"},
        {"an inactive child is passed over", false, true, true, false, "Grandchild"},
        {"none active: no label", false, true, false, false, ""},
        {"a label set on the template stays", false, false, true, true, "Preset"},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        Engine::GameObject* root = Engine::GameObject::Create("Root");
        // The root stays inactive while the hierarchy is built, so the indicator does its lookup
        // with every text, and the preset label, in place. Were it active from the start, it could
        // search before they exist.
        root->SetActive(false);
        if (c.onRoot) {
            root->AddComponent<Engine::Text>();
        }
        Engine::GameObject* child = Engine::GameObject::Create("Child", root->transform());
        if (c.inactiveChild) {
            child->AddComponent<Engine::Text>();
            child->SetActive(false);
        }
        // The holder has no text itself, so finding the grandchild needs a search through all
        // levels and not just the direct children.
        Engine::GameObject* holder = Engine::GameObject::Create("Holder", root->transform());
        if (c.activeGrandchild) {
            Engine::GameObject::Create("Grandchild", holder->transform())->AddComponent<Engine::Text>();
        }
        auto* indicator = root->AddComponent<GXProto::GemDamageIndicator>();
        if (c.preset) {
            indicator->label =
                Engine::GameObject::Create("Preset", root->transform())->AddComponent<Engine::Text>();
        }
        // Activating the root lets the indicator wake, and the step after it gives the frame's
        // start-up a chance to run before the label is read.
        root->SetActive(true);
        world.Step();
        EXPECT_EQ(indicator->label ? indicator->label->gameObject()->name : std::string(), c.expected)
            << c.what;
    }
}

// A host game's number over a cell: shown on the canvas, kept by the cell under its name, one per
// name, and gone once its moment is over.
TEST(GemDamageNumber, ACellKeepsItsNumberByNameUntilTheNumberHasGone) {
    // Two numbers of one name are shown over the same cell. The cell's lookup returns the newer,
    // even though the older has not yet run out, and a neighbouring cell knows neither.
    Canvas scene;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture<GXProto::PZGameBoard>("RG/BY");
    GXProto::PZGameGridCell* cell = board->GetGridCell(1, 0);
    // A damage of 0 creates no object and returns null, so callers have to check the result before
    // using it.
    EXPECT_EQ(GXProto::ShowGemDamage(cell, 0), nullptr) << "nothing below 1";
    GXProto::GemDamageIndicator* first = GXProto::ShowGemDamage(cell, 12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "GemDamage_damage");
    EXPECT_EQ(first->transform()->parent(), scene.canvas->transform());
    EXPECT_EQ(cell->FindGemDamageIndicator("GemDamage_damage"), first);
    ASSERT_TRUE(first->label);
    EXPECT_EQ(first->label->text(), "12");
    EXPECT_TRUE(first->outline);
    GXProto::GemDamageIndicator* second = GXProto::ShowGemDamage(cell, 3);
    EXPECT_EQ(cell->FindGemDamageIndicator("GemDamage_damage"), second) << "the newer number of that name";
    EXPECT_EQ(board->GetGridCell(0, 0)->FindGemDamageIndicator("GemDamage_damage"), nullptr);
    // By 1.2 s both numbers have ended, and the lookup must give null and not a pointer to a
    // destroyed indicator.
    scene.world.StepSeconds(1.2f);
    EXPECT_EQ(cell->FindGemDamageIndicator("GemDamage_damage"), nullptr) << "the numbers have gone";
}

// Scene with a playable 3 by 3 board, its driver, the game as the driver's host and the effects
// controller. It contains no particle canvas, so tests that fly trails add one. The driver is
// given the recorder's address, which is why the recorder is a member and lives as long as the
// scene.
struct Level {
    Level() {
        board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
        driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
        driver->SetHostHandler(game);
        effects = Engine::GameObject::Create("Effects")->AddComponent<BattleVFXController>();
    }
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXProto::GXGameBoard* board = nullptr;
    GXProto::PZGame* driver = nullptr;
    GXProto::GXGame* game = nullptr;
    BattleVFXController* effects = nullptr;
};

// An ability trail aims at a cell's block; a cell without one, at its main picture: the tile
// image when it has one, only else the centre piece.
TEST(TrailCurves, AnAbilityTrailAimsAtTheBlockElseTheCellsMainPicture) {
    // The first row has both pictures and must choose the tile image; the second has just the
    // centre piece, which is then the fallback.
    struct Case {
        bool tile, centre;
        Vector3 want;
    };
    const Vector3 tileAt{30, 40, 0}, centreAt{-50, 60, 0};
    for (const Case& k : {Case{true, true, tileAt}, Case{false, true, centreAt}}) {
        Level l;
        Engine::GameObject* canvasObject = Engine::GameObject::Create("ParticleCanvas");
        auto* canvas = canvasObject->AddComponent<ParticleCanvasController>();
        GXProto::PZGameGridCell* cell = l.board->GetGridCell(1, 1);
        // Destroying the block and clearing the cell's pointer together make the cell empty; with
        // the block left in place the trail would aim at the block.
        Engine::Object::DestroyImmediate(cell->block->gameObject());
        cell->block = nullptr;
        const auto picture = [](const char* name, Vector3 at) {
            Engine::GameObject* go = Engine::GameObject::Create(name);
            go->transform()->SetPosition(at);
            return go->AddComponent<Engine::Image>();
        };
        cell->tileImage = k.tile ? picture("Tile", tileAt) : nullptr;
        cell->centerSprite = k.centre ? picture("Centre", centreAt) : nullptr;
        auto set = std::make_shared<GXProto::TrailVFXSet>();
        set->TrailVFX = Engine::GameObject::Create("AbilityTrail");
        l.effects->StartRoutine(
            l.effects->TrailAbilityTargetSetup(Engine::Ref<Engine::Object>(cell), set, 0, 0));
        // The expected point is sent through the same projection, using the camera of the cell's
        // layer, so the test compares which picture was chosen and does not depend on how the
        // cameras stand.
        const Vector3 want = GXProto::ParticleCanvasControllerExtensions::GetProjectedUIPos(
            canvas, k.want, OrvCore::OrvUtils::FindCameraForLayer(cell->gameObject()->layer),
            l.effects->uiParticleCam.Get());
        ExpectNear(set->DestPos, want, k.tile ? "the tile image" : "the centre piece");
    }
}

// The routine follows the destination's block and, once that block is gone, waits a fixed time
// before it calls back. The fly time put on the shared trail set is 1 s, separate from the
// controller's BlenderTrailFlyTime.
TEST(TrailCurves, TheBlenderTrailStopsFollowingWhenItsBlockGoesAndCallsBackLater) {
    Level l;
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<GXProto::SharedSpritesHolderGX>();
    Engine::GameObject* canvasObject = Engine::GameObject::Create("ParticleCanvas");
    canvasObject->AddComponent<ParticleCanvasController>();
    holder->BlenderTrailSet = std::make_shared<GXProto::TrailVFXSet>();
    holder->BlenderTrailSet->TrailVFX = Engine::GameObject::Create("BlenderTrail");
    // Far longer than the 1.1 s this test runs, so a callback seen here can only come from the
    // block's disappearance.
    l.effects->BlenderTrailFlyTime = 5;
    int called = 0;
    GXProto::PZGameGridCell* dest = l.board->GetGridCell(2, 2);
    // Read before the routine starts, because the block is destroyed further down and its gem type
    // could no longer be asked for.
    const GXProto::GemType destGem = dest->block->gemType;
    l.effects->StartRoutine(l.effects->PlayBlenderTrailVFX(l.board->GetGridCell(0, 0), dest, [&] { ++called; }));
    EXPECT_EQ(holder->BlenderTrailSet->TrailColor, holder->GetGemColor(destGem)) << "in the destination's colour";
    EXPECT_FLOAT_EQ(holder->BlenderTrailSet->FlyTime, 1);
    l.world.StepSeconds(0.3f);
    // The block goes at 0.3 s, so the callback is due at 0.3 + 0.7 = 1.0 s. The checks stand at
    // 0.9 s, with no call yet, and at 1.1 s, with exactly one.
    Engine::Object::DestroyImmediate(dest->block->gameObject());
    dest->block = nullptr;
    l.world.StepSeconds(0.6f);
    EXPECT_EQ(called, 0);
    l.world.StepSeconds(0.2f);
    EXPECT_EQ(called, 1) << "0.7 s after it stopped following, not after its 5 s";
}

// CheckForSkip tells two things apart: its return value is true for one caller, who handles the
// skip, while wasCancelled goes on telling later callers that a skip has happened.
TEST(BonusStage, ASkipIsSeenOnceAndSilencesTheBoard) {
    Level l;
    auto* top = Engine::GameObject::Create("BattleTopPanel")->AddComponent<GXProto::BattleTopPanel>();
    GXProto::BuildLevelHud(nullptr, top, nullptr);
    bool wasCancelled = false, skipped = false;
    EXPECT_FALSE(l.game->CheckForSkip(wasCancelled, skipped));
    EXPECT_FALSE(wasCancelled) << "no tap, no skip";
    // The tap reaches the game through this callback. One click has to silence the driver and also
    // hide both the detector and the prompt.
    top->EnableFullScreenClickDetector(true, [&] { l.game->BackgroundClicked(); }, 0.75f);
    top->ShowTapToSkipPrompt(true);
    // The event data is a temporary that lives until the end of this statement, which is long
    // enough for the click to be handled in place.
    top->OnPointerClick(*std::make_shared<Engine::PointerEventData>(nullptr));
    EXPECT_TRUE(l.driver->ForceSilent);
    EXPECT_FALSE(top->fullscreenClickDetector->gameObject()->activeSelf());
    EXPECT_FALSE(top->tapToSkipPrompt->gameObject()->activeSelf());
    EXPECT_TRUE(l.game->CheckForSkip(wasCancelled, skipped)) << "the first caller sees it";
    EXPECT_TRUE(wasCancelled && skipped);
    EXPECT_FALSE(l.game->CheckForSkip(wasCancelled, skipped)) << "and only that one";
    // A caller with flags of its own, asking after the skip was already handed out: it gets false,
    // yet its wasCancelled is set, so it can still stop its own work.
    bool otherCancelled = false, otherSkipped = true;
    EXPECT_FALSE(l.game->CheckForSkip(otherCancelled, otherSkipped));
    EXPECT_TRUE(otherCancelled);
}

// The skip leaves a picture of the board where it stood and moves the real board far out of view.
// The copy must hold no board, block or cell components, or it would take part in lookups and
// could replace the board's Instance.
TEST(BonusStage, TheSkipLeavesOneStillCopyAndMovesTheBoardAway) {
    Level l;
    // Counted before the skip and compared at the end: cells left alive on the copy would raise
    // the number.
    const int cells = int(Engine::FindObjectsOfType<GXProto::PZGameGridCell>().size());
    ASSERT_GT(cells, 0);
    // Kept by value now, since the board's own position is overwritten by the skip and the copy is
    // compared with the old one.
    const Vector3 board = l.board->transform()->localPosition();
    auto skip = l.game->StartRoutine(l.game->DoSkip(0));
    // Steps until the routine has ended; the assertion after it stops the test if that did not
    // happen, so the checks below see the finished state.
    l.world.StepUntil([&] { return !skip.IsRunning(); });
    ASSERT_FALSE(skip.IsRunning());
    EXPECT_TRUE(l.driver->ForceSilent);
    ExpectNear(l.board->transform()->localPosition(), {9999, 9999, 0}, "the board");
    int clones = 0;
    for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
        if (go->name != GXProto::GXGame::kBoardCloneName) continue;
        ++clones;
        EXPECT_EQ(go->transform()->parent(), l.board->transform()->parent());
        EXPECT_EQ(go->GetComponent<GXProto::PZGameBoard>(), nullptr);
        // The argument true includes inactive children, so a block that was merely switched off on
        // the copy would still be found.
        EXPECT_TRUE(go->GetComponentsInChildren<GXProto::PZGameBlock>(true).empty());
        EXPECT_TRUE(go->GetComponentsInChildren<GXProto::PZGameGridCell>(true).empty());
        EXPECT_EQ(go->transform()->childCount(), l.board->transform()->childCount()) << "it keeps the look";
        ExpectNear(go->transform()->localPosition(), board, "where the board was");
    }
    EXPECT_EQ(clones, 1);
    EXPECT_EQ(int(Engine::FindObjectsOfType<GXProto::PZGameGridCell>().size()), cells) << "no second board woke";
    EXPECT_EQ(GXProto::PZGameBoard::Instance(), l.board);
}

// On a thin screen the board is shrunk; its still copy carries a scaler of its own that takes the
// board's unshrunk scale, and the frame they share keeps the height the board's fit gave it.
TEST(BonusStage, TheSkipsCopyTakesTheBoardsUnshrunkScaleThroughItsOwnScaler) {
    // The board's local scale of 2 is shrunk to 2 * 0.8 = 1.6 and the frame's height of 1000 to
    // 800. The skip's copy must go back to 2, while the board keeps its 1.6 and the frame its 800.
    Level l;
    Engine::GameObject* frame = Engine::GameObject::Create("Frame");
    auto* rect = frame->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({600, 1000});
    l.board->transform()->SetParent(rect, false);
    l.board->transform()->SetLocalScale({2, 2, 2});
    // The resolution has to be set before the scaler is added, because the fit is already in place
    // right after AddComponent. The factor 0.8 agrees with 1080 / 2400 = 0.45 measured against
    // 1080 / 1920 = 0.5625.
    Engine::Screen::SetResolution(1080, 2400);
    auto* scaler = l.board->gameObject()->AddComponent<ScaleGameBoardForThinScreens>();
    ASSERT_NEAR(l.board->transform()->localScale().x, 1.6f, 1e-5f) << "shrunk by 0.8";
    ASSERT_NEAR(rect->rect().height, 800, 1e-3f);
    auto skip = l.game->StartRoutine(l.game->DoSkip(0));
    l.world.StepUntil([&] { return !skip.IsRunning(); });
    ASSERT_FALSE(skip.IsRunning());
    Engine::GameObject* clone = Engine::GameObject::Find(GXProto::GXGame::kBoardCloneName);
    ASSERT_NE(clone, nullptr);
    const auto* own = clone->GetComponent<ScaleGameBoardForThinScreens>();
    ASSERT_NE(own, nullptr) << "the copy carries a scaler";
    ExpectNear(own->originalScale, scaler->originalScale, "the copy's unshrunk scale");
    ExpectNear(clone->transform()->localScale(), {2, 2, 2}, "the copy's scale");
    ExpectNear(l.board->transform()->localScale(), {1.6f, 1.6f, 1.6f}, "the board's own");
    // If the copy's scaler fitted the shared frame as well, the height would drop to 800 * 0.8 =
    // 640.
    EXPECT_NEAR(rect->rect().height, 800, 1e-3f) << "the frame is not shrunk again";
    // The resolution is static and outlives this scene, so it is set to 1080 by 1920 for the tests
    // that follow.
    Engine::Screen::SetResolution(1080, 1920);
}

// The conversion adds the changed block to the shared list and its cell to the match, then calls
// back. A caller that waits for one callback per trail would wait forever if an empty cell skipped
// it.
TEST(BonusStage, ATrailConvertsItsCellsGemAndCallsBackEvenOnAnEmptyCell) {
    Level l;
    // List and match are shared pointers because the routine runs on over later frames and fills
    // them while the test still reads them.
    auto gems = std::make_shared<std::vector<Engine::Ref<GXProto::PZGameBlock>>>();
    auto match = std::make_shared<GXProto::GemMatch>(false);
    int called = 0;
    GXProto::PZGameGridCell* cell = l.board->GetGridCell(1, 1);
    ASSERT_NE(cell->block, nullptr);
    l.effects->StartRoutine(GXProto::GXGame::PlayTrailVFX(nullptr, cell, GXProto::GemType::Power_ClearArea, gems, match,
                                                          [&] { ++called; }));
    l.world.Step(3);
    EXPECT_EQ(called, 1);
    ASSERT_EQ(gems->size(), 1u);
    EXPECT_EQ((*gems)[0]->gemType, GXProto::GemType::Power_ClearArea);
    EXPECT_TRUE(match->Contains(cell));

    // The second run uses the same list and match on a cell without a block: the callback count
    // rises to 2 while the list stays at one gem.
    GXProto::PZGameGridCell* empty = l.board->GetGridCell(0, 0);
    Engine::Object::DestroyImmediate(empty->block->gameObject());
    empty->block = nullptr;
    l.effects->StartRoutine(GXProto::GXGame::PlayTrailVFX(nullptr, empty, GXProto::GemType::Power_ClearArea, gems, match,
                                                          [&] { ++called; }));
    l.world.Step(3);
    EXPECT_EQ(called, 2);
    EXPECT_EQ(gems->size(), 1u) << "nothing to convert";
}

} // namespace
