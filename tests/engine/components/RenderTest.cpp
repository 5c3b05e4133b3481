/*
 * Exercises meshes, the filters and renderers that show them, collider bounds, sorting layers,
 * materials and primitives. Most checks put known local coordinates through a known transform and
 * compare the result with bounds or vertices worked out by hand. The others pin the rules for
 * shared state: when a filter stops sharing its mesh, which lists a mesh keeps when its vertices
 * change, and what lookups by an unknown name return. Tests that create game objects hold a
 * Testing::World for as long as they run; the plain mesh and material tests need none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
// Compares corner by corner with a tolerance, since turned and scaled corners carry rounding
// error. The trace puts the name of the case into each failure message.
void ExpectBounds(const Bounds& b, Vector3 min, Vector3 max, const std::string& what = {}) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(b.min().x, min.x, 1e-4f);
    EXPECT_NEAR(b.min().y, min.y, 1e-4f);
    EXPECT_NEAR(b.min().z, min.z, 1e-4f);
    EXPECT_NEAR(b.max().x, max.x, 1e-4f);
    EXPECT_NEAR(b.max().y, max.y, 1e-4f);
    EXPECT_NEAR(b.max().z, max.z, 1e-4f);
}

// The extents differ in sign and size between the axes (x 0 to 2, y 0 to 1, z -1 to 0), so a
// swapped or mirrored axis shows in the bounds.
std::shared_ptr<Mesh> Triangle() {
    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, -1}});
    mesh->triangles = {0, 1, 2};
    return mesh;
}

// googletest builds a new fixture for each test, so objects made in one test do not reach the
// next.
class RenderTest : public ::testing::Test {
protected:
    Testing::World world;
};
} // namespace

TEST(Mesh, BoundsFollowTheVerticesAndColoursMustMatchThem) {
    auto mesh = Triangle();
    ExpectBounds(mesh->bounds, {0, 0, -1}, {2, 1, 0});

    mesh->SetColors32({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}});
    ASSERT_EQ(mesh->colors32().size(), 3u);

    LogCapture log;
    // A list of the wrong length is refused whole: one error is logged and the three earlier
    // colours stay as they were.
    mesh->SetColors32({{0, 0, 0, 0}}); // one colour for three vertices
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(mesh->colors32().size(), 3u);
    EXPECT_EQ(mesh->colors32()[0], (Color32{1, 2, 3, 4}));

    mesh->SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}); // same count: colours stay
    EXPECT_EQ(mesh->colors32().size(), 3u);
    mesh->SetVertices({{0, 0, 0}, {1, 1, 1}}); // another count: they no longer fit
    EXPECT_TRUE(mesh->colors32().empty());
    // The bounds are worked out anew and not merely grown: the corner at (2, 2, 2) from the
    // previous vertices no longer counts.
    ExpectBounds(mesh->bounds, {0, 0, 0}, {1, 1, 1});
}

// The first call of mesh() copies the shared mesh and stores the copy in sharedMesh, so later
// calls return that same copy and edits through it stay with this filter.
TEST_F(RenderTest, AFilterGetsItsOwnMeshOnFirstAccess) {
    auto shared = Triangle();
    auto* a = GameObject::Create("a")->AddComponent<MeshFilter>();
    auto* b = GameObject::Create("b")->AddComponent<MeshFilter>();
    a->sharedMesh = shared;
    b->sharedMesh = shared;

    auto own = a->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "tri Instance");
    EXPECT_EQ(a->mesh(), own);
    EXPECT_EQ(a->sharedMesh, own);
    own->SetColors32({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
    EXPECT_TRUE(shared->colors32().empty()); // the other holder's mesh is untouched
    EXPECT_EQ(b->sharedMesh, shared);

    // A copy of the object shares the mesh until it asks for its own.
    GameObject* copy = Instantiate(a->gameObject());
    auto* copied = copy->GetComponent<MeshFilter>();
    EXPECT_EQ(copied->sharedMesh, own);
    // The mesh is already an instance, yet the copied filter still makes another. What counts is
    // whether this filter has made its own, not whether the mesh was once copied.
    EXPECT_NE(copied->mesh(), own);

    // No mesh at all: a new empty one.
    auto* empty = GameObject::Create("empty")->AddComponent<MeshFilter>();
    ASSERT_TRUE(empty->mesh());
    EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}

// The shape ends up at x = 10 + 2 * 1 = 12, since the parent's scale also stretches the child's
// offset. All the expected boxes below are measured from there.
TEST_F(RenderTest, WorldBoundsOfRenderersAndColliders) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* go = GameObject::Create("shape", parent->transform());
    go->transform()->SetLocalPosition({1, 0, 0});
    go->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));

    go->AddComponent<MeshFilter>()->sharedMesh = Triangle();
    auto* meshRenderer = go->AddComponent<MeshRenderer>();
    // Local x -> world -z, local z -> world x, all doubled, around (12, 0, 0).
    ExpectBounds(meshRenderer->bounds(), {10, 0, -4}, {12, 2, 0}, "mesh renderer");

    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {3, -1, 2}});
    ExpectBounds(line->bounds(), {0, -1, 0}, {3, 0, 2}, "line in world space");
    line->useWorldSpace = false;
    // The same two points now go through the transform: (3, -1, 2) is doubled to (6, -2, 4),
    // turned to (4, -2, -6) and moved to (16, -2, -6).
    ExpectBounds(line->bounds(), {12, -2, -6}, {16, 0, 0}, "line in local space");

    struct Case {
        Collider* collider;
        Vector3 min, max;
        const char* what;
    };
    // The box's centre lands at (12, 2, 0). Its half size (0.5, 1, 1.5) doubles to (1, 2, 3), and
    // the quarter turn swaps x and z, which gives 12 ± 3, 2 ± 2 and 0 ± 1.
    auto* box = go->AddComponent<BoxCollider>();
    box->center = {0, 1, 0};
    box->size = {1, 2, 3};
    auto* sphere = go->AddComponent<SphereCollider>();
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->direction = 0; // along local x, world z
    auto* meshCollider = go->AddComponent<MeshCollider>();
    meshCollider->sharedMesh = Triangle();
    // Without a mesh the bounds shrink to a point at the object's position, not at the world
    // origin.
    auto* unshaped = go->AddComponent<MeshCollider>();
    const Case cases[] = {
        {box, {9, 0, -1}, {15, 4, 1}, "box"},
        {sphere, {11, -1, -1}, {13, 1, 1}, "sphere"},
        {capsule, {11, -1, -2}, {13, 1, 2}, "capsule"},
        {meshCollider, {10, 0, -4}, {12, 2, 0}, "mesh collider"},
        {unshaped, {12, 0, 0}, {12, 0, 0}, "mesh collider without a mesh"},
    };
    for (const auto& c : cases) {
        ExpectBounds(c.collider->bounds(), c.min, c.max, c.what);
    }
    // Switching a collider off leaves its bounds readable and unchanged.
    box->SetEnabled(false);
    ExpectBounds(box->bounds(), {9, 0, -1}, {15, 4, 1}, "disabled box");
}

// Defining a name twice yields the same id. "Default" is 0, a defined layer is above 0, and -1
// marks an unknown name.
TEST_F(RenderTest, SortingLayersByName) {
    int front = SortingLayer::Define("RenderTest Front");
    EXPECT_GT(front, 0);
    EXPECT_EQ(SortingLayer::Define("RenderTest Front"), front);
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::NameToID("RenderTest Nowhere"), -1);
    EXPECT_EQ(SortingLayer::IDToName(front), "RenderTest Front");

    auto* renderer = GameObject::Create("r")->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sortingLayerName(), "Default");
    renderer->SetSortingLayerName("RenderTest Front");
    EXPECT_EQ(renderer->sortingLayerName(), "RenderTest Front");
    EXPECT_EQ(renderer->sortingLayerID(), front);

    LogCapture log;
    // An unknown name does not leave the renderer on its previous layer: it drops back to
    // "Default" and the log names the missing layer.
    renderer->SetSortingLayerName("RenderTest Nowhere");
    EXPECT_EQ(renderer->sortingLayerName(), "Default");
    EXPECT_TRUE(log.Contains("RenderTest Nowhere"));
}

TEST(Material, ShadersAndPropertiesByName) {
    ASSERT_TRUE(Shader::Find("Transparent/VertexLit"));
    EXPECT_EQ(Shader::Find("Transparent/VertexLit")->name, "Transparent/VertexLit");
    EXPECT_EQ(Shader::Find("RenderTest/Missing"), nullptr);
    auto registered = Shader::Register("RenderTest/Custom");
    EXPECT_EQ(Shader::Find("RenderTest/Custom"), registered);
    // Registering a name again hands back the existing shader, so materials made from either
    // result share it.
    EXPECT_EQ(Shader::Register("RenderTest/Custom"), registered);

    Material m(registered);
    m.SetColor("_Color", Color::red());
    m.SetFloat("_Shininess", 0.25f);
    auto texture = std::make_shared<Texture>();
    m.SetTexture("_MainTex", texture);
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    EXPECT_EQ(m.GetFloat("_Shininess"), 0.25f);
    EXPECT_EQ(m.GetTexture("_MainTex"), texture);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Emission"));
    // Reading a property that was not set is no error: a colour comes back clear and a texture
    // null.
    EXPECT_EQ(m.GetColor("_Emission"), Color::clear());
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
}

TEST_F(RenderTest, PrimitivesHaveTheirMeshRendererAndCollider) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 size;
        // Lambdas without captures convert to this plain function pointer, which lets each row ask
        // for its own collider type.
        bool (*hasCollider)(GameObject*);
    };
    // The sizes are those of the mesh itself, before any scaling. A cylinder carries a capsule
    // collider, and the flat shapes, plane and quad, use mesh colliders.
    const Case cases[] = {
        {PrimitiveType::Cube,
         "Cube",
         {1, 1, 1},
         [](GameObject* g) { return g->GetComponent<BoxCollider>() != nullptr; }},
        {PrimitiveType::Sphere,
         "Sphere",
         {1, 1, 1},
         [](GameObject* g) { return g->GetComponent<SphereCollider>() != nullptr; }},
        {PrimitiveType::Capsule,
         "Capsule",
         {1, 2, 1},
         [](GameObject* g) { return g->GetComponent<CapsuleCollider>() != nullptr; }},
        {PrimitiveType::Cylinder,
         "Cylinder",
         {1, 2, 1},
         [](GameObject* g) { return g->GetComponent<CapsuleCollider>() != nullptr; }},
        {PrimitiveType::Plane,
         "Plane",
         {10, 0, 10},
         [](GameObject* g) { return g->GetComponent<MeshCollider>() != nullptr; }},
        {PrimitiveType::Quad,
         "Quad",
         {1, 1, 0},
         [](GameObject* g) { return g->GetComponent<MeshCollider>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = CreatePrimitive(c.type);
        EXPECT_EQ(go->name, c.name);
        auto* filter = go->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        const Mesh& mesh = *filter->sharedMesh;
        Vector3 size = mesh.bounds.size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_GT(mesh.vertexCount(), 0);
        // Indices come in threes, one triple to a triangle, and each must name an existing vertex.
        ASSERT_EQ(mesh.triangles.size() % 3, 0u);
        for (int index : mesh.triangles) {
            ASSERT_GE(index, 0);
            ASSERT_LT(index, mesh.vertexCount());
        }
        auto* renderer = go->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial());
        EXPECT_TRUE(c.hasCollider(go));
        // Primitives of a kind share their mesh.
        EXPECT_EQ(CreatePrimitive(c.type)->GetComponent<MeshFilter>()->sharedMesh, filter->sharedMesh);
    }
}

// Merging appends each mesh's vertices after those before it, moves them by the given transform
// and shifts the indices to match.
TEST(MeshCombine, MeshesMergeInWorldSpaceWithTheirListsFilledWhereOneLacksThem) {
    Engine::Testing::World world;
    auto quad = [](bool coloured) {
        auto mesh = Engine::Mesh::Create("quad");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
        mesh->triangles = {0, 2, 1, 1, 2, 3};
        if (coloured) {
            mesh->SetColors32(std::vector<Engine::Color32>(4, Engine::Color32{10, 20, 30, 40}));
        }
        return mesh;
    };
    Engine::GameObject* moved = Engine::GameObject::Create("Moved");
    moved->transform()->SetPosition({10, 0, 0});
    auto merged = Engine::Mesh::Create("merged");
    // A null transform leaves the vertices where they are, and an entry without a mesh adds
    // nothing, so two quads of four vertices make eight.
    merged->CombineMeshes({{quad(true), nullptr}, {quad(false), moved->transform()}, {nullptr, nullptr}});
    ASSERT_EQ(merged->vertexCount(), 8);
    // Vertex 5 is vertex 1 of the second quad: (1, 0, 0) moved by 10 along x. That quad's indices
    // are likewise raised by 4, so 0, 2, 1 becomes 4, 6, 5.
    EXPECT_EQ(merged->vertices()[5], (Engine::Vector3{11, 0, 0}));
    EXPECT_EQ(merged->triangles, (std::vector<int>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}));
    ASSERT_EQ(merged->colors32().size(), 8u);
    EXPECT_EQ(merged->colors32()[0], (Engine::Color32{10, 20, 30, 40}));
    EXPECT_EQ(merged->colors32()[4], (Engine::Color32{255, 255, 255, 255})) << "white where a mesh had none";
    EXPECT_TRUE(merged->uv().empty()) << "no mesh had coordinates";
    EXPECT_EQ(merged->bounds.min(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(merged->bounds.max(), (Engine::Vector3{11, 0, 1}));
    merged->RecalculateNormals();
    // Both quads face up: (0,0,0) (0,0,1) (1,0,0) winds towards +y.
    for (const Engine::Vector3& n : merged->normals()) {
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    }
    // A list of another length is refused and leaves what was there.
    merged->SetUVs(std::vector<Engine::Vector2>(3));
    EXPECT_TRUE(merged->uv().empty());
}

// RecalculateNormals answers for the vertices present when it is called, even if the normals are
// first read after a later change. Each block puts a different change between the call and the
// reading.
TEST(MeshNormals, RecalculatedNormalsFollowTheVerticesOfTheirCallWhateverIsSetAfter) {
    // A quad in the ground plane faces up; the same quad stood on its edge faces along z.
    const std::vector<Engine::Vector3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    const std::vector<Engine::Vector3> upright = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    auto quad = [&] {
        auto mesh = Engine::Mesh::Create("quad");
        mesh->SetVertices(flat);
        mesh->triangles = {0, 2, 1, 1, 2, 3};
        return mesh;
    };
    // The limit is on the squared length, so 1e-12 allows a difference of about 1e-6. The count at
    // the end matters because an empty list would otherwise pass the loop.
    auto allAre = [](const std::vector<Engine::Vector3>& normals, Engine::Vector3 want) {
        for (const Engine::Vector3& n : normals) {
            if ((n - want).sqrMagnitude() > 1e-12f) {
                return false;
            }
        }
        return normals.size() == 4;
    };
    {
        auto mesh = quad();
        mesh->RecalculateNormals();
        EXPECT_TRUE(allAre(mesh->normals(), {0, 1, 0}));
    }
    {
        // New vertices of the same count keep the normals worked out for the old ones.
        auto mesh = quad();
        mesh->RecalculateNormals();
        mesh->SetVertices(upright);
        EXPECT_TRUE(allAre(mesh->normals(), {0, 1, 0}));
        mesh->RecalculateNormals();
        // Only a second call takes up the new vertices. The first triangle, (0,0,0) (0,1,0)
        // (1,0,0), has edges whose cross product, (0,1,0) by (1,0,0), is (0, 0, -1).
        EXPECT_TRUE(allAre(mesh->normals(), {0, 0, -1}));
    }
    {
        // Normals set after the call replace it; a refused list leaves it standing.
        auto mesh = quad();
        mesh->RecalculateNormals();
        mesh->SetNormals(std::vector<Engine::Vector3>(4, Engine::Vector3{1, 0, 0}));
        EXPECT_TRUE(allAre(mesh->normals(), {1, 0, 0}));
        mesh->RecalculateNormals();
        // Three normals do not fit four vertices, so the list is turned away and the recalculated
        // normals are still what is read.
        mesh->SetNormals(std::vector<Engine::Vector3>(3, Engine::Vector3{1, 0, 0}));
        EXPECT_TRUE(allAre(mesh->normals(), {0, 1, 0}));
    }
    {
        // Cleared after the call: no normals at all.
        auto mesh = quad();
        mesh->RecalculateNormals();
        // Clearing must also drop a recalculation asked for earlier, or normals would reappear on
        // a mesh without vertices.
        mesh->Clear();
        EXPECT_TRUE(mesh->normals().empty());
    }
}
