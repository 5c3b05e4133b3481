// The engine runtime: owns every object, its clock, its scenes and its templates, and runs the
// frame.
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

#include "engine/objects/Clock.h"
#include "engine/objects/Event.h"
#include "engine/objects/Resting.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneList.h"
#include "engine/objects/TemplateRegistry.h"

namespace Engine {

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

    // The parts the runtime owns. Time, SceneManager and Resources read and change them.
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    SceneList& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }

    // Real time since start-up (see Clock).
    void SetRealtimeSource(std::function<double()> source) { clock_.SetRealtimeSource(std::move(source)); }
    void AdvanceRealtime(double seconds) { clock_.AdvanceRealtime(seconds); }
    double Realtime() const { return clock_.Realtime(); }

    // Stages other engine parts hook into.
    Event<>& inputStage() { return inputStage_; }
    Event<>& animationStage() { return animationStage_; }
    // After LateUpdate, before end-of-frame routines: the UI canvases lay themselves out here.
    Event<>& renderStage() { return renderStage_; }
    Event<>& frameBegin() { return frameBegin_; }

    void SendApplicationPause(bool paused);
    // The app window gains or loses the input focus (another app or a system dialog in front).
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationQuit();

    // Object and routine counts, for tests and benchmarks.
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t RoutineCount() const;
    // The frame's three call lists: the behaviours that override Update, LateUpdate and
    // FixedUpdate, each in the order they were added.
    enum class FrameList { Update = 0, LateUpdate = 1, FixedUpdate = 2 };
    // Live entries of a call list.
    std::size_t FrameListSize(FrameList list) const;

    // Stops a started routine (the handle's state), wherever it runs.
    void StopRoutine(const std::shared_ptr<RoutineState>& state);

    // The runtime's side of the free functions of the same names (Find.h, Scene.h, Resources.h).
    void ForEachSceneObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);
    void DontDestroyOnLoad(GameObject* go);
    GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
    // Counts the moves of objects in the hierarchy (re-parenting), so that what is derived from
    // the hierarchy can tell when to derive it again.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

private:
    // The object model's entry points: game code reaches them through the public API of Object,
    // GameObject, Transform, Behaviour and the routines.
    friend class Object;
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;
    friend class Routine;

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

    struct Scope;
    template <class F>
    void Guard(Component* c, const char* hook, F&& f);
    void ActivateComponent(Component* c);
    void DeactivateBehaviour(Behaviour* b);
    void RefreshActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
    void ApplyActiveChanges(const std::vector<GameObject*>& changed);
    void FlushAwake();
    void RunStarts();
    // One of the frame's call lists: its behaviours in the order they were added. A behaviour
    // removed leaves a hole (its slot is -1), closed once holes make up a quarter of the list.
    // resting[i] mirrors entries[i]'s resting flag, so a pass steps over resting behaviours
    // without reading them.
    struct UpdateList {
        FrameList kind;
        unsigned hookMask;
        void (Behaviour::*hook)();
        const char* hookName;
        std::vector<Behaviour*> entries;
        std::vector<unsigned char> resting;
        std::size_t holes = 0;
    };
    friend void SetResting(Behaviour& behaviour, bool value);
    friend bool IsResting(const Behaviour& behaviour);
    void SetRestingOf(Behaviour* b, bool value);
    bool IsRestingOf(const Behaviour* b) const;
    void RunList(UpdateList& list);
    void Compact(UpdateList& list);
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
    void PerformLoad(SceneList::PendingLoad& load);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunDestroyHook(Component* c);
    void MarkDestroyPending(GameObject* go);
    void RefreshDestroyPending(GameObject* go, bool parentPending);
    void MakeTemplate(GameObject* go);
    void DestroyRoots(Scene& scene);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    GameObject* CloneTree(const GameObject* original, Transform* parent, class CloneContext& ctx);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    Clock clock_;
    SceneList scenes_;
    TemplateRegistry templates_;
    UpdateList updateList_{FrameList::Update, kHookUpdate, &Behaviour::Update, "Update", {}, {}};
    UpdateList lateUpdateList_{
        FrameList::LateUpdate, kHookLateUpdate, &Behaviour::LateUpdate, "LateUpdate", {}, {}};
    UpdateList fixedUpdateList_{
        FrameList::FixedUpdate, kHookFixedUpdate, &Behaviour::FixedUpdate, "FixedUpdate", {}, {}};
    UpdateList* const updateLists_[3] = {&updateList_, &lateUpdateList_, &fixedUpdateList_};
    std::vector<Ref<Behaviour>> needStart_;
    // Set when a behaviour may have become due for its Start (attached, awoken, enabled or
    // activated); while clear, the waiting ones need not be looked at.
    bool startsDue_ = false;
    std::uint64_t hierarchyVersion_ = 0;
    int deferDepth_ = 0;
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
    Event<> inputStage_, animationStage_, frameBegin_;
    Event<> renderStage_;
    bool tearingDown_ = false;
};

} // namespace Engine
