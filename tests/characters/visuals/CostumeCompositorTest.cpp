// The costume compositor on models made in code: which body pieces and accessories are copied
// and shown, how the meshes merge on each device class, the detail levels, the lettering stages
// and their read-back, the decals, and the clean-up steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/visuals/CostumeTesting.h"
#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeController.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "content/OrvLODConfigManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Cloth.h"
#include "engine/components/LODGroup.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/SkinnedMeshMerger.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;
using Engine::SkinnedMesh;

// Fixture with a costume controller on its own object, a stage that supplies uniform packages, and
// three characters that differ in what their rows leave out. Tests ask the stage for a team, dress
// a skeleton model through the controller and inspect the meshes by name. Setup builds in order:
// the tables, then the controller, then the stage, which is handed the controller.
class Compositor : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // G is complete and has the Normal build. H lacks "nm2" and "bt", and its lettering falls
        // back to number 0. T has the Thin build, for which one package below has no variant.
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "G", "sn": "Gale", "nm2": "7", "bt": "Normal"}, {"ID": "H", "sn": "Hollis"},
                              {"ID": "T", "sn": "Tessaline", "nm2": "12", "bt": "Thin"}])");
        LoadCharacters(R"([{"ID": "G_1", "e8": "G"}, {"ID": "H_1", "e8": "H"}, {"ID": "T_1", "e8": "T"}])");
        // G lists items with and without a side, and "Cape", which the package cannot supply. T's
        // "HeadBand" differs from "Headband" in the case of one letter and must not count as it. H
        // has no row.
        TableRows::Reload(CharacterAccessoryDataManager::Instance(),
                          R"([{"id": "Acc_G", "cid": "G", "ac": ["Headband", "Wrist", "ArmWrap_L", "Cape"]},
                              {"id": "Acc_T", "cid": "T", "ac": ["HeadBand"]}])");
        controllerObject = GameObject::Create("Costumes");
        controller = controllerObject->AddComponent<CostumeController>();
        stage.emplace(controller);
    }
    void TearDown() override {
        // The stage goes first, while the controller it was given still exists. The configuration
        // is set back to "High" because some tests switch it to "Low", and the setting is not part
        // of the fixture.
        stage.reset();
        CharacterAccessoryDataManager::Instance().Unload();
        CostumeTesting::UseConfiguration("High");
        CharacterTables::TearDown();
    }
    std::shared_ptr<CharacterItem> Superstar(const char* row) {
        auto item = std::make_shared<CharacterItem>();
        item->Form = Row(row);
        return item;
    }
    // Inactive meshes are gathered too; activeOnly then drops those hidden by themselves or
    // through a parent. Comparing both lists tells a piece that was copied and hidden from one
    // that was never copied.
    static std::vector<std::string> Names(GameObject* model, bool activeOnly) {
        std::vector<std::string> out;
        for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
            if (!activeOnly || mesh->gameObject()->activeInHierarchy()) {
                out.push_back(mesh->gameObject()->name);
            }
        }
        return out;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static SkinnedMesh* MeshNamed(GameObject* model, const std::string& name) {
        for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
            if (mesh->gameObject()->name == name) {
                return mesh;
            }
        }
        return nullptr;
    }
    // Uniform, accessories and body of the character, as a driver runs them.
    void Dress(GameObject* model, const CharacterItem* character, UniformPackageBundle& team) {
        // Passing Unknown leaves the build to the character's own row: G_1 gets Normal pieces,
        // while T_1 asks for Thin ones. The body and accessory steps read the same team package as
        // the uniform.
        controller->SetupUniformSingle(character, model, team, BodyThicknessType::Unknown);
        controller->SetupBodySingle(character, model, team, BodyThicknessType::Unknown, std::nullopt);
        controller->SetupAccSingle(character, model, team, BodyThicknessType::Unknown, std::nullopt);
    }

    // A model of G_1 dressed with the home package and merged.
    GameObject* MergedModel() {
        // The shared body is put on the stage before Dress copies pieces from it, and the merge
        // comes last because it joins what the model wears by then.
        stage->SharedBody();
        UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
        GameObject* model = ModelTesting::Model("M");
        auto character = Superstar("G_1");
        Dress(model, character.get(), team);
        world.Step();
        controller->CombineMesheSingle(model, &team);
        return model;
    }

    GameObject* controllerObject = nullptr;
    CostumeController* controller = nullptr;
    std::optional<CostumeTesting::Stage> stage;
};

