// The runtime's scenes: the build list (names with indices, each with its builder), the loaded
// scenes in load order with the active one, the scene of the objects kept across loads, and the
// loads queued for the end of a frame. An unloaded scene is retired, never freed before the
// runtime, so a Scene* kept past its unload stays safe to ask.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"

namespace Engine {

class SceneList {
public:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    // A load (index) or an unload (unloadName) due at the end of frame dueFrame.
    struct PendingLoad {
        int index = -1;
        std::string unloadName;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        long long dueFrame = 0;
    };

    // Starts with the kept objects' scene and an untitled scene, active, as a fresh editor scene.
    SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // ---- the build list ----
    // Registering a name again replaces its builder and keeps its index.
    int Register(const std::string& name, SceneBuilder builder);
    void ClearBuildList() { buildList_.clear(); }
    int BuildCount() const { return int(buildList_.size()); }
    // None for an index outside the list.
    const Entry* BuildEntry(int index) const;
    // -1 for a name the list does not hold.
    int IndexOf(std::string_view name) const;

    // ---- loaded scenes ----
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
    int Count() const { return int(loaded_.size()); }
    Scene* At(int index) const;
    Scene* ByName(std::string_view name) const;
    Scene* Active() const { return active_; }
    // A loaded scene becomes the active one; the change is announced when there is one.
    bool SetActive(Scene* scene);
    // The scene becomes the active one and the change is announced, whatever came before.
    void Activate(Scene* scene);
    Scene& Persistent() { return *persistent_; }
    // Where a new root object goes: the scene being built, else the active scene (an untitled one
    // is made when no scene is active).
    Scene* ForNewObject();
    // The scene being built (its builder running, or a single load's unload); the previous one
    // is handed back.
    Scene* SetBuilding(Scene* scene);

    // ---- loading ----
    void Queue(PendingLoad load) { pending_.push_back(std::move(load)); }
    // The queued loads due by frame, in queue order; later ones stay queued.
    std::vector<PendingLoad> TakeDue(long long frame);
    // Adds a newly loaded scene after the others.
    Scene* Add(std::unique_ptr<Scene> scene);
    // A single load: the scene becomes the only loaded one and none is active; the scenes it
    // replaces are handed back, still to be unloaded.
    std::vector<std::unique_ptr<Scene>> ReplaceAll(std::unique_ptr<Scene> scene);
    // Takes the loaded scene of that name out of the list (none when none is loaded); the first
    // remaining scene becomes active when it was the active one.
    std::unique_ptr<Scene> TakeLoaded(std::string_view name);
    // Keeps an unloaded scene, empty, for the runtime's lifetime.
    void Retire(std::unique_ptr<Scene> scene);

    Event<Scene*, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    Event<Scene*>& sceneUnloaded() { return sceneUnloaded_; }
    Event<Scene*, Scene*>& activeSceneChanged() { return activeSceneChanged_; }

private:
    Scene* AddUntitled();

    std::vector<Entry> buildList_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> retired_;
    std::vector<PendingLoad> pending_;
    Event<Scene*, LoadSceneMode> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
    Event<Scene*, Scene*> activeSceneChanged_;
};

} // namespace Engine
