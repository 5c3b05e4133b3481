// The runtime's object templates by resource path: a builder for each path, and the template it
// built on the first load. While a builder runs, the objects made are parts of the template.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;

class TemplateRegistry {
public:
    // A path registered again gets the new builder; a template it built already stays.
    void Register(const std::string& path, std::function<GameObject*()> builder);
    bool Has(std::string_view path) const;
    // The template at path, built on the first load; none for an unknown path or a builder that
    // failed (logged).
    GameObject* Load(std::string_view path);
    // Forgets the path; its built template, if any, is handed back to be destroyed.
    GameObject* Unregister(const std::string& path);
    // Forgets every path; the built templates are handed back to be destroyed.
    std::vector<GameObject*> UnregisterAll();
    // The templates built so far.
    std::vector<GameObject*> Built() const;
    // A builder is running.
    bool Building() const { return depth_ > 0; }
    // Lets objects made meanwhile belong to the scene although a builder runs; hands back what
    // ResumeBuilding puts back.
    int SuspendBuilding() {
        const int depth = depth_;
        depth_ = 0;
        return depth;
    }
    void ResumeBuilding(int depth) { depth_ = depth; }

private:
    std::unordered_map<std::string, std::function<GameObject*()>> builders_;
    std::unordered_map<std::string, GameObject*> built_;
    int depth_ = 0;
};

} // namespace Engine
