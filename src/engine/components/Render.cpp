/*
 * Manages meshes, shaders, materials, sorting layers and renderer bounds, and builds the primitive
 * shapes. Mesh setters check their lists against the vertex count, so vertices go in first and the
 * other per-vertex lists after. Shaders, named materials, sorting layers and primitive meshes live
 * in function-local statics, made on first use and shared from then on. Meshes and materials
 * travel by shared pointer, so an edit shows on every holder; MeshFilter::mesh() and
 * Renderer::OwnMaterials() swap in copies for one object. CreatePrimitive joins these parts with a
 * collider on a new object.
 */
#include "engine/components/Render.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/components/Physics.h"
#include "engine/objects/Transform.h"

namespace Engine {

// --- meshes ------------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Pending normals belong to the old vertices, so they are worked out before those are
    // replaced. Settled any later, they would be computed from the new positions.
    if (normalsPending_) {
        SettleNormals();
    }
    vertices_ = std::move(vertices);
    FitVertexLists();
    RecalculateBounds();
}

// Drops each per-vertex list whose length no longer matches, so an index into the vertices is also
// valid in any list that is not empty. Going from 4 vertices to another 4 keeps the colours; going
// from 4 to 6 clears them.
void Mesh::FitVertexLists() {
    if (colors32_.size() != vertices_.size()) {
        colors32_.clear();
    }
    if (uv_.size() != vertices_.size()) {
        uv_.clear();
    }
    if (normals_.size() != vertices_.size()) {
        normals_.clear();
    }
}

namespace {
// An empty list passes, which is how a caller removes the texture coordinates or normals. A list
// of the wrong length is logged and refused whole, so the mesh keeps what it had.
template <class T> bool PerVertex(const Mesh& mesh, const std::vector<T>& list, const char* what) {
    if (!list.empty() && list.size() != std::size_t(mesh.vertexCount())) {
        Debug::LogError("Mesh \"" + mesh.name + "\": " + std::to_string(list.size()) + " " + what + " for " +
                        std::to_string(mesh.vertexCount()) + " vertices; they are left as they were");
        return false;
    }
    return true;
}
} // namespace

void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (PerVertex(*this, uv, "texture coordinates")) {
        uv_ = std::move(uv);
    }
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (PerVertex(*this, normals, "normals")) {
        normals_ = std::move(normals);
        // Normals given by the caller replace any still to be computed; with the flag left set, a
        // later SettleNormals would overwrite them. This holds for an empty list too, which leaves
        // the mesh without normals.
        normalsPending_ = false;
    }
}

// Sums the face normals of the triangles around each vertex, then normalises the sums. It is const
// yet writes normals_ and the pending flag, as both only cache what the vertices and triangles
// already determine.
void Mesh::SettleNormals() const {
    normalsPending_ = false;
    // The buffer is kept: meshes rebuilt every frame do not allocate.
    std::vector<Vector3> sum = std::move(normals_);
    sum.assign(vertices_.size(), Vector3::zero());
    const std::size_t n = vertices_.size();
    // Testing t + 2 avoids subtracting from an unsigned size, which would wrap on an empty list.
    // Leftover indices that make no whole triangle are ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // The triangle list is a public member that can be filled without a check, so a triangle
        // pointing outside the vertices is skipped here instead of being read out of bounds.
        if (a < 0 || b < 0 || c < 0 || std::size_t(a) >= n || std::size_t(b) >= n || std::size_t(c) >= n) {
            continue;
        }
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in the sum. Legs of 1 and 2 at a right angle add a vector of
        // length 2.
        const Vector3 face = Vector3::Cross(vertices_[std::size_t(b)] - vertices_[std::size_t(a)],
                                            vertices_[std::size_t(c)] - vertices_[std::size_t(a)]);
        for (int v : {a, b, c}) {
            sum[std::size_t(v)] = sum[std::size_t(v)] + face;
        }
    }
    for (Vector3& v : sum) {
        // The sum is zero for a vertex that no triangle uses, or whose faces are degenerate or
        // cancel out. Up stands in there, so every normal has a direction.
        v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
    }
    normals_ = std::move(sum);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles.clear();
    colors32_.clear();
    uv_.clear();
    normals_.clear();
    normalsPending_ = false;
    bounds = Bounds();
}

