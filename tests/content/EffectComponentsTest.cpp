// The small effect and visual components: scrolling textures, transparency kept by calls, mesh
// fades, particles held back until the effect is placed, effects that clean themselves up, and the
// effect components' rotations, phases and hue shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/fx/EffectComponents.h"
#include "content/fx/FXComponents.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/VisualComponents.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

using Engine::GameObject;

namespace {

// Runs the small effect components in a stepped world and reads back what they leave on materials,
// particle systems, transforms and active flags. Tests build objects, add a component, set its
// public fields and then step frames or seconds; where the fields must be in place before the
// component starts, the object is kept inactive meanwhile. This helper makes the material for the
// renderers, and its _TintColor alpha is the value that fades are read from. A running effect may
// swap a renderer's material for its own copy, so the tests ask the renderer for it again after
// stepping.
std::shared_ptr<Engine::Material> TintedMaterial(float alpha) {
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    material->SetColor("_TintColor", Engine::Color(1, 1, 1, alpha));
    return material;
}

TEST(UVScrollScript, ScrollsAtItsRateAndStartsOverAtTen) {
    struct Case {
        Engine::Vector2 rate;
        float before, after;
    };
    // At rate 1 the offset is 9.5 after 9.5 s and would be 10.5 a second later, so it has started
    // over. At rate -3 it goes from -9.6 towards -10.2, which shows that the limit holds for the
    // size of the offset in either direction.
    for (const Case& c : std::vector<Case>{{{0, 1}, 9.5f, 10.5f}, {{0, -3}, 3.2f, 3.4f}}) {
        Engine::Testing::World world;
        GameObject* go = GameObject::Create("Belt");
        auto* renderer = go->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(TintedMaterial(1));
        auto* scroll = go->AddComponent<UVScrollScript>();
        scroll->uvAnimationRate = c.rate;
        world.StepSeconds(c.before);
        const float reached = renderer->sharedMaterial()->GetTextureOffset("_MainTex").y;
        // The tolerance covers a frame or two: at rate 3 one frame of 1/60 s moves the offset by
        // 0.05.
        EXPECT_NEAR(std::fabs(reached), std::fabs(c.rate.y) * c.before, 0.1f);
        // StepSeconds adds to the time already run, so only the difference is stepped.
        world.StepSeconds(c.after - c.before);
        EXPECT_LT(std::fabs(renderer->sharedMaterial()->GetTextureOffset("_MainTex").y), 1.0f)
            << "started over on reaching 10";
    }
}

TEST(MaterialTransparencyEffect, StaysTransparentWhileCalledAndComesBackOnceTheCallsStop) {
    Engine::Testing::World world;
    GameObject* host = GameObject::Create("Fader");
    GameObject* child = GameObject::Create("Body", host->transform());
    auto* renderer = child->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(TintedMaterial(1));
    auto* effect = host->AddComponent<MaterialTransparencyEffect>();
    effect->ChildObj = {Engine::Ref<GameObject>(child)};
    // Looks the material up on each call, because the effect may have given the renderer another
    // one since.
    auto alpha = [&] { return renderer->sharedMaterial()->GetColor("_TintColor").a; };
    for (int frame = 0; frame < 12; ++frame) { // 0.2 s, kept transparent
        // The request has to be repeated every frame; once the calls stop, the effect begins to
        // return to opaque.
        effect->SetTransparency(true);
        world.Step();
    }
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "0.3 to 0 takes 0.15 s";
    world.StepSeconds(0.25f);
    // The way back takes 0.5 s for the whole range, so 0.25 s reaches half. That is 2 a second,
    // the same rate as 0.3 to 0 in 0.15 s.
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "back to opaque after 0.5 s";
}

// The component's default values are used: about 2 s of delay, then 1 s of fading. The checks fall
// at 1.9 s (untouched), 2.5 s (half gone) and 3.1 s (done).
TEST(VFX_MeshFadeOut, FadesAfterItsDelayOverItsSpeed) {
    Engine::Testing::World world;
    GameObject* go = GameObject::Create("Smoke");
    auto* renderer = GameObject::Create("Puff", go->transform())->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(TintedMaterial(1));
    auto* fade = go->AddComponent<VFX_MeshFadeOut>();
    world.StepSeconds(1.9f);
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetColor("_TintColor").a, 1.0f);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(renderer->sharedMaterial()->GetColor("_TintColor").a, 0.5f, 0.05f);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(fade->mFadeDone);
    // The last frame may carry the alpha a little below zero, so the check does not ask for
    // exactly 0.
    EXPECT_LE(renderer->sharedMaterial()->GetColor("_TintColor").a, 0.0f);
    EXPECT_TRUE(go->activeSelf()) << "the object stays";
}