// The last two parts of a piece's name give the wrap that hides it: "Body_Normal_LOD0_Arm_L" ends
// in Arm and L, so it looks for "ArmWrap_L". The third row shows that a longer ID,
// "LegWrap_R_Long", still matches "LegWrap_R". A name with a single part has no search name, which
// GetSearchName reports as an empty optional.
TEST(CostumeNames, BodyPiecesAreCoveredByTheWrapOfTheirPartAndSide) {
    struct Case {
        const char* piece;
        std::vector<std::string> ids;
        bool covered;
    } cases[] = {
        {"Body_Normal_LOD0_Arm_L", {"ArmWrap_L"}, true},
        {"Body_Normal_LOD0_Arm_L", {"Wrist", "ArmWrap_R"}, false},
        {"Body_Normal_LOD1_Leg_R", {"Knee", "LegWrap_R_Long"}, true},
        {"Body_Normal_LOD1_Leg_R", {"legwrap_r"}, false}, // letter case counts
        {"Body", {"BodyWrap_"}, false},                   // fewer than two parts: never covered
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CostumeController::IsReplacedWithAccesory(c.ids, c.piece), c.covered) << c.piece;
    }
    EXPECT_EQ(CostumeController::GetSearchName("Body_Normal_LOD0_Arm_L"), "ArmWrap_L");
    EXPECT_EQ(CostumeController::GetSearchName("Arm"), std::nullopt);
}

TEST(CostumeNames, RandomNamesAreFourToSeventeenLowerCaseLetters) {
    // The two values stand for the ends of the random range: 0 gives the shortest name, 4 letters,
    // and a value just under 1 must give 17 and not 18. Forced values are shared by the whole
    // process, so they are cleared afterwards and cannot reach later tests.
    for (float r : {0.0f, 0.99999f}) {
        Engine::Random::ForceNextValues({r});
        const std::string name = CostumeController::RandomName();
        EXPECT_EQ(name.size(), r == 0 ? 4u : 17u);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << name;
    }
    Engine::Random::ClearForcedValues();
}

