// The track's static meshes merged by material, and the developer switch that swaps shaders for
// the mobile ones.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/fx/VisualComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "modes/racing/track/ZUBatchController.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Checks ZUBatchController on small scenes built by hand. Prop hangs cubes that share the rock or
// grass material below a root object; a test then calls the controller and reads both its result
// lists and the scene objects it changed. Merges are read back through CombinedObjects, shadow
// switches through ShadowStates and the RendererShadows components, and shader swaps through the
// material pointers the test kept. The world is declared before the batch object, so it is set up
// first and torn down last. The shadow test also sets the static viewerTrackParent, which outlives
// a single test and has to be reset.
struct Batching : ::testing::Test {
    Engine::Testing::World world;
    ZUBatchController* batch = GameObject::Create("Batch")->AddComponent<ZUBatchController>();
    std::shared_ptr<Engine::Material> rock = Material("Rock");
    std::shared_ptr<Engine::Material> grass = Material("Grass");

    // The name matters: a merged object is called after its material, so "Rock" comes back as
    // "combined[Rock]".
    static std::shared_ptr<Engine::Material> Material(const std::string& name) {
        auto m = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
        m->name = name;
        return m;
    }
    // A unit cube mesh object at the position, below the parent.
    static GameObject* Prop(const std::string& name, GameObject* parent, Vector3 at,
                            std::shared_ptr<Engine::Material> material, bool withMesh = true) {
        GameObject* go = GameObject::Create(name, parent->transform());
        // Set after parenting and in world space, so a prop at {103, -4, 31} stands there whatever
        // the position and rotation of its parent. The parent must not be null.
        go->transform()->SetPosition(at);
        // Without a mesh the object still gets a renderer and a material, so it is a candidate for
        // a merge that has no vertices to give.
        if (withMesh) {
            go->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::BuiltInMesh("Cube");
        }
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }
    // Keeps the order of the list, so comparing the result also checks which material comes first.
    static std::vector<std::string> Names(const ZUBatchController& b) {
        std::vector<std::string> out;
        for (const auto& go : b.CombinedObjects()) {
            out.push_back(go->name);
        }
        return out;
    }
};

// Seven children, of which three merge. The others show one reason each to stay: an Animator above
// the prop, a name without the props_ or terrain_ prefix, no mesh, and a scrolling texture.
TEST_F(Batching, StaticPropsAndTerrainMergeByMaterialAndAnimatedOnesStay) {
    GameObject* track = GameObject::Create("Track");
    GameObject* rockA = Prop("props_rock", track, {1, 0, 0}, rock);
    GameObject* hill = Prop("terrain_hill", track, {5, 0, 0}, rock);
    GameObject* field = Prop("terrain_field", track, {0, 0, 9}, grass);
    GameObject* flagPole = GameObject::Create("Pole", track->transform());
    // The animator sits on the pole and not on the flag, so the merge has to look at the ancestors
    // as well.
    flagPole->AddComponent<Engine::Animator>();
    GameObject* flag = Prop("props_flag", flagPole, {2, 3, 0}, rock);
    GameObject* sign = Prop("sign", track, {0, 0, 0}, rock);
    GameObject* bare = Prop("props_nomesh", track, {0, 0, 0}, grass, false);
    GameObject* river = Prop("terrain_river", track, {0, 0, 4}, rock);
    river->AddComponent<UVScrollScript>();

    batch->CombineMeshes(track);
    EXPECT_EQ(Names(*batch), (std::vector<std::string>{"combined[Rock]", "combined[Grass]"}));
    // The sources are switched off and not destroyed; otherwise they would be drawn a second time
    // on top of the merged mesh.
    for (GameObject* source : {rockA, hill, field}) {
        EXPECT_FALSE(source->activeSelf()) << source->name;
    }
    for (GameObject* left : {flag, sign, river}) {
        EXPECT_TRUE(left->activeSelf()) << left->name << " is not merged";
    }
    EXPECT_TRUE(bare->activeSelf()) << "no mesh to merge";
    GameObject* rocks = batch->CombinedObjects()[0].Get();
    // The source now hangs below its merged object and shares its lifetime, which the second merge
    // further down depends on.
    EXPECT_EQ(rockA->transform()->parent(), rocks->transform());
    const auto& merged = rocks->GetComponent<Engine::MeshFilter>()->sharedMesh;
    // rockA and hill are two cubes, and their vertices are appended without joining equal ones.
    EXPECT_EQ(merged->vertexCount(), 2 * Engine::BuiltInMesh("Cube")->vertexCount());
    // 16-bit indices reach no further than 65536 vertices, which a merged track can exceed.
    EXPECT_EQ(merged->indexFormat, Engine::Mesh::IndexFormat::UInt32);
    EXPECT_EQ(rocks->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), rock);
    EXPECT_EQ(batch->CombinedObjects()[1]->GetComponent<Engine::MeshFilter>()->sharedMesh->vertexCount(),
              Engine::BuiltInMesh("Cube")->vertexCount())
        << "the mesh-less prop adds nothing";

    // A second merge first destroys the first one's objects, and with them the sources held
    // below them: only the prop without a mesh is left to merge.
    batch->CombineMeshes(track);
    EXPECT_EQ(Names(*batch), (std::vector<std::string>{"combined[Grass]"}));
    // The first merge turns seven children into six: three sources move below two new objects. The
    // second removes those two and adds one, 6 - 2 + 1 = 5.
    EXPECT_EQ(track->transform()->childCount(), 5) << "pole, sign, bare prop, river and one merged object";
}

