// The animation and model packages: every kind loads from a template (so a bundle carrying it is
// not refused), with its post-load values; clip keys from field names and the map each lands in;
// applying clips to a controller; one side's camera clips cleared; the sample bundle's racer and
// wave-camera packages loading through the resource manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/AnimationPackages.h"
#include "content/AutoDestroyODL.h"
#include "content/BattleModelPackages.h"
#include "content/ContentTesting.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/platform/Files.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

// Registers the content component types before each test body, because Build finds a component by
// its type name. The world that the tests step comes from the base class.
class AnimationPackagesLoad : public ContentTesting::ContentTest {
protected:
    AnimationPackagesLoad() { OrvCore::RegisterContentComponentTypes(); }
    // A template whose root carries one component of the type with the fields.
    static Engine::GameObject* Build(const std::string& type, const std::string& fields = "{}",
                                     const std::string& children = "[]") {
        // The template is put together as text, so fields and children must be valid JSON: an
        // object and an array. A field that refers to an object gives its name, as "Hit" does
        // below, and the children supply the object of that name.
        return Engine::ComponentFactory::Build(
            Engine::Json::Parse(R"({"name": "Pkg", "components": [{"type": ")" + type + R"(", "fields": )" + fields +
                                R"(}], "children": )" + children + "}"),
            type);
    }
    // Makes a controller with no overrides yet. Its base clips are the slots that a package may
    // fill; a package clip whose key is not among them has nowhere to go.
    static Engine::Animator* AnimatorWith(std::vector<std::string> clips) {
        auto* animator = Engine::GameObject::Create("Model")->AddComponent<Engine::Animator>();
        animator->baseClips = std::move(clips);
        return animator;
    }
};

TEST_F(AnimationPackagesLoad, EveryKindLoadsFromATemplateWithItsPostLoadValues) {
    for (const char* kind :
         {"CharAnimPackage", "GenericAnimPackage", "LeafNodeAnimPackage", "WaveCamAnimPackage", "TankAnimPackage",
          "DovWeaponPackage", "MMAllInOnePackage", "TankModelPackage", "DovWeaponModelPackage", "PropPackage",
          "IdleAnimationPackage", "TagIntroAnimationPackage", "CrowdPackage", "OrvCore.ClipHolder"}) {
        Engine::GameObject* root = Build(kind);
        ASSERT_NE(root, nullptr) << kind;
        // The clip holder has to load like the others, but the check of its told kind is left out.
        if (std::string(kind) != "OrvCore.ClipHolder") {
            // The whole list is compared, so a package told as two kinds would fail as well as one
            // told as none.
            EXPECT_EQ(OrvCore::PackageKindsOf(*root), (std::vector<std::string>{kind})) << "told as its kind";
        }
    }
    // These packages are built with no fields, so the values checked are the ones that loading
    // leaves by default.
    EXPECT_EQ(Build("TankAnimPackage")->GetComponent<TankAnimPackage>()->HandWeaponOffset, (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Build("DovWeaponPackage")->GetComponent<DovWeaponPackage>()->HandWeaponOffset, (Engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(Build("TankModelPackage")->GetComponent<TankModelPackage>()->NeedsTracerVFX);
    EXPECT_EQ(Build("OrvCore.ClipHolder")->GetComponent<OrvCore::ClipHolder>()->clips.size(), 5u);
    EXPECT_TRUE(Build("GenericAnimPackage")->GetComponent<GenericAnimPackage>()->AnimDictFace.empty());

    // The effect templates are fixed up once and stay the package's own objects.
    Engine::GameObject* props = Build("PropPackage",
                                      R"({"HitEffectPrefab": "Hit", "AbilityHitEffectPrefab": "AbilityHit",
                                          "CommonVFXPrefabs": ["Hit", "Smoke"]})",
                                      R"([{"name": "Hit"}, {"name": "AbilityHit"}, {"name": "Smoke"}])");
    const PropPackage* prop = props->GetComponent<PropPackage>();
    // A fatal check, since the next lines read through the reference.
    ASSERT_TRUE(prop->HitEffectPrefab);
    EXPECT_EQ(prop->HitEffectPrefab->name, "Hit");
    EXPECT_EQ(prop->AbilityHitEffectPrefab->name, "AbilityHit");
    ASSERT_EQ(prop->CommonVFXPrefabs.size(), 2u);
    // The list keeps the order of the field. "Hit" is named by two fields, which shows that one
    // child may serve both.
    EXPECT_EQ(prop->CommonVFXPrefabs[1]->name, "Smoke");
    Engine::GameObject* weaponModel = Build("DovWeaponModelPackage", R"({"MuzzleEffectPrefab": "Flash", "P1_VFX_Type": 1})",
                                            R"([{"name": "Flash"}])");
    const auto* dov = weaponModel->GetComponent<DovWeaponModelPackage>();
    ASSERT_TRUE(dov->MuzzleEffectPrefab);
    // The field is given as the number 1 and read as the enum's Slash.
    EXPECT_EQ(dov->P1_VFX_Type, P1_VFX_Enum::Slash);

    // The crowd's layout reads as placed.
    const auto* crowd = Build("CrowdPackage", R"({"MemberSpacing": 1.5, "ScaleRange": [0.9, 1.1],
        "BrightTint": [1, 0.9, 0.8, 1], "FrontRowHeights": [0.5, 1.25]})")->GetComponent<CrowdPackage>();
    EXPECT_EQ(crowd->MemberSpacing, 1.5f);
    // 1.1 has no exact binary form. The exact comparison holds because the number from the JSON
    // ends up as the same float as the literal.
    EXPECT_EQ(crowd->ScaleRange.y, 1.1f);
    EXPECT_EQ(crowd->FrontRowHeights, (std::vector<float>{0.5f, 1.25f}));

    // A set with an unknown member is refused, as any unknown field is.
    EXPECT_THROW(Build("WaveCamAnimPackage", R"({"Wave1": {"Char": "a", "Hat": "b"}})"), Engine::TemplateError);
}