TEST_F(Compositor, InBattleCoveredPiecesAreNotCopiedOnTheStandTheyAreCopiedHidden) {
    CostumeTesting::Device device(false, false);
    stage->SharedBody();
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    auto character = Superstar("G_1");
    // The same character is dressed without and then with a roster stand in the scene. The stand
    // has to exist before SetupBodySingle, since its presence decides whether a covered piece is
    // left out or copied and hidden.
    for (bool onStand : {false, true}) {
        GameObject* standObject = onStand ? GameObject::Create("Stand") : nullptr;
        if (standObject) {
            standObject->AddComponent<RosterWorldController>();
        }
        GameObject* model = ModelTesting::Model(onStand ? "OnStand" : "InBattle");
        controller->SetupBodySingle(character.get(), model, team, BodyThicknessType::Unknown, std::nullopt);
        const auto all = Names(model, false);
        const auto shown = Names(model, true);
        EXPECT_EQ(Has(all, "Body_Normal_LOD0_Arm_L"), onStand) << "covered by ArmWrap_L";
        EXPECT_FALSE(Has(shown, "Body_Normal_LOD0_Arm_L"));
        EXPECT_TRUE(Has(shown, "Body_Normal_LOD0_Arm_R"));
        EXPECT_TRUE(Has(shown, "Body_Normal_LOD1_Leg_L"));
        EXPECT_FALSE(Has(all, "Acc_Normal_LOD0_ArmWrap_L")) << "the body step copies no accessories";

        SkinnedMesh* arm = MeshNamed(model, "Body_Normal_LOD0_Arm_R");
        ASSERT_NE(arm, nullptr);
        Engine::Transform* pelvis = ScenicExtensions::FindInChildren(model, "Puppet_Pelvis")->transform();
        EXPECT_EQ(arm->rootBone.Get(), pelvis);
        // The list keeps three places although one bone is missing. Skin weights refer to bones by
        // position, so closing a gap could tie vertices to the wrong bones.
        ASSERT_EQ(arm->bones.size(), 3u);
        EXPECT_EQ(arm->bones[0].Get(), ScenicExtensions::FindInChildren(model, "Puppet_R_Arm")->transform());
        EXPECT_EQ(arm->bones[2].Get(), nullptr) << "a bone the skeleton lacks stays empty";
        EXPECT_EQ(arm->sharedMaterial(), MeshNamed(model, "M_LOD1_Head")->sharedMaterial())
            << "bare skin takes the face's material";
        // The band is part of the model from the start, so there is nothing to copy. The body step
        // switches it on and gives it the team's accessory material and the pelvis as its root
        // bone.
        SkinnedMesh* band = MeshNamed(model, "Acc_Shared_HeadBand");
        EXPECT_TRUE(band->gameObject()->activeSelf()) << "the row wears \"Headband\"";
        EXPECT_EQ(band->sharedMaterial(), team.accMat);
        EXPECT_EQ(band->rootBone.Get(), pelvis);
        if (standObject) {
            Engine::Object::DestroyImmediate(standObject);
        }
    }
}

TEST_F(Compositor, AccessoriesFollowTheListAndAMissingOneIsReported) {
    CostumeTesting::Device device(false, false);
    stage->SharedBody();
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    Engine::LogCapture log;
    GameObject* model = ModelTesting::Model("M");
    controller->SetupAccSingle(Superstar("G_1").get(), model, team, BodyThicknessType::Unknown, std::nullopt);
    const auto shown = Names(model, true);
    // "Wrist" names no side and brings both wrists, while "ArmWrap_L" brings the left wrap alone.
    // Pieces come from Shared and from the character's own build, here Normal, so the Big wrist
    // stays out. "Cape" has no piece, which is reported without stopping the other items.
    for (const char* worn : {"Acc_Shared_LOD0_Wrist_L", "Acc_Shared_LOD1_Wrist_R", "Acc_Normal_LOD0_ArmWrap_L"}) {
        EXPECT_TRUE(Has(shown, worn)) << worn;
    }
    EXPECT_FALSE(Has(Names(model, false), "Acc_Normal_LOD0_ArmWrap_R")) << "only the left wrap is worn";
    EXPECT_FALSE(Has(Names(model, false), "Acc_Big_LOD0_Wrist_L")) << "another build's piece";
    EXPECT_TRUE(log.Contains("Accessory :Cape Not Found in Uniform_Home"));
    EXPECT_EQ(MeshNamed(model, "Acc_Shared_LOD0_Wrist_L")->sharedMaterial(), team.accMat);
}

TEST_F(Compositor, ACharacterWithoutAnAccessoryRowWearsNothingAndNoBand) {
    CostumeTesting::Device device(false, false);
    stage->SharedBody();
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    // H has no accessory row, and T has one whose single entry matches nothing. Both must end the
    // same way, with no accessory copied and the model's own band switched off.
    for (const char* row : {"H_1", "T_1"}) {
        GameObject* model = ModelTesting::Model(row);
        auto character = Superstar(row);
        Dress(model, character.get(), team);
        for (const std::string& name : Names(model, true)) {
            EXPECT_EQ(name.find("Acc_"), std::string::npos) << row << " wears " << name;
        }
        EXPECT_FALSE(MeshNamed(model, "Acc_Shared_HeadBand")->gameObject()->activeSelf())
            << row << ": the band needs \"Headband\", not \"HeadBand\"";
    }
}

