// Searches of the loaded scenes in hierarchy order: scenes in load order, then the objects kept
// across loads. Without includeInactive only objects active in the hierarchy are seen.
#pragma once
#include <functional>
#include <vector>

#include "engine/objects/GameObject.h"

namespace Engine {

void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachSceneObject(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachSceneObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) {
                out.push_back(t);
            }
            return true;
        },
        includeInactive);
    return out;
}

// Every object of the loaded scenes, inactive ones included.
std::vector<GameObject*> FindAllGameObjects();

} // namespace Engine