// Joins the parts into this mesh, replacing its contents. Everything is gathered in local lists
// before Clear, so this mesh may itself be one of the parts. Parts without a mesh are skipped, and
// a part without a transform keeps its vertices as they are.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts) {
    // A list is built if at least one part has it, and parts lacking it are then filled with
    // defaults: white, a zero coordinate, or up. Without the filling, the list would be shorter
    // than the vertices and the setters below would refuse it.
    bool colours = false, coordinates = false, withNormals = false;
    for (const CombineInstance& part : parts) {
        if (part.mesh) {
            colours = colours || !part.mesh->colors32().empty();
            coordinates = coordinates || !part.mesh->uv().empty();
            withNormals = withNormals || !part.mesh->normals().empty();
        }
    }
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<Color32> colors;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;
    for (const CombineInstance& part : parts) {
        if (!part.mesh) {
            continue;
        }
        const Mesh& m = *part.mesh;
        // Each part's indices count from its own first vertex, so they are shifted by the vertices
        // already gathered. After a first part of 4 vertices, index 2 of the second part becomes
        // 6.
        const int base = int(vertices.size());
        for (std::size_t i = 0; i < m.vertices().size(); ++i) {
            const Vector3 v = m.vertices()[i];
            vertices.push_back(part.transform ? part.transform->TransformPoint(v) : v);
            if (colours) {
                colors.push_back(m.colors32().empty() ? Color32{255, 255, 255, 255} : m.colors32()[i]);
            }
            if (coordinates) {
                uv.push_back(m.uv().empty() ? Vector2{} : m.uv()[i]);
            }
            if (withNormals) {
                const Vector3 normal = m.normals().empty() ? Vector3::up() : m.normals()[i];
                normals.push_back(part.transform ? part.transform->TransformDirection(normal) : normal);
            }
        }
        for (int index : m.triangles) {
            indices.push_back(base + index);
        }
    }
    Clear();
    // The vertices must be set before the lists below, which are checked against the vertex count;
    // straight after Clear that count is 0 and any filled list would be refused.
    SetVertices(std::move(vertices));
    triangles = std::move(indices);
    SetColors32(std::move(colors));
    SetUVs(std::move(uv));
    SetNormals(std::move(normals));
}

// Must run again after any change to the vertices, as MeshRenderer::bounds relies on the stored
// box. The corners start from the first vertex and not from zero, so a mesh far from its origin
// does not get a box stretching back to it.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds = Bounds();
        return;
    }
    // Corners first, the box once: the same box as encapsulating point by point.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
        hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
    }
    bounds = Bounds();
    bounds.SetMinMax(lo, hi);
}

void Mesh::SetColors32(std::vector<Color32> colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Debug::LogError("Mesh \"" + name + "\": " + std::to_string(colors.size()) + " vertex colours for " +
                        std::to_string(vertices_.size()) + " vertices; the colours are left as they were");
        return;
    }
    colors32_ = std::move(colors);
}

// The first call replaces sharedMesh with a copy, or with a new empty mesh if there was none, so
// edits through the result leave other users of the shared mesh alone. Later calls return that
// same copy.
std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!ownsMesh_) {
        auto own = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : Mesh::Create();
        if (sharedMesh) {
            own->name = sharedMesh->name + " Instance";
        }
        sharedMesh = std::move(own);
        ownsMesh_ = true;
    }
    return sharedMesh;
}

// --- shaders and materials -----------------------------------------------------------------------

namespace {
// The transparent comparator std::less<> lets Find look up a string_view without building a
// string. The built-in shaders are added as the map is first made, so they are there before any
// Find or Register.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shaders() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> builtIn;
        for (const char* name : {"Standard", "Transparent/VertexLit"}) {
            builtIn[name] = std::make_shared<Shader>(name);
        }
        return builtIn;
    }();
    return shaders;
}
} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

