// The arena's lights and colour: a configuration applies when it changes to a valid index, the
// close-up's characters get their side's light set faded in and, when removed, faded out and
// destroyed; the colour filter fades in-cubic, and its keypad shortcuts work only for a developer.
#include <gtest/gtest.h>

#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Light.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/components/PictureEffects.h"
#include "modes/basketball/court/ArenaLights.h"

namespace {

using Engine::GameObject;

GameObject* LightSet(const char* name) {
    auto* set = GameObject::Create(name);
    GameObject::Create("Key", set->transform())->AddComponent<Engine::Light>();
    GameObject::Create("Fill", set->transform())->AddComponent<Engine::Light>();
    set->SetActive(false);
    return set;
}

TEST(ArenaLights, AConfigurationAppliesOnlyWhenItsIndexIsValidAndTheCloseUpsLightsFadeInAndOut) {
    Engine::Testing::World world;
    auto* switcher = GameObject::Create("Lights")->AddComponent<VRNLightConfigSwitcher>();
    auto* day = GameObject::Create("Day");
    auto* night = GameObject::Create("Night");
    switcher->LightConfigs = {{"Day", Engine::Ref<GameObject>(day), Engine::Ref<GameObject>(LightSet("O")), {}},
                              {"Night", Engine::Ref<GameObject>(night), {}, {}}};
    switcher->CurrentConfig = 2;
    switcher->ApplyConfig();
    EXPECT_EQ(switcher->ActiveConfig, nullptr) << "past the list: waits";
    switcher->CurrentConfig = 1;
    switcher->ApplyConfig();
    EXPECT_FALSE(day->activeSelf());
    EXPECT_TRUE(night->activeSelf());
    switcher->CurrentConfig = 0;
    switcher->ApplyConfig();
    EXPECT_TRUE(day->activeSelf());
    EXPECT_FALSE(night->activeSelf());

    PlayerState user, opponent;
    user.Init(OrvCore::PlayerType::User(), nullptr);
    opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    auto* shooter = GameObject::Create("Shooter")->AddComponent<CharacterModelScript>();
    shooter->Player = &user;
    auto* defender = GameObject::Create("Defender")->AddComponent<CharacterModelScript>();
    defender->Player = &opponent;
    switcher->AttachActors = {Engine::Ref<CharacterModelScript>(shooter), Engine::Ref<CharacterModelScript>(defender)};
    switcher->AttachLightsToFocusActors();
    auto* lit = shooter->gameObject()->GetComponent<VRNLightAttacher>();
    ASSERT_NE(lit, nullptr);
    ASSERT_TRUE(lit->LightObject);
    ASSERT_EQ(lit->lights.size(), 2u);
    EXPECT_FALSE(defender->gameObject()->GetComponent<VRNLightAttacher>()->LightObject) << "no set for its side";
    world.StepSeconds(0.5f);
    EXPECT_NEAR(lit->lights[0]->intensity, 15.0f, 1.0f);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(lit->lights[1]->intensity, 30.0f);
    Engine::Ref<GameObject> set = lit->LightObject;
    switcher->RemoveLightsFromFocusActors();
    world.StepSeconds(1.1f);
    EXPECT_FALSE(set) << "faded out, then destroyed";
    EXPECT_FALSE(lit->LightObject);
}

TEST(ArenaLights, TheColourFilterFadesInCubicAndItsKeysAreADevelopersOnly) {
    Engine::Testing::World world;
    auto* filter = GameObject::Create("Filter")->AddComponent<VRNColorShifter>();
    filter->FadeColor(true, Engine::Color::black(), 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(filter->fadingColor.r, 1.0f - 0.125f, 0.05f) << "half way in time, an eighth of the way in colour";
    world.StepSeconds(0.6f);
    EXPECT_EQ(filter->fadingColor, Engine::Color::black());
    filter->FadeColor(false, Engine::Color::black(), 0.2f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(filter->fadingColor, Engine::Color::white());
    for (const bool developer : {false, true}) {
        DevTools::SetDeveloperRun(developer);
        Engine::Input::TapKey(Engine::KeyCode::Keypad7);
        world.StepSeconds(0.7f);
        EXPECT_EQ(filter->fadingColor == Engine::Color::black(), developer) << (developer ? "developer" : "shipped");
    }
    DevTools::SetDeveloperRun(false);
}

// The filter is a colour grade the shifter makes at its creation (low-definition range, its
// colour filter overridden) in a profile on a global volume of priority 1000 on its own object;
// after every frame's updates the picture's filter is the shifter's colour, and the grade and
// profile go with the shifter.
TEST(ArenaLights, TheColourFilterIsAGlobalVolumesGradeThatTakesTheColourEveryFrame) {
    Engine::Testing::World world;
    auto* object = GameObject::Create("Filter");
    auto* filter = object->AddComponent<VRNColorShifter>();
    ASSERT_TRUE(filter->volume && filter->profile && filter->colourGrade);
    EXPECT_EQ(filter->volume->gameObject(), object);
    EXPECT_TRUE(filter->volume->isGlobal);
    EXPECT_EQ(filter->volume->priority, 1000);
    EXPECT_EQ(filter->volume->profile, filter->profile);
    EXPECT_EQ(filter->profile->Find<Engine::ColourGrade>(), filter->colourGrade.Get());
    EXPECT_EQ(filter->colourGrade->range, Engine::ColourGradeRange::LowDefinition);
    EXPECT_TRUE(filter->colourGrade->colourFilter.overridden);
    EXPECT_EQ(Engine::PictureVolume::ColourFilter(), Engine::Color::white()) << "applied once at creation";

    filter->FadeColor(true, Engine::Color::black(), 1.0f);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(Engine::PictureVolume::ColourFilter());
    EXPECT_EQ(*Engine::PictureVolume::ColourFilter(), filter->fadingColor) << "the frame's colour, on the picture";
    EXPECT_LT(filter->fadingColor.r, 1.0f);
    filter->UpdateColor(Engine::Color(1, 0, 0));
    EXPECT_NE(*Engine::PictureVolume::ColourFilter(), Engine::Color(1, 0, 0)) << "not before the frame's updates end";
    world.StepSeconds(1.0f);
    EXPECT_EQ(*Engine::PictureVolume::ColourFilter(), Engine::Color::black());

    const Engine::Ref<Engine::ColourGrade> grade = filter->colourGrade;
    const Engine::Ref<Engine::PictureProfile> profile = filter->profile;
    Engine::Object::Destroy(object);
    world.Step();
    EXPECT_FALSE(grade) << "the grade is destroyed with the shifter";
    EXPECT_FALSE(profile);
    EXPECT_FALSE(Engine::PictureVolume::ColourFilter());
}

} // namespace
