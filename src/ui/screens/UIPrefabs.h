// The registry of UI object templates by short name ("frontEnd_banner"): each name maps to the
// resource path of its template, loaded on demand through the resource manager. Class-level state;
// main thread only.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/util/JsonFwd.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

// Short name -> template, in the order the names were first stored (the order the preloaded
// templates are listed in).
class PrefabMap {
public:
    using Entry = std::pair<std::string, Engine::Ref<Engine::GameObject>>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Engine::Ref<Engine::GameObject>& operator[](const std::string& name);
    iterator find(const std::string& name);
    const_iterator find(const std::string& name) const;
    bool contains(const std::string& name) const { return find(name) != end(); }
    void erase(const std::string& name);
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

class UIPrefabs {
public:
    // Short name -> resource path of the template.
    static inline std::unordered_map<std::string, std::string> Paths;
    // Short name -> template loaded ahead of use; none while its preload runs.
    static inline PrefabMap Prefabs;
    // Short name -> title-bar title (empty when the entry has none).
    static inline std::unordered_map<std::string, std::string> Titles;

    // Short name -> its raw "gate" list: objects mapping gate names to override paths.
    static std::unordered_map<std::string, Engine::Json::Value> Gates;

    // Reads each registry file (packed with the app) into the maps, starting from empty ones. An
    // element's keys are read in file order: "title" sets the title, "gate" belongs to the short
    // name read before it, any other key is the short name with its path. A file that is not an
    // array of objects, a value that is not a string, or a name registered twice throws.
    static void Initialize(const std::vector<std::string>& prefabJsonPaths);
    // The same from registry texts (tests, and Initialize itself).
    static void InitializeFromTexts(const std::vector<std::string>& texts);
    // Redirects the names whose gates are on (the last active gate of a name wins).
    static void UpdatePathsByGates();
    static bool IsPreloaded(std::string_view name);
    static void RemovePrefab(std::string_view name);
    static void RemoveAllPrefabs();
    static std::string GetPrefabName(std::string_view name) { return std::string(name); }
    // The name unchanged: marks at a call site which screen class a pushed short name makes
    // (QueuePush(GetPrefab<TipScreen>("general_popuptip"), info)).
    template <class T> static std::string GetPrefab(std::string_view name) { return std::string(name); }
    // The folder part, "/", and the file-name part: a path without a folder gains a leading "/".
    static std::string FixPathForLowRes(std::string_view path);

    // Empties every map.
    static void Reset();

    // The preloaded template of the name, else the one loaded from its registered path (not kept),
    // else nullptr.
    static Engine::GameObject* GetPrefab(std::string_view name);
    template <class T> static T* GetPrefabComponent(std::string_view name) {
        Engine::GameObject* prefab = GetPrefab(name);
        return prefab ? prefab->GetComponent<T>() : nullptr;
    }
    // Loads the name's template ahead of use (a routine to run or wait for): once loaded it is kept,
    // and copied once and thrown away so its first real use does not pay for a first copy. A name
    // already stored (loaded or loading) ends at once; an unknown name logs an error.
    static Engine::Routine PreloadPrefab(std::string name);
    // Component T of every preloaded template that has one, in the order they were stored.
    template <class T> static std::vector<T*> GetAllPrefabsByType() {
        std::vector<T*> found;
        for (const auto& [name, prefab] : Prefabs) {
            if (T* component = prefab ? prefab->GetComponent<T>() : nullptr) {
                found.push_back(component);
            }
        }
        return found;
    }
    // The title of the name, or "" when it is not registered.
    static std::string GetTitle(std::string_view name);
};
