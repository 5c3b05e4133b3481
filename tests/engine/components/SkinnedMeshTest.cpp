// Skinned meshes bound to a model's skeleton by bone name, merged into fewer meshes (and the merge
// undone), and level-of-detail groups fitted around their renderers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/LODGroup.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/SkinnedMeshMerger.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using namespace Engine;

// Builds a small bone hierarchy and checks bone binding, mesh merging and level-of-detail bounds
// against figures that can be worked out by hand. Skeleton supplies objects with repeated names,
// and Piece hangs one-triangle skinned meshes under a model, where a merger on that model gathers
// them. Every test creates its Testing::World before any object. Plain pointers serve for objects
// that stay alive, while a Ref is used to see that a destroyed one is gone.
GameObject* Child(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent->transform());
}

// Model
//   Decoy_Head            (outside the skeleton)
//   Rig
//     Puppet
//       Puppet_Pelvis
//         Puppet_Head     (inactive)
//       Puppet_Pelvis     (a second one, later in hierarchy order)
struct Skeleton {
    // The members initialise in the order they are declared and each child needs its parent's
    // pointer, so a child must stay below its parent in this list.
    GameObject* model = GameObject::Create("Model");
    // Shares its name with the real head and comes earlier under the model, so a search that
    // started at the model instead of at Puppet would bind this one.
    GameObject* decoy = Child(model, "Puppet_Head");
    GameObject* rig = Child(model, "Rig");
    GameObject* puppet = Child(rig, "Puppet");
    GameObject* pelvis = Child(puppet, "Puppet_Pelvis");
    GameObject* head = Child(pelvis, "Puppet_Head");
    GameObject* pelvis2 = Child(puppet, "Puppet_Pelvis");
    Skeleton() { head->SetActive(false); }
};

// Three vertices and three indices, spanning 0 to 1 in x and y. The tests rely on this: merged
// index counts are three per piece, and the bounds test adds 1 to each position.
std::shared_ptr<Mesh> Triangle(const std::string& name) {
    auto mesh = Mesh::Create(name);
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->triangles = {0, 1, 2};
    return mesh;
}

SkinnedMesh* Piece(GameObject* model, const std::string& name, std::shared_ptr<Material> material,
                   std::vector<Ref<Transform>> bones, Transform* root) {
    auto* mesh = Child(model, name)->AddComponent<SkinnedMesh>();
    mesh->sharedMesh = Triangle(name);
    mesh->SetSharedMaterial(std::move(material));
    mesh->bones = std::move(bones);
    mesh->rootBone = root;
    return mesh;
}

} // namespace

TEST(SkinnedMeshBones, BonesAreBoundByNameUnderPuppetInactiveIncludedFirstInHierarchyOrder) {
    Testing::World world;
    Skeleton s;
    auto* mesh = GameObject::Create("LOD1_Arm")->AddComponent<SkinnedMesh>();
    LogCapture log;
    // The names are deliberately not in hierarchy order, as the slots must follow this list. One
    // missing name does not make the call fail.
    EXPECT_TRUE(mesh->BindBonesByName({"Puppet_Head", "Puppet", "Puppet_Pelvis", "Puppet_Tail"},
                                      *s.model->transform()));
    ASSERT_EQ(mesh->bones.size(), 4u);
    EXPECT_EQ(mesh->bones[0].Get(), s.head->transform());
    EXPECT_EQ(mesh->bones[1].Get(), s.puppet->transform());
    EXPECT_EQ(mesh->bones[2].Get(), s.pelvis->transform());
    // The missing bone keeps an empty slot, so the indices of the other bones do not shift.
    EXPECT_EQ(mesh->bones[3].Get(), nullptr);
    EXPECT_EQ(mesh->BoneNames(), (std::vector<std::string>{"Puppet_Head", "Puppet", "Puppet_Pelvis", ""}));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("DATA ERROR"));
    EXPECT_TRUE(log.Contains("Puppet_Tail"));
}

