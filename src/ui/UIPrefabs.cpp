/*
 * Resolves a template by short name, preferring a preloaded one over a load from its registered
 * path.
 */
#include "ui/UIPrefabs.h"

#include "content/OrvResourceManager.h"

void UIPrefabs::Reset() {
    Paths = {};
    Prefabs = {};
    Titles = {};
}

Engine::GameObject* UIPrefabs::GetPrefab(std::string_view name) {
    const std::string key(name);
    // An entry with an empty reference counts as not preloaded, so the lookup goes on to Paths.
    if (auto it = Prefabs.find(key); it != Prefabs.end() && it->second) {
        return it->second.Get();
    }
    if (auto it = Paths.find(key); it != Paths.end()) {
        return OrvCore::OrvResourceManager::LoadResource(it->second);
    }
    return nullptr;
}

std::string UIPrefabs::GetTitle(std::string_view name) {
    auto it = Titles.find(std::string(name));
    return it == Titles.end() ? std::string() : it->second;
}