// Copies of an effect share their template's materials; what one copy fades, scrolls, tints or
// gives a logo must stay on that copy, or the template and every later copy start out changed.
TEST(EffectMaterials, AFadeOrScrollChangesOnlyTheCopyThatRunsIt) {
    // add puts the component on the template, changed tells whether a material shows its effect,
    // and seconds must be long enough for that to happen, such as 2.5 for the mesh fade with its 2
    // s delay.
    struct Case {
        std::string name;
        std::function<void(GameObject*)> add;
        std::function<bool(const Engine::Material&)> changed;
        float seconds;
    };
    const auto faded = [](const Engine::Material& m) { return m.GetColor("_TintColor").a < 1.0f; };
    const std::vector<Case> cases{
        {"mesh fade", [](GameObject* go) { go->AddComponent<VFX_MeshFadeOut>(); }, faded, 2.5f},
        {"transparency",
         [](GameObject* go) {
             // The reference names the template's own child. The copy must end up pointing at its
             // own child, or its renderer would show no change.
             go->AddComponent<MaterialTransparencyEffect>()->ChildObj = {
                 Engine::Ref<GameObject>(go->transform()->GetChild(0)->gameObject())};
         },
         faded, 0.1f},
        {"texture scroll",
         [](GameObject* go) { go->transform()->GetChild(0)->gameObject()->AddComponent<UVScrollScript>(); },
         [](const Engine::Material& m) { return m.GetTextureOffset("_MainTex").y != 0.0f; }, 0.5f},
        {"colour animation",
         [](GameObject* go) {
             auto* animation = go->transform()->GetChild(0)->gameObject()->AddComponent<FX_ColorAnimation>();
             // White with alpha 0 changes nothing but the alpha, so the same check as for the
             // fades can be used.
             animation->endColor = Engine::Color(1, 1, 1, 0);
         },
         faded, 0.5f},
        {"logo swap",
         [](GameObject* go) {
             auto* swap = go->AddComponent<FX_RandomTextureSwap>();
             // All three logos are one texture, so the random choice cannot affect the result.
             // TintedMaterial sets no _MainTex, so finding one proves the swap.
             swap->logo1 = swap->logo2 = swap->logo3 = std::make_shared<Engine::Texture>();
             swap->screenLogo.Reset(go->transform()->GetChild(0)->gameObject());
         },
         [](const Engine::Material& m) { return m.GetTexture("_MainTex") != nullptr; }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        GameObject* original = GameObject::Create("Effect");
        auto* renderer =
            GameObject::Create("Mesh", original->transform())->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(TintedMaterial(1));
        // Kept to compare by identity later: a renderer that still has this pointer shares the
        // template's material.
        const std::shared_ptr<Engine::Material> shared = renderer->sharedMaterial();
        c.add(original);
        // Switched off before the first frame, so stepping the world does not run the template.
        // Its copies start inactive too, and only running is switched on.
        original->SetActive(false);
        GameObject* running = Engine::Instantiate(original);
        running->SetActive(true);
        // Made after running was activated and left inactive, this stands for a later copy that
        // must still get the untouched shared material.
        GameObject* resting = Engine::Instantiate(original);
        world.StepSeconds(c.seconds);
        // The true includes inactive objects; the same lookup on resting needs it, as that copy is
        // never activated.
        auto* runningRenderer = running->GetComponentInChildren<Engine::MeshRenderer>(true);
        // Without a material of its own, the running copy would be changing the template's, so the
        // checks below would mean nothing.
        ASSERT_NE(runningRenderer->sharedMaterial(), shared);
        EXPECT_TRUE(c.changed(*runningRenderer->sharedMaterial()));
        EXPECT_FALSE(c.changed(*shared)) << "the template's material";
        EXPECT_EQ(resting->GetComponentInChildren<Engine::MeshRenderer>(true)->sharedMaterial(), shared);
    }
}

TEST(VFXRenderQueueSorter, ParticlesStartScaledOnceTheParentIsActiveAndAreLeftAloneOtherwise) {
    for (bool scaled : {true, false}) {
        SCOPED_TRACE(scaled);
        Engine::Testing::World world;
        GameObject* parent = GameObject::Create("Slot");
        parent->SetActive(false);
        GameObject* effectObject = GameObject::Create("Burst");
        // The negative x with an expected multiplier of 2 shows that the sign of the scale, as on
        // a mirrored effect, is dropped.
        effectObject->transform()->SetLocalScale({-2, 2, 2});
        auto* system = effectObject->AddComponent<Engine::ParticleEffect>();
        auto* sorter = effectObject->AddComponent<VFXRenderQueueSorter>();
        sorter->ShouldScaleVFX = scaled;
        sorter->pSystems = {Engine::Ref<Engine::ParticleEffect>(system)};
        world.Step(3);
        // With no parent yet, a scaled effect has its emission held back, while an unscaled one is
        // left as it was.
        EXPECT_EQ(system->emissionEnabled, !scaled);
        effectObject->transform()->SetParent(parent->transform(), true);
        world.Step(3);
        EXPECT_FALSE(system->isPlaying()) << "an inactive parent holds it back";
        parent->SetActive(true);
        world.Step(3);
        // Nobody in the test calls Play, so a playing system was started by the sorter, which does
        // so only when it scales.
        EXPECT_EQ(system->isPlaying(), scaled);
        EXPECT_EQ(system->emissionEnabled, true);
        EXPECT_FLOAT_EQ(system->startSizeMultiplier, scaled ? 2.0f : 1.0f);
        world.Step(3);
        // Three more frames have passed; scaling again would have given 4.
        EXPECT_FLOAT_EQ(system->startSpeedMultiplier, scaled ? 2.0f : 1.0f) << "scaled once";
    }
}

TEST(EffectEnds, EffectsWithoutLiveParticlesOrPastTheirTimeGo) {
    Engine::Testing::World world;
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, unlike
    // a plain pointer.
    Engine::Ref<GameObject> empty(GameObject::Create("Empty"));
    empty->AddComponent<AutoDestroy>();
    Engine::Ref<GameObject> sparkling(GameObject::Create("Sparkling"));
    auto* live = GameObject::Create("Sparks", sparkling->transform())->AddComponent<Engine::ParticleEffect>();
    live->Play();
    sparkling->AddComponent<AutoDestroy>();
    Engine::Ref<GameObject> timed(GameObject::Create("Timed"));
    timed->AddComponent<VFXSelfDestructScript>();
    world.Step(2);
    EXPECT_FALSE(empty) << "no particle systems: gone on its first frame";
    EXPECT_TRUE(sparkling);
    live->Stop();
    // AutoDestroy waits for two things: the system has stopped and no particle is left. Here only
    // the first is true.
    live->particles.push_back({{0, 0, 0}, 0.5f});
    world.Step(2);
    EXPECT_TRUE(sparkling) << "stopped, but a particle is still out";
    live->particles.clear();
    world.Step(2);
    EXPECT_FALSE(sparkling);
    // The six frames stepped so far make 0.1 s, so this ends right at the 1.3 s limit and the next
    // 0.2 s goes past it.
    world.StepSeconds(1.2f);
    EXPECT_TRUE(timed);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(timed) << "after 1.3 s";
}

// One second is run at both frame rates. A turn by time would give equal angles, but these are 30
// and 60 degrees.
TEST(RotateObject, TurnsByFrameNotByTime) {
    for (float fps : {30.0f, 60.0f}) {
        Engine::Testing::World world;
        GameObject* go = GameObject::Create("Fan");
        auto* rotate = go->AddComponent<RotateObject>();
        rotate->objectToRotate.Reset(go->transform());
        rotate->zRotation = 1;
        world.StepSeconds(1.0f, 1.0f / fps);
        // The tolerance allows for one frame more or less.
        EXPECT_NEAR(go->transform()->localEulerAngles().z, fps, 1.5f) << "one degree a frame";
    }
}

} // namespace

