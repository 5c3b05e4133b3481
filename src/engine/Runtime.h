// The engine runtime: owns every object and scene, and runs the frame.
//
// Frame order: input -> starts due -> fixed steps -> starts due -> Update -> routines and delayed
// calls -> animation -> LateUpdate -> render (canvas layout) -> end-of-frame routines -> deferred
// destroys -> pending scene loads. An exception thrown from a user callback (a hook, a routine step
// or wait condition, an event or scene-loaded listener, a delayed call) is logged and ends only that
// callback (a routine it belongs to ends); the frame goes on for everything else.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Engine {

namespace Testing {
class World;
}
void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime in use; there is one at a time.
    static Runtime* Current();
    static Runtime& Get();

    // Runs one frame whose clock advanced by deltaSeconds of real time.
    void Step(float deltaSeconds);

    // Real time since start-up: a virtual clock by default (advanced by Step and by
    // AdvanceRealtime, frozen within a frame), or the given source (the app's real-time run).
    void SetRealtimeSource(std::function<double()> source);
    void AdvanceRealtime(double seconds);
    double Realtime() const;

    // Stages other engine parts hook into.
    Event<>& inputStage() { return inputStage_; }
    Event<>& animationStage() { return animationStage_; }
    // After LateUpdate, before end-of-frame routines: the UI canvases lay themselves out here.
    Event<>& renderStage() { return renderStage_; }
    Event<>& frameBegin() { return frameBegin_; }

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Object and routine counts, for tests and benchmarks.
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t RoutineCount() const;
    // Live entries of the Update (0), LateUpdate (1) and FixedUpdate (2) call lists.
    std::size_t FrameListSize(int list) const { return lists_[list].size() - nulls_[list]; }

    // Stops a started routine (the handle's state), wherever it runs.
    void StopRoutine(const std::shared_ptr<RoutineState>& state);

    // Counts the moves of objects in the hierarchy (re-parenting), so that what is derived from
    // the hierarchy can tell when to derive it again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

