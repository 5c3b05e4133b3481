#include "engine/objects/Scene.h"

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

namespace Engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (GameObject* go : roots_) {
        if (!go->destroyPending_) {
            out.push_back(go);
        }
    }
    return out;
}

void DontDestroyOnLoad(GameObject* object) { Runtime::Get().DontDestroyOnLoad(object); }

void Runtime::RunSceneLoads() {
    if (pendingLoads.empty()) {
        return;
    }
    std::vector<PendingLoad> due, later;
    for (auto& load : pendingLoads) {
        (load.dueFrame <= frameCount ? due : later).push_back(std::move(load));
    }
    pendingLoads = std::move(later);
    for (auto& load : due) {
        PerformLoad(load);
    }
}

void Runtime::PerformLoad(PendingLoad& load) {
    if (!load.unloadName.empty()) {
        for (auto it = scenes.begin(); it != scenes.end(); ++it) {
            if ((*it)->name_ == load.unloadName) {
                std::unique_ptr<Scene> scene = std::move(*it);
                scenes.erase(it);
                if (activeScene == scene.get()) {
                    activeScene = scenes.empty() ? nullptr : scenes.front().get();
                }
                DestroyRoots(*scene);
                scene->loaded_ = false;
                sceneUnloaded.Invoke(scene.get());
                RetireScene(std::move(scene));
                break;
            }
        }
        if (load.operation) {
            load.operation->Complete();
        }
        return;
    }
    if (load.index < 0 || load.index >= int(buildList.size())) {
        return;
    }
    const SceneEntry entry = buildList[std::size_t(load.index)];
    auto scene = std::make_unique<Scene>();
    scene->name_ = entry.name;
    scene->buildIndex_ = load.index;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    if (load.mode == LoadSceneMode::Single) {
        auto old = std::move(scenes);
        scenes.clear();
        scenes.push_back(std::move(scene));
        activeScene = nullptr;
        // The rule for a single load: objects that removal hooks or unload listeners create while
        // the old scenes go belong to the new scene, so no stray extra scene is left behind.
        Scene* previousBuilding = buildingScene_;
        buildingScene_ = raw;
        for (auto& oldScene : old) {
            DestroyRoots(*oldScene);
            oldScene->loaded_ = false;
            sceneUnloaded.Invoke(oldScene.get());
        }
        buildingScene_ = previousBuilding;
        for (auto& oldScene : old) {
            RetireScene(std::move(oldScene));
        }
    } else {
        scenes.push_back(std::move(scene));
    }
    if (load.mode == LoadSceneMode::Single || !activeScene) {
        Scene* previous = activeScene;
        activeScene = raw;
        activeSceneChanged.Invoke(previous, raw);
    }
    if (entry.builder) {
        Scene* previousBuilding = buildingScene_;
        buildingScene_ = raw;
        ++deferDepth_;
        try {
            entry.builder(*raw);
        } catch (const std::exception& e) {
            Debug::LogError("Exception while building scene " + entry.name + ": " + e.what());
        }
        --deferDepth_;
        buildingScene_ = previousBuilding;
        FlushAwake();
    }
    sceneLoaded.Invoke(raw, load.mode);
    if (load.operation) {
        load.operation->Complete();
    }
}

// An unloaded scene keeps its (empty) object for the runtime's lifetime: a Scene* kept past the
// unload stays safe to ask and answers isLoaded() false.
void Runtime::RetireScene(std::unique_ptr<Scene> scene) {
    scene->roots_.clear();
    scene->loaded_ = false;
    retiredScenes_.push_back(std::move(scene));
}

namespace SceneManager {

int RegisterScene(const std::string& name, SceneBuilder builder) {
    auto& list = Runtime::Get().buildList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            list[i].builder = std::move(builder);
            return int(i);
        }
    }
    list.push_back({name, std::move(builder)});
    return int(list.size()) - 1;
}

void ClearBuildList() { Runtime::Get().buildList.clear(); }
int sceneCountInBuildSettings() { return int(Runtime::Get().buildList.size()); }

std::string GetSceneNameByBuildIndex(int index) {
    auto& list = Runtime::Get().buildList;
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].name : std::string();
}

int GetBuildIndexByName(std::string_view name) {
    auto& list = Runtime::Get().buildList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return int(i);
        }
    }
    return -1;
}

namespace detail {
std::shared_ptr<AsyncOperation> Queue(int index, LoadSceneMode mode, bool async, std::string_view requested) {
    Runtime& rt = Runtime::Get();
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= int(rt.buildList.size())) {
        Debug::LogError("Scene '" + std::string(requested) +
                        "' couldn't be loaded because it has not been added to the build settings");
        op->Complete();
        return op;
    }
    Runtime::PendingLoad load;
    load.index = index;
    load.mode = mode;
    load.operation = op;
    load.dueFrame = async ? rt.RequestFrame() + 1 : rt.RequestFrame();
    if (async) {
        op->progress = 0.9f;
    }
    rt.pendingLoads.push_back(std::move(load));
    return op;
}
} // namespace detail
using detail::Queue;

void LoadScene(std::string_view name, LoadSceneMode mode) { Queue(GetBuildIndexByName(name), mode, false, name); }
void LoadScene(int buildIndex, LoadSceneMode mode) {
    Queue(buildIndex, mode, false, std::to_string(buildIndex));
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Queue(GetBuildIndexByName(name), mode, true, name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Queue(buildIndex, mode, true, std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name) {
    Runtime& rt = Runtime::Get();
    auto op = std::make_shared<AsyncOperation>();
    Runtime::PendingLoad load;
    load.unloadName = std::string(name);
    load.operation = op;
    load.dueFrame = rt.frameCount;
    rt.pendingLoads.push_back(std::move(load));
    return op;
}

Scene* GetActiveScene() { return Runtime::Get().activeScene; }

bool SetActiveScene(Scene* scene) {
    Runtime& rt = Runtime::Get();
    if (!scene || !scene->isLoaded()) {
        return false;
    }
    Scene* previous = rt.activeScene;
    rt.activeScene = scene;
    if (previous != scene) {
        rt.activeSceneChanged.Invoke(previous, scene);
    }
    return true;
}

int sceneCount() { return int(Runtime::Get().scenes.size()); }
Scene* GetSceneAt(int index) {
    auto& s = Runtime::Get().scenes;
    return index >= 0 && index < int(s.size()) ? s[std::size_t(index)].get() : nullptr;
}
Scene* GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Get().scenes) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Event<Scene*, LoadSceneMode>& sceneLoaded() { return Runtime::Get().sceneLoaded; }
Event<Scene*>& sceneUnloaded() { return Runtime::Get().sceneUnloaded; }
Event<Scene*, Scene*>& activeSceneChanged() { return Runtime::Get().activeSceneChanged; }

} // namespace SceneManager
} // namespace Engine