namespace {

TEST(FXComponents, RotationsTurnAboutTheirAxesAtTheirSpeeds) {
    Engine::Testing::World world;
    auto* spin = GameObject::Create("Spin")->AddComponent<FX_Rotation>();
    auto* geo = GameObject::Create("Geo")->AddComponent<FX_GeoRoation>();
    // Only this axis is switched on, so x and y must stay at zero.
    geo->rotZ = true;
    geo->speed = 30;
    world.StepSeconds(1.0f);
    // The two components read speed differently: here one unit is 6 degrees a second, while
    // FX_GeoRoation turns 1 degree a second per unit.
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 60.0f, 1.5f) << "speed 10: 60 degrees a second";
    const Engine::Vector3 e = geo->transform()->localEulerAngles();
    EXPECT_NEAR(e.z, 30.0f, 1.0f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3);
    EXPECT_NEAR(e.y, 0.0f, 1e-3);
}

TEST(FXComponents, ADelayControlWithNoLoopsRunsItsFirstPhaseOnceAndStops) {
    Engine::Testing::World world;
    GameObject* host = GameObject::Create("Delays");
    // Inactive while the fields are filled in, so that the component starts with its objects,
    // delays and loop count in place.
    host->SetActive(false);
    auto* delays = host->AddComponent<FX_DelayControl>();
    GameObject* fx[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = GameObject::Create("fx" + std::to_string(i + 1));
    }
    delays->fx1.Reset(fx[0]);
    delays->fx2.Reset(fx[1]);
    delays->fx3.Reset(fx[2]);
    delays->delayTime1 = delays->delayTime2 = 0.1f;
    delays->loopTimes = 0;
    host->SetActive(true);
    world.Step();
    EXPECT_TRUE(fx[0]->activeSelf());
    EXPECT_TRUE(fx[1]->activeSelf());
    // The test does not switch fx3 off, so the component itself must do that when the first phase
    // begins.
    EXPECT_FALSE(fx[2]->activeSelf());
    // Longer than both delays together (0.2 s), so a second phase would have shown by now.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(fx[2]->activeSelf()) << "the second phase never comes";
}

