// Object templates from data: an explicit registry of component types, each with the fields a
// template may set, and the reader that builds an object tree from a template document. A
// template can only name registered types, so content never carries code.
//
// Template document:
//   {"name": "Root", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z]},
//    "components": [{"type": "Engine.AudioSource", "fields": {"volume": 0.5}}],
//    "children": [ ...documents of the same form... ]}
// Every member is optional.
//
// A field that refers to another object of the same template holds its path from the template's
// root: "" is the root itself, "Spline/Node1" the child "Node1" of the root's child "Spline" (the
// first child of a name wins). Paths are looked up once the whole tree is built, so an object may
// refer to one built after it; a path that names no object, or an object without the component
// asked for, fails the template.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/util/AnimationCurve.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"
#include "engine/objects/Transform.h"

namespace Engine {

// A template that cannot be built; the message names the template and what is wrong with it.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace TemplateFields {
// Field readers; each throws std::invalid_argument for a value of the wrong kind.
void Read(const Json::Value& v, bool& out);
void Read(const Json::Value& v, int& out);
void Read(const Json::Value& v, float& out);
void Read(const Json::Value& v, std::string& out);
void Read(const Json::Value& v, Vector2& out);
void Read(const Json::Value& v, Vector3& out);
void Read(const Json::Value& v, Color& out);
void Read(const Json::Value& v, std::vector<std::string>& out);
void Read(const Json::Value& v, std::vector<float>& out);
void Read(const Json::Value& v, std::vector<int>& out);
void Read(const Json::Value& v, std::vector<Vector3>& out);
// A curve: a list of keys [time, value] or [time, value, inTangent, outTangent]; a tangent may
// be "inf" or "-inf" (a step).
void Read(const Json::Value& v, AnimationCurve& out);

// A reference by path (a text, or null for none): assign is called with the object once the
// template's tree is built. Only valid while a template is being built.
void ReadReference(const Json::Value& v, std::function<void(GameObject&)> assign);

namespace detail {
// The object itself, its transform, or its component of type R (an error when it has none).
template <class R> R* ReferenceTarget(GameObject& go) {
    if constexpr (std::is_same_v<R, GameObject>) {
        return &go;
    } else if constexpr (std::is_same_v<R, Transform>) {
        return go.transform();
    } else {
        R* component = go.GetComponent<R>();
        if (!component) {
            throw std::invalid_argument("object \"" + go.name + "\" has no " + TypeShortName(typeid(R)));
        }
        return component;
    }
}
} // namespace detail

template <class R> void Read(const Json::Value& v, Ref<R>& out) {
    out.Reset();
    ReadReference(v, [&out](GameObject& go) { out.Reset(detail::ReferenceTarget<R>(go)); });
}
template <class R> void Read(const Json::Value& v, std::vector<Ref<R>>& out) {
    if (!v.is_array()) {
        throw std::invalid_argument("expected a list of object paths");
    }
    out.assign(v.as_array().size(), Ref<R>());
    for (std::size_t i = 0; i < out.size(); ++i) {
        ReadReference(v.as_array()[i],
                      [&out, i](GameObject& go) { out[i].Reset(detail::ReferenceTarget<R>(go)); });
    }
}

template <class E>
requires std::is_enum_v<E>
void Read(const Json::Value& v, E& out) {
    int raw = 0;
    Read(v, raw);
    out = static_cast<E>(raw);
}
} // namespace TemplateFields

class ComponentFactory {
public:
    using Setter = std::function<void(Component&, const Json::Value&)>;
    // The current value of a member field, for callers that bind a field by name.
    using Getter = std::function<std::any(const Component&)>;
    struct Type {
        std::string name;
        std::function<Component*(GameObject&)> add;
        // Whether a component is of this type (or derives from it).
        std::function<bool(const Component&)> accepts;
        std::map<std::string, Setter, std::less<>> fields;
        // The member fields (not the ones read by custom code) that can be read back.
        std::map<std::string, Getter, std::less<>> getters;
    };

    // Declares the fields of one registered type.
    template <class T> class Builder {
    public:
        using ComponentType = T;
        explicit Builder(Type& type) : type_(type) {}
        // A member of T or of one of its bases.
        template <class V, class B>
        requires std::is_base_of_v<B, T> Builder& Field(const std::string& fieldName, V B::*member) {
            type_.fields[fieldName] = [member](Component& c, const Json::Value& v) {
                TemplateFields::Read(v, static_cast<T&>(c).*member);
            };
            if constexpr (std::is_copy_constructible_v<V>) {
                type_.getters[fieldName] = [member](const Component& c) -> std::any {
                    return static_cast<const T&>(c).*member;
                };
            }
            return *this;
        }
        // A field read by custom code.
        Builder& Field(const std::string& fieldName, std::function<void(T&, const Json::Value&)> set) {
            type_.fields[fieldName] = [set = std::move(set)](Component& c, const Json::Value& v) {
                set(static_cast<T&>(c), v);
            };
            return *this;
        }

    private:
        Type& type_;
    };

    // Registers T under name (its full dotted name, "Engine.AudioSource"); registering a name
    // again replaces its fields.
    template <class T> static Builder<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        Type& type = Types()[name];
        type.name = name;
        type.fields.clear();
        type.getters.clear();
        type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        type.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return Builder<T>(type);
    }
    static const Type* Find(std::string_view name);
    // The named member field of the component's registered type, else of a registered base it
    // derives from; nullptr when none declares a readable field of that name.
    static const Getter* FindGetter(const Component& component, std::string_view field);

    // Throws TemplateError when the document names an unknown component type or field, or is
    // not of the template form.
    static void Validate(const Json::Value& doc, std::string_view templateName);
    // Builds the object tree under parent (nullptr: a root). Throws TemplateError; nothing of a
    // tree that fails is left behind.
    static GameObject* Build(const Json::Value& doc, std::string_view templateName,
                             Transform* parent = nullptr);

private:
    static std::map<std::string, Type, std::less<>>& Types();
    static void EnsureBuiltIns();
    static void RegisterRenderingTypes();
    static GameObject* BuildNode(const Json::Value& doc, std::string_view templateName, Transform* parent);
};

} // namespace Engine
