// The sample superstar's model from the packed sample content, dressed by the stand and by the
// battle driver: what each device class keeps and merges, the lettering on every uniform read
// from the stages' pictures, the drag on the shown model, and what the stand's tear-down releases.
#include <gtest/gtest.h>

#include "characters/visuals/components/BoneOffsets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VisualsTesting.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/animation/AnimStateBehaviours.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/CostumeTesting.h"
#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/RosterSpinWithMouse.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeControllerBattle.h"
#include "characters/visuals/costume/CostumeControllerRoster.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/BundleTypes.h"
#include "core/SceneFlowManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;
using Engine::SkinnedMesh;

// Meshes on switched-off objects are collected too, because the search is asked for inactive ones.
// With activeOnly the filter uses activeInHierarchy, so a mesh whose own switch is on but whose
// parent is off is left out as well. Names come out in the order the search returns them, and the
// merge checks compare that order.
std::vector<std::string> MeshNames(GameObject* model, bool activeOnly) {
    std::vector<std::string> out;
    for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
        if (!activeOnly || mesh->gameObject()->activeInHierarchy()) {
            out.push_back(mesh->gameObject()->name);
        }
    }
    return out;
}

// Matches the whole name, so the LOD1 piece of an arm never stands in for the LOD0 one.
bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Counts active meshes only: a merged mesh that was destroyed and one that was merely switched off
// both drop out of the result. The search order is kept, so comparing with a list checks order as
// well as content.
std::vector<std::string> Merged(GameObject* model) {
    std::vector<std::string> out;
    for (const std::string& name : MeshNames(model, true)) {
        if (name.starts_with("Combined")) {
            out.push_back(name);
        }
    }
    return out;
}

// What the uniform shows as its decal: the texts its lettering stage's camera saw.
std::vector<std::string> Decal(GameObject* model) {
    // Inactive meshes are searched too, so the decal can still be read once a merge has switched
    // the uniform's own meshes off. The first uniform mesh with a decal texture decides, and later
    // ones are not compared with it. Without any the result is empty, which fails a comparison
    // with three texts instead of crashing.
    for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
        if (mesh->gameObject()->name.find("Uniform") != std::string::npos && mesh->sharedMaterial()) {
            if (auto texture = mesh->sharedMaterial()->GetTexture("_DecalTex")) {
                return texture->content;
            }
        }
    }
    return {};
}