TEST(FXComponents, AHueShiftGoesRoundTheCircleAndASecondCallShiftsNothingFurther) {
    Engine::Testing::World world;
    GameObject* host = GameObject::Create("Tinted");
    auto* system = GameObject::Create("Sparks", host->transform())->AddComponent<Engine::ParticleEffect>();
    system->startColor = Engine::Color(0, 0, 1, 0.5f); // hue 2/3
    host->SetActive(false);
    auto* control = host->AddComponent<FX_ColorControl>();
    host->SetActive(true);
    // The field is in degrees: 240 / 360 is 2/3 of the circle.
    control->ColorH_Adjust = 240; // 2/3 + 2/3: past the end of the circle, to 1/3 (green)
    control->SetupAdjustedColor();
    EXPECT_NEAR(system->startColor.g, 1.0f, 1e-4);
    EXPECT_NEAR(system->startColor.b, 0.0f, 1e-4);
    // Only the hue moves; the alpha keeps its starting value.
    EXPECT_FLOAT_EQ(system->startColor.a, 0.5f);
    control->SetupAdjustedColor();
    EXPECT_EQ(control->OriginalColor.size(), 2u);
    // The shift starts from the recorded colour. Shifting the green again would give 1/3 + 2/3, a
    // full circle, which is red.
    EXPECT_NEAR(system->startColor.g, 1.0f, 1e-4) << "the first call's colour again";
}

} // namespace
