// Render records as data: meshes, materials, shaders, renderers, line renderers, sorting layers
// and the primitive shapes. Nothing is drawn; what scene code sets and reads (vertex colours,
// materials and their properties, sorting layers, bounds) is kept and computed as a drawing
// engine would.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class GameObject;
class Transform;
class Mesh;
class Sprite;

// One mesh to merge, placed by an object's local-to-world transform (none: as it stands).
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    const Transform* transform = nullptr;
};

// Vertex data with a local bounding box. Meshes are shared between holders; see MeshFilter for
// when a holder gets its own copy.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    std::string name;
    // Indices into the vertices, three per triangle.
    std::vector<int> triangles;
    // The local box around the vertices; kept up to date when the vertices are set.
    Bounds bounds;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    int vertexCount() const { return int(vertices_.size()); }
    // Replaces the vertices and fits the bounds around them. Vertex colours of another count no
    // longer match and are dropped.
    void SetVertices(std::vector<Vector3> vertices);
    void RecalculateBounds();

    // Empty when the mesh has no vertex colours.
    const std::vector<Color32>& colors32() const { return colors32_; }
    // One entry per vertex, or none to drop the colours; any other count is refused with a
    // logged error and leaves the colours as they were.
    void SetColors32(std::vector<Color32> colors);

    // Texture coordinates and normals, one per vertex or none; another count is refused as for
    // the colours.
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUVs(std::vector<Vector2> uv);
    const std::vector<Vector3>& normals() const {
        if (normalsPending_) {
            SettleNormals();
        }
        return normals_;
    }
    void SetNormals(std::vector<Vector3> normals);
    // Each vertex's normal: the normalised sum of the faces it belongs to (up for a vertex of no
    // face or of faces with no area). Worked out when the normals are next read, as meshes
    // rebuilt every frame are seldom read: setting the vertices first works them out from the
    // old ones, setting the normals drops them. A change of `triangles` before that read is the
    // caller's to recalculate.
    void RecalculateNormals() { normalsPending_ = true; }
    // Empties the mesh: vertices, triangles, colours, coordinates and normals.
    void Clear();

    // How many parts the triangles fall into, each drawn with its own material.
    int subMeshCount = 1;
    // Whether code may still read the vertex data; false once uploaded as no longer readable.
    bool isReadable = true;
    // Set by Optimize and UploadMeshData (the work itself is the graphics driver's).
    bool optimized = false;
    bool uploaded = false;
    void Optimize() { optimized = true; }
    void UploadMeshData(bool markNoLongerReadable) {
        uploaded = true;
        if (markNoLongerReadable) {
            isReadable = false;
        }
    }

    // Index width: 16 bits hold at most 65535 vertices.
    enum class IndexFormat { UInt16 = 0, UInt32 = 1 };
    IndexFormat indexFormat = IndexFormat::UInt16;

    // Replaces the mesh by the merge of the given meshes, their vertices taken into world space
    // by their transforms (normals turned with them); what a mesh lacks (colours, coordinates,
    // normals) is filled with white, zero and up when another has it. Meshes that are missing
    // add nothing.
    void CombineMeshes(const std::vector<CombineInstance>& parts);

private:
    // Drops the per-vertex lists whose count no longer matches.
    void FitVertexLists();
    void SettleNormals() const;

    std::vector<Vector3> vertices_;
    std::vector<Color32> colors32_;
    std::vector<Vector2> uv_;
    mutable std::vector<Vector3> normals_;
    mutable bool normalsPending_ = false;
};

// A picture a material refers to by property (the pixels are not kept).
class Texture {
public:
    std::string name;
    int width = 0;
    int height = 0;
    // The colour the picture mostly shows, which stands for its pixels in screen pictures; white
    // when the content does not say.
    Color color = Color::white();
    // Whether the content gave that colour (a white stand-in is not an honest picture).
    bool colorGiven = false;
    // What a picture drawn by a camera shows, as the texts it saw (see RenderTexture.h).
    std::vector<std::string> content;
    virtual ~Texture() = default;
};

class Shader {
public:
    explicit Shader(std::string shaderName) : name(std::move(shaderName)) {}
    std::string name;

    // The shader of that name, or nullptr when there is none. "Standard" and
    // "Transparent/VertexLit" are always there.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Makes a shader known by name (start-up, tests); the same name gives the same shader.
    static std::shared_ptr<Shader> Register(const std::string& name);

    // The properties the shader declares ("_Color", "_DecalTex"), which its materials have
    // whether set or not.
    std::set<std::string, std::less<>> properties;
    bool Declares(std::string_view property) const { return properties.contains(property); }
};