TEST_F(Compositor, MergesByDeviceClassLeaveUniformsApartAndPlaceTheBand) {
    struct Case {
        bool lowCPU;
        bool lowRez;
        std::vector<std::string> merged;
        const char* bandIn;
    } cases[] = {
        {false, false, {"Combined_LOD0_Body", "Combined_LOD0_Acc", "Combined_LOD1_Body", "Combined_LOD1_Acc"},
         "Combined_LOD0_Acc"},
        {true, false, {"Combined_LOD1_Body", "Combined_LOD1_Acc"}, nullptr},
        {false, true, {"Combined_LOD1_Body", "Combined_LOD1_Acc"}, "Combined_LOD1_Acc"},
    };
    stage->SharedBody();
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    for (const Case& c : cases) {
        // Configuration and device are set before the model is dressed, because dressing already
        // depends on them. The two switches differ: the low CPU case keeps the near uniform, the
        // low resolution case loses it.
        CostumeTesting::UseConfiguration(c.lowRez ? "Low" : "High");
        CostumeTesting::Device device(c.lowCPU, c.lowRez);
        GameObject* model = ModelTesting::Model("M");
        auto character = Superstar("G_1");
        Dress(model, character.get(), team);
        world.Step();
        // Cleared first, so that true afterwards must come from this merge and not from an earlier
        // round of the loop.
        controller->isCostumeSetupDone = false;
        controller->CombineMesheSingle(model, &team);
        EXPECT_TRUE(controller->isCostumeSetupDone);
        // The comparison below is exact, so it fixes the order of the merged meshes as well: near
        // before far, and body before accessories.
        std::vector<std::string> merged;
        for (const std::string& name : Names(model, true)) {
            if (name.starts_with("Combined")) {
                merged.push_back(name);
            }
        }
        EXPECT_EQ(merged, c.merged) << c.lowCPU << c.lowRez;
        const auto shown = Names(model, true);
        EXPECT_EQ(Has(shown, "Uniform_Home_Uniform_Normal_LOD0"), !c.lowRez)
            << "uniforms stay unmerged; the low configuration drops the near one";
        EXPECT_TRUE(Has(shown, "Uniform_Home_Uniform_Normal_LOD1"));
        EXPECT_EQ(MeshNamed(model, "M_LOD0_Head") == nullptr || !MeshNamed(model, "M_LOD0_Head")->gameObject()->activeInHierarchy(),
                  true)
            << "the near head is merged or, on a CPU that is not high, destroyed";
        if (c.bandIn) {
            const std::string group = c.bandIn;
            auto* result = MeshNamed(model, group);
            ASSERT_NE(result, nullptr);
            // A merged mesh carries the bones of its parts. Among the accessories the band is what
            // brings in Puppet_Head, so that bone shows where the band went: to the near group
            // normally, to the far one in the low configuration.
            const auto& bones = result->bones;
            EXPECT_TRUE(std::any_of(bones.begin(), bones.end(), [](const auto& b) {
                return b && b->gameObject()->name == "Puppet_Head";
            })) << "the band's head bone is in " << group;
            if (!c.lowRez) {
                const auto& far = MeshNamed(model, "Combined_LOD1_Acc")->bones;
                EXPECT_FALSE(std::any_of(far.begin(), far.end(), [](const auto& b) {
                    return b && b->gameObject()->name == "Puppet_Head";
                })) << "and not in the far accessories";
            }
        }
        // Merging again replaces the mergers instead of adding to them.
        controller->CombineMesheSingle(model, &team);
        // After the second merge there is still one merger per merged mesh: four in the first case
        // and two in the others. Adding to the old ones would give eight and four.
        EXPECT_EQ(model->GetComponents<Engine::SkinnedMeshMerger>().size(), c.merged.size());
        Engine::Object::DestroyImmediate(model);
    }
}

