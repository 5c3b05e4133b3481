// Models and animation packages put together on demand: where a package lies in its bundle, a
// made package applied to a list of animators (and a wave camera's kind needing its own package),
// a model placed at its spawn point or the root, a missing model logged with the callback still
// run; and the loose artwork table's paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/animation/CharacterAnimSmb.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/AnimationPackages.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

using OrvCore::ODBPackageType;

// Makes a visual from one table row written as JSON. In the rows below a0 is the visual's id, a4
// names its model and a13 its animation package; a field left out of the row stands for a visual
// without that part.
SkinVisualData Visual(const std::string& row) {
    SkinVisualData visual;
    const Engine::Json::Value parsed = Engine::Json::Parse(row);
    visual.Populate(&parsed.as_object());
    return visual;
}

// Makes an animator that knows the given clips by name and has no overrides yet, so whatever a
// test finds in clipOverrides was put there by a package.
Engine::Animator* AnimatorWith(const std::vector<std::string>& baseClips) {
    auto* animator = Engine::GameObject::Create("Animated")->AddComponent<Engine::Animator>();
    animator->baseClips = baseClips;
    return animator;
}

class ODBPackages : public ::testing::Test {
protected:
    Engine::Testing::World world;
};

TEST_F(ODBPackages, APackageLiesAtItsKindsPathInsideItsBundle) {
    const SkinVisualData kart = Visual(R"({"a0": "V1", "a13": "Kart_A"})");
    const SkinVisualData none = Visual(R"({"a0": "V2"})");
    struct Case {
        ODBPackageType type;
        const SkinVisualData* visual;
        const char* path;
    };
    // The a13 name is used twice, as folder and as file: Kart_A gives AnimPackages/Kart_A/Kart_A.
    // A visual without the name, or no visual at all, gives an empty path rather than a half-built
    // one. The last case is empty although a visual is given, because its row has no a4.
    for (const Case& c : {Case{ODBPackageType::CHARACTER_ANIM, &kart, "AnimPackages/Kart_A/Kart_A"},
                          Case{ODBPackageType::CHARACTER_ANIM, &none, ""},
                          Case{ODBPackageType::CHARACTER_ANIM, nullptr, ""},
                          Case{ODBPackageType::ALLINONE, &kart, ""}, // no group: nothing to name
                          Case{ODBPackageType::CHARACTER, &kart, ""}}) {
        SCOPED_TRACE(OrvCore::ODBPackageTypeName(c.type));
        // The info is given the address of the visual, so the rows are locals of the test that
        // outlast it.
        const ODBPackageInfo info(c.type, c.visual, nullptr, nullptr);
        EXPECT_EQ(ODBManager::GetODBResourcePath(info), c.path);
    }
    EXPECT_EQ(ODBManager::GetStrikePackageSuffix(CharacterType::Human), "(J)");
    EXPECT_EQ(ODBManager::GetStrikePackageSuffix(CharacterType::Zombie), "(K)");
    // A character type without strike packages of its own adds nothing to the name.
    EXPECT_EQ(ODBManager::GetStrikePackageSuffix(CharacterType::None), "");
}