TEST_F(AnimationPackagesLoad, ClipKeysComeFromFieldNamesAndLandInTheirMaps) {
    Engine::GameObject* root = Build("TankAnimPackage", R"({
        "Attack": {"Char": "Tank_Attack", "Cam": "Tank_Attack_Cam"},
        "RosterIdle": {"Char": "Tank_Roster", "Cam": "Tank_Roster_Cam"},
        "Idle_Weapon": "Gun_Idle", "HitEffectType": 1})");
    auto* tank = root->GetComponent<TankAnimPackage>();
    EXPECT_EQ(tank->HitEffectType, AttackEffectType::GunFire);
    // Neither the shared-ability answer nor the effect type above waits for the Init call below;
    // both are read from the loaded fields.
    EXPECT_TRUE(tank->UseSharedP2Ability()) << "no second-player ability clip";
    tank->Init();
    // A clip set gives one key for each member, the field name and the member name joined by an
    // underscore: Attack with Char becomes Attack_Char. A single clip field such as Idle_Weapon is
    // its own key.
    EXPECT_EQ(tank->AnimDict.at("Attack_Char"), "Tank_Attack");
    EXPECT_EQ(tank->AnimDictCam.at("Attack_Cam"), "Tank_Attack_Cam");
    EXPECT_EQ(tank->AnimDictWeapon.at("Idle_Weapon"), "Gun_Idle");
    // The key ends in _Cam, yet the clip lands in the body map, because the roster test comes
    // before the camera test. Swapping the two tests would move it to the camera map, and body
    // controllers would lose it.
    EXPECT_EQ(tank->AnimDict.at("RosterIdle_Cam"), "Tank_Roster_Cam") << "\"Roster\" is tested first";
    EXPECT_EQ(tank->AnimDictCam.count("RosterIdle_Cam"), 0u);
    EXPECT_EQ(tank->AnimDict.count("Defeat_Char"), 0u) << "empty clips are left out";

    // Body, camera and weapon clips go to the controllers that ask for them; applying twice is
    // applying once, and base clips the package does not name keep their overrides.
    Engine::Animator* body = AnimatorWith({"Attack_Char", "RosterIdle_Cam", "Victory_Char"});
    // The package has no victory clip, so this earlier override must survive both applications.
    body->OverrideClip("Victory_Char", "Earlier_Victory");
    tank->LoadAnimationPackage(*body);
    // Takes a copy of the overrides, so the second application is compared with the state after
    // the first and not with itself.
    const auto once = body->clipOverrides();
    tank->LoadAnimationPackage(*body);
    EXPECT_EQ(body->clipOverrides(), once);
    EXPECT_EQ(once.at("Attack_Char"), "Tank_Attack");
    EXPECT_EQ(once.at("RosterIdle_Cam"), "Tank_Roster_Cam");
    EXPECT_EQ(once.at("Victory_Char"), "Earlier_Victory");
    Engine::Animator* camera = AnimatorWith({"Attack_Cam", "Attack_Char"});
    // The first flag picks the camera map. This controller also has the base clip Attack_Char,
    // which only the body map names, so it must stay without an override.
    tank->LoadAnimationPackage(camera, nullptr, true, false);
    EXPECT_EQ(camera->clipOverrides(), (std::map<std::string, std::string>{{"Attack_Cam", "Tank_Attack_Cam"}}));
    Engine::Animator* weapon = AnimatorWith({"Idle_Weapon"});
    // With both flags set the weapon map is used, so the weapon flag has to be tested before the
    // camera flag.
    tank->LoadAnimationPackage(weapon, nullptr, true, true);
    EXPECT_EQ(weapon->clipOverrides().at("Idle_Weapon"), "Gun_Idle") << "the weapon choice comes first";
    // A null controller is accepted. Nothing is checked afterwards: returning normally is the
    // result.
    tank->LoadAnimationPackage(nullptr, nullptr, false, false);

    // Generic sets are keyed by the base clip they replace; one that matches nothing changes
    // nothing, and one without its clip is left out with one warning.
    Engine::LogCapture log;
    // Built after the log capture starts, so the warning is counted whether it is given while
    // loading or while applying.
    auto* generic = Build("GenericAnimPackage", R"({"Clips": [
        {"ClipNameToMap": "Cam_Entrance", "Clip": "Style_Entrance"},
        {"ClipNameToMap": "Nowhere", "Clip": "Style_Other", "IsForP2": true},
        {"ClipNameToMap": "Taunt"}]})")->GetComponent<GenericAnimPackage>();
    // Taunt is a base clip here, so its missing override comes from the set having no clip and not
    // from a missing slot.
    Engine::Animator* style = AnimatorWith({"Cam_Entrance", "Taunt"});
    generic->LoadAnimationPackage(*style);
    EXPECT_EQ(style->clipOverrides(), (std::map<std::string, std::string>{{"Cam_Entrance", "Style_Entrance"}}))
        << "a generic clip is a body clip whatever its key";
    // The count of 1 belongs to Taunt alone; a set whose base clip does not exist passes without a
    // warning.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_TRUE(generic->Clips[1].IsForP2);
}

