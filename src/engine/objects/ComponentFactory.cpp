/*
 * Builds trees of game objects from JSON templates and keeps the registry of component types that
 * a template may name. Build checks the whole document first, then creates the nodes recursively,
 * adding each component and passing its JSON fields to the setters stored with its type. The Read
 * overloads turn JSON into engine values and throw std::invalid_argument on a wrong shape; the
 * builder destroys the half-built tree and reports the error under the template's name. Object
 * paths may point at nodes not built yet, so they wait in a per-thread list until the tree is
 * complete. Built-in types enter the registry on the first lookup.
 */
#include "engine/objects/ComponentFactory.h"

#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/LODGroup.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/StateBehaviourTypes.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Json.h"

namespace Engine {

namespace TemplateFields {
namespace {
// Gives the bare "expected ..." message; callers higher up add the field, type and template. Being
// noreturn, it lets Number and Tangent end on it without a return value.
[[noreturn]] void Wrong(const char* expected) {
    throw std::invalid_argument(std::string("expected ") + expected);
}

// Takes the three number kinds a JSON value can hold, so 1 and 1.0 both work for a float field.
// Whole numbers beyond 2^24 may be rounded: 16777217 becomes 16777216.
float Number(const Json::Value& v) {
    if (v.is_int64()) {
        return static_cast<float>(v.as_int64());
    }
    if (v.is_uint64()) {
        return static_cast<float>(v.as_uint64());
    }
    if (v.is_double()) {
        return static_cast<float>(v.as_double());
    }
    Wrong("a number");
}

// Both bounds are inclusive. Equal bounds demand an exact length, as the vectors do with 2, 2 and
// 3, 3.
std::vector<float> Numbers(const Json::Value& v, std::size_t least, std::size_t most) {
    if (!v.is_array() || v.as_array().size() < least || v.as_array().size() > most) {
        Wrong("a list of numbers");
    }
    std::vector<float> out;
    for (const Json::Value& x : v.as_array()) {
        out.push_back(Number(x));
    }
    return out;
}
} // namespace

void Read(const Json::Value& v, bool& out) {
    if (!v.is_bool()) {
        Wrong("true or false");
    }
    out = v.as_bool();
}
// Checks the range before narrowing, so 2147483648 is refused instead of wrapping to a negative
// value. A number held as a double is refused too, even a whole one.
void Read(const Json::Value& v, int& out) {
    if (!v.is_int64() || v.as_int64() < INT32_MIN || v.as_int64() > INT32_MAX) {
        Wrong("a 32-bit integer");
    }
    out = static_cast<int>(v.as_int64());
}
void Read(const Json::Value& v, float& out) {
    out = Number(v);
}
void Read(const Json::Value& v, std::string& out) {
    if (!v.is_string()) {
        Wrong("a text");
    }
    out = std::string(v.as_string());
}
void Read(const Json::Value& v, Vector2& out) {
    auto n = Numbers(v, 2, 2);
    out = {n[0], n[1]};
}
void Read(const Json::Value& v, Vector3& out) {
    auto n = Numbers(v, 3, 3);
    out = {n[0], n[1], n[2]};
}
void Read(const Json::Value& v, Color& out) {
    auto n = Numbers(v, 3, 4);
    // With three numbers the colour is opaque: [1, 0, 0] reads as {1, 0, 0, 1}.
    out = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}
void Read(const Json::Value& v, std::vector<std::string>& out) {
    if (!v.is_array()) {
        Wrong("a list of texts");
    }
    // Collected apart and moved in at the end, so a bad element throws with the caller's list
    // still as it was. The other list readers and the curve reader keep the same rule.
    std::vector<std::string> result;
    for (const Json::Value& x : v.as_array()) {
        if (!x.is_string()) {
            Wrong("a list of texts");
        }
        result.emplace_back(x.as_string());
    }
    out = std::move(result);
}
void Read(const Json::Value& v, std::vector<float>& out) {
    // No length limit either way; an empty list gives an empty vector.
    out = Numbers(v, 0, std::numeric_limits<std::size_t>::max());
}
void Read(const Json::Value& v, std::vector<int>& out) {
    if (!v.is_array()) {
        Wrong("a list of 32-bit integers");
    }
    std::vector<int> result;
    for (const Json::Value& x : v.as_array()) {
        int n = 0;
        // The scalar reader applies its own range check, so one bad element fails the whole list
        // with the message for a single integer.
        Read(x, n);
        result.push_back(n);
    }
    out = std::move(result);
}

void Read(const Json::Value& v, std::vector<Vector3>& out) {
    if (!v.is_array()) {
        Wrong("a list of 3-vectors");
    }
    std::vector<Vector3> result;
    for (const Json::Value& x : v.as_array()) {
        Vector3 p;
        Read(x, p);
        result.push_back(p);
    }
    out = std::move(result);
}

namespace {
// JSON has no literal for infinity, so infinite tangents are written as texts. Only the exact
// spellings "inf" and "-inf" count; any other text is refused, even one that spells a number.
float Tangent(const Json::Value& v) {
    if (v.is_string()) {
        if (v.as_string() == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (v.as_string() == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
        Wrong("a number, \"inf\" or \"-inf\"");
    }
    return Number(v);
}
} // namespace

void Read(const Json::Value& v, AnimationCurve& out) {
    if (!v.is_array()) {
        Wrong("a list of curve keys");
    }
    std::vector<Keyframe> keys;
    for (const Json::Value& key : v.as_array()) {
        // Three numbers are refused: tangents come as a pair or not at all.
        if (!key.is_array() || (key.as_array().size() != 2 && key.as_array().size() != 4)) {
            Wrong("curve keys of [time, value] or [time, value, inTangent, outTangent]");
        }
        const Json::Array& k = key.as_array();
        // A short key gets flat tangents: [0, 1] becomes a key at time 0 with value 1 and both
        // tangents 0, while [0, 1, "-inf", 2] keeps minus infinity going in and 2 going out. Time
        // and value go through Number, so they cannot be infinite texts.
        keys.emplace_back(Number(k[0]), Number(k[1]), k.size() == 4 ? Tangent(k[2]) : 0.0f,
                          k.size() == 4 ? Tangent(k[3]) : 0.0f);
    }
    AnimationCurve curve;
    for (const Keyframe& key : keys) {
        curve.AddKey(key);
    }
    out = std::move(curve);
}

namespace {
// The references met while one template is built, looked up once its tree exists.
struct PendingReferences {
    // Each entry pairs a path, relative to the template's root, with the callback that receives
    // the object found there. Entries are resolved in the order they were read.
    std::vector<std::pair<std::string, std::function<void(GameObject&)>>> list;
};
// Points at the list of the innermost build that is still collecting on this thread, and is null
// when there is none. ReadReference uses it to tell whether a path can be resolved at all.
thread_local PendingReferences* gPending = nullptr;
} // namespace

// Queues a path instead of looking it up, since the object it names may be a later sibling. The
// callback runs only after the whole tree is built, so whatever it captures must still be valid
// then; the LODGroup setter captures a Ref for this reason. A JSON null means no reference and
// queues nothing, so the callback never runs.
void ReadReference(const Json::Value& v, std::function<void(GameObject&)> assign) {
    if (v.is_null()) {
        return;
    }
    if (!v.is_string()) {
        Wrong("an object path");
    }
    if (!gPending) {
        throw std::invalid_argument("object paths are read only while a template is built");
    }
    gPending->list.emplace_back(std::string(v.as_string()), std::move(assign));
}

namespace {
// Builds with its own list of pending references and resolves them against the built root.
class ReferenceScope {
public:
    // Remembers the list that was active before and puts it back on destruction, also when the
    // build throws. A build started in the middle of another therefore collects its own paths and
    // leaves the outer list alone.
    ReferenceScope() : outer_(gPending) { gPending = &pending_; }
    ~ReferenceScope() { gPending = outer_; }
    // gPending holds the address of this object's own list, so a copy would not be the scope that
    // gPending refers to.
    ReferenceScope(const ReferenceScope&) = delete;
    ReferenceScope& operator=(const ReferenceScope&) = delete;

    // Call once the tree under root is complete. A path that finds nothing, or a callback that
    // refuses its object, throws std::invalid_argument; later entries are then left unassigned,
    // and Build destroys the tree.
    void Resolve(GameObject& root) {
        // Collecting ends before the loop starts. A callback that read another reference would
        // otherwise append to the list being walked and could invalidate the iteration.
        gPending = outer_;
        for (auto& [path, assign] : pending_.list) {
            // An empty path stands for the root itself; any other path is searched from the root,
            // not from the object whose field named it.
            Transform* found = path.empty() ? root.transform() : root.transform()->Find(path);
            if (!found) {
                throw std::invalid_argument("no object at the path \"" + path + "\"");
            }
            assign(*found->gameObject());
        }
    }

private:
    PendingReferences pending_;
    // Null for an outermost build.
    PendingReferences* outer_;
};
} // namespace
} // namespace TemplateFields

// Created on first use, so a type can be registered during static initialization whatever the
// order of the source files. Map entries do not move when others are added, which keeps the
// pointers handed out by Find valid. The transparent comparison allows lookups by string_view
// without building a string.
std::map<std::string, ComponentFactory::Type, std::less<>>& ComponentFactory::Types() {
    // Read to the end of the process; left to the operating system at exit.
    static auto& types = *new std::map<std::string, Type, std::less<>>();
    return types;
}

namespace {
// Follows the same pattern as the component registry: made on first use and never destroyed.
std::map<std::string, StateBehaviourTypes::Attach, std::less<>>& StateBehaviourAttachers() {
    static auto& attachers = *new std::map<std::string, StateBehaviourTypes::Attach, std::less<>>();
    return attachers;
}
} // namespace

// Registering a name again replaces the earlier attacher.
void StateBehaviourTypes::Register(const std::string& name, Attach attach) {
    StateBehaviourAttachers()[name] = std::move(attach);
}

// Returns null for an unknown name. The pointer leads into the registry itself, so a later
// Register under the same name changes what it points to.
const StateBehaviourTypes::Attach* StateBehaviourTypes::Find(std::string_view name) {
    const auto& attachers = StateBehaviourAttachers();
    const auto it = attachers.find(name);
    return it == attachers.end() ? nullptr : &it->second;
}

// Registers the engine's own types once. Find and FindGetter call it before they search, so no
// separate start-up call is needed.
void ComponentFactory::EnsureBuiltIns() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the registrations, so a call that came back here while they run would return at
    // once instead of starting over.
    done = true;
    Register<AudioSource>("Engine.AudioSource")
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    // stateBehaviours: {"<state>": [{"type": "<registered behaviour>", "fields": {...}}, ...]}.
    Register<Animator>("Engine.Animator")
        .Field("baseClips", &Animator::baseClips)
        .Field("stateBehaviours",
               std::function<void(Animator&, const Json::Value&)>([](Animator& a, const Json::Value& v) {
                   // Checks its input fully here, because Validate looks only at field names and
                   // never at their values.
                   if (!v.is_object()) {
                       throw std::invalid_argument("expected an object of states");
                   }
                   for (const auto& [state, list] : v.as_object()) {
                       if (!list.is_array()) {
                           throw std::invalid_argument("expected a list of behaviours for \"" +
                                                       std::string(state) + "\"");
                       }
                       for (const Json::Value& entry : list.as_array()) {
                           // An entry that is not an object gives null here and ends in the same
                           // error as one without a type.
                           const Json::Object* behaviour = entry.if_object();
                           const Json::Value* type = behaviour ? behaviour->if_contains("type") : nullptr;
                           if (!type || !type->is_string()) {
                               throw std::invalid_argument("a state behaviour needs a type");
                           }
                           // An unknown behaviour name comes to light only now, with the Animator
                           // already on its object; the exception makes BuildNode destroy that
                           // object.
                           const StateBehaviourTypes::Attach* attach =
                               StateBehaviourTypes::Find(std::string_view(type->as_string()));
                           if (!attach) {
                               throw std::invalid_argument("unknown state behaviour \"" +
                                                           std::string(type->as_string()) + "\"");
                           }
                           // Without "fields" the attacher receives a default-constructed
                           // Json::Value, so it has to cope with a value that is not an object.
                           const Json::Value* fields = behaviour->if_contains("fields");
                           (*attach)(a, std::string(state), fields ? *fields : Json::Value());
                       }
                   }
               }));
    Register<Rigidbody>("Engine.Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
    // Renderers as data: a built-in mesh by its primitive's name gives a renderer its bounds.
    Register<MeshFilter>("Engine.MeshFilter")
        .Field("mesh", std::function<void(MeshFilter&, const Json::Value&)>([](MeshFilter& f, const Json::Value& v) {
                   std::string name;
                   TemplateFields::Read(v, name);
                   // The lookup gives null for an unknown name, which is turned into an error so
                   // that a misspelt mesh does not pass as a renderer without bounds.
                   f.sharedMesh = BuiltInMesh(name);
                   if (!f.sharedMesh) {
                       throw TemplateError("no built-in mesh \"" + name + "\"");
                   }
               }));
    Register<MeshRenderer>("Engine.MeshRenderer");
    // A flat picture: its size, colour and the run's shared material of that name.
    Register<SpriteQuad>("Engine.SpriteQuad")
        .Field("size", &SpriteQuad::size)
        .Field("color", &SpriteQuad::color)
        .Field("material",
               std::function<void(SpriteQuad&, const Json::Value&)>([](SpriteQuad& q, const Json::Value& v) {
                   std::string name;
                   TemplateFields::Read(v, name);
                   q.SetSharedMaterial(Material::Shared(name));
               }));
    // Effects and cameras that effect components of the same template refer to.
    Register<ParticleEffect>("Engine.ParticleEffect")
        .Field("prewarm", &ParticleEffect::prewarm)
        .Field("loop", &ParticleEffect::loop)
        .Field("emissionEnabled", &ParticleEffect::emissionEnabled)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("maxParticles", &ParticleEffect::maxParticles);
    Register<Camera>("Engine.Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
    // Adds the two fields that all four colliders share, then returns the builder so that each
    // type can chain its own. "enabled" goes through SetEnabled, not through a plain write to a
    // member.
    auto colliderFields = [](auto builder) {
        using C = typename decltype(builder)::ComponentType;
        builder.Field("isTrigger", &C::isTrigger);
        builder.Field("enabled", std::function<void(C&, const Json::Value&)>([](C& c, const Json::Value& v) {
                          bool on = true;
                          TemplateFields::Read(v, on);
                          c.SetEnabled(on);
                      }));
        return builder;
    };
    colliderFields(Register<BoxCollider>("Engine.BoxCollider"))
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    colliderFields(Register<SphereCollider>("Engine.SphereCollider"))
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    // A plane has no fields beyond the shared two.
    colliderFields(Register<PlaneCollider>("Engine.PlaneCollider"));
    colliderFields(Register<TriangleListCollider>("Engine.TriangleListCollider"))
        .Field("vertices", &TriangleListCollider::vertices)
        .Field("triangles", &TriangleListCollider::triangles);
    // Part of the same one-time registration, so call it from nowhere else.
    RegisterRenderingTypes();
}

// Skinned meshes, detail levels, cloth and 3D lettering, as character and uniform art uses them.
void ComponentFactory::RegisterRenderingTypes() {
    using Set = std::function<void(SkinnedMesh&, const Json::Value&)>;
    Register<SkinnedMesh>("Engine.SkinnedMesh")
        // The bone names the mesh follows; bound to a skeleton by name when the mesh dresses a model.
        .Field("bones", Set([](SkinnedMesh& m, const Json::Value& v) {
                   // Names and bones stay parallel: bones gets one empty Ref per name, so index i
                   // means the same bone in both lists before and after binding.
                   TemplateFields::Read(v, m.declaredBoneNames);
                   m.bones.assign(m.declaredBoneNames.size(), Ref<Transform>());
               }))
        .Field("rootBone", Set([](SkinnedMesh& m, const Json::Value& v) { TemplateFields::Read(v, m.rootBone); }))
        // A mesh of that many triangles, as a strip along x (the shape does not matter headless).
        .Field("triangles", Set([](SkinnedMesh& m, const Json::Value& v) {
                   // A strip of n triangles needs n + 2 vertices, as each triangle after the first
                   // adds one. A count of 2 gives vertices at x = 0, 0.01, 0.02 and 0.03 with y
                   // switching between 0 and 0.01, and the triangles (0, 1, 2) and (1, 2, 3). A
                   // count of 0 leaves two vertices and no triangle.
                   int count = 0;
                   TemplateFields::Read(v, count);
                   // Relies on the component already sitting on its object: BuildNode names the
                   // object first, adds the component next and applies fields last.
                   auto mesh = Mesh::Create(m.gameObject()->name);
                   std::vector<Vector3> vertices;
                   for (int i = 0; i < count + 2; ++i) {
                       vertices.push_back({float(i) * 0.01f, float(i % 2) * 0.01f, 0});
                   }
                   mesh->SetVertices(std::move(vertices));
                   for (int i = 0; i < count; ++i) {
                       mesh->triangles.insert(mesh->triangles.end(), {i, i + 1, i + 2});
                   }
                   m.sharedMesh = std::move(mesh);
               }))
        // The run's shared material of that name.
        .Field("material", Set([](SkinnedMesh& m, const Json::Value& v) {
                   std::string name;
                   TemplateFields::Read(v, name);
                   m.SetSharedMaterial(Material::Shared(name));
               }));
    Register<LODGroup>("Engine.LODGroup")
        .Field("levels", std::function<void(LODGroup&, const Json::Value&)>([](LODGroup& group, const Json::Value& v) {
                   if (!v.is_array()) {
                       throw std::invalid_argument("expected a list of levels");
                   }
                   // The levels are filled as the paths resolve, so they live with the group.
                   std::vector<LOD> levels(v.as_array().size());
                   // Settles the shape and height of every level before anything reaches the
                   // group. A level without "height" keeps the default of LOD.
                   for (std::size_t i = 0; i < levels.size(); ++i) {
                       const Json::Value& level = v.as_array()[i];
                       if (!level.is_object()) {
                           throw std::invalid_argument("expected a level object");
                       }
                       if (const Json::Value* height = level.as_object().if_contains("height")) {
                           TemplateFields::Read(*height, levels[i].screenRelativeTransitionHeight);
                       }
                   }
                   // Must come before the paths are queued: their callbacks index into the group's
                   // own list, so it needs its full length by then. With two levels, the group
                   // holds two entries without renderers until the paths resolve.
                   group.SetLODs(levels);
                   for (std::size_t i = 0; i < levels.size(); ++i) {
                       const Json::Value* renderers = v.as_array()[i].as_object().if_contains("renderers");
                       if (!renderers) {
                           continue;
                       }
                       if (!renderers->is_array()) {
                           throw std::invalid_argument("expected a list of renderer paths");
                       }
                       for (const Json::Value& path : renderers->as_array()) {
                           // Captures the level's index and a Ref to the group, not a pointer into
                           // the local levels, which are gone when the callback runs. The group's
                           // list must not shrink in between, or the index would no longer fit.
                           TemplateFields::ReadReference(path, [ref = Ref<LODGroup>(&group), i](GameObject& go) {
                               LODGroup* target = ref.Get();
                               Renderer* renderer = go.GetComponent<Renderer>();
                               // Checked before the group itself, so a path to an object without a
                               // renderer fails the build even if the group has gone meanwhile.
                               if (!renderer) {
                                   throw std::invalid_argument("object \"" + go.name + "\" has no renderer");
                               }
                               if (target) {
                                   // Copies the list, appends and sets it back for each path, so
                                   // several renderers of one level add up: paths "A" and "B" on
                                   // level 0 leave it with A, then B.
                                   std::vector<LOD> lods = target->GetLODs();
                                   lods[i].renderers.emplace_back(renderer);
                                   target->SetLODs(std::move(lods));
                               }
                           });
                       }
                   }
               }));
    Register<Cloth>("Engine.Cloth");
    Register<ClothDeformer>("Engine.ClothDeformer");
    Register<ClothPart>("Engine.ClothPart");
    Register<TextLabel3D>("Engine.TextLabel3D").Field("text", &TextLabel3D::text);
    Register<ArcTextLayout>("Engine.ArcTextLayout").Field("arcAngle", &ArcTextLayout::arcAngle);
}

// Returns null for an unregistered name; the match is exact, including the "Engine." prefix of the
// built-ins.
const ComponentFactory::Type* ComponentFactory::Find(std::string_view name) {
    EnsureBuiltIns();
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

// Finds the getter for a field by the component's actual type, or returns null when no matching
// type offers one.
const ComponentFactory::Getter* ComponentFactory::FindGetter(const Component& component,
                                                             std::string_view field) {
    EnsureBuiltIns();
    // The component's own registered type first, then any registered type it derives from.
    if (auto own = Types().find(component.TypeFullName()); own != Types().end()) {
        if (auto g = own->second.getters.find(field); g != own->second.getters.end()) {
            return &g->second;
        }
    }
    // Reached when the component's class is unregistered or lacks this getter itself. Types are
    // tried in order of their names, not by closeness in the class hierarchy, so if two base types
    // offer the same field, the alphabetically first one wins.
    for (const auto& [name, type] : Types()) {
        if (type.accepts && type.accepts(component)) {
            if (auto g = type.getters.find(field); g != type.getters.end()) {
                return &g->second;
            }
        }
    }
    return nullptr;
}

namespace {
[[noreturn]] void Fail(std::string_view templateName, const std::string& what) {
    throw TemplateError("template \"" + std::string(templateName) + "\": " + what);
}

// The returned reference points into the given value, so the document must outlive its use.
const Json::Object& AsObject(const Json::Value& v, std::string_view templateName, const char* what) {
    if (!v.is_object()) {
        Fail(templateName, std::string(what) + " is not a JSON object");
    }
    return v.as_object();
}

// A missing or null member counts as an empty list and gives null; anything else that is not a
// list is an error. The pointer leads into the document.
const Json::Array* MemberArray(const Json::Object& o, std::string_view key, std::string_view templateName) {
    const Json::Value* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return nullptr;
    }
    if (!v->is_array()) {
        Fail(templateName, "\"" + std::string(key) + "\" is not a list");
    }
    return &v->as_array();
}
} // namespace

// Checks a node and everything below it without creating any object, so a misspelt type or field
// name costs no half-built tree. BuildNode relies on this for its unchecked lookups of "type" and
// of field setters. Field values are not examined here; a wrong one shows up only when its setter
// runs.
void ComponentFactory::Validate(const Json::Value& doc, std::string_view templateName) {
    const Json::Object& node = AsObject(doc, templateName, "an object");
    if (const Json::Array* components = MemberArray(node, "components", templateName)) {
        for (const Json::Value& c : *components) {
            const Json::Object& comp = AsObject(c, templateName, "a component");
            const Json::Value* typeName = comp.if_contains("type");
            if (!typeName || !typeName->is_string()) {
                Fail(templateName, "a component has no \"type\"");
            }
            const Type* type = Find(typeName->as_string());
            if (!type) {
                Fail(templateName, "unknown component type \"" + std::string(typeName->as_string()) + "\"");
            }
            if (const Json::Value* fields = comp.if_contains("fields")) {
                for (const auto& field : AsObject(*fields, templateName, "\"fields\"")) {
                    if (!type->fields.contains(std::string_view(field.key()))) {
                        Fail(templateName, "component type \"" + type->name + "\" has no field \"" +
                                               std::string(field.key()) + "\"");
                    }
                }
            }
        }
    }
    if (const Json::Array* children = MemberArray(node, "children", templateName)) {
        for (const Json::Value& child : *children) {
            Validate(child, templateName);
        }
    }
}

// Returns the finished root with its references resolved, or throws with nothing of the tree left
// behind when a node or a path is refused. Only the root goes under the given parent; paths still
// start at the root.
GameObject* ComponentFactory::Build(const Json::Value& doc, std::string_view templateName,
                                    Transform* parent) {
    Validate(doc, templateName);
    // Has to exist before the first node is built, since setters that read object paths fail
    // without an active list.
    TemplateFields::ReferenceScope references;
    GameObject* root = BuildNode(doc, templateName, parent);
    try {
        references.Resolve(*root);
    } catch (const std::invalid_argument& e) {
        // Destroyed at once and not at the end of the frame, so a refused tree is never seen by
        // the rest of the frame.
        Object::DestroyImmediate(root);
        Fail(templateName, e.what());
    }
    return root;
}

// Builds one node, then its children beneath it. Expects a document that passed Validate and an
// active ReferenceScope. On failure it destroys its own node and throws on, so each level of the
// recursion clears itself up on the way out.
GameObject* ComponentFactory::BuildNode(const Json::Value& doc, std::string_view templateName,
                                        Transform* parent) {
    const Json::Object& node = doc.as_object();
    std::string name = "GameObject";
    // A name that is missing or not a text falls back to the default, whereas a bad tag or layer
    // fails the build.
    if (const Json::Value* v = node.if_contains("name"); v && v->is_string()) {
        name = std::string(v->as_string());
    }
    GameObject* go = GameObject::Create(name, parent);
    try {
        if (const Json::Value* v = node.if_contains("tag")) {
            TemplateFields::Read(*v, go->tag);
        }
        if (const Json::Value* v = node.if_contains("layer")) {
            TemplateFields::Read(*v, go->layer);
        }
        if (const Json::Value* v = node.if_contains("transform")) {
            const Json::Object& t = AsObject(*v, templateName, "\"transform\"");
            // One variable serves all three reads, as a successful read overwrites all its
            // components. Keys that are absent leave the transform as it was created.
            Vector3 value;
            if (const Json::Value* p = t.if_contains("position")) {
                TemplateFields::Read(*p, value);
                go->transform()->SetLocalPosition(value);
            }
            if (const Json::Value* p = t.if_contains("euler")) {
                TemplateFields::Read(*p, value);
                go->transform()->SetLocalEulerAngles(value);
            }
            if (const Json::Value* p = t.if_contains("scale")) {
                TemplateFields::Read(*p, value);
                go->transform()->SetLocalScale(value);
            }
        }
        if (const Json::Array* components = MemberArray(node, "components", templateName)) {
            for (const Json::Value& c : *components) {
                const Json::Object& comp = c.as_object();
                const Type* type = Find(comp.at("type").as_string());
                Component* component = type->add(*go);
                // Applied straight after this component is added, so a setter can count on
                // components listed earlier but not on later ones or on children. Links to those
                // go through object paths.
                if (const Json::Value* fields = comp.if_contains("fields")) {
                    for (const auto& field : fields->as_object()) {
                        try {
                            // Dereferenced without a check because Validate has already confirmed
                            // that the type has this field.
                            type->fields.find(std::string_view(field.key()))
                                ->second(*component, field.value());
                        } catch (const std::invalid_argument& e) {
                            // Names the field and type around the setter's short message, for
                            // example: field "enabled" of "Engine.BoxCollider": expected true or
                            // false.
                            Fail(templateName, "field \"" + std::string(field.key()) + "\" of \"" +
                                                   type->name + "\": " + e.what());
                        }
                    }
                }
            }
        }
        if (const Json::Array* children = MemberArray(node, "children", templateName)) {
            for (const Json::Value& child : *children) {
                // The result is not needed, as the child already hangs under this object. Its
                // object paths join the same list and are resolved from the template's root.
                BuildNode(child, templateName, go->transform());
            }
        }
        // Comes last, so that SetActive acts on a node whose components and children are all in
        // place. Object paths are still unresolved at this point, because they wait for the whole
        // template.
        if (const Json::Value* v = node.if_contains("active")) {
            bool active = true;
            TemplateFields::Read(*v, active);
            go->SetActive(active);
        }
    } catch (const std::invalid_argument& e) {
        // Children built so far go with their parent. This branch handles the plain read errors,
        // such as a bad tag or position, which do not yet carry the template's name.
        Object::DestroyImmediate(go);
        Fail(templateName, e.what());
    } catch (...) {
        // Any other exception passes on unchanged once the node is gone.
        Object::DestroyImmediate(go);
        throw;
    }
    return go;
}

} // namespace Engine
