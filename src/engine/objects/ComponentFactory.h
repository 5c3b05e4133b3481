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
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/util/JsonFwd.h"
#include "engine/util/Math.h"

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
    struct Type {
        std::string name;
        std::function<Component*(GameObject&)> add;
        std::map<std::string, Setter, std::less<>> fields;
    };

    // Declares the fields of one registered type.
    template <class T> class Builder {
    public:
        explicit Builder(Type& type) : type_(type) {}
        template <class V> Builder& Field(const std::string& fieldName, V T::*member) {
            type_.fields[fieldName] = [member](Component& c, const Json::Value& v) {
                TemplateFields::Read(v, static_cast<T&>(c).*member);
            };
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
        type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        return Builder<T>(type);
    }
    static const Type* Find(std::string_view name);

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
    static GameObject* BuildNode(const Json::Value& doc, std::string_view templateName, Transform* parent);
};

} // namespace Engine