TEST(SkinnedMeshBones, AModelWithoutPuppetLeavesEveryBoneAbsentWithADataError) {
    Testing::World world;
    GameObject* model = GameObject::Create("Model");
    Child(model, "Puppet_Head");
    auto* mesh = GameObject::Create("Band")->AddComponent<SkinnedMesh>();
    // A bone left from before: the failed bind must replace the old list, giving two empty slots
    // instead of this one entry.
    mesh->bones = {model->transform()};
    LogCapture log;
    EXPECT_FALSE(mesh->BindBonesByName({"Puppet_Head", "Puppet"}, *model->transform()));
    ASSERT_EQ(mesh->bones.size(), 2u);
    EXPECT_EQ(mesh->bones[0].Get(), nullptr);
    EXPECT_EQ(mesh->bones[1].Get(), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR"));
    EXPECT_TRUE(log.Contains("Puppet"));
}

TEST(SkinnedMeshMerger, MergesByMaterialUnderTheMergeNameSwitchingSourcesOffAndUndoes) {
    Testing::World world;
    Skeleton s;
    // Both materials use the same shader, so the two parts of the result show that pieces are
    // grouped by material object and not by shader.
    auto skin = std::make_shared<Material>(Shader::Find("Standard"));
    auto cloth = std::make_shared<Material>(Shader::Find("Standard"));
    Transform* pelvis = s.pelvis->transform();
    Transform* head = s.head->transform();
    SkinnedMesh* arm = Piece(s.model, "LOD1_Arm", skin, {pelvis}, pelvis);
    SkinnedMesh* shirt = Piece(s.model, "LOD1_Shirt", cloth, {pelvis, head}, pelvis);
    // The leg's root is the head while the others use the pelvis, so this merge depends on
    // allowDifferentRootBones.
    SkinnedMesh* leg = Piece(s.model, "LOD1_Leg", skin, {head}, head);
    SkinnedMesh* uniform = Piece(s.model, "LOD1_Uniform", cloth, {pelvis}, pelvis);
    SkinnedMesh* hidden = Piece(s.model, "LOD1_Glove", skin, {pelvis}, pelvis);
    hidden->gameObject()->SetActive(false);
    // Here the component is off but its object stays active, unlike the glove, whose object is
    // inactive. The merge must pass over both.
    SkinnedMesh* off = Piece(s.model, "LOD1_Sock", skin, {pelvis}, pelvis);
    off->SetEnabled(false);

    auto* merger = s.model->AddComponent<SkinnedMeshMerger>();
    merger->allowDifferentRootBones = true;
    merger->logToConsole = false;
    merger->mergeName = "Combined_LOD1_Body";
    merger->leaveOut = {uniform->gameObject()};
    ASSERT_TRUE(merger->Merge());

    SkinnedMesh* result = merger->result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->gameObject()->name, "Combined_LOD1_Body");
    EXPECT_EQ(result->transform()->parent(), s.model->transform());
    // Skin first (arm, leg), then cloth (shirt): two parts, three triangles.
    EXPECT_EQ(merger->subMeshCount(), 2);
    EXPECT_EQ(merger->triangleIndexCount(), 9);
    // Each piece's 0, 1, 2 is shifted by the vertices placed before it: the arm keeps 0 to 2, the
    // leg becomes 3 to 5 and the shirt 6 to 8.
    EXPECT_EQ(result->sharedMesh->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(result->sharedMaterials.size(), 2u);
    EXPECT_EQ(result->sharedMaterials[0], skin);
    EXPECT_EQ(result->sharedMaterials[1], cloth);
    // The three sources list four bones between them, pelvis and head twice each; the merged list
    // holds each one once.
    ASSERT_EQ(result->bones.size(), 2u);
    EXPECT_EQ(result->bones[0].Get(), pelvis);
    EXPECT_EQ(result->bones[1].Get(), head);
    EXPECT_FALSE(merger->resultIsStatic());
    for (SkinnedMesh* source : {arm, shirt, leg}) {
        EXPECT_FALSE(source->gameObject()->activeInHierarchy()) << source->gameObject()->name;
    }
    EXPECT_TRUE(uniform->gameObject()->activeInHierarchy());
    // Only objects whose mesh went into the merge are switched off, so the sock's object stays
    // active.
    EXPECT_TRUE(off->gameObject()->activeInHierarchy());
    // A merger that already has a result refuses to merge again.
    EXPECT_FALSE(merger->Merge());

    // A second merger leaves the first one's merged mesh alone.
    auto* acc = s.model->AddComponent<SkinnedMeshMerger>();
    acc->allowDifferentRootBones = true;
    acc->logToConsole = false;
    acc->mergeName = "Combined_LOD1_Acc";
    ASSERT_TRUE(acc->Merge());
    // Only the uniform is left to take, because the first merge switched its sources off. Taking
    // in the merged mesh too would give 12 indices.
    EXPECT_EQ(acc->triangleIndexCount(), 3);
    EXPECT_TRUE(result->gameObject()->activeInHierarchy());
    EXPECT_FALSE(uniform->gameObject()->activeInHierarchy());

    // Held as a Ref, since the object is destroyed by the undo and a plain pointer could not be
    // tested afterwards.
    Ref<GameObject> merged = result->gameObject();
    merger->Undo();
    world.Step();
    EXPECT_EQ(merged.Get(), nullptr);
    EXPECT_EQ(merger->result(), nullptr);
    EXPECT_EQ(merger->triangleIndexCount(), 0);
    for (SkinnedMesh* source : {arm, shirt, leg}) {
        EXPECT_TRUE(source->gameObject()->activeInHierarchy()) << source->gameObject()->name;
    }
    // Undo wakes only what the merge had switched off; the glove was inactive beforehand and stays
    // so.
    EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
}

TEST(SkinnedMeshMerger, RefusesDifferentRootBonesUnlessAllowedAndReportsBonelessResultsAsStatic) {
    Testing::World world;
    Skeleton s;
    auto skin = std::make_shared<Material>(Shader::Find("Standard"));
    Piece(s.model, "A", skin, {s.pelvis->transform()}, s.pelvis->transform());
    SkinnedMesh* b = Piece(s.model, "B", skin, {}, s.head->transform());
    auto* merger = s.model->AddComponent<SkinnedMeshMerger>();
    LogCapture log;
    EXPECT_FALSE(merger->Merge());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // A refused merge leaves its sources switched on.
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());

    GameObject* still = GameObject::Create("Still");
    // Both roots are null and therefore equal, so no permission for different roots is needed.
    // With no bones in either piece the result counts as static.
    Piece(still, "C", skin, {}, nullptr);
    Piece(still, "D", skin, {}, nullptr);
    auto* flat = still->AddComponent<SkinnedMeshMerger>();
    flat->logToConsole = false;
    ASSERT_TRUE(flat->Merge());
    EXPECT_TRUE(flat->resultIsStatic());
    EXPECT_EQ(flat->subMeshCount(), 1);

    GameObject* empty = GameObject::Create("Empty");
    EXPECT_FALSE(empty->AddComponent<SkinnedMeshMerger>()->Merge());
}