// A shader with colour, float and texture properties by name ("_Color", "_MainTex").
class Material {
public:
    explicit Material(std::shared_ptr<Engine::Shader> shader);

    std::string name;
    std::shared_ptr<Engine::Shader> shader;

    // Declared by the shader, or set on this material.
    bool HasProperty(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // A property never set reads as transparent black.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // A property never set reads as (0, 0, 0, 0).
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    // Where a texture property's image starts (scrolling textures move it); (0, 0) when never set.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;

    // The one material of that name for the run, made on first use: what labels share when they
    // name the same material.
    static std::shared_ptr<Material> Shared(const std::string& name);

    // Shader features switched on by name ("_EMISSION").
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::set<std::string> keywords_;
};

// The names renderers sort by. "Default" is layer 0 and always there; others are defined at
// start-up, in drawing order.
namespace SortingLayer {
// Adds the layer when missing; its id either way.
int Define(const std::string& name);
// The layer's id, or -1 when no layer has that name.
int NameToID(std::string_view name);
// The layer's name, or empty for an unknown id.
std::string IDToName(int id);
} // namespace SortingLayer

// Holds the mesh an object shows.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copied holder shares the mesh; it makes its own copy on its first mesh() call.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh(other.sharedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;
    // This holder's own mesh, to change without touching other holders of the same mesh: the
    // first call replaces sharedMesh by a copy named "<name> Instance" (a new empty mesh when
    // there was none); later calls return that copy.
    std::shared_ptr<Mesh> mesh();

private:
    bool ownsMesh_ = false;
};

// What draws an object: enabled state, sorting, materials and a world-space box.
// Per-renderer overrides of material properties, so one shared material can look different on
// each renderer without a copy.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    // A property never set reads as transparent black or 0.
    Color GetColor(const std::string& property) const {
        const auto it = colors_.find(property);
        return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
    }
    float GetFloat(const std::string& property) const {
        const auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

class Renderer : public Component {
public:
    // Copies the renderer's overrides into block / replaces them by block's.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // Whether the renderer takes its light from the scene's light probes (on for a new renderer);
    // a track built without probes turns it off so its meshes are not lit by stale ones.
    bool sampleLightProbes = true;

    // The world-space box around what it draws, enabled or not.
    virtual Bounds bounds() const;

    // An unknown name logs a warning and puts the renderer on "Default".
    void SetSortingLayerName(std::string_view layerName);
    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
    int sortingLayerID() const { return sortingLayerID_; }
    int sortingOrder = 0;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // The first material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    // Makes the material the only one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own materials: the first call replaces each shared material by a copy named
    // "<name> (Instance)"; later calls give the same copies. Renderers that shared the materials
    // (copies of one template, the template itself) keep the originals, so changing a colour or
    // an offset here changes this object alone.
    const std::vector<std::shared_ptr<Material>>& OwnMaterials();
    // The first own material, or nullptr.
    std::shared_ptr<Material> OwnMaterial();

private:
    // Not carried over by a copy: a copy of the object shares the materials it was made with.
    struct OwnFlag {
        bool value = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) {}
        OwnFlag& operator=(const OwnFlag&) { return *this; }
    };
    OwnFlag ownsMaterials_;
    bool enabled_ = true;
    int sortingLayerID_ = 0;
    MaterialPropertyBlock propertyBlock_;
};

// Draws the mesh of the object's MeshFilter.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
};

// A flat picture in the world, drawn in a tint. With a sprite it covers size world units about its
// object's position, facing the camera's axis; screen pictures show those with a sprite.
class SpriteQuad : public Renderer {
public:
    Color color = Color::white();
    std::shared_ptr<Sprite> sprite;
    Vector2 size{1, 1};
    Bounds bounds() const override;
};

// A line through points, with widths and colours from its start to its end.
class LineRenderer : public Renderer {
public:
    // Points are world positions when set, else local to the object.
    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return int(positions_.size()); }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

// The engine's primitive shapes, with their numeric values.
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A new active object named after the kind ("Cube"), with a shared built-in mesh, a mesh
// renderer on the default material and the kind's collider: a unit cube, a sphere of radius 0.5,
// a capsule and a cylinder 2 high, a 10 x 10 plane on x-z and a 1 x 1 quad on x-y.
GameObject* CreatePrimitive(PrimitiveType type);
// The shared built-in mesh of the primitive kind of that name ("Cube", "Sphere"...); none for
// another name.
std::shared_ptr<Mesh> BuiltInMesh(std::string_view primitiveName);

} // namespace Engine