TEST_F(AnimationPackagesLoad, OneSidesCameraClipsAreCleared) {
    Engine::Animator* camera = AnimatorWith({"Intro_P1", "Intro_P2", "Win"});
    for (const char* base : {"Intro_P1", "Intro_P2", "Win"}) {
        // Each base clip gets an override first, so that a cleared one shows as missing from the
        // map.
        camera->OverrideClip(base, std::string(base) + "_Pkg");
    }
    // True clears the clips of P1 and false those of P2. Win carries neither mark and so outlives
    // both calls.
    OrvCore::AnimationPackage::NullifyCamForAPlayer(*camera, true);
    EXPECT_EQ(camera->clipOverrides(),
              (std::map<std::string, std::string>{{"Intro_P2", "Intro_P2_Pkg"}, {"Win", "Win_Pkg"}}));
    OrvCore::AnimationPackage::NullifyCamForAPlayer(*camera, false);
    EXPECT_EQ(camera->clipOverrides(), (std::map<std::string, std::string>{{"Win", "Win_Pkg"}}));

    // The overrides list answers by exact base clip name.
    OrvCore::AnimationClipOverrides overrides(2);
    overrides.Add("Idle", "Idle_Pkg");
    // Add makes an entry even with an empty clip, which leaves a slot for Set to fill later.
    overrides.Add("Run", "");
    EXPECT_EQ(overrides.GetOriginalClip("Idle"), "Idle");
    // The name is matched by case, and a name that is not found gives an empty string.
    EXPECT_EQ(overrides.GetOriginalClip("idle"), "");
    overrides.Set("Run", "Run_Pkg");
    // Set only changes entries that exist. Jump was never added, so this call does nothing.
    overrides.Set("Jump", "Jump_Pkg");
    EXPECT_EQ(overrides["Run"], "Run_Pkg");
    EXPECT_EQ(overrides["Jump"], "");
    // Still the two added entries: neither setting Jump nor reading it with the brackets has
    // inserted one, as std::map's brackets would.
    EXPECT_EQ(overrides.Pairs().size(), 2u);

    // A baked texture keeps its clip's name, length and size, and one RGBA pixel per texel.
    Engine::Texture texture;
    texture.width = 4;
    texture.height = 2;
    const OrvCore::BakedData baked("Run", 0.75f, texture);
    // For this 4 by 2 texture that makes 4 * 2 * 4 = 32 bytes.
    EXPECT_EQ(baked.animMapWidth * baked.animMapHeight * 4, int(baked.rawAnimMap.size()));
    EXPECT_EQ(baked.animLen, 0.75f);
}