private:
    // Engine internals: the rest of the engine reaches them as friends; game code uses the
    // public API of GameObject, Behaviour, SceneManager, Resources and Time.
    friend class Object;
    friend class Component;
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;
    friend class Scene;
    friend class Routine;
    friend class Testing::World;
    friend void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);
    friend void DontDestroyOnLoad(GameObject* object);
    friend GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
    friend void Resources::RegisterTemplate(const std::string& path, std::function<GameObject*()> builder);
    friend bool Resources::HasTemplate(std::string_view path);
    friend GameObject* Resources::Load(std::string_view path);
    friend void Resources::UnregisterTemplate(const std::string& path);
    friend void Resources::UnregisterAll();
    friend int SceneManager::RegisterScene(const std::string& name, SceneBuilder builder);
    friend void SceneManager::ClearBuildList();
    friend int SceneManager::sceneCountInBuildSettings();
    friend std::string SceneManager::GetSceneNameByBuildIndex(int index);
    friend int SceneManager::GetBuildIndexByName(std::string_view name);
    friend std::shared_ptr<AsyncOperation> SceneManager::detail::Queue(int index, LoadSceneMode mode, bool async,
                                                                       std::string_view requested);
    friend std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name);
    friend Scene* SceneManager::GetActiveScene();
    friend bool SceneManager::SetActiveScene(Scene* scene);
    friend int SceneManager::sceneCount();
    friend Scene* SceneManager::GetSceneAt(int index);
    friend Scene* SceneManager::GetSceneByName(std::string_view name);
    friend Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded();
    friend Event<Scene*>& SceneManager::sceneUnloaded();
    friend Event<Scene*, Scene*>& SceneManager::activeSceneChanged();
    friend float Time::deltaTime();
    friend float Time::unscaledDeltaTime();
    friend float Time::time();
    friend double Time::timeAsDouble();
    friend float Time::unscaledTime();
    friend long long Time::frameCount();
    friend float Time::timeScale();
    friend void Time::SetTimeScale(float scale);
    friend float Time::fixedDeltaTime();
    friend void Time::SetFixedDeltaTime(float seconds);
    friend float Time::fixedTime();
    friend float Time::maximumDeltaTime();
    friend bool Time::inFixedTimeStep();

    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component* component);
    void SetActive(GameObject* go, bool value);
    void SetEnabled(Behaviour* behaviour, bool value);
    // False (and logged) while the object or the new parent is being destroyed.
    bool MayReparent(GameObject* go, Transform* newParent) const;
    void OnParentChanged(GameObject* go, Transform* oldParent);
    void QueueDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine, std::string name);
    std::shared_ptr<RoutineState> StartRoutineState(Behaviour* owner, Routine routine, std::string name);
    void StopRoutines(Behaviour* owner, const std::string* name);
    void Suspended(RoutineState& state);
    void Invoke(Behaviour* owner, std::string method, float delay);
    void CancelInvoke(Behaviour* owner, const std::string* method);
    bool IsInvoking(const Behaviour* owner, std::string_view method) const;
    GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
    void DontDestroyOnLoad(GameObject* go);
    void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);

    // Scene state.
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> buildList;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    std::unique_ptr<Scene> persistentScene;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;
    struct PendingLoad {
        int index = -1;
        std::string unloadName;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        long long dueFrame = 0;
    };
    std::vector<PendingLoad> pendingLoads;

    // Templates registered by path, built on first load.
    std::unordered_map<std::string, std::function<GameObject*()>> templateBuilders;
    std::unordered_map<std::string, GameObject*> templates;
    GameObject* LoadTemplate(std::string_view path);

    // Time.
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1.0f, fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
    // True while Step runs; a request made between frames belongs to the next one.
    bool inFrame = false;
    long long RequestFrame() const { return inFrame ? frameCount : frameCount + 1; }

    struct Scope;
    template <class F>
    void Guard(Component* c, const char* hook, F&& f);
    void ActivateComponent(Component* c);
    void DeactivateBehaviour(Behaviour* b);
    void RefreshActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
    void ApplyActiveChanges(const std::vector<GameObject*>& changed);
    void FlushAwake();
    void RunStarts();
    void RunList(std::vector<Behaviour*>& list, int slot, void (Behaviour::*hook)(), const char* hookName);
    void Compact(std::vector<Behaviour*>& list, int slot);
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void RunRoutines();
    void RunWaiting(WaitKind kind);
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool PredicateHolds(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void ReleaseRoutine(const std::shared_ptr<RoutineState>& state);
    void RunInvokes();
    void RunDestroys();
    void RunSceneLoads();
    void PerformLoad(PendingLoad& load);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunDestroyHook(Component* c);
    void MarkDestroyPending(GameObject* go);
    void RefreshDestroyPending(GameObject* go, bool parentPending);
    void MakeTemplate(GameObject* go);
    void DestroyRoots(Scene& scene);
    void RetireScene(std::unique_ptr<Scene> scene);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    Scene* SceneForNewObject();
    GameObject* CloneTree(const GameObject* original, Transform* parent, class CloneContext& ctx);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    std::vector<Behaviour*> lists_[3];
    std::size_t nulls_[3] = {0, 0, 0};
    std::vector<Ref<Behaviour>> needStart_;
    // Set when a behaviour may have become due for its Start (attached, awoken, enabled or
    // activated); while clear, the waiting ones need not be looked at.
    bool startsDue_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    int deferDepth_ = 0;
    int templateDepth_ = 0;
    Scene* buildingScene_ = nullptr;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<RoutineState>> routineSnapshot_;
    bool routineSnapshotBusy_ = false;
    class RoutineSnapshot {
    public:
        explicit RoutineSnapshot(Runtime& runtime);
        ~RoutineSnapshot();
        RoutineSnapshot(const RoutineSnapshot&) = delete;
        RoutineSnapshot& operator=(const RoutineSnapshot&) = delete;

    private:
        Runtime* owner_;
        std::vector<std::shared_ptr<RoutineState>> local_;

    public:
        std::vector<std::shared_ptr<RoutineState>>& list;
    };
    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string method;
        double due;
    };
    std::vector<PendingInvoke> invokes_;
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    double fixedAccumulator_ = 0;
    double virtualRealtime_ = 0;
    std::function<double()> realtimeSource_;
    Event<> inputStage_, animationStage_, frameBegin_;
    Event<> renderStage_;
    bool tearingDown_ = false;
};

} // namespace Engine
