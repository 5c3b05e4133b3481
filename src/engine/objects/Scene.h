// Scenes: a build list of names with indices, each scene's content made by a registered builder.
//
// A Scene* stays valid for the runtime's lifetime: after its scene unloads it answers isLoaded()
// false and has no roots. Objects that removal hooks or unload listeners create during a single
// load's unload go to the newly loaded scene.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"

namespace Engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Root objects in order; objects being destroyed are left out.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return int(roots_.size()); }

private:
    friend class Runtime;
    friend class SceneList;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {
// The build list. Registering a name again replaces its builder and keeps its index.
int RegisterScene(const std::string& name, SceneBuilder builder);
void ClearBuildList();
int sceneCountInBuildSettings();
std::string GetSceneNameByBuildIndex(int index);
int GetBuildIndexByName(std::string_view name);

// Takes effect at the end of the current frame.
void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
// Loads at the end of the next frame; progress reads 0.9 until then.
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
int sceneCount();
Scene* GetSceneAt(int index);
Scene* GetSceneByName(std::string_view name);

Event<Scene*, LoadSceneMode>& sceneLoaded();
Event<Scene*>& sceneUnloaded();
Event<Scene*, Scene*>& activeSceneChanged();

namespace detail {
// Queues a load of the build list's scene at index (engine use).
std::shared_ptr<AsyncOperation> Queue(int index, LoadSceneMode mode, bool async, std::string_view requested);
} // namespace detail
} // namespace SceneManager

// Keeps a root object (and its tree) across single scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace Engine