// The track's shadows switched off save each renderer's settings first, inactive ones included;
// switching back gives each its saved settings. A switch-off saves afresh, so after two the
// second one's (already off) settings come back. A renderer without a saved entry is left alone.
TEST_F(Batching, TrackShadowsSwitchOffSavedAndComeBack) {
    GameObject* track = GameObject::Create("TrackParent");
    // The parent pointer is static. The guard clears it even when an ASSERT leaves the test early,
    // so no later test sees a track that is gone.
    struct Restore {
        ~Restore() { ZUBatchController::viewerTrackParent.Reset(); }
    } restore;
    ZUBatchController::viewerTrackParent.Reset(track->transform());
    using Engine::RendererShadows;
    using Cast = RendererShadows::Cast;
    GameObject* treeObject = Prop("tree", track, {}, rock);
    auto* tree = treeObject->AddComponent<RendererShadows>();
    // Differs from the default On, so a restore that merely wrote the defaults would be noticed.
    tree->castShadows = Cast::TwoSided;
    GameObject* hidden = Prop("hidden", track, {}, rock);
    auto* ground = hidden->AddComponent<RendererShadows>();
    ground->receivesShadows = false;
    hidden->SetActive(false);
    GameObject* plain = Prop("plain", track, {}, rock); // no settings of its own: the defaults

    batch->DisableBGShadow(true);
    ASSERT_EQ(batch->ShadowStates().size(), 3u);
    for (GameObject* go : {treeObject, hidden, plain}) {
        // plain had no RendererShadows of its own, so the switch-off must have added one to it.
        auto* s = go->GetComponent<RendererShadows>();
        ASSERT_TRUE(s) << go->name;
        EXPECT_EQ(s->castShadows, Cast::Off) << go->name;
        EXPECT_FALSE(s->receivesShadows) << go->name;
    }
    // Added between the two switches, so it has no saved entry and must keep OnlyShadow.
    auto* late = Prop("late", track, {}, rock)->AddComponent<RendererShadows>();
    late->castShadows = Cast::OnlyShadow;
    batch->DisableBGShadow(false);
    EXPECT_EQ(tree->castShadows, Cast::TwoSided);
    EXPECT_TRUE(tree->receivesShadows);
    EXPECT_EQ(ground->castShadows, Cast::On);
    EXPECT_FALSE(ground->receivesShadows);
    EXPECT_EQ(plain->GetComponent<RendererShadows>()->castShadows, Cast::On);
    EXPECT_TRUE(plain->GetComponent<RendererShadows>()->receivesShadows);
    EXPECT_EQ(late->castShadows, Cast::OnlyShadow) << "nothing saved for it";

    batch->DisableBGShadow(true);
    batch->DisableBGShadow(true);
    batch->DisableBGShadow(false);
    EXPECT_EQ(tree->castShadows, Cast::Off);
    EXPECT_FALSE(tree->receivesShadows);

    // Without a race the karts' switch finds nothing to switch.
    batch->DisableCarShadow(true);
    EXPECT_TRUE(batch->ShadowStatesCar().empty());
}

