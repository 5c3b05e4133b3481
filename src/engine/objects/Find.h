// Searches of the loaded scenes in hierarchy order: scenes in load order, then the objects kept
// across loads. Without includeInactive only objects active in the hierarchy are seen.
#pragma once
#include <functional>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/LiveTypes.h"

namespace Engine {

void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);
// Throws as a search does when no runtime is running.
void RequireRuntime();

namespace detail {
// A search of every object asks each about a type most of them never hear of again: it reads the
// components directly (as GetComponent answers) and leaves no look-up record behind on any of them.
template <class T>
T* FirstComponentOf(const GameObject& go) {
    for (const auto& component : go.components()) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyPending()) {
            return typed;
        }
    }
    return nullptr;
}
} // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    if (detail::NoneLive<T>()) {
        RequireRuntime();
        return nullptr;
    }
    T* found = nullptr;
    ForEachSceneObject(
        [&](GameObject& go) {
            found = detail::FirstComponentOf<T>(go);
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (detail::NoneLive<T>()) {
        RequireRuntime();
        return out;
    }
    ForEachSceneObject(
        [&](GameObject& go) {
            for (const auto& component : go.components()) {
                if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyPending()) {
                    out.push_back(typed);
                }
            }
            return true;
        },
        includeInactive);
    return out;
}

// Every object of the loaded scenes, inactive ones included.
std::vector<GameObject*> FindAllGameObjects();

} // namespace Engine
