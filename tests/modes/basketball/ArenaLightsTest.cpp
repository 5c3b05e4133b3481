// The arena's lights and colour: a configuration applies when it changes to a valid index, the
// close-up's characters get their side's light set faded in and, when removed, faded out and
// destroyed; the colour filter fades in-cubic, and its keypad shortcuts work only for a developer.
#include <gtest/gtest.h>

#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/objects/LayerMask.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Light.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/components/PictureEffects.h"
#include "modes/basketball/court/ArenaLights.h"

namespace {

using Engine::GameObject;

// Builds a switched-off parent with two child lights, the two that the attacher's `lights` list is
// later expected to hold. A configuration keeps one such set per side and it is attached again and
// again: the tests below expect a different object on each attach, and the set still usable after
// an attached one has been destroyed. It therefore serves as a pattern and must outlive the
// close-ups.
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
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end. Nothing
    // has been applied yet, which is why the active configuration is still null rather than an
    // earlier one.
    switcher->CurrentConfig = 2;
    switcher->ApplyConfig();
    EXPECT_EQ(switcher->ActiveConfig, nullptr) << "past the list: waits";
    switcher->CurrentConfig = 1;
    switcher->ApplyConfig();
    EXPECT_FALSE(day->activeSelf());
    EXPECT_TRUE(night->activeSelf());
    // Going back to 0 shows that the switch works in both directions. It also matters for what
    // follows: Day is the only entry with a light set, so the attach below would find none if
    // Night stayed active.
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
    // This world has no timeline director to name the actors, so the list is filled by hand.
    switcher->AttachActors = {Engine::Ref<CharacterModelScript>(shooter), Engine::Ref<CharacterModelScript>(defender)};
    switcher->AttachLightsToFocusActors();
    auto* lit = shooter->gameObject()->GetComponent<VRNLightAttacher>();
    ASSERT_NE(lit, nullptr);
    ASSERT_TRUE(lit->LightObject);
    ASSERT_EQ(lit->lights.size(), 2u);
    // The defender still gets the attacher component, only with nothing in it: Day's set for the
    // other side is empty.
    EXPECT_FALSE(defender->gameObject()->GetComponent<VRNLightAttacher>()->LightObject) << "no set for its side";
    // Half a second gives 30 × 0.5 = 15, with a tolerance of 1 for the frame steps. The next 0.6 s
    // brings the total to 1.1 s, past the end of the fade, so the full 30 can be compared exactly.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(lit->lights[0]->intensity, 15.0f, 1.0f);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(lit->lights[1]->intensity, 30.0f);
    // A reference of the test's own tells a destroyed set from one the attacher has merely let go
    // of: it turns false only when the object itself is gone.
    Engine::Ref<GameObject> set = lit->LightObject;
    switcher->RemoveLightsFromFocusActors();
    world.StepSeconds(1.1f);
    EXPECT_FALSE(set) << "faded out, then destroyed";
    EXPECT_FALSE(lit->LightObject);
}