// Fills the shared table managers with ten superstars and serves the sample bundles before each
// test, then empties those tables afterwards. The managers outlive a test, so whatever a test sets
// in them has to be put back by the destructor.
class DressedModels : public ContentTesting::ContentTest {
protected:
    DressedModels() {
        TableRows::Reload(SkinDataManager::Instance(), "[]");
        TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a4": "kit"}])");
        // Ten superstars of one look: the first wears the sample accessories.
        std::string groups = "[", characters = "[";
        // One group row and one character row per superstar, joined by e8. For i = 3 the group is
        // G3 with the name Player3 and the number 13, and the character is C3 pointing at G3.
        // Starting from 10 gives each a different two-digit number, so a decal shown on the wrong
        // player is noticed.
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            // The leading std::string makes the whole chain a string concatenation, and it adds
            // the comma before every row except the first, so the JSON array stays valid.
            groups += std::string(i ? "," : "") + R"({"ID": "G)" + n + R"(", "sn": "Player)" + n +
                      R"(", "nm2": ")" + std::to_string(10 + i) +
                      R"(", "b1": "brawlers", "d1": "Look_1", "fp1": "Fidget_Wave", "nj": "Costume_Quill"})";
            characters += std::string(i ? "," : "") + R"({"ID": "C)" + n + R"(", "e8": "G)" + n + R"("})";
        }
        TableRows::Reload(SSGroupDataManager::Instance(), groups + "]");
        // The group rows name Costume_Quill in nj, and this row leads from there to the package
        // Uniform_Quill, which the stand test expects for team 0.
        TableRows::Reload(CostumeDataManager::Instance(),
                          R"([{"id": "Costume_Quill", "pkg": "Uniform_Quill"}])");
        TableRows::Reload(CharacterDataManager::Instance(), characters + "]");
        // Only G0 has a row here. That is why superstar 0 is expected to have merged accessory
        // meshes and a covered left arm, while the other nine have neither.
        TableRows::Reload(CharacterAccessoryDataManager::Instance(),
                          R"([{"id": "A0", "cid": "G0", "ac": ["Headband", "Wrist", "ArmWrap_L"]}])");
        // The alias is declared further down in the class, which is allowed because member
        // function bodies are compiled as if the class were complete.
        Files files;
        // Every bundle is listed with its _tex.high partner, so a new sample bundle needs both
        // entries.
        for (const char* bundle :
             {"odb/chars/brawlers_kit", "odb/chars/brawlers_kit_tex.high", "odb/chars/fidget_wave",
              "odb/chars/fidget_wave_tex.high", "odb/chars/roster_fidget_shared", "odb/chars/roster_fidget_shared_tex.high",
              "odb/parts_exhausts/uniform_quill", "odb/parts_exhausts/uniform_quill_tex.high",
              "odb/parts_exhausts/uniform_fen", "odb/parts_exhausts/uniform_fen_tex.high",
              "odb/parts_exhausts/bodyacc_shared", "odb/parts_exhausts/bodyacc_shared_tex.high",
              "odb/rosterbg/gameplay_stand", "odb/rosterbg/gameplay_stand_tex.high"}) {
            files[bundle] = VisualsTesting::SampleBundle(bundle);
        }
        VisualsTesting::ServeOnDemand(content, files);
    }
    // Runs before the content member is destroyed, so the server still exists while the bundles
    // are released. The looks have to drop their bundles first, since the loop walks the very
    // table that the last Unload empties. The scene goes back to None because the battle test
    // changes it.
    ~DressedModels() override {
        for (SkinVisualData* look : SkinVisualDataManager::Instance().GetDatabase()) {
            look->UnloadCachedBundles();
        }
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::None;
        CharacterAccessoryDataManager::Instance().Unload();
        CostumeDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
    }
    // Makes a new item on each call, valid for i from 0 to 9. All share Look_1, but the drivers'
    // stages are keyed by the item's address, so the caller must keep the returned pointer for as
    // long as it looks a stage up.
    std::shared_ptr<CharacterItem> Superstar(int i) {
        auto item = std::make_shared<CharacterItem>();
        item->Form = CharacterDataManager::Instance().GetData("C" + std::to_string(i));
        item->EquipedSkinVisual = SkinVisualDataManager::Instance().GetData("Look_1");
        return item;
    }
    SkinVisualData* Look() { return SkinVisualDataManager::Instance().GetData("Look_1"); }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
    // carries on with its next line.
    void LoadUniforms(const std::string& first, const std::string& second) {
        CostumeODBManager* uniforms = CostumeODBManager::Instance();
        uniforms->LoadUniformPackages(first, second);
        ASSERT_TRUE(ContentTesting::Pump(world, [&] { return uniforms->isDoneUniformLoadingAll(); }));
    }

    using Files = std::map<std::string, std::vector<std::uint8_t>>;
    ContentTesting::ContentServer content;
};

