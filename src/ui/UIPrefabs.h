// The registry of UI object templates by short name ("frontEnd_banner"): each name maps to the
// resource path of its template, loaded on demand through the resource manager. Class-level state;
// main thread only.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Object.h"

class UIPrefabs {
public:
    // Short name -> resource path of the template.
    static inline std::unordered_map<std::string, std::string> Paths;
    // Short name -> template loaded ahead of use.
    static inline std::unordered_map<std::string, Engine::Ref<Engine::GameObject>> Prefabs;
    // Short name -> title-bar title (empty when the entry has none).
    static inline std::unordered_map<std::string, std::string> Titles;

    // Empties every map.
    static void Reset();

    // The preloaded template of the name, else the one loaded from its registered path (not kept),
    // else nullptr.
    static Engine::GameObject* GetPrefab(std::string_view name);
    template <class T> static T* GetPrefabComponent(std::string_view name) {
        Engine::GameObject* prefab = GetPrefab(name);
        return prefab ? prefab->GetComponent<T>() : nullptr;
    }
    // The title of the name, or "" when it is not registered.
    static std::string GetTitle(std::string_view name);
};