// Registering a name again returns the shader already there, so pointers handed out earlier stay
// the same as later ones.
std::shared_ptr<Shader> Shader::Register(const std::string& name) {
    auto& slot = Shaders()[name];
    if (!slot) {
        slot = std::make_shared<Shader>(name);
    }
    return slot;
}

Material::Material(std::shared_ptr<Engine::Shader> shaderIn) : shader(std::move(shaderIn)) {}

// True when the shader declares the property or the material has stored a value under it; a null
// texture that was set counts as well. A texture offset alone does not.
bool Material::HasProperty(std::string_view property) const {
    return (shader && shader->Declares(property)) || colors_.contains(property) || floats_.contains(property) || textures_.contains(property) ||
           vectors_.contains(property);
}

void Material::SetVector(std::string_view property, Vector4 value) {
    vectors_.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    colors_.insert_or_assign(std::string(property), value);
}

// A colour that was never set reads as clear, the same as one set to clear; HasProperty tells
// whether a value was stored. The other getters fall back likewise, to zero or null.
Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    offsets_.insert_or_assign(std::string(property), offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{} : it->second;
}

// One material per name, made with the Standard shader on the first request. Every caller gets the
// same object, so a change made through one shows for all of them.
std::shared_ptr<Material> Material::Shared(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> shared;
    auto& material = shared[name];
    if (!material) {
        material = std::make_shared<Material>(Shader::Find("Standard"));
        material->name = name;
    }
    return material;
}

// --- sorting layers ------------------------------------------------------------------------------

namespace {
std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
} // namespace

// An id is the layer's place in the list. Layers are only ever appended, so ids already handed out
// stay valid: Default is 0, the first new name gets 1, and defining that name again returns 1.
int SortingLayer::Define(const std::string& name) {
    int id = NameToID(name);
    if (id >= 0) {
        return id;
    }
    SortingLayers().push_back(name);
    return int(SortingLayers().size()) - 1;
}

int SortingLayer::NameToID(std::string_view name) {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : int(it - layers.begin());
}

std::string SortingLayer::IDToName(int id) {
    const auto& layers = SortingLayers();
    return id >= 0 && std::size_t(id) < layers.size() ? layers[std::size_t(id)] : std::string();
}

// --- renderers -----------------------------------------------------------------------------------

Bounds Renderer::bounds() const {
    return Bounds(transform()->position(), Vector3::zero());
}

void Renderer::SetSortingLayerName(std::string_view layerName) {
    int id = SortingLayer::NameToID(layerName);
    if (id < 0) {
        Debug::LogWarning("Unknown sorting layer \"" + std::string(layerName) + "\" on " +
                          gameObject()->name + "; using Default");
        id = 0;
    }
    sortingLayerID_ = id;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

// Shrinks the list to this single material, whatever number of slots it had before.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterials.assign(1, std::move(material));
    // The new material is shared again: the next ask for own materials copies it.
    ownsMaterials_.value = false;
}

// Copies each material in place on the first call, so sharedMaterials itself holds the copies from
// then on and sharedMaterial() returns one too. Empty slots stay null, and a material used in two
// slots becomes two separate copies. Textures are held by pointer, so the copies still share them.
const std::vector<std::shared_ptr<Material>>& Renderer::OwnMaterials() {
    if (!ownsMaterials_.value) {
        for (auto& material : sharedMaterials) {
            if (material) {
                auto copy = std::make_shared<Material>(*material);
                copy->name = material->name + " (Instance)";
                material = std::move(copy);
            }
        }
        ownsMaterials_.value = true;
    }
    return sharedMaterials;
}

std::shared_ptr<Material> Renderer::OwnMaterial() {
    const auto& own = OwnMaterials();
    return own.empty() ? nullptr : own.front();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) {
        return Renderer::bounds();
    }
    return transform()->TransformBounds(filter->sharedMesh->bounds);
}