TEST_F(DressedModels, TheStandShowsTheSampleSuperstarDressedForEachDeviceClass) {
    // The expected merges in the order Merged returns them. A low CPU keeps just the LOD1 pair,
    // otherwise both levels are merged, each into a body and an accessory mesh.
    struct Case {
        bool lowCPU;
        std::vector<std::string> merged;
    } cases[] = {
        {false, {"Combined_LOD0_Body", "Combined_LOD0_Acc", "Combined_LOD1_Body", "Combined_LOD1_Acc"}},
        {true, {"Combined_LOD1_Body", "Combined_LOD1_Acc"}},
    };
    // Both passes run in the same world and with the same managers, so the end of the body has to
    // remove everything the pass made.
    for (const Case& c : cases) {
        // Made before the stand so that the forced device class already holds while the model is
        // loaded and dressed. It is the first local of the pass and so the last destroyed, which
        // resets the flags after all other clean-up.
        CostumeTesting::Device device(c.lowCPU, false);
        auto* env = GameObject::Create("Environment");
        // The model's layer is compared with this 9 further down, so the two numbers have to
        // change together.
        env->layer = 9;
        auto* standObject = GameObject::Create("RosterStand");
        auto* spawn = GameObject::Create("CharacterSpawn", standObject->transform());
        auto* stand = standObject->AddComponent<RosterWorldController>();
        stand->EnvironmentSpawnPoint.Reset(env->transform());
        stand->CharacterSpawnPoint.Reset(spawn->transform());
        auto* cameraObject = GameObject::Create("RosterCamera");
        // Level with the points the drags use, which are also at height 1, and five units away
        // from the model along z.
        cameraObject->transform()->SetPosition({0, 1, -5});
        stand->RosterCamera.Reset(cameraObject->AddComponent<Engine::Camera>());
        auto* driver = GameObject::Create("Costumes")->AddComponent<CostumeControllerRoster>();
        driver->RenderSpaceBase.Reset(CostumeTesting::RenderSpaceTemplate());
        // A package left from before gives way to the superstar's own team's.
        LoadUniforms("Uniform_Fen", "");
        stand->LoadRosterBG("");

        auto character = Superstar(0);
        bool shown = false;
        stand->LoadRosterAssets(character, nullptr, BodyThicknessType::Unknown, {}, [&] { shown = true; });
        // The callback alone is not enough, as animations, background and uniforms are waited for
        // separately. Later lines read the background and animation dictionaries with at(), which
        // throws when an entry is missing.
        ASSERT_TRUE(ContentTesting::Pump(world, [&] {
            return shown && RosterODBManager::Instance()->isDoneLoadingAllAnim() &&
                   stand->rosterBGDict.count("gameplay_stand") &&
                   CostumeODBManager::Instance()->isDoneUniformLoadingAll();
        }));
        // An ASSERT, because the next line dereferences the package.
        ASSERT_NE(CostumeODBManager::Instance()->GetUniformPkgFromTeamIndex(0), nullptr);
        EXPECT_EQ(CostumeODBManager::Instance()->GetUniformPkgFromTeamIndex(0)->packageName, "Uniform_Quill")
            << "the superstar's costume";
        GameObject* model = stand->loadedCharacterModel.Get();
        ASSERT_NE(model, nullptr);
        // The name carries both the copied template and the character's ID, C0 for Superstar(0).
        EXPECT_EQ(model->name, "Roster_Slot-1[Kit(Clone)]C0");

        // The stand's model dressed step by step, as a stand that composes its own model does.
        driver->SetupUniformMeshesToPlayers(character.get(), nullptr, BodyThicknessType::Unknown, std::nullopt);
        // Checked straight after the call without stepping the world: on the stand the body step
        // finishes at once, whereas the battle test has to wait for it.
        EXPECT_TRUE(driver->isAllBodyDone());
        driver->GenerateDecalTextures(character.get(), nullptr);
        UniformPackageBundle* team = CostumeODBManager::Instance()->GetUniformPkgFromTeamIndex(0);
        ASSERT_NE(team, nullptr);
        // The sample package's own accessory material, blue.
        ASSERT_TRUE(team->accMat);
        EXPECT_FLOAT_EQ(team->accMat->GetColor("_Color").b, 0.78f);
        // The only superstar gets the first stage, at x = 0. In battle the following stages lie
        // 250 units apart.
        EXPECT_FLOAT_EQ(driver->UniformRenderSpaceDict.at(character.get())->transform()->localPosition().x, 0);
        bool read = false;
        // The picture is read back by a routine and handed to the callback, which stores it in the
        // package that AssignDecalToPlayers is given next. Both team and read are captured by
        // reference, so the wait below must end before they go out of scope.
        driver->StartRoutine(driver->toTexture2DCo(character.get(), [&](std::shared_ptr<Engine::Texture2D> texture) {
            team->PreGeneratedTextures = {texture};
            read = true;
        }));
        ASSERT_TRUE(ContentTesting::Pump(world, [&] { return read; }));
        driver->AssignDecalToPlayers(*team);
        world.Step();
        driver->CombineMeshes(*team);
        EXPECT_TRUE(driver->isCostumeSetupDone);

        // A copy of the names taken before HidAllAcc changes the model, hidden pieces included.
        const auto all = MeshNames(model, false);
        EXPECT_EQ(Merged(model), c.merged) << "low CPU " << c.lowCPU;
        EXPECT_TRUE(Has(all, c.lowCPU ? "Body_Normal_LOD1_Arm_L" : "Body_Normal_LOD0_Arm_L"))
            << "the stand keeps the covered arm, hidden";
        // LOD1 is kept in both device classes, so this one name is enough to test that the covered
        // arm is hidden.
        EXPECT_FALSE(Has(MeshNames(model, true), "Body_Normal_LOD1_Arm_L"));
        EXPECT_EQ(Has(all, "Kit_LOD0_Head"), !c.lowCPU) << "the near head goes on a CPU that is not high";
        // The name followed by the number twice: superstar 0 has the number 10 + 0.
        EXPECT_EQ(Decal(model), (std::vector<std::string>{"Player0", "10", "10"}));
        // One piece per level kept: LOD1 alone on a low CPU, LOD0 and LOD1 otherwise.
        EXPECT_EQ(stand->FindCorrespondingBodyPiece("Arm_L").size(), c.lowCPU ? 1u : 2u)
            << "the covered arm's pieces, ready to be shown again";
        driver->HidAllAcc(true);
        world.Step();
        EXPECT_TRUE(Merged(model).empty()) << "showing pieces again undoes the merges";
        for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
            const std::string& name = mesh->gameObject()->name;
            // Uses activeSelf to test each piece's own switch, whatever its parents do.
            // Combined_LOD0_Body contains "Body" as well, so a merged mesh that was only switched
            // off and left on the model would fail here.
            if (name.find("Body") != std::string::npos) {
                EXPECT_TRUE(mesh->gameObject()->activeSelf()) << name << ": covered pieces too";
            } else if (name.find("Acc") != std::string::npos) {
                EXPECT_FALSE(mesh->gameObject()->activeSelf()) << name;
            }
        }
        EXPECT_EQ(model->layer, 9) << "on the stand's layer";

        // A drag on the model turns it, one beside it does not.
        Engine::Camera* camera = stand->RosterCamera.Get();
        // Projects a world point and drops the depth, giving the position a touch needs.
        auto screen = [&](Engine::Vector3 p) {
            const Engine::Vector3 s = camera->WorldToScreenPoint(p);
            return Engine::Vector2{s.x, s.y};
        };
        const float before = model->transform()->rotation().eulerAngles().y;
        const Engine::Vector2 on = screen({0, 1, 0});
        // Press, move and release are separated by steps, so that each is seen in a frame of its
        // own.
        Engine::Input::BeginTouch(1, on);
        world.Step();
        Engine::Input::MoveTouch(1, on + Engine::Vector2{7, 0});
        world.Step();
        Engine::Input::EndTouch(1);
        world.Step(2);
        float turned = model->transform()->rotation().eulerAngles().y - before;
        // Brings the difference back to a signed angle. Angles may be reported from 0 to 360, so a
        // turn from 0 to -1 reads as 359, and 359 - 360 gives -1.
        turned = turned > 180 ? turned - 360 : turned;
        // Seven pixels to the right turn the model by one degree in the negative direction.
        EXPECT_NEAR(turned, -1.0f, 1e-3f);
        const Engine::Vector2 beside = screen({3, 1, 0});
        Engine::Input::BeginTouch(2, beside);
        world.Step();
        // Ten times the first drag: at the same rate it would add another ten degrees, so a drag
        // wrongly accepted could not hide in the tolerance.
        Engine::Input::MoveTouch(2, beside + Engine::Vector2{70, 0});
        world.Step();
        Engine::Input::EndTouch(2);
        world.Step(2);
        // Measured from the same starting angle as before, so the expected value is still the -1
        // of the first drag and not 0.
        float after = model->transform()->rotation().eulerAngles().y - before;
        after = after > 180 ? after - 360 : after;
        EXPECT_NEAR(after, -1.0f, 1e-3f);

        // Tear-down: the model's bundle, the uniforms and its own fidgets go; the shared fidgets
        // and the backgrounds stay.
        Engine::Ref<GameObject> held(model);
        auto* fidgets = RosterODBManager::Instance();
        // Kept from before the tear-down, so the later comparison shows that the same bundle
        // stayed and was not replaced by a new one.
        const auto shared = fidgets->RosterAnimBundleDict.at(0).second;
        stand->UnloadRosterAssets();
        world.Step();
        // The reference turns false once its object is destroyed. The raw model pointer gives no
        // such sign and must not be used after this point.
        EXPECT_FALSE(held);
        EXPECT_FALSE(Look()->GetODBPackage(OrvCore::ODBPackageType::CHARACTER));
        EXPECT_TRUE(CostumeODBManager::Instance()->Cached.empty());
        ASSERT_EQ(fidgets->RosterAnimBundleDict.size(), 1u);
        EXPECT_EQ(fidgets->RosterAnimBundleDict.at(0).second, shared);
        EXPECT_TRUE(stand->rosterBGDict.at("gameplay_stand"));
        // Looking up by address is still meaningful here, because character keeps the item alive.
        EXPECT_EQ(driver->UniformRenderSpaceDict.count(character.get()), 0u) << "the stage goes with the superstar";

        // Removed at once so that the next pass does not meet this pass's stand or driver. The
        // spawn point is a child of standObject and needs no entry of its own.
        for (GameObject* go : {env, standObject, cameraObject, driver->gameObject()}) {
            Engine::Object::DestroyImmediate(go);
        }
        world.Step();
    }
}

