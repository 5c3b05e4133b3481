// Object templates registered by resource path, and copies made from them or from live objects.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/objects/GameObject.h"

namespace Engine {

namespace Resources {
// The builder makes the template's root object (and whatever it holds) and returns it; it runs
// once, on the first Load. Template objects run no hooks and are never found by scene searches.
void RegisterTemplate(const std::string& path, std::function<GameObject*()> builder);
bool HasTemplate(std::string_view path);
// The template at path, or nullptr when none is registered.
GameObject* Load(std::string_view path);
// Forgets one template: its builder, and its root object when it was built.
void UnregisterTemplate(const std::string& path);
void UnregisterAll();

// While it lives, the objects made belong to the scene even inside a template's builder: a
// manager made on its first use during a build is a live object, not a part of the template.
class OutsideTemplateBuild {
public:
    OutsideTemplateBuild();
    ~OutsideTemplateBuild();
    OutsideTemplateBuild(const OutsideTemplateBuild&) = delete;
    OutsideTemplateBuild& operator=(const OutsideTemplateBuild&) = delete;

private:
    int suspendedDepth_ = 0;
};
} // namespace Resources

// Copies an object tree with its components. The copy is named "<name>(Clone)"; references
// between objects of the copied tree are redirected to the copies; the copies' creation hooks run
// once the whole tree exists. Components that cannot be copied are added default-constructed.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    static_assert(std::is_base_of_v<Component, T>);
    if (!original) {
        return nullptr;
    }
    // The copy of this very component: the same place among its object's components of type T.
    std::size_t place = 0;
    for (T* sibling : original->gameObject()->template GetComponents<T>()) {
        if (sibling == original) {
            break;
        }
        ++place;
    }
    GameObject* copy = Instantiate(original->gameObject(), parent, worldPositionStays);
    if (!copy) {
        return nullptr;
    }
    auto copies = copy->template GetComponents<T>();
    return place < copies.size() ? copies[place] : nullptr;
}

} // namespace Engine