// A close-up's lights go on the timeline director's current actors that are characters, each on
// the offense's or the defence's layer by the director's side on offense.
TEST(ArenaLights, TheCloseUpLightsTheDirectorsCurrentCharactersByItsSideOnOffense) {
    Engine::Testing::World world;
    RegisterCharacterVisualComponentTypes();
    auto* director = GameObject::Create("Director")->AddComponent<CinemaTLController>();
    auto* switcher = GameObject::Create("Lights")->AddComponent<VRNLightConfigSwitcher>();
    switcher->LightConfigs = {{"Arena", {}, Engine::Ref<GameObject>(LightSet("O")), Engine::Ref<GameObject>(LightSet("D"))}};
    switcher->ApplyConfig();
    PlayerState user, opponent;
    user.Init(OrvCore::PlayerType::User(), nullptr);
    opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    auto* userModel = GameObject::Create("UserModel")->AddComponent<CharacterModelScript>();
    userModel->Player = &user;
    auto* opponentModel = GameObject::Create("OpponentModel")->AddComponent<CharacterModelScript>();
    opponentModel->Player = &opponent;
    // An actor without a `CharacterModelScript`: it has to be passed over, getting no attacher and
    // not counting among the attached actors.
    auto* ball = GameObject::Create("BallRig");
    director->CurrentTLActors = {Engine::Ref<GameObject>(userModel->gameObject()), Engine::Ref<GameObject>(ball),
                                 Engine::Ref<GameObject>(opponentModel->gameObject())};
    const int offenseLayer = Engine::LayerMask::NameToLayer("1v1_Offense");
    const int defenseLayer = Engine::LayerMask::NameToLayer("1v1_Defense");
    // Both names must resolve to different layers. If they came out equal, the layer checks below
    // would hold whichever side was on offense.
    ASSERT_GE(offenseLayer, 0);
    ASSERT_NE(offenseLayer, defenseLayer);
    struct Case {
        int offense;
        int userLayer, opponentLayer;
    };
    // The second case swaps the sides on the same two models, so each layer set in the first pass
    // has to be overwritten.
    for (const Case& c : {Case{0, offenseLayer, defenseLayer}, Case{1, defenseLayer, offenseLayer}}) {
        SCOPED_TRACE(c.offense);
        director->CurrentTeam = c.offense;
        switcher->AttachLightsToFocusActors();
        // Checked in both passes: a list that was added to instead of rebuilt would hold 4 the
        // second time.
        EXPECT_EQ(switcher->AttachActors.size(), 2u) << "the characters among the actors";
        EXPECT_EQ(userModel->gameObject()->layer, c.userLayer);
        EXPECT_EQ(opponentModel->gameObject()->layer, c.opponentLayer);
        EXPECT_FALSE(ball->GetComponent<VRNLightAttacher>());
        for (const CharacterModelScript* m : {userModel, opponentModel}) {
            const auto* attacher = m->gameObject()->GetComponent<VRNLightAttacher>();
            ASSERT_NE(attacher, nullptr);
            EXPECT_TRUE(attacher->LightObject);
        }
        // Removing the lights and waiting out the fade lets the next case start with unlit
        // characters.
        switcher->RemoveLightsFromFocusActors();
        world.StepSeconds(1.1f);
        EXPECT_FALSE(userModel->gameObject()->GetComponent<VRNLightAttacher>()->LightObject);
    }
}