// The set-up runs as a routine over several frames and is inspected at three moments: when the
// stages exist, when the bodies are dressed and when it has ended. The order matters, as each
// later moment removes what the earlier checks look at.
TEST_F(DressedModels, TheBattleDriverDressesTenPlayersWithTheirOwnNamesAndNumbers) {
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    CostumeTesting::Device device(false, false);
    ModelTesting::TeamsGame game;
    auto* court = GameObject::Create("Court");
    auto* models = court->AddComponent<BattleCharacterController>();
    auto* driver = GameObject::Create("Costumes")->AddComponent<CostumeControllerBattle>();
    driver->RenderSpaceBase.Reset(CostumeTesting::RenderSpaceTemplate());

    Engine::RoutineHandle load = Look()->LoadCharacterAssetBundleAsync(nullptr, {});
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !load.IsRunning(); }));
    GameObject* kit = OrvCore::FindTemplateByFileName(Look()->GetODBPackage(OrvCore::ODBPackageType::CHARACTER), "kit.prefab");
    ASSERT_NE(kit, nullptr);
    // The sample model's states carry their behaviours from its template.
    const auto* kitAnimator = kit->GetComponent<Engine::Animator>();
    ASSERT_NE(kitAnimator, nullptr);
    EXPECT_EQ(kitAnimator->GetBehaviours("Roster_Intro").size(), 2u);
    // An ASSERT on the size, because the next line takes element 0.
    ASSERT_EQ(kitAnimator->GetBehaviours("Battle_Run").size(), 1u);
    EXPECT_EQ(dynamic_cast<AnimSpeedSmb*>(kitAnimator->GetBehaviours("Battle_Run")[0])->SpeedParameter,
              "RunSpeed");
    // Its grip bend, pose mirror and hand settings come with it, for the battle model and the
    // tutorial's actors to find.
    EXPECT_NE(kit->GetComponent<CharacterOffset>(), nullptr);
    EXPECT_NE(kit->GetComponent<SimpleMirrorAnimation>(), nullptr);
    ASSERT_NE(kit->GetComponent<CharacterCustomSetting>(), nullptr);
    EXPECT_TRUE(kit->GetComponent<CharacterCustomSetting>()->LHand);
    // Owns the items for the whole test. The driver's stages are looked up by their addresses, so
    // they must not be released early.
    std::vector<std::shared_ptr<CharacterItem>> characters;
    std::vector<GameObject*> players;
    for (int i = 0; i < 10; ++i) {
        characters.push_back(Superstar(i));
        // Integer division puts superstars 0 to 4 on team 0 and 5 to 9 on team 1.
        PlayerState& player = game.Add(i / 5, characters.back());
        GameObject* model = Engine::Instantiate(kit);
        auto* script = model->AddComponent<CharacterModelScript>();
        // The player's address is the key, so the player has to stay where it is in memory while
        // the controller uses the map.
        models->models[&player].Reset(script);
        players.push_back(model);
    }
    // The sample's second team package lacks a build, so its lettering comes from the placeholder
    // of the main resources, which this test does not load; both teams wear the complete one.
    LoadUniforms("Uniform_Quill", "Uniform_Quill");
    // The test loaded and copied the models itself, so it reports them as done by hand before the
    // set-up starts.
    driver->isCharacterODBDone = true;
    Engine::RoutineHandle setup = driver->StartRoutine(driver->SetupUniformToAll());
    // One stage per player. This has to be caught while the routine is running, since the
    // dictionary is empty again at its end.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return driver->UniformRenderSpaceDict.size() == 10; }));
    for (int i = 0; i < 3; ++i) {
        // Stages follow the order in which the players were added: x = 0, 250 and 500 for the
        // first three.
        EXPECT_FLOAT_EQ(driver->UniformRenderSpaceDict.at(characters[std::size_t(i)].get())->transform()->localPosition().x,
                        250.0f * float(i));
    }
    // Dressed, not merged yet: the merge switches its sources off and the clean-up removes them.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return driver->isAllBodyDone(); }));
    // Differs from the stand, where the covered arm stays on the model, hidden, so that it can be
    // shown again.
    EXPECT_FALSE(Has(MeshNames(players[0], false), "Body_Normal_LOD0_Arm_L")) << "a covered piece is not copied in battle";
    EXPECT_TRUE(Has(MeshNames(players[1], false), "Body_Normal_LOD0_Arm_L")) << "nothing covers it on the others";
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !setup.IsRunning(); }));
    world.Step();

    for (int i = 0; i < 10; ++i) {
        GameObject* model = players[std::size_t(i)];
        const std::string number = std::to_string(10 + i);
        // For i = 7 this expects Player7, 17, 17, so a decal shared between players or given to
        // the wrong one fails.
        EXPECT_EQ(Decal(model), (std::vector<std::string>{"Player" + std::to_string(i), number, number})) << i;
        // Only the first wears accessories; the others merge body meshes alone.
        EXPECT_EQ(Merged(model).size(), i == 0 ? 4u : 2u) << i;
        for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
            // The search includes inactive meshes, so a merge source that was switched off but not
            // removed fails here.
            EXPECT_TRUE(mesh->gameObject()->activeInHierarchy()) << "hidden meshes are removed: " << mesh->gameObject()->name;
        }
    }
    // Player 7 is on team 1, as 7 / 5 is 1.
    EXPECT_TRUE(Has(MeshNames(players[7], false), "Uniform_Quill_Uniform_Normal_LOD0")) << "the second team is dressed too";
    EXPECT_TRUE(driver->UniformRenderSpaceDict.empty()) << "the stages are gone once read back";
    EXPECT_TRUE(driver->isTexture2DAllDone);
}

// A court short of players (here none has a model) still finishes the body step: each player
// counts once skipped, so the set-up goes on to the decals instead of waiting for ever.
TEST(CostumeDrivers, PlayersWithoutAModelStillCountTowardsTheBodyStep) {
    // There is no fixture here, so the test makes its own world, and no tables or bundles are set
    // up.
    Engine::Testing::World world;
    auto* driver = GameObject::Create("Costumes")->AddComponent<CostumeControllerBattle>();
    // Called directly and not as a routine, so the counts can be read on the next line without
    // stepping the world.
    driver->SetupUniformMeshesToPlayers();
    // Ten are expected although no player was added, so the target does not shrink with the number
    // of models found.
    EXPECT_EQ(driver->BodyAccSetupShould, 10);
    EXPECT_EQ(driver->BodyAccSetupDone, 10);
    EXPECT_TRUE(driver->isAllBodyDone());
}

} // namespace