TEST_F(AnimationPackagesLoad, ALooseSpriteIsOwnedUntilItsTargetGoes) {
    Engine::GameObject* holder = Engine::GameObject::Create("ResourceManager");
    Engine::GameObject* target = Engine::GameObject::Create("Icon");
    auto first = Engine::Sprite::Create("ODLSprite___a", {4, 4});
    // A weak pointer watches the sprite's life without prolonging it.
    std::weak_ptr<Engine::Sprite> firstSeen = first;
    auto* owner = holder->AddComponent<OrvCore::AutoDestroyODL>();
    // The sprite is moved in, so the test keeps no share of its own. A copy left here would keep
    // the sprite alive and the expiry checks below would fail.
    owner->StoreSP(std::move(first), target);
    EXPECT_TRUE(owner->haveTarget);
    // A second sprite takes the first one's place, which is let go.
    auto second = Engine::Sprite::Create("ODLSprite___b", {4, 4});
    std::weak_ptr<Engine::Sprite> secondSeen = second;
    owner->StoreSP(std::move(second), target);
    // The old sprite is gone as soon as it is replaced, before the world takes a step.
    EXPECT_TRUE(firstSeen.expired());
    world.Step(1);
    // A step with the target still alive must not let the sprite go.
    EXPECT_FALSE(secondSeen.expired());
    // The target goes: so do the sprite and the component.
    Engine::Object::Destroy(target);
    // The steps give the target time to go and the component time to notice it, drop its sprite
    // and remove itself.
    world.Step(2);
    EXPECT_TRUE(secondSeen.expired());
    EXPECT_EQ(holder->GetComponent<OrvCore::AutoDestroyODL>(), nullptr);
    // Without a sprite the component removes itself at once.
    auto* empty = holder->AddComponent<OrvCore::AutoDestroyODL>();
    // The holder is a live target, so only the missing sprite can cause the removal. No step
    // follows, and the pointer must not be used after this call.
    empty->StoreSP(nullptr, holder);
    EXPECT_EQ(holder->GetComponent<OrvCore::AutoDestroyODL>(), nullptr);
}

TEST_F(AnimationPackagesLoad, TheSampleBundleCarriesARacerAndAWaveCameraPackage) {
    const std::filesystem::path file =
        std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "content" / "Android" / "packages" / "racer_anims";
    std::string error;
    auto bundle = Engine::AssetBundle::FromFile(file.string(), &error);
    // On failure the loader's own message is printed with the assertion.
    ASSERT_TRUE(bundle) << error;
    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    // Caching runs as a coroutine on the manager, so the world is stepped before anything is
    // loaded from the bundle.
    bundles->StartRoutine(bundles->CacheAssetBundle(bundle, "packages/racer_anims"));
    world.Step(2);
    std::vector<std::string> journey;
    // Other journey lines are filtered out, so the later comparison covers just the package lines
    // and their order.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("bundle package ")) {
            journey.push_back(line);
        }
    });
    // The first two parts of the path match the name the bundle was cached under, apart from case;
    // the last part names the asset within it.
    Engine::GameObject* racer = OrvCore::OrvResourceManager::LoadResource("Packages/racer_anims/racer_anims");
    Engine::GameObject* wave = OrvCore::OrvResourceManager::LoadResource("Packages/racer_anims/wave_cam");
    // Unsubscribed before the assertions: a failed ASSERT returns from the test, and the listener
    // would then hold a reference to the dead journey vector.
    Engine::Journey::lineLogged().Unsubscribe(token);
    ASSERT_NE(racer, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(journey, (std::vector<std::string>{"bundle package CharAnimPackage racer_anims loaded",
                                                 "bundle package WaveCamAnimPackage wave_cam loaded"}));
    auto* chars = racer->GetComponent<CharAnimPackage>();
    ASSERT_NE(chars, nullptr);
    // The package brings no clip for turn_lr, so that slot has to stay without an override.
    Engine::Animator* model = AnimatorWith({"win", "lose", "turn_lr"});
    chars->LoadAnimationPackage(*model);
    EXPECT_EQ(model->clipOverrides(), (std::map<std::string, std::string>{{"lose", "Racer_Lose"}, {"win", "Racer_Win"}}));
    auto* waves = wave->GetComponent<WaveCamAnimPackage>();
    ASSERT_NE(waves, nullptr);
    Engine::Animator* camera = AnimatorWith({"Wave1_Cam", "Wave2_Cam", "Wave3_Cam"});
    // The camera flag is needed here, as these clips are meant for a camera controller. Wave3_Cam
    // has no clip in the bundle and gets no override.
    waves->LoadAnimationPackage(camera, nullptr, true, false);
    EXPECT_EQ(camera->clipOverrides(),
              (std::map<std::string, std::string>{{"Wave1_Cam", "Cam_Wave1"}, {"Wave2_Cam", "Cam_Wave2"}}));
    // The manager is reached through a static Instance, so its bundles are unloaded here and not
    // left for a later test.
    bundles->UnloadAllAssetBundles();
}

} // namespace