// The manager is made from its packed template: the roster's controller, with the roster's base
// clips, is placed with it, and a package loaded onto a copy of it changes the copy only.
TEST_F(ODBPackages, TheManagerComesWithTheRostersControllersFromItsTemplate) {
    OrvCore::OrvAssetBundleManager::Instance(); // registers the content's templates, as at start
    // Checked before the manager is first asked for, because without the template there would be
    // no controllers to look at and the failures below would not tell why.
    ASSERT_TRUE(Engine::Resources::HasTemplate(ODBManager::kTemplatePath));
    ODBManager* manager = ODBManager::Instance();
    ASSERT_TRUE(manager->RosterOverrideController);
    ASSERT_TRUE(manager->RosterCamOverrideController);
    // The roster and its camera need separate controllers; with one object for both, a package put
    // on the body would also change the camera.
    EXPECT_NE(manager->RosterOverrideController.Get(), manager->RosterCamOverrideController.Get());
    const Engine::Animator& roster = *manager->RosterOverrideController;
    EXPECT_EQ(roster.transform()->parent(), manager->transform());
    // A sample of the base clips: the first and last fidget, the idle, and two clips outside the
    // roster's own names.
    for (const char* clip : {"Roster_Idle", "Roster_Fidget_01", "Roster_Fidget_06", "stand", "dash_end"}) {
        EXPECT_NE(std::find(roster.baseClips.begin(), roster.baseClips.end(), clip), roster.baseClips.end())
            << clip;
    }

    Engine::GameObject* package = Engine::GameObject::Create("Package");
    package->AddComponent<RosterAnimationPackage>()->Roster_Fidget_02 = "Ada_Wave";
    // The copy takes over the roster's base clips, so the package finds the same clip names on it
    // as it would on the roster's controller.
    Engine::Animator* copy = AnimatorWith(roster.baseClips);
    manager->StartRoutine(
        manager->LoadODBPackageCo({Engine::Ref<Engine::Animator>(copy)},
                                  ODBPackageInfo(ODBPackageType::CHARACTER_ANIM, copy, package, false)));
    world.Step(1);
    // The whole map is compared, so the fields the package leaves empty must not add entries: one
    // field set gives one override.
    EXPECT_EQ(copy->clipOverrides(), (std::map<std::string, std::string>{{"Roster_Fidget_02", "Ada_Wave"}}));
    EXPECT_TRUE(roster.clipOverrides().empty()) << "the roster's own controller is left as it was";
}

TEST_F(ODBPackages, AMadePackageGoesOnEveryAnimatorOfTheListAndTouchesNoBundle) {
    Engine::GameObject* package = Engine::GameObject::Create("Package");
    auto* clips = package->AddComponent<RosterAnimationPackage>();
    clips->Roster_Fidget_01 = "Wave";
    Engine::Animator* model = AnimatorWith({"Roster_Fidget_01", "Roster_Fidget_02"});
    ODBManager* manager = ODBManager::Instance();

    // The package object is handed over inside the info, so there is nothing to fetch and one
    // frame is enough for the routine to apply it.
    ODBPackageInfo info(ODBPackageType::CHARACTER_ANIM, model, package, false);
    manager->StartRoutine(manager->LoadODBPackageCo({Engine::Ref<Engine::Animator>(model)}, info));
    world.Step(1);
    EXPECT_EQ(model->clipOverrides().at("Roster_Fidget_01"), "Wave");
    EXPECT_EQ(model->clipOverrides().count("Roster_Fidget_02"), 0u) << "a clip the package leaves empty plays as itself";

    // The second animator of a list is the camera's: the body clips go to the first, the camera
    // clips to the second.
    Engine::GameObject* shot = Engine::GameObject::Create("Shot");
    auto* wavePackage = shot->AddComponent<WaveCamAnimPackage>();
    wavePackage->Wave1 = {"Wave_Body", "Wave_Camera"};
    Engine::Animator* body = AnimatorWith({"Wave1_Char", "Wave1_Cam"});
    Engine::Animator* camera = AnimatorWith({"Wave1_Char", "Wave1_Cam"});
    // This is a plain call and not a routine, so the overrides can be read right after it without
    // stepping the world.
    ODBManager::LoadODBPackageToController({Engine::Ref<Engine::Animator>(body), Engine::Ref<Engine::Animator>(camera)},
                                           shot, ODBPackageInfo(ODBPackageType::CHARACTER_ANIM, body, shot, false));
    // Both animators know both clips, so only their place in the list decides. Wave1 holds a pair:
    // its first name replaces Wave1_Char on the body and its second replaces Wave1_Cam on the
    // camera.
    EXPECT_EQ(body->clipOverrides(), (std::map<std::string, std::string>{{"Wave1_Char", "Wave_Body"}}));
    EXPECT_EQ(camera->clipOverrides(), (std::map<std::string, std::string>{{"Wave1_Cam", "Wave_Camera"}}));

    // A wave camera's package needs its own kind; an ordinary one applies nothing.
    Engine::Animator* wave = AnimatorWith({"Roster_Fidget_01"});
    // The animator does know Roster_Fidget_01 and the package does fill it, so under
    // CHARACTER_ANIM this would give an override. LEAFNODE looks for a WaveCamAnimPackage, finds
    // none on this object and leaves the animator alone.
    ODBManager::LoadODBPackageToController({Engine::Ref<Engine::Animator>(wave)}, package,
                                           ODBPackageInfo(ODBPackageType::LEAFNODE, wave, package, true));
    EXPECT_TRUE(wave->clipOverrides().empty());
    Engine::Animator* leaf = AnimatorWith({"Wave1_Char", "Wave1_Cam"});
    Engine::Animator* leafCamera = AnimatorWith({"Wave1_Char", "Wave1_Cam"});
    ODBManager::LoadODBPackageToController({Engine::Ref<Engine::Animator>(leaf), Engine::Ref<Engine::Animator>(leafCamera)},
                                           shot, ODBPackageInfo(ODBPackageType::LEAFNODE, leaf, shot, false));
    EXPECT_EQ(leaf->clipOverrides().count("Wave1_Char"), 1u) << "its own kind applies";
    EXPECT_EQ(leafCamera->clipOverrides().count("Wave1_Cam"), 1u);

    // Nothing to load: logged, the animators keep what they play.
    Engine::LogCapture log;
    const SkinVisualData none = Visual(R"({"a0": "V2"})");
    // The row has no a13 and no made package is passed, so there is neither a path nor an object
    // to load from.
    manager->StartRoutine(manager->LoadODBPackageCo({Engine::Ref<Engine::Animator>(wave)},
                                                    ODBPackageInfo(ODBPackageType::CHARACTER_ANIM, &none, nullptr, wave)));
    world.Step(2);
    EXPECT_TRUE(log.Contains("ODB package is missing: "));
    EXPECT_TRUE(wave->clipOverrides().empty());
}