TEST(LODGroupBounds, FitsAroundTheLiveRenderersOfEveryLevel) {
    Testing::World world;
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetPosition({10, 0, 0});
    auto* group = model->AddComponent<LODGroup>();
    group->RecalculateBounds();
    EXPECT_EQ(group->size, 1.0f);

    // Places a unit triangle at a world position: the model already stands at x = 10, and the
    // boxes are given their x on the same scale.
    auto boxAt = [&](Vector3 at) {
        GameObject* go = Child(model, "Box");
        go->transform()->SetPosition(at);
        auto* filter = go->AddComponent<MeshFilter>();
        filter->sharedMesh = Triangle("t");
        return go->AddComponent<MeshRenderer>();
    };
    MeshRenderer* near = boxAt({10, 0, 0});
    MeshRenderer* far = boxAt({10, 4, 0});
    MeshRenderer* gone = boxAt({40, 0, 0});
    group->SetLODs({LOD{0.5f, {near, gone}}, LOD{0.1f, {far}}});
    // Destroyed at once, so the level still lists a renderer that no longer exists when the bounds
    // are fitted. Counting it would stretch the width to 31, from x = 10 to 41.
    Object::DestroyImmediate(gone->gameObject());
    group->RecalculateBounds();
    // The live triangles cover x from 10 to 11 and y from 0 to 5, and the size is the longer side.
    EXPECT_FLOAT_EQ(group->size, 5.0f);
    // The centre is (10.5, 2.5) in the world; taking off the model's position (10, 0) leaves (0.5,
    // 2.5).
    EXPECT_FLOAT_EQ(group->localReferencePoint.x, 0.5f);
    EXPECT_FLOAT_EQ(group->localReferencePoint.y, 2.5f);
}