Bounds SpriteQuad::bounds() const {
    const Vector3 scale = transform()->lossyScale();
    // A negative scale mirrors the sprite but must not give a negative size: width 2 at x scale -3
    // gives 6.
    return Bounds(transform()->position(), {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y), 0});
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) {
        return Renderer::bounds();
    }
    auto world = [&](Vector3 p) { return useWorldSpace ? p : transform()->TransformPoint(p); };
    // The box starts at the first point, already in world space; starting from a default box would
    // pull in a point that is not on the line.
    Bounds box(world(positions_[0]), Vector3::zero());
    for (const Vector3& p : positions_) {
        box.Encapsulate(world(p));
    }
    return box;
}

// --- primitives ----------------------------------------------------------------------------------

namespace {

// Adds four corners to the caller's list but the indices straight to the mesh, so one list must
// serve all quads of a mesh and go to SetVertices at the end. The winding makes the face normal up
// x right: (0,1,0) x (1,0,0) = (0,0,-1) for the cube's front.
void AddQuad(Mesh& mesh, std::vector<Vector3>& vertices, Vector3 origin, Vector3 right, Vector3 up) {
    int first = int(vertices.size());
    vertices.push_back(origin);
    vertices.push_back(origin + up);
    vertices.push_back(origin + up + right);
    vertices.push_back(origin + right);
    for (int i : {0, 1, 2, 2, 3, 0}) {
        mesh.triangles.push_back(first + i);
    }
}

// A grid of rings around y: ring r at height heightOf(r), radius radiusOf(r); neighbouring rings
// are joined by quads.
std::shared_ptr<Mesh> Revolve(const std::string& name, int rings, int segments,
                              const std::function<float(int)>& heightOf,
                              const std::function<float(int)>& radiusOf) {
    auto mesh = Mesh::Create(name);
    std::vector<Vector3> vertices;
    for (int r = 0; r <= rings; ++r) {
        // Each ring has segments + 1 points, the last at the same place as the first, so the seam
        // has vertices of its own on both sides. 24 segments make 25 points a ring.
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * Mathf::PI * float(s) / float(segments);
            vertices.push_back({std::cos(angle) * radiusOf(r), heightOf(r), std::sin(angle) * radiusOf(r)});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // b is the point above a on the next ring. With this winding the faces look outward
            // only while heightOf rises with r, so rings must be given from bottom to top.
            int a = r * (segments + 1) + s, b = a + segments + 1;
            for (int i : {a, b, a + 1, a + 1, b, b + 1}) {
                mesh->triangles.push_back(i);
            }
        }
    }
    mesh->SetVertices(std::move(vertices));
    return mesh;
}