TEST_F(Compositor, DetailLevelsGainTheNewMeshesOrGoOnLowDevices) {
    stage->SharedBody();
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    for (bool lowCPU : {false, true}) {
        CostumeTesting::Device device(lowCPU, false);
        GameObject* model = ModelTesting::Model("M");
        auto* group = model->AddComponent<Engine::LODGroup>();
        Engine::LOD near{0.5f, {MeshNamed(model, "M_LOD0_Head")}};
        Engine::LOD far{0.1f, {MeshNamed(model, "M_LOD1_Head")}};
        Engine::LOD last{0.01f, {}};
        // The levels start with a near head, a far head and nothing. Dressing adds the new meshes
        // by the level in their names: LOD0 pieces to the first, LOD1 pieces to the second and
        // also to the third, which was empty.
        group->SetLODs({near, far, last});
        auto character = Superstar("G_1");
        Dress(model, character.get(), team);
        if (lowCPU) {
            EXPECT_EQ(model->GetComponent<Engine::LODGroup>(), nullptr);
            // On a low CPU the group component is gone, so `group` must not be used beyond this
            // point in that round.
            continue;
        }
        const auto& lods = group->GetLODs();
        ASSERT_EQ(lods.size(), 3u);
        EXPECT_FLOAT_EQ(lods[0].screenRelativeTransitionHeight, 0.5f);
        auto holds = [](const Engine::LOD& lod, SkinnedMesh* mesh) {
            return std::any_of(lod.renderers.begin(), lod.renderers.end(),
                               [mesh](const auto& r) { return r.Get() == mesh; });
        };
        EXPECT_EQ(std::count_if(lods[0].renderers.begin(), lods[0].renderers.end(),
                                [&](const auto& r) { return r.Get() == MeshNamed(model, "M_LOD0_Head"); }),
                  1)
            << "no repeats";
        EXPECT_TRUE(holds(lods[0], MeshNamed(model, "Body_Normal_LOD0_Arm_R")));
        EXPECT_TRUE(holds(lods[1], MeshNamed(model, "Acc_Shared_LOD1_Wrist_L")));
        EXPECT_TRUE(holds(lods[2], MeshNamed(model, "Acc_Shared_LOD1_Wrist_L"))) << "the third level takes level 1 too";
        EXPECT_FALSE(holds(lods[1], MeshNamed(model, "Body_Normal_LOD0_Arm_R")));
    }
}

TEST_F(Compositor, AMissingVariantLeavesTheModelAsItWas) {
    CostumeTesting::Device device(false, false);
    // The package has a Normal variant and no Thin one. T_1 is Thin, so the first call must add
    // neither meshes nor a cloth rig. The same model then takes G_1's uniform, which shows that
    // the failed try left nothing in the way.
    UniformPackageBundle& team = stage->Team(0, "Uniform_NoThin", {"Uniform_NoThin_Uniform_Normal", "", ""});
    GameObject* model = ModelTesting::Model("M");
    const auto before = Names(model, false);
    controller->SetupUniformSingle(Superstar("T_1").get(), model, team, BodyThicknessType::Unknown);
    EXPECT_EQ(Names(model, false), before) << "the Thin build has no variant";
    EXPECT_EQ(model->GetComponent<Engine::ClothRig>(), nullptr);

    controller->SetupUniformSingle(Superstar("G_1").get(), model, team, BodyThicknessType::Unknown);
    SkinnedMesh* shirt = MeshNamed(model, "Uniform_NoThin_Uniform_Normal_LOD0");
    ASSERT_NE(shirt, nullptr);
    EXPECT_EQ(shirt->bones[0].Get(), ScenicExtensions::FindInChildren(model, "Puppet_Spine2")->transform())
        << "the rig's copy follows the model's own skeleton";
    // The model wears a copy. The original stays switched off in the package, ready to be copied
    // for the next model.
    EXPECT_FALSE(team.GetUniMesh(BodyThicknessType::Normal)->activeSelf()) << "the package keeps its variant";
}

