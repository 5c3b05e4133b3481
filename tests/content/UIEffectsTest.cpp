// The UI particle imitation (how many particles, bursts, die-out, warm-up, and the random draws
// of each axis and colour) and the gradient fed to a gradient shader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/fx/FauxParticleSystem.h"
#include "content/fx/GradientController.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Random.h"
#include "ui/tweens/Tweens.h"

using Engine::GameObject;

namespace {

class FauxParticles : public ::testing::Test {
protected:
    // Forced random values are global, so any left unused would otherwise feed the draws of the
    // next test.
    ~FauxParticles() override { Engine::Random::ClearForcedValues(); }

    // A system with one template image, set up by configure before it wakes.
    template <class F> FauxParticleSystem* Make(F configure) {
        // The object is switched off while it is put together, because a component wakes as soon
        // as it sits on an active object. Configure thus runs before the system reads its
        // settings, and the final SetActive(true) starts it with all of them in place.
        GameObject* go = GameObject::Create("Sparkles");
        go->SetActive(false);
        GameObject* image = GameObject::Create("Star", go->transform());
        image->AddComponent<Engine::RectTransform>();
        auto* star = image->AddComponent<Engine::Image>();
        auto* system = go->AddComponent<FauxParticleSystem>();
        system->sourceParticles = {Engine::Ref<Engine::Image>(star)};
        configure(*system);
        go->SetActive(true);
        return system;
    }
    static int Active(const FauxParticleSystem& system) {
        // Slots can be null, so each is checked before its object is asked for its state.
        return int(std::count_if(system.particles.begin(), system.particles.end(),
                                 [](const auto& p) { return p && p->gameObject()->activeSelf(); }));
    }