// The parent is moved and turned and one prop has a rotation of its own, so leaving out any of
// these transforms in the merge would shift vertices visibly.
TEST_F(Batching, AMergeUnderAParentAwayFromTheOriginLeavesEveryVertexInPlace) {
    GameObject* track = GameObject::Create("Track");
    track->transform()->SetPosition({100, -4, 30});
    track->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    GameObject* a = Prop("props_a", track, {103, -4, 31}, rock);
    a->transform()->SetRotation(Engine::Quaternion::Euler(0, 30, 0));
    GameObject* b = Prop("props_b", track, {90, 2, 25}, rock);
    std::vector<Vector3> before;
    for (GameObject* go : {a, b}) {
        // World positions are taken before the merge, which moves the sources. They are gathered
        // in the order a, b because the merged vertices are compared index by index.
        for (const Vector3& v : go->GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
            before.push_back(go->transform()->TransformPoint(v));
        }
    }
    batch->CombineMeshes(track);
    GameObject* combined = batch->CombinedObjects().at(0).Get();
    EXPECT_EQ(combined->transform()->parent(), track->transform());
    const auto& merged = combined->GetComponent<Engine::MeshFilter>()->sharedMesh;
    // Stops the test on a wrong count, since the loop below indexes the merged vertices by the old
    // size.
    ASSERT_EQ(std::size_t(merged->vertexCount()), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Vector3 shown = combined->transform()->TransformPoint(merged->vertices()[i]);
        EXPECT_NEAR((shown - before[i]).magnitude(), 0.0f, 1e-3f) << i;
    }
}

TEST_F(Batching, ShadersSwapByNameAndFlagsAndComeBack) {
    // A swap needs its target shader to exist. These four do; the target of the vertex-lit case is
    // left unregistered, so that material keeps its shader.
    for (const char* name : {ZUBatchController::kMobileDiffuse, ZUBatchController::kMobileBumpedDiffuse,
                             ZUBatchController::kMobileBumpedSpecular, ZUBatchController::kUnlitCutout}) {
        Engine::Shader::Register(name);
    }
    Engine::Shader::Register("Legacy/Diffuse");
    Engine::Shader::Register("Legacy/VertexLit");
    struct Case {
        const char* what;
        const char* shader;
        std::function<void(Engine::Material&)> setUp;
        const char* after;
    };
    // The lambdas below capture this by reference, so it has to outlive the cases.
    auto texture = std::make_shared<Engine::Texture>();
    const std::vector<Case> cases = {
        {"plain standard", "Standard", [](Engine::Material&) {}, ZUBatchController::kMobileDiffuse},
        {"standard with a normal map", "Standard", [&](Engine::Material& m) { m.SetTexture("_BumpMap", texture); },
         ZUBatchController::kMobileBumpedDiffuse},
        {"standard with normal and gloss maps", "Standard",
         [&](Engine::Material& m) {
             m.SetTexture("_BumpMap", texture);
             m.SetTexture("_MetallicGlossMap", texture);
         },
         ZUBatchController::kMobileBumpedSpecular},
        {"standard cutout", "Standard", [](Engine::Material& m) { m.SetFloat("_Mode", 1); },
         ZUBatchController::kUnlitCutout},
        {"standard emission", "Standard", [](Engine::Material& m) { m.EnableKeyword("_EMISSION"); },
         ZUBatchController::kMobileBumpedSpecular},
        {"legacy vertex-lit, whose new shader is not there", "Legacy/VertexLit", [](Engine::Material&) {},
         "Legacy/VertexLit"},
        {"standard cutout with a normal map matches no entry", "Standard",
         [&](Engine::Material& m) {
             m.SetFloat("_Mode", 1);
             m.SetTexture("_BumpMap", texture);
         },
         "Standard"},
        {"legacy diffuse", "Legacy/Diffuse", [](Engine::Material&) {}, ZUBatchController::kMobileDiffuse},
        {"a shader without an entry", "Transparent/VertexLit", [](Engine::Material&) {}, "Transparent/VertexLit"},
    };
    EXPECT_EQ(ZUBatchController::BuildShaderReplacementTable().size(), 18u);
    GameObject* root = GameObject::Create("Kart");
    std::vector<std::shared_ptr<Engine::Material>> materials;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // One material per case, because a swap changes the shared material itself and cases must
        // not affect each other.
        auto m = std::make_shared<Engine::Material>(Engine::Shader::Find(cases[i].shader));
        m->name = "m" + std::to_string(i);
        // Has to come before the swap, which picks the new shader by the maps, floats and keywords
        // found on the material.
        cases[i].setUp(*m);
        materials.push_back(m);
        Prop("part" + std::to_string(i), root, {}, m);
    }
    batch->SwapShaders({root}, true);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(materials[i]->shader->name, cases[i].after) << cases[i].what;
    }
    // The new name alone can't tell the way back: both Standard and Legacy/Diffuse became
    // kMobileDiffuse, so the original shader must have been remembered for each material.
    batch->SwapShaders({root}, false);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(materials[i]->shader->name, cases[i].shader) << cases[i].what << " swapped back";
    }
}

} // namespace