TEST_F(Compositor, OutsideTheHighConfigurationTheNearUniformAndClothGo) {
    CostumeTesting::UseConfiguration("Low");
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    GameObject* model = ModelTesting::Model("M");
    controller->SetupUniformSingle(Superstar("G_1").get(), model, team, BodyThicknessType::Unknown);
    world.Step();
    EXPECT_FALSE(MeshNamed(model, "Uniform_Home_Uniform_Normal_LOD0")->gameObject()->activeSelf());
    EXPECT_TRUE(MeshNamed(model, "Uniform_Home_Uniform_Normal_LOD1")->gameObject()->activeInHierarchy());
    // The search includes inactive objects, because the near uniform is still on the model,
    // switched off. Cloth left on that hidden mesh would be found here.
    EXPECT_EQ(model->GetComponentInChildren<Engine::Cloth>(true), nullptr);
    EXPECT_EQ(model->GetComponentInChildren<Engine::ClothDeformer>(true), nullptr);
}

TEST_F(Compositor, HiddenMeshesAreRemovedAndMergesFinalised) {
    CostumeTesting::Device device(false, false);
    GameObject* model = MergedModel();
    // Hidden meshes are removed before the merges are finalised. On a merged model they include
    // the sources of the merge, which an undo would need to show again, so no merger may remain
    // once this sequence is done.
    CostumeController::RemoveHiddenMeshSingle(model);
    CostumeController::PushToGPU(model);
    world.Step();
    for (SkinnedMesh* mesh : model->GetComponentsInChildren<SkinnedMesh>(true)) {
        EXPECT_TRUE(mesh->gameObject()->activeInHierarchy()) << mesh->gameObject()->name << " stayed";
        if (mesh->gameObject()->name.starts_with("Combined")) {
            EXPECT_FALSE(mesh->sharedMesh->isReadable);
            EXPECT_TRUE(mesh->sharedMesh->optimized);
        }
    }
    EXPECT_TRUE(model->GetComponents<Engine::SkinnedMeshMerger>().empty()) << "the merges can no longer be undone";
}

TEST_F(Compositor, UndoAndUnloadPutTheModelBackToItsHead) {
    CostumeTesting::Device device(false, false);
    GameObject* model = MergedModel();
    // Undo comes before the unload steps: it takes away the merged meshes and shows their sources
    // again, so that unloading meets the uniform, body and accessory pieces themselves. What
    // remains must have Head or Hair in its name, and that lets the model's own
    // "Acc_Shared_HeadBand" pass.
    CostumeController::UndoCombineMeshSingle(model);
    world.Step();
    EXPECT_TRUE(MeshNamed(model, "M_LOD0_Head")->gameObject()->activeInHierarchy());
    EXPECT_EQ(MeshNamed(model, "Combined_LOD0_Body"), nullptr);
    CostumeController::UnloadUniform(model);
    CostumeController::UnloadBody(model);
    world.Step();
    for (const std::string& name : Names(model, false)) {
        EXPECT_TRUE(name.find("Head") != std::string::npos || name.find("Hair") != std::string::npos) << name;
    }
}

TEST_F(Compositor, RenderSpacesStandSideBySideAndAReplacementOneSlotFurther) {
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    auto g = Superstar("G_1"), h = Superstar("H_1"), t = Superstar("T_1");
    // A new stage stands at 250 times the number of stages already there, so these three land at
    // 0, 250 and 500. Loading h again further down finds three, its own old one included, and
    // gives 3 x 250 = 750, clear of the other two.
    for (const auto& c : {g, h, t}) {
        controller->LoadUniformRenderSpace(team, c.get());
    }
    std::vector<float> xs;
    for (const auto& c : {g, h, t}) {
        // Stages are keyed by the item's address, so g, h and t have to stay alive and be the same
        // objects throughout the test.
        UniformRenderSpace* space = controller->UniformRenderSpaceDict.at(c.get()).Get();
        xs.push_back(space->transform()->localPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 250, 500}));
    EXPECT_EQ(controller->UniformRenderSpaceDict.at(h.get())->gameObject()->name, "RenderSpace_H");
    controller->LoadUniformRenderSpace(team, h.get());
    EXPECT_FLOAT_EQ(controller->UniformRenderSpaceDict.at(h.get())->transform()->localPosition().x, 750)
        << "the count is taken before the old stage goes";
    EXPECT_EQ(controller->UniformRenderSpaceDict.size(), 3u);
    controller->UnloadUniformRenderSpace(g.get());
    EXPECT_EQ(controller->UniformRenderSpaceDict.count(g.get()), 0u);
}

