// Materials packed with the app, by resource path: the material counterpart of the registered
// object templates, for resources that name a material rather than an object.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/components/Render.h"

namespace Engine::Resources {

inline std::map<std::string, std::shared_ptr<Material>, std::less<>>& PackedMaterialTable() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> table;
    return table;
}

// A path registered again gets the new material.
inline void RegisterMaterial(const std::string& path, std::shared_ptr<Material> material) {
    PackedMaterialTable()[path] = std::move(material);
}
inline std::shared_ptr<Material> FindMaterial(std::string_view path) {
    auto& table = PackedMaterialTable();
    auto it = table.find(path);
    return it == table.end() ? nullptr : it->second;
}
inline void UnregisterMaterial(std::string_view path) {
    auto& table = PackedMaterialTable();
    if (auto it = table.find(path); it != table.end()) {
        table.erase(it);
    }
}

} // namespace Engine::Resources
