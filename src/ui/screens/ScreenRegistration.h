// Registers a code-built screen: its template under its path and, unless the registry names the
// screen already (a registry file wins), its short name and title.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "ui/screens/UIPrefabs.h"

namespace ScreenRegistration {

inline void Register(const char* shortName, const char* path, const char* title, Engine::GameObject* (*builder)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    if (UIPrefabs::Paths.try_emplace(shortName, path).second) {
        UIPrefabs::Titles.try_emplace(shortName, title);
    }
}

} // namespace ScreenRegistration