TEST_F(Compositor, TheReadBackCarriesWhatTheStageCameraSaw) {
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    auto g = Superstar("G_1"), h = Superstar("H_1"), t = Superstar("T_1");
    controller->LoadUniformRenderSpace(team, g.get());
    controller->LoadUniformRenderSpace(team, h.get());
    std::shared_ptr<Engine::Texture2D> gTex, hTex;
    bool calledForNone = false;
    // The read-back is a routine that finishes while the world steps, hence the three steps before
    // the checks. The callbacks write to locals by reference, so those steps have to happen before
    // this function returns. t never got a stage, and its routine must end without a callback.
    controller->StartRoutine(controller->toTexture2DCo(g.get(), [&](auto tex) { gTex = tex; }));
    controller->StartRoutine(controller->toTexture2DCo(h.get(), [&](auto tex) { hTex = tex; }));
    controller->StartRoutine(controller->toTexture2DCo(t.get(), [&](auto) { calledForNone = true; }));
    world.Step(3);
    ASSERT_TRUE(gTex && hTex);
    EXPECT_EQ(gTex->width, 512);
    EXPECT_EQ(gTex->height, 256);
    EXPECT_EQ(gTex->content, (std::vector<std::string>{"Gale", "7", "7"})) << "name, back and front numbers";
    EXPECT_EQ(hTex->content, (std::vector<std::string>{"Hollis", "0", "0"})) << "no alternative name: number 0";
    EXPECT_FALSE(calledForNone) << "a character without a stage is never called back";
}

TEST_F(Compositor, LetteringLabelsBindByRoleAndTheArcFollowsTheName) {
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    GameObject* base = CostumeTesting::RenderSpaceTemplate();
    struct Case {
        std::vector<std::string> labels;
        std::string name;
        float arc;
        std::string shown; // what the first label shows
    } cases[] = {
        {{"Name", "Num_Back", "Num_Front"}, "Tessalin", 80, "Tessalin"},
        {{"Name", "Num_Back", "Num_Front"}, "", 0, ""},
        {{"Name_Num_Back", "Num_Front"}, "Gale", 40, "9"}, // one label serves two roles: the number is set last
    };
    // The arc grows by 10 per letter of the name: 8 letters give 80, 4 give 40 and none gives 0.
    // In the third case one label is both "Name" and "Num_Back", so its text ends as the number
    // while its arc still comes from "Gale".
    for (const Case& c : cases) {
        team.rdMesh.Reset(CostumeTesting::Lettering(c.labels));
        auto* space = Engine::Instantiate(base)->GetComponent<UniformRenderSpace>();
        space->InitAndGetRT(team, 3, c.name, "9");
        ASSERT_TRUE(space->NameLabel);
        EXPECT_EQ(space->NameLabel->text, c.shown);
        EXPECT_EQ(space->NumLabelFront->text, "9");
        EXPECT_FLOAT_EQ(space->NameLabel->gameObject()->GetComponent<Engine::ArcTextLayout>()->arcAngle, c.arc);
    }
    // Without a label for the name, NameLabel stays empty and the numbers are still set. The stage
    // returns its own render texture here too, so a caller gets a picture whichever labels exist.
    team.rdMesh.Reset(CostumeTesting::Lettering({"Num_Back", "Num_Front"}));
    auto* space = Engine::Instantiate(base)->GetComponent<UniformRenderSpace>();
    EXPECT_EQ(space->InitAndGetRT(team, 0, "Gale", "7"), space->UniformRT);
    EXPECT_FALSE(space->NameLabel);
    EXPECT_EQ(space->NumLabelBack->text, "7");
    team.rdMesh.Reset();
    auto* empty = Engine::Instantiate(base)->GetComponent<UniformRenderSpace>();
    EXPECT_EQ(empty->InitAndGetRT(team, 0, "Gale", "7"), empty->UniformRT) << "no lettering object: the picture alone";
    EXPECT_EQ(empty->RdMeshSpawnPoint->childCount(), 0);
}