    Engine::Testing::World world;
};

TEST_F(FauxParticles, TheParticleCountComesFromTheSettingsInOrder) {
    struct Case {
        int maxParticles, oneShot;
        Engine::Vector2 delay, life;
        std::size_t expected;
    };
    // A value of -1 leaves a setting unset. With both unset the count follows from the ranges: a
    // life of up to 1.5 s over a delay of at least 0.2 s is 7.5, which takes 8 particles, while a
    // shortest delay of 0 gives 1. A one-shot count of 5 overrides that, and a maximum of 3
    // overrides both.
    for (const Case& c : std::vector<Case>{{-1, -1, {0.2f, 0.5f}, {1, 1.5f}, 8},
                                           {-1, -1, {0, 0.5f}, {1, 1.5f}, 1},
                                           {-1, 5, {0.2f, 0.5f}, {1, 1.5f}, 5},
                                           {3, 5, {0.2f, 0.5f}, {1, 1.5f}, 3}}) {
        SCOPED_TRACE(c.expected);
        FauxParticleSystem* system = Make([&](FauxParticleSystem& s) {
            s.maxParticles = c.maxParticles;
            s.OneShotCount = c.oneShot;
            s.delayRange = c.delay;
            s.lifetimeRange = c.life;
            // Paused, the system builds its particles but launches none, so the active count stays
            // 0 after the step.
            s.isPaused = true;
        });
        world.Step();
        EXPECT_EQ(system->particles.size(), c.expected);
        EXPECT_EQ(Active(*system), 0) << "templates and particles start switched off";
        EXPECT_FALSE(system->sourceParticles[0]->gameObject()->activeSelf());
    }
}

TEST_F(FauxParticles, ABurstLaunchesAllAtOnceThenResetsAndSwitchesItsObjectOff) {
    // Equal ends in the delay and alpha ranges take the chance out of them. The lifetime keeps a
    // spread so that the count-down can be seen to use its upper end, 1.5, and not a drawn value.
    FauxParticleSystem* system = Make([](FauxParticleSystem& s) {
        s.OneShotCount = 5;
        s.delayRange = {0.1f, 0.1f};
        s.lifetimeRange = {1.0f, 1.5f};
        s.isTweenAlpha = true;
        s.alphaRandom = {1, 1};
    });
    world.Step();
    EXPECT_EQ(Active(*system), 5);
    EXPECT_EQ(system->DieOutCounter, 5);
    EXPECT_FLOAT_EQ(system->DieOutCountDownTotal, 1.5f) << "a burst counts down the longest lifetime";
    // The two steps bracket the 1.5 s count-down: after 1.4 s the object must still be on, and
    // after 1.6 s it must be off.
    world.StepSeconds(1.4f);
    EXPECT_TRUE(system->gameObject()->activeSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(system->gameObject()->activeSelf());
    EXPECT_TRUE(system->isDestroyed);
    EXPECT_TRUE(system->particles.empty());

    // No world step lies between this and the size check, so the particles have to be rebuilt by
    // the enabling itself. The launch follows on the next step.
    system->gameObject()->SetActive(true);
    EXPECT_EQ(system->particles.size(), 5u) << "enabled again, it starts over";
    world.Step();
    EXPECT_EQ(Active(*system), 5);
}

TEST_F(FauxParticles, ADieOutSystemStopsAfterItsCountAndResetsOnceTheLongestLifeHasPassed) {
    FauxParticleSystem* system = Make([](FauxParticleSystem& s) {
        // Unlike a burst, a die-out count spaces its launches by the delay and stops after the
        // given number, here three.
        s.DieOutCount = 3;
        s.delayRange = {0.1f, 0.1f};
        s.lifetimeRange = {0.5f, 0.5f};
        s.isTweenAlpha = true;
    });
    // Launches at about 0, 0.12 and 0.23 s; the count-down then runs 0.5 s.
    world.StepSeconds(0.4f);
    // 0.4 s have passed, so all three launches are behind and the count-down is running.
    EXPECT_EQ(system->DieOutCounter, 3);
    world.StepSeconds(0.3f);
    // At 0.7 s a fourth launch would long have been due, since they come about 0.12 s apart, while
    // the count-down that began near 0.23 s still has a moment left before 0.73 s.
    EXPECT_EQ(system->DieOutCounter, 3) << "no fourth particle";
    EXPECT_TRUE(system->gameObject()->activeSelf());
    world.StepSeconds(0.3f);
    // At 1.0 s the count-down is over and the object has switched itself off.
    EXPECT_FALSE(system->gameObject()->activeSelf());
}

TEST_F(FauxParticles, AWarmStartLaunchesAllButOneParticleFastForwarded) {
    FauxParticleSystem* system = Make([](FauxParticleSystem& s) {
        s.maxParticles = 5;
        s.WarmUp = true;
        // Three particles are expected after a single step in spite of this delay of 5, so the
        // warm start does not wait for it.
        s.StartDelay = 5;
        s.lifetimeRange = {2.0f, 2.0f};
        s.isTweenAlpha = true;
        // An alpha running from 0 to 1 makes the start value equal to the share of life already
        // passed, which keeps the expected numbers easy to read.
        s.alphaAmp = {0, 1};
    });
    world.Step();
    EXPECT_EQ(Active(*system), 3);
    std::vector<float> durations, starts;
    for (const auto& tween : system->alphaTweens) {
        // Slots without a tween and tweens on switched-off particles are passed over, as only
        // launched particles count here.
        if (tween && tween->gameObject()->activeSelf()) {
            durations.push_back(tween->duration);
            starts.push_back(tween->from);
        }
    }
    // Sorting makes the check independent of which slot received which share.
    std::sort(durations.begin(), durations.end());
    std::sort(starts.begin(), starts.end());
    // A particle fast-forwarded by 0.75 of its 2 s life has 2 * (1 - 0.75) = 0.5 s left and starts
    // at alpha 0.75.
    EXPECT_EQ(durations, (std::vector<float>{0.5f, 1.0f, 1.5f})) << "fast-forwarded by 0.75, 0.5 and 0.25";
    EXPECT_EQ(starts, (std::vector<float>{0.25f, 0.5f, 0.75f})) << "starting part of the way";
}

TEST_F(FauxParticles, EachScaleAxisDrawsFromItsOwnRanges) {
    FauxParticleSystem* system = Make([](FauxParticleSystem& s) {
        s.maxParticles = 1;
        s.lifetimeRange = {1, 1};
        s.isTweenScale = true;
        // Each range has equal ends and a value of its own, so the tween's numbers show which
        // range fed which axis. Swapped axes, or a target drawn from a start range, would give a
        // different vector.
        s.scaleXRandom = {1, 1};
        s.scaleYRandom = {2, 2};
        s.scaleXToRandom = {3, 3};
        s.scaleYToRandom = {4, 4};
    });
    world.Step();
    ASSERT_TRUE(system->scaleTweens.at(0));
    EXPECT_EQ(system->scaleTweens[0]->from, Engine::Vector3(1, 2, 0));
    EXPECT_EQ(system->scaleTweens[0]->to, Engine::Vector3(3, 4, 0));
}

TEST_F(FauxParticles, ARandomColourCanBeAnyColourTheLastIncluded) {
    const Engine::Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        std::vector<Engine::Color> colors;
        bool fromRandom, toRandom;
        Engine::Color from, to;
    };
    // Draws in a launch: the next delay, the lifetime, then the colours.
    for (const Case& c : std::vector<Case>{{{red, green}, true, false, green, green},
                                           {{red, green}, false, true, red, green},
                                           {{green}, false, true, green, green}}) {
        // The third value drives the colour draw. At 0.999 it has to reach the last of the two
        // colours, and a draw that left the last one out would give red.
        Engine::Random::ForceNextValues({0.0f, 0.0f, 0.999f});
        FauxParticleSystem* system = Make([&](FauxParticleSystem& s) {
            s.maxParticles = 1;
            s.lifetimeRange = {1, 1};
            s.isTweenColor = true;
            s.colors = c.colors;
            s.isFromColorRandom = c.fromRandom;
            s.isToColorRandom = c.toRandom;
        });
        world.Step();
        ASSERT_TRUE(system->colorTweens.at(0));
        EXPECT_EQ(system->colorTweens[0]->from, c.from);
        EXPECT_EQ(system->colorTweens[0]->to, c.to);
        system->gameObject()->SetActive(false); // its draws would take the next case's values
    }
}

TEST_F(FauxParticles, AnEitherEndRotationNeverTakesOneEndMoreThanFourTimesRunning) {
    FauxParticleSystem* system = Make([](FauxParticleSystem& s) {
        s.maxParticles = 1;
        s.delayRange = {0, 0};
        // Each frame's sample is counted as a launch of its own, so the single particle must
        // finish and start again within a frame. A tween sampled twice would lengthen a run
        // without a new draw.
        s.lifetimeRange = {0.01f, 0.01f};
        s.isTweenRotation = true;
        s.isRotEitherOrRandom = true;
        s.rotationRandom = {-30, 30};
        s.rotationToRandom = {-90, 90};
    });
    std::vector<float> startAngles, endAngles;
    for (int frame = 0; frame < 200; ++frame) {
        world.Step();
        // Until the first launch there may be no tween to read.
        if (system->rotTweens.empty() || !system->rotTweens[0]) {
            continue;
        }
        startAngles.push_back(system->rotTweens[0]->from.z);
        endAngles.push_back(system->rotTweens[0]->to.z);
    }
    // Guards the loops below, which would pass on empty or very short lists.
    ASSERT_GT(startAngles.size(), 50u);
    for (const auto* angles : {&startAngles, &endAngles}) {
        int run = 1;
        for (std::size_t i = 1; i < angles->size(); ++i) {
            // Counts equal neighbours: 30, 30, 30, 30, -30 gives runs of 1, 2, 3, 4, 1, and a
            // fifth 30 in a row would fail.
            run = (*angles)[i] == (*angles)[i - 1] ? run + 1 : 1;
            EXPECT_LE(run, 4) << "at launch " << i;
        }
        for (float angle : *angles) {
            // Each angle must be an end of a range, never a value between the ends.
            EXPECT_TRUE(std::abs(angle) == 30 || std::abs(angle) == 90) << angle;
        }
    }
}

TEST(GradientController, SimpleGradientsSpaceTheirKeysEvenly) {
    const Engine::Color a(1, 0, 0, 1), b(0, 1, 0, 1), c(0, 0, 1, 1);
    struct Case {
        std::vector<Engine::Color> colors;
        Engine::GradientMode mode;
        std::vector<float> times;
    };
    // With n colours a blend puts key i at i / (n - 1), here 0, 0.5 and 1. Fixed mode uses (i + 1)
    // / n, so three colours end at 1/3, 2/3 and 1. A single colour sits at 0, where the blend
    // formula would divide by zero.
    for (const Case& k : std::vector<Case>{{{a, b, c}, Engine::GradientMode::Blend, {0, 0.5f, 1}},
                                           {{a, b, c}, Engine::GradientMode::Fixed, {1 / 3.0f, 2 / 3.0f, 1}},
                                           {{a}, Engine::GradientMode::Blend, {0}}}) {
        const Engine::Gradient g = GradientController::MakeSimpleGradient(k.colors, k.mode);
        ASSERT_EQ(g.colorKeys.size(), k.times.size());
        for (std::size_t i = 0; i < k.times.size(); ++i) {
            EXPECT_FLOAT_EQ(g.colorKeys[i].time, k.times[i]);
            // The alpha keys share the colour keys' times, one for each colour, all fully opaque.
            EXPECT_FLOAT_EQ(g.alphaKeys[i].time, k.times[i]);
            EXPECT_FLOAT_EQ(g.alphaKeys[i].alpha, 1.0f);
            EXPECT_EQ(g.colorKeys[i].color, k.colors[i]);
        }
        EXPECT_EQ(g.mode, k.mode);
    }
}

TEST(GradientController, TheGradientReachesARenderersBlockAndAGraphicsOwnMaterial) {
    Engine::Testing::World world;
    const Engine::Gradient gradient = GradientController::MakeSimpleGradient(
        {Engine::Color(1, 0, 0, 1), Engine::Color(0, 0, 1, 1)}, Engine::GradientMode::Fixed);

    GameObject* mesh = GameObject::Create("Mesh");
    // Switched off until the gradient and angle are set, since the controller hands them over when
    // it is enabled.
    mesh->SetActive(false);
    auto* renderer = mesh->AddComponent<Engine::MeshRenderer>();
    auto* onMesh = mesh->AddComponent<GradientController>();
    onMesh->Gradient = gradient;
    onMesh->Angle = 45;
    mesh->SetActive(true);
    Engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color1"), Engine::Color(0, 0, 1, 1));
    // The first of two fixed colours ends at 1/2.
    EXPECT_FLOAT_EQ(block.GetFloat("_ColorTime0"), 0.5f);
    // The key counts travel as floats, like the mode flag and the angle.
    EXPECT_FLOAT_EQ(block.GetFloat("_Colors"), 2);
    EXPECT_FLOAT_EQ(block.GetFloat("_Alphas"), 2);
    EXPECT_FLOAT_EQ(block.GetFloat("_Alpha1"), 1);
    EXPECT_FLOAT_EQ(block.GetFloat("_Fixed"), 1);
    EXPECT_FLOAT_EQ(block.GetFloat("_Angle"), 45);

    GameObject* ui = GameObject::Create("Banner");
    ui->SetActive(false);
    ui->AddComponent<Engine::RectTransform>();
    auto* image = ui->AddComponent<Engine::Image>();
    image->material = "GradientTestMaterial";
    auto* onImage = ui->AddComponent<GradientController>();
    onImage->Gradient = gradient;
    ui->SetActive(true);
    // A graphic gets the gradient through a material copy of its own, not through a property block
    // as a renderer does.
    ASSERT_NE(image->materialCopy(), nullptr);
    EXPECT_EQ(image->materialCopy()->GetColor("_Color0"), Engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(image->materialCopy()->GetFloat("_Fixed"), 1);
    // Writing to the shared material would recolour each graphic that uses it, so its colour must
    // still read as unset.
    EXPECT_EQ(Engine::Material::Shared("GradientTestMaterial")->GetColor("_Color0"), Engine::Color(0, 0, 0, 0))
        << "the shared material is left alone";
}

} // namespace