std::shared_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type) {
    constexpr int kRings = 16, kSegments = 24;
    // Runs from -PI/2 at ring 0 through 0 at the middle ring to PI/2 at the last; its sine gives a
    // ring's height and its cosine the radius.
    auto latitude = [](int r, int rings) { return Mathf::PI * (float(r) / float(rings) - 0.5f); };
    switch (type) {
    case PrimitiveType::Sphere:
        return Revolve(
            "Sphere", kRings, kSegments, [&](int r) { return 0.5f * std::sin(latitude(r, kRings)); },
            [&](int r) { return 0.5f * std::cos(latitude(r, kRings)); });
    case PrimitiveType::Capsule:
        // A sphere cut at its equator, the halves moved half the height apart (the equator ring
        // appears twice, once per half).
        return Revolve(
            "Capsule", kRings + 1, kSegments,
            [&](int r) {
                // Rings 8 and 9 both use latitude 0, at heights -0.5 and 0.5, and the quads
                // between them form the straight side. The whole capsule reaches from -1 to 1.
                int k = r <= kRings / 2 ? r : r - 1;
                return 0.5f * std::sin(latitude(k, kRings)) + (r <= kRings / 2 ? -0.5f : 0.5f);
            },
            [&](int r) { return 0.5f * std::cos(latitude(r <= kRings / 2 ? r : r - 1, kRings)); });
    case PrimitiveType::Cylinder:
        // Bottom centre, bottom rim, top rim, top centre.
        return Revolve(
            "Cylinder", 3, kSegments, [](int r) { return r < 2 ? -1.0f : 1.0f; },
            [](int r) { return r == 0 || r == 3 ? 0.0f : 0.5f; });
    case PrimitiveType::Cube: {
        // Each face brings its own four corners, 24 vertices in all. Sharing corners between faces
        // would blend their normals and round the edges in the shading.
        auto mesh = Mesh::Create("Cube");
        std::vector<Vector3> v;
        AddQuad(*mesh, v, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}); // front (-z)
        AddQuad(*mesh, v, {0.5f, -0.5f, 0.5f}, {-1, 0, 0}, {0, 1, 0});  // back
        AddQuad(*mesh, v, {-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0}); // left
        AddQuad(*mesh, v, {0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0});  // right
        AddQuad(*mesh, v, {-0.5f, 0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1});  // top
        AddQuad(*mesh, v, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1}); // bottom
        mesh->SetVertices(std::move(v));
        return mesh;
    }
    case PrimitiveType::Plane: {
        auto mesh = Mesh::Create("Plane");
        std::vector<Vector3> v;
        constexpr int kCells = 10;
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x) {
                v.push_back({float(x) - 5.0f, 0.0f, float(z) - 5.0f});
            }
        }
        for (int z = 0; z < kCells; ++z) {
            for (int x = 0; x < kCells; ++x) {
                // Rows hold 11 points, so b is the point one row further in z: cell x = 2, z = 1
                // gives a = 13 and b = 24. The winding turns the faces up.
                int a = z * (kCells + 1) + x, b = a + kCells + 1;
                for (int i : {a, b, a + 1, a + 1, b, b + 1}) {
                    mesh->triangles.push_back(i);
                }
            }
        }
        mesh->SetVertices(std::move(v));
        return mesh;
    }
    case PrimitiveType::Quad: {
        auto mesh = Mesh::Create("Quad");
        std::vector<Vector3> v;
        AddQuad(*mesh, v, {-0.5f, -0.5f, 0.0f}, {1, 0, 0}, {0, 1, 0});
        mesh->SetVertices(std::move(v));
        return mesh;
    }
    }
    // Reached only by a value outside the enumeration, which gets an empty mesh and not a null
    // pointer.
    return Mesh::Create();
}

// Builds each shape once and hands the same mesh to everyone, so editing it would change every
// object that shows it. MeshFilter::mesh() gives an object its own copy to edit.
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type) {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> meshes;
    auto& slot = meshes[type];
    if (!slot) {
        slot = BuildPrimitiveMesh(type);
    }
    return slot;
}

std::shared_ptr<Material> DefaultMaterial() {
    static std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find("Standard"));
        m->name = "Default-Material";
        return m;
    }();
    return material;
}

// These names are also the keys BuiltInMesh accepts, compared exactly and with case, as well as
// the names of new primitive objects; changing one changes both.
const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Primitive";
}

} // namespace

std::shared_ptr<Mesh> BuiltInMesh(std::string_view primitiveName) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad}) {
        if (primitiveName == PrimitiveName(type)) {
            return PrimitiveMesh(type);
        }
    }
    return nullptr;
}

GameObject* CreatePrimitive(PrimitiveType type) {
    GameObject* go = GameObject::Create(PrimitiveName(type));
    go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMesh(type);
    // All primitives share this one material. To recolour a single object, go through its
    // renderer's OwnMaterial(), since a change to the shared one shows on all of them.
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    switch (type) {
    case PrimitiveType::Sphere:
        go->AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: // a cylinder collides as a capsule of its size
        go->AddComponent<CapsuleCollider>();
        break;
    case PrimitiveType::Cube:
        go->AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad:
        // The collider gets the same cached mesh as the filter. If the filter later swaps in its
        // own copy, the collider keeps the shared one.
        go->AddComponent<MeshCollider>()->sharedMesh = PrimitiveMesh(type);
        break;
    }
    return go;
}

} // namespace Engine