TEST_F(ODBPackages, AModelIsPlacedAtItsSpawnPointOrTheRootAndAMissingOneStillCallsBack) {
    // The a4 name is repeated for both folders and the file, so Kart_Guy gives this path and
    // Kart_Lost the one in the missing-prefab message below.
    const std::string path = "Characters/Kart_Guy/Kart_Guy/Kart_Guy";
    // A template may still be registered from an earlier test in the same run, so it is added only
    // when absent.
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, [] { return Engine::GameObject::Create("Kart_Guy"); });
    }
    // The visuals are declared outside the loop because each character holds only a pointer to the
    // one it wears.
    SkinVisualData guy = Visual(R"({"a0": "V_Guy", "a4": "Kart_Guy"})");
    SkinVisualData lost = Visual(R"({"a0": "V_Lost", "a4": "Kart_Lost"})");
    Engine::GameObject* spawn = Engine::GameObject::Create("Spawn");
    ODBManager* manager = ODBManager::Instance();
    struct Case {
        const char* name;
        SkinVisualData* visual;
        Engine::Transform* spawn;
        bool placed;
    };
    for (const Case& c : {Case{"at the spawn point", &guy, spawn->transform(), true},
                          Case{"at the root without one", &guy, nullptr, true},
                          Case{"no template", &lost, spawn->transform(), false}}) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        auto character = CharacterItem::Create();
        character->EquipedSkinVisual = c.visual;
        // The routine delivers the model through this shared holder, since it ends some frames
        // after the call that started it.
        auto result = std::make_shared<ODBManager::LoadCharacterResult>();
        int calls = 0;
        // The callback catches the loop's locals by reference, so the load has to finish within
        // the frames stepped below, before they go out of scope. The 7 is handed through as it is;
        // any_cast would throw if it came back as another type.
        manager->StartRoutine(manager->LoadCharacterModel(character, result, c.spawn,
                                                          [&](const std::any& param) {
                                                              ++calls;
                                                              EXPECT_EQ(std::any_cast<int>(param), 7);
                                                          },
                                                          7));
        world.Step(3);
        // Exactly one call in each case, the missing model included: a caller waiting on the
        // callback would otherwise hang on a model that cannot be found.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(bool(result->model), c.placed);
        if (c.placed) {
            ASSERT_TRUE(result->model);
            // Without a spawn point c.spawn is null, which is also the parent of an object at the
            // root, so one comparison covers both cases.
            EXPECT_EQ(result->model->transform()->parent(), c.spawn);
            EXPECT_TRUE(log.Contains("Loaded [" + path + "]"));
            // The model is removed so that the next case starts without it.
            Engine::Object::Destroy(result->model->gameObject());
        } else {
            EXPECT_TRUE(log.Contains("No Prefab [Characters/Kart_Lost/Kart_Lost/Kart_Lost]"));
        }
    }
    // Without a holder one is made; the callback is enough to know it ended.
    bool ended = false;
    auto character = CharacterItem::Create();
    character->EquipedSkinVisual = &guy;
    // Neither a holder, a spawn point nor a parameter is given here; the load has to run to its
    // end all the same.
    manager->StartRoutine(manager->LoadCharacterModel(character, nullptr, nullptr, [&](const std::any&) { ended = true; }, {}));
    world.Step(3);
    EXPECT_TRUE(ended);
}