TEST_F(Compositor, DecalsGoIntoEachUniformsOwnMaterial) {
    UniformPackageBundle& team = stage->Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    GameObject* first = ModelTesting::Model("First");
    GameObject* second = ModelTesting::Model("Second");
    for (GameObject* model : {first, second}) {
        controller->SetupUniformSingle(Superstar("G_1").get(), model, team, BodyThicknessType::Unknown);
    }
    auto decal = std::make_shared<Engine::Texture2D>(512, 256, Engine::TextureFormat::RGBA32, false);
    // Textures are indexed by teammate: 0 has none, 1 has the decal and 7 lies past the end. The
    // calls with 0 and 7 must change nothing, so the decal set by index 1 is still there after
    // index 7.
    team.PreGeneratedTextures = {nullptr, decal};
    // Remembered before any decal is assigned. Index 1 gives the first model's shirt a material of
    // its own, and this one must stay without a decal, as must the second model's.
    const auto shared = MeshNamed(first, "Uniform_Home_Uniform_Normal_LOD1")->sharedMaterial();
    controller->AssignDecalToPlayer(first, team, 0);
    EXPECT_EQ(MeshNamed(first, "Uniform_Home_Uniform_Normal_LOD1")->sharedMaterial(), shared)
        << "no texture for the teammate: unchanged";
    controller->AssignDecalToPlayer(first, team, 1);
    controller->AssignDecalToPlayer(first, team, 7);
    SkinnedMesh* shirt = MeshNamed(first, "Uniform_Home_Uniform_Normal_LOD1");
    EXPECT_EQ(shirt->sharedMaterial()->GetTexture("_DecalTex"), decal);
    EXPECT_EQ(shared->GetTexture("_DecalTex"), nullptr) << "the shared material stays clean";
    EXPECT_EQ(MeshNamed(second, "Uniform_Home_Uniform_Normal_LOD1")->sharedMaterial()->GetTexture("_DecalTex"),
              nullptr);
}

} // namespace

namespace {

TEST_F(Compositor, DebugPicturesStayInsideTheDebugFolder) {
    const std::string previous = Engine::Application::persistentDataPath();
    // The process ID keeps runs going on at the same time out of one another's folder, and
    // whatever an earlier run left there is removed before use.
    const auto home = std::filesystem::temp_directory_path() / ("costume_png_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    Engine::Application::SetPersistentDataPath(home.string());
    Engine::Texture2D texture(4, 2, Engine::TextureFormat::RGBA32, false);
    EXPECT_TRUE(CostumeController::saveToPNG(texture, "decal_7"));
    // Slashes in the name become underscores, so this is written as ".._.._escape.png" in the
    // debug folder. Taken as a path from Scenes_Debug, the name would climb two levels to the
    // parent of `home`, which is where the last check looks.
    EXPECT_TRUE(CostumeController::saveToPNG(texture, "../../escape"));
    EXPECT_TRUE(std::filesystem::exists(home / "Scenes_Debug" / "decal_7.png"));
    EXPECT_TRUE(std::filesystem::exists(home / "Scenes_Debug" / ".._.._escape.png"));
    EXPECT_FALSE(std::filesystem::exists(home.parent_path() / "escape.png"));
    // The data path is a setting of the whole process, so the old one is put back before the
    // folder is deleted.
    Engine::Application::SetPersistentDataPath(previous);
    std::filesystem::remove_all(home);
}

} // namespace
