/*
 * Builds object templates on demand and remembers them by path. Load returns the remembered root
 * or runs the registered builder, with depth_ raised so that Building() is true meanwhile. The
 * registry holds plain pointers and destroys nothing; unregistering hands the roots to the caller.
 */
#include "engine/objects/TemplateRegistry.h"

#include <exception>

#include "engine/util/Log.h"

namespace Engine {

void TemplateRegistry::Register(const std::string& path, std::function<GameObject*()> builder) {
    builders_[path] = std::move(builder);
}

bool TemplateRegistry::Has(std::string_view path) const {
    return builders_.count(std::string(path)) > 0;
}

GameObject* TemplateRegistry::Load(std::string_view path) {
    std::string key(path);
    if (auto it = built_.find(key); it != built_.end()) {
        return it->second;
    }
    auto builder = builders_.find(key);
    if (builder == builders_.end()) {
        return nullptr;
    }
    // A count rather than a flag, since a builder may load another template: when the inner one
    // ends, Building() must remain true.
    ++depth_;
    GameObject* root = nullptr;
    try {
        root = builder->second();
    } catch (const std::exception& e) {
        Debug::LogError("Exception while building template " + key + ": " + e.what());
    }
    --depth_;
    // A null result is not remembered, so the next Load runs the builder again.
    if (root) {
        built_[key] = root;
    }
    return root;
}

GameObject* TemplateRegistry::Unregister(const std::string& path) {
    builders_.erase(path);
    auto it = built_.find(path);
    if (it == built_.end()) {
        return nullptr;
    }
    GameObject* root = it->second;
    built_.erase(it);
    return root;
}

std::vector<GameObject*> TemplateRegistry::UnregisterAll() {
    // Collected before the maps are cleared, as the pointers would otherwise be lost.
    std::vector<GameObject*> roots = Built();
    built_.clear();
    builders_.clear();
    return roots;
}

std::vector<GameObject*> TemplateRegistry::Built() const {
    std::vector<GameObject*> roots;
    roots.reserve(built_.size());
    for (const auto& [path, root] : built_) {
        (void)path;
        roots.push_back(root);
    }
    return roots;
}

} // namespace Engine