TEST(ODLMisc, EveryPathLiesUnderUIAndAMissingIdGivesEmpty) {
    Engine::Testing::World world;
    // The table belongs to a shared instance, so rows loaded by another test are dropped first,
    // and this test's own rows are dropped at the end.
    ODLMiscDataManager::Instance().Unload();
    ODLMiscDataManager::Instance().Load(R"([{"ID": "Banner", "ODLTexturePath": "Events/Banner_1"}, {"ID": "Blank"}])");
    EXPECT_EQ(ODLMiscDataManager::GetODLPath("Banner"), "UI/Events/Banner_1");
    // A row without a path gives an empty string and not a bare "UI/", so a caller can tell by
    // emptiness that there is no artwork.
    EXPECT_EQ(ODLMiscDataManager::GetODLPath("Blank"), "");
    EXPECT_EQ(ODLMiscDataManager::GetODLPath("Nothing"), "");
    ODLMiscDataManager::Instance().Unload();
    EXPECT_EQ(ODLMiscDataManager::GetODLPath("Banner"), "") << "no table, no path";
}

} // namespace

// The fixture and Visual sit in the unnamed namespace closed above, but their names can still be
// used in the rest of the file.
TEST_F(ODBPackages, ABuiltModelsAnimatorCarriesTheStateHooks) {
    const std::string path = "Characters/Kart_Gal/Kart_Gal/Kart_Gal";
    if (!Engine::Resources::HasTemplate(path)) {
        // This template has an Animator, which the Kart_Guy one lacks. It goes under its own path
        // because a path already registered keeps its template.
        Engine::Resources::RegisterTemplate(path, [] {
            auto* root = Engine::GameObject::Create("Kart_Gal");
            root->AddComponent<Engine::Animator>();
            return root;
        });
    }
    SkinVisualData gal = Visual(R"({"a0": "V_Gal", "a4": "Kart_Gal"})");
    auto character = CharacterItem::Create();
    character->EquipedSkinVisual = &gal;
    auto result = std::make_shared<ODBManager::LoadCharacterResult>();
    // The callback may be null as well; here the holder alone shows that the load has ended.
    ODBManager::Instance()->StartRoutine(ODBManager::Instance()->LoadCharacterModel(character, result, nullptr, nullptr, {}));
    world.Step(3);
    ASSERT_TRUE(result->model);
    auto* animator = result->model->GetComponent<Engine::Animator>();
    ASSERT_TRUE(animator);
    // The template's animator had no hooks when it was made, so the ones found here were added
    // while the model was loaded. There has to be exactly one for each state, or a state change
    // would be handled twice.
    for (const char* state : {"M_Idle", "Defeat", "StatusEffect", "Ability"}) {
        const auto hooks = animator->GetBehaviours(state);
        ASSERT_EQ(hooks.size(), 1u) << state;
        // The cast gives null for a hook of another type, so this checks the kind of hook and not
        // just that there is one.
        EXPECT_TRUE(dynamic_cast<CharacterAnimSmb*>(hooks[0])) << state;
    }
    // Attack stays without a hook, which shows that hooks go to chosen states and not to whatever
    // state is asked for.
    EXPECT_TRUE(animator->GetBehaviours("Attack").empty());
    Engine::Object::Destroy(result->model->gameObject());
}
