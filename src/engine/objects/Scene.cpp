/*
 * Turns scene requests into queued loads and carries them out. The SceneManager functions forward
 * to the runtime's SceneList; a load or unload request only becomes a PendingLoad with a due
 * frame. RunSceneLoads later takes what is due, and PerformLoad swaps the scenes, runs the
 * builder, raises the events and completes the operation the caller may be waiting on.
 */
#include "engine/objects/Scene.h"

#include "engine/objects/LevelTime.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneList.h"
#include "engine/util/Log.h"

namespace Engine {

// Skips objects marked for destruction but still in roots_, so the result can be shorter than
// rootCount().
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
    // TakeDue moves the due loads out of the queue first, so a builder or listener may queue
    // another load during this loop; that one waits for the next call.
    for (auto& load : scenes_.TakeDue(clock_.frameCount())) {
        PerformLoad(load);
    }
}

void Runtime::PerformLoad(SceneList::PendingLoad& load) {
    // A non-empty unloadName marks an unload, and the index is then ignored.
    if (!load.unloadName.empty()) {
        if (std::unique_ptr<Scene> scene = scenes_.TakeLoaded(load.unloadName)) {
            DestroyRoots(*scene);
            // Cleared before the event, so a listener that asks the scene already gets isLoaded()
            // false.
            scene->loaded_ = false;
            scenes_.sceneUnloaded().Invoke(scene.get());
            scenes_.Retire(std::move(scene));
        }
        // Completes even when no scene of that name was loaded, so a waiter is not left hanging.
        if (load.operation) {
            load.operation->Complete();
        }
        return;
    }
    const SceneList::Entry* listed = scenes_.BuildEntry(load.index);
    if (!listed) {
        return;
    }
    // A copy, because the builder may register scenes itself: a growing build list would move its
    // entries and leave the pointer dangling while the builder runs.
    const SceneList::Entry entry = *listed;
    auto scene = std::make_unique<Scene>();
    scene->name_ = entry.name;
    scene->buildIndex_ = load.index;
    scene->loaded_ = true;
    // The list takes ownership below, so the plain pointer is what the rest of the method works
    // with.
    Scene* raw = scene.get();
    if (load.mode == LoadSceneMode::Single) {
        auto old = scenes_.ReplaceAll(std::move(scene));
        // The rule for a single load: objects that removal hooks or unload listeners create while
        // the old scenes go belong to the new scene, so no stray extra scene is left behind.
        Scene* previousBuilding = scenes_.SetBuilding(raw);
        for (auto& oldScene : old) {
            DestroyRoots(*oldScene);
            oldScene->loaded_ = false;
            scenes_.sceneUnloaded().Invoke(oldScene.get());
        }
        scenes_.SetBuilding(previousBuilding);
        // Retiring moves each pointer away and empties the scene's roots, so it waits until the
        // listeners have been called with it.
        for (auto& oldScene : old) {
            scenes_.Retire(std::move(oldScene));
        }
    } else {
        scenes_.Add(std::move(scene));
    }
    // An additive load leaves the active scene alone, unless there is none, as after the last
    // scene was unloaded. Activation comes before the builder, which therefore sees the final
    // active scene.
    if (load.mode == LoadSceneMode::Single || !scenes_.Active()) {
        scenes_.Activate(raw);
    }
    if (entry.builder) {
        // Sends the builder's new objects to this scene even when an additive load left another
        // one active.
        Scene* previousBuilding = scenes_.SetBuilding(raw);
        ++deferDepth_;
        try {
            entry.builder(*raw);
        } catch (const std::exception& e) {
            Debug::LogError("Exception while building scene " + entry.name + ": " + e.what());
        }
        --deferDepth_;
        scenes_.SetBuilding(previousBuilding);
        // Runs only after the depth and the building scene are restored, so objects created from
        // here on follow the usual choice of scene.
        FlushAwake();
    }
    if (load.mode == LoadSceneMode::Single) {
        Time::MarkLevelLoaded();
    }
    scenes_.sceneLoaded().Invoke(raw, load.mode);
    // Comes last, so whoever waits on the operation finds the scene built and its listeners
    // already told.
    if (load.operation) {
        load.operation->Complete();
    }
}

namespace SceneManager {

int RegisterScene(const std::string& name, SceneBuilder builder) {
    return Runtime::Get().scenes().Register(name, std::move(builder));
}

void ClearBuildList() {
    Runtime::Get().scenes().ClearBuildList();
}
int sceneCountInBuildSettings() {
    return Runtime::Get().scenes().BuildCount();
}

std::string GetSceneNameByBuildIndex(int index) {
    const SceneList::Entry* entry = Runtime::Get().scenes().BuildEntry(index);
    return entry ? entry->name : std::string();
}

int GetBuildIndexByName(std::string_view name) {
    return Runtime::Get().scenes().IndexOf(name);
}

namespace detail {
// Never returns null: a bad index logs an error and gives an operation that is already complete.
// The requested text serves only that message.
std::shared_ptr<AsyncOperation> Queue(int index, LoadSceneMode mode, bool async, std::string_view requested) {
    Runtime& rt = Runtime::Get();
    auto op = std::make_shared<AsyncOperation>();
    // An unknown name arrives here as -1 from GetBuildIndexByName and is refused like any other
    // index outside the list.
    if (!rt.scenes().BuildEntry(index)) {
        Debug::LogError("Scene '" + std::string(requested) +
                        "' couldn't be loaded because it has not been added to the build settings");
        op->Complete();
        return op;
    }
    SceneList::PendingLoad load;
    load.index = index;
    load.mode = mode;
    load.operation = op;
    // If RequestFrame() gives 10, a plain load is due in frame 10 and an async one in 11, so
    // TakeDue(10) leaves the second queued.
    load.dueFrame = async ? rt.clock().RequestFrame() + 1 : rt.clock().RequestFrame();
    if (async) {
        op->progress = 0.9f;
    }
    rt.scenes().Queue(std::move(load));
    return op;
}
} // namespace detail
using detail::Queue;

// The name becomes an index at the time of the request; the queued load goes by the index alone.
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
    SceneList::PendingLoad load;
    // Only the name is stored. It is looked up when the unload runs, so a scene loaded by an
    // earlier entry of the same queue can still be found.
    load.unloadName = std::string(name);
    load.operation = op;
    load.dueFrame = rt.clock().frameCount();
    rt.scenes().Queue(std::move(load));
    return op;
}

Scene* GetActiveScene() {
    return Runtime::Get().scenes().Active();
}
bool SetActiveScene(Scene* scene) {
    return Runtime::Get().scenes().SetActive(scene);
}
int sceneCount() {
    return Runtime::Get().scenes().Count();
}
Scene* GetSceneAt(int index) {
    return Runtime::Get().scenes().At(index);
}
Scene* GetSceneByName(std::string_view name) {
    return Runtime::Get().scenes().ByName(name);
}

Event<Scene*, LoadSceneMode>& sceneLoaded() {
    return Runtime::Get().scenes().sceneLoaded();
}
Event<Scene*>& sceneUnloaded() {
    return Runtime::Get().scenes().sceneUnloaded();
}
Event<Scene*, Scene*>& activeSceneChanged() {
    return Runtime::Get().scenes().activeSceneChanged();
}

} // namespace SceneManager
} // namespace Engine
