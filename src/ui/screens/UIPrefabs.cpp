/*
 * Parses JSON texts into a static registry that maps each screen's short name to a template path,
 * a title and an optional list of gates, and hands out templates by that name. Initializing clears
 * all four maps and refills the paths, titles and gates; applying the gates afterwards rewrites
 * paths in place. Lookups prefer a template held by a finished preload and otherwise load from the
 * current path, so gates have to be applied before a preload to affect what it holds.
 */
#include "ui/screens/UIPrefabs.h"

#include <algorithm>
#include <stdexcept>

#include "core/RJUtils.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Resources.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "ui/UIAssets.h"

std::unordered_map<std::string, Engine::Json::Value> UIPrefabs::Gates;

// Inserts an empty reference when the name is new. Entries sit in one sequence, so a later
// insertion or erase can invalidate the returned reference; don't keep it across either.
Engine::Ref<Engine::GameObject>& PrefabMap::operator[](const std::string& name) {
    auto it = find(name);
    if (it == end()) {
        entries_.emplace_back(name, Engine::Ref<Engine::GameObject>());
        return entries_.back().second;
    }
    return it->second;
}

PrefabMap::iterator PrefabMap::find(const std::string& name) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
}

PrefabMap::const_iterator PrefabMap::find(const std::string& name) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
}

void PrefabMap::erase(const std::string& name) {
    auto it = find(name);
    if (it != end()) {
        entries_.erase(it);
    }
}

void UIPrefabs::Reset() {
    Paths = {};
    Prefabs = {};
    Titles = {};
    Gates = {};
}

void UIPrefabs::Initialize(const std::vector<std::string>& prefabJsonPaths) {
    std::vector<std::string> texts;
    for (const auto& path : prefabJsonPaths) {
        texts.push_back(OrvCore::RJUtils::GetJsonFileContent(path));
    }
    InitializeFromTexts(texts);
}

// A malformed text throws midway, after the reset, and leaves the entries read so far registered.
void UIPrefabs::InitializeFromTexts(const std::vector<std::string>& texts) {
    Reset();
    auto text = [](const Engine::Json::Value& v, const std::string& key) -> std::string {
        if (!v.is_string()) {
            throw std::runtime_error("prefab registry: the value of \"" + key + "\" is not a string");
        }
        return std::string(v.as_string());
    };
    for (const auto& content : texts) {
        Engine::Json::Value root = Engine::Json::Parse(content);
        if (!root.is_array()) {
            throw std::runtime_error("prefab registry: the file is not an array");
        }
        for (const auto& element : root.as_array()) {
            if (!element.is_object()) {
                throw std::runtime_error("prefab registry: an element is not an object");
            }
            std::string shortName, path, title;
            for (const auto& entry : element.as_object()) {
                const std::string key(entry.key());
                if (key == "title") {
                    title = text(entry.value(), key);
                } else if (key == "gate") {
                    // The gate list is filed under the name read so far, so the name key has to
                    // precede "gate" within its element.
                    if (!shortName.empty()) {
                        Gates[shortName] = entry.value();
                    }
                } else {
                    // Any key other than "title" and "gate" is taken as the short name, with its
                    // value as the path; if an element has several, the last one wins.
                    shortName = key;
                    path = text(entry.value(), key);
                }
            }
            // The check spans all the texts of one call, so two files can't register the same name
            // either.
            if (Paths.contains(shortName)) {
                throw std::runtime_error("prefab registry: " + shortName + " is registered twice");
            }
            Paths[shortName] = FixPathForLowRes(path);
            Titles[shortName] = title;
        }
    }
}

// Gates are applied in list order and the last active one wins: with A giving "ui/a" and B giving
// "ui/b", both active, the path ends as "ui/b". The registered path is overwritten, so getting it
// back takes another initialization.
void UIPrefabs::UpdatePathsByGates() {
    for (const auto& [name, list] : Gates) {
        if (name.empty() || !list.is_array()) {
            continue;
        }
        for (const auto& gates : list.as_array()) {
            if (!gates.is_object()) {
                continue;
            }
            for (const auto& gate : gates.as_object()) {
                const std::string gateName(gate.key());
                const std::string path = gate.value().is_string() ? std::string(gate.value().as_string()) : "";
                if (path.empty() || !FeatureGateManager::IsFeatureActive(gateName)) {
                    continue;
                }
                Engine::Debug::Log("Gate:[" + gateName + "] is active. Overwrite prefab path to [" + path + "]");
                if (auto it = Paths.find(name); it != Paths.end()) {
                    it->second = FixPathForLowRes(path);
                }
            }
        }
    }
}

// An entry with a null reference marks a load still running and doesn't count as preloaded.
bool UIPrefabs::IsPreloaded(std::string_view name) {
    auto it = Prefabs.find(std::string(name));
    return it != Prefabs.end() && it->second;
}

void UIPrefabs::RemovePrefab(std::string_view name) { Prefabs.erase(std::string(name)); }

void UIPrefabs::RemoveAllPrefabs() {
    for (const auto& [name, path] : Paths) {
        RemovePrefab(name);
    }
}

// Splits at the last slash and joins again, so "ui/Shop" comes back unchanged, while a bare "Shop"
// becomes "/Shop".
std::string UIPrefabs::FixPathForLowRes(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) {
        return "/" + std::string(path);
    }
    return std::string(path.substr(0, slash)) + "/" + std::string(path.substr(slash + 1));
}

// A template loaded here isn't stored, so the next call asks the asset loader again. Returns null
// for an unregistered name.
Engine::GameObject* UIPrefabs::GetPrefab(std::string_view name) {
    const std::string key(name);
    if (auto it = Prefabs.find(key); it != Prefabs.end() && it->second) {
        return it->second.Get();
    }
    if (auto it = Paths.find(key); it != Paths.end()) {
        return UIAssets::Current().LoadTemplate(it->second);
    }
    return nullptr;
}

std::string UIPrefabs::GetTitle(std::string_view name) {
    auto it = Titles.find(std::string(name));
    return it == Titles.end() ? std::string() : it->second;
}

Engine::Routine UIPrefabs::PreloadPrefab(std::string name) {
    if (Prefabs.contains(name)) {
        co_return; // loaded, or its load is running
    }
    auto path = Paths.find(name);
    if (path == Paths.end()) {
        Engine::Debug::LogError("UIPrefab.PreloadPrefab(): Requested Prefab (" + name +
                                ") is not registered in our Paths");
        co_return;
    }
    // Copied because the registry may be reset or rewritten while the load is suspended, which
    // would leave the iterator dangling.
    const std::string resourcePath = path->second;
    // The null entry is set before suspending, so a second request for this name returns at once,
    // without waiting for the load to finish.
    Prefabs[name].Reset(nullptr);
    Engine::Ref<Engine::GameObject> loaded;
    co_await UIAssets::Current().LoadTemplateRoutine(resourcePath,
                                                     [&loaded](Engine::GameObject* prefab) { loaded.Reset(prefab); });
    if (loaded) {
        Engine::Object::DestroyImmediate(Engine::Instantiate(loaded.Get()));
        Prefabs[name] = loaded;
    } else {
        Engine::Debug::LogError("Prefab '" + name + "' has an invalid path: " + resourcePath + ".");
        // Dropping the marker lets a later preload try again.
        Prefabs.erase(name);
    }
}