// One close-up ending and the next starting within the fade: the old set fades out and goes, the
// new one fades in and stays.
TEST(ArenaLights, ARemoveThenAttachWithinTheFadeDestroysTheOldSetAndKeepsTheNew) {
    Engine::Testing::World world;
    auto* director = GameObject::Create("Director")->AddComponent<CinemaTLController>();
    auto* switcher = GameObject::Create("Lights")->AddComponent<VRNLightConfigSwitcher>();
    switcher->LightConfigs = {{"Arena", {}, Engine::Ref<GameObject>(LightSet("O")), {}}};
    switcher->ApplyConfig();
    PlayerState user;
    user.Init(OrvCore::PlayerType::User(), nullptr);
    auto* shooter = GameObject::Create("Shooter")->AddComponent<CharacterModelScript>();
    shooter->Player = &user;
    director->CurrentTLActors = {Engine::Ref<GameObject>(shooter->gameObject())};
    switcher->AttachLightsToFocusActors();
    world.StepSeconds(1.1f);
    auto* attacher = shooter->gameObject()->GetComponent<VRNLightAttacher>();
    ASSERT_NE(attacher, nullptr);
    // Copies, because the attacher's own fields describe the new set after the next attach, while
    // the old set must still be watched as it fades.
    const Engine::Ref<GameObject> first = attacher->LightObject;
    const std::vector<Engine::Ref<Engine::Light>> firstLights = attacher->lights;
    ASSERT_TRUE(first);
    switcher->RemoveLightsFromFocusActors();
    world.StepSeconds(0.4f);
    switcher->AttachLightsToFocusActors();
    const Engine::Ref<GameObject> second = attacher->LightObject;
    ASSERT_TRUE(second);
    ASSERT_NE(second.Get(), first.Get());
    // The old set is now 0.4 + 0.3 = 0.7 s into its fade, at about 30 × 0.3 = 9 and so below the
    // 15 checked here. Had the second attach stopped or restarted its fade, it would still be
    // brighter than that.
    world.StepSeconds(0.3f);
    ASSERT_TRUE(first) << "still fading out";
    EXPECT_LT(firstLights[0]->intensity, 30.0f * 0.5f);
    // This takes the old set to 1.7 s and the new one to 1.3 s, both past a full fade.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(first) << "the old set is gone";
    EXPECT_TRUE(second) << "the new set stays";
    EXPECT_EQ(attacher->LightObject.Get(), second.Get());
    // Two lights, not four: the new set's lights replace the old ones in the list.
    ASSERT_EQ(attacher->lights.size(), 2u);
    EXPECT_FLOAT_EQ(attacher->lights[0]->intensity, 30.0f) << "faded fully in";

    // Attaching again over a set still attached lets the old one fade out and go as well.
    switcher->AttachLightsToFocusActors();
    const Engine::Ref<GameObject> third = attacher->LightObject;
    world.StepSeconds(1.1f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
}

TEST(ArenaLights, TheColourFilterFadesInCubicAndItsKeysAreADevelopersOnly) {
    Engine::Testing::World world;
    auto* filter = GameObject::Create("Filter")->AddComponent<VRNColorShifter>();
    filter->FadeColor(true, Engine::Color::black(), 1.0f);
    // The cube of 0.5 is 0.125, so red has dropped from 1 to 0.875. A linear fade would be at 0.5,
    // far outside the tolerance.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(filter->fadingColor.r, 1.0f - 0.125f, 0.05f) << "half way in time, an eighth of the way in colour";
    world.StepSeconds(0.6f);
    EXPECT_EQ(filter->fadingColor, Engine::Color::black());
    // Fading out ends at white, the colour that leaves the picture unchanged, even though black is
    // passed again.
    filter->FadeColor(false, Engine::Color::black(), 0.2f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(filter->fadingColor, Engine::Color::white());
    // The shipped run has to come first: it expects the filter to stay white, and the developer
    // run leaves it black.
    for (const bool developer : {false, true}) {
        DevTools::SetDeveloperRun(developer);
        Engine::Input::TapKey(Engine::KeyCode::Keypad7);
        world.StepSeconds(0.7f);
        EXPECT_EQ(filter->fadingColor == Engine::Color::black(), developer) << (developer ? "developer" : "shipped");
    }
    // The developer setting is global to the process, so it is put back for the tests that run
    // after this one.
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
    // No frame has run yet, so all three must exist as soon as the component is added.
    ASSERT_TRUE(filter->volume && filter->profile && filter->colourGrade);
    EXPECT_EQ(filter->volume->gameObject(), object);
    EXPECT_TRUE(filter->volume->isGlobal);
    EXPECT_EQ(filter->volume->priority, 1000);
    EXPECT_EQ(filter->volume->profile, filter->profile);
    EXPECT_EQ(filter->profile->Find<Engine::ColourGrade>(), filter->colourGrade.Get());
    EXPECT_EQ(filter->colourGrade->range, Engine::ColourGradeRange::LowDefinition);
    EXPECT_TRUE(filter->colourGrade->colourFilter.overridden);
    // The picture's filter can also be empty, which would not equal white, so this shows that the
    // volume already counts.
    EXPECT_EQ(Engine::PictureVolume::ColourFilter(), Engine::Color::white()) << "applied once at creation";

    filter->FadeColor(true, Engine::Color::black(), 1.0f);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(Engine::PictureVolume::ColourFilter());
    EXPECT_EQ(*Engine::PictureVolume::ColourFilter(), filter->fadingColor) << "the frame's colour, on the picture";
    EXPECT_LT(filter->fadingColor.r, 1.0f);
    // Set between frames, red reaches the shifter but not yet the picture. The fade is still
    // running and writes its own colour in the following frames, so the picture ends at black, not
    // red.
    filter->UpdateColor(Engine::Color(1, 0, 0));
    EXPECT_NE(*Engine::PictureVolume::ColourFilter(), Engine::Color(1, 0, 0)) << "not before the frame's updates end";
    world.StepSeconds(1.0f);
    EXPECT_EQ(*Engine::PictureVolume::ColourFilter(), Engine::Color::black());

    // Taken before the shifter is destroyed, since its fields can't be read through `filter`
    // afterwards.
    const Engine::Ref<Engine::ColourGrade> grade = filter->colourGrade;
    const Engine::Ref<Engine::PictureProfile> profile = filter->profile;
    // A frame runs before the checks, so that the destruction has taken effect. With its volume
    // gone the picture has no filter at all, which is not the same as a white one.
    Engine::Object::Destroy(object);
    world.Step();
    EXPECT_FALSE(grade) << "the grade is destroyed with the shifter";
    EXPECT_FALSE(profile);
    EXPECT_FALSE(Engine::PictureVolume::ColourFilter());
}

} // namespace
