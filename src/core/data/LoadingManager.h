// The table loading manager: loads the feature-gate table alone, raises FeatureGatesLoadedEvent,
// registers every other table (some only behind their gate, then the game features' tables),
// sorts them so that each table's dependencies come first, and loads them in that order, as many
// a frame as fit in a frame's slice of real time.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/data/IDataManager.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"

namespace OrvCore {

// A callback list whose subscriptions may be added and removed from any thread; it is raised on
// the main thread.
class SharedEvent {
public:
    template <class... A> Engine::SubscriptionToken Subscribe(A&&... args) {
        std::lock_guard<std::mutex> lock(mutex_);
        return event_.Subscribe(std::forward<A>(args)...);
    }
    template <class... A> bool Unsubscribe(A&&... args) {
        std::lock_guard<std::mutex> lock(mutex_);
        return event_.Unsubscribe(std::forward<A>(args)...);
    }
    bool Empty() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return event_.Empty();
    }
    void Invoke() const {
        Engine::Event<> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = event_;
        }
        snapshot.Invoke();
    }

private:
    mutable std::mutex mutex_;
    Engine::Event<> event_;
};

// Seconds a full load spent on the features' set-up (the gate table's event) and on building the
// table list, for the start-up benchmark's breakdown.
struct LoadPhaseSeconds {
    double featureSetup = 0;
    double tableRegistry = 0;
};

class LoadingManager : public Singleton<LoadingManager> {
public:
    using OnFinishedDelegate = std::function<void()>;

    // Real time when ShouldYield last answered true.
    static inline float lastYieldTime = 0;
    // Seconds the last full load spent on the features' set-up and on the table list.
    static inline LoadPhaseSeconds lastPhases;
    // A slot that loading does not use (the callback is passed to LoadAll).
    OnFinishedDelegate OnFinishedCallback;
    // The tables to load, in load order. Never emptied: a second full load reloads what it holds.
    std::vector<IDataManager*> LoadableList;
    // Set when a full load has finished; cleared when a new one starts and by UnloadAll.
    static inline bool doneLoading = false;
    Engine::RoutineHandle mLoadAllCo;
    // The class name of the table being loaded without "DataManager" (CharacterDataManager gives
    // Character).
    std::string CurrentLoadingJson;
    // Dots that grow while a packed-file load waits.
    std::string CurrentJsonProgressDotCount;
    // Entries processed in the current load (loaded, skipped or null).
    int currentLoadProgress = 0;
    bool isBusy = false;
    // The table whose load routine is running; null between tables.
    IDataManager* currentManager = nullptr;
    // Raised once the feature-gate table has loaded, before the other tables are registered.
    SharedEvent FeatureGatesLoadedEvent;
    // Tables actually loaded by this manager.
    int loadingCount = 0;

    // Routine: the full load, remembered in mLoadAllCo; ends when it ends or is interrupted.
    Engine::Routine LoadAll(OnFinishedDelegate callback);
    // Routine: loads one table (when not loaded yet), then calls the callback.
    Engine::Routine LoadOneDirect(IDataManager* table, std::string* logBuilder, OnFinishedDelegate callback);

    // Appends a table (repeats are allowed; the sort removes them).
    void Add(IDataManager* table);
    // Replaces LoadableList with its dependency order: depth first, dependencies in declared
    // order, repeats once, unregistered dependencies inserted before the first table that needs
    // them. A dependency cycle is a data error.
    void SortLoadableListByDependencies();
    // Stops the running full load; tables already loaded stay loaded.
    void InterruptLoadingData();
    // Unloads every table of the list (the app reload calls it before a restart).
    void UnloadAll();
    // Registers the fixed list, the gated tables and the game features' tables, then sorts.
    void InitDataManagers();
    std::vector<IDataManager*>& GetLoadableList() { return LoadableList; }

    float GetLoadProgress() const { return static_cast<float>(currentLoadProgress); }
    int totalLoadProgress() const { return static_cast<int>(LoadableList.size()); }
    // Whether the last full load stopped on a table that could not be read.
    bool WasInterrupted() const { return interrupted_; }

    static bool IsDoneLoading() { return doneLoading; }
    // True, and lastYieldTime = now, when more than 0.03 s of real time has passed since
    // lastYieldTime. Table loading itself does not call it.
    static bool ShouldYield();

private:
    // What the end of a table's load needs of its start.
    struct TableLoad {
        IDataManager* table = nullptr;
        double start = 0;
        int failuresBefore = 0;
    };

    Engine::Routine LoadAllCo(OnFinishedDelegate callback);
    // Loads one table. A table read in this step (every table of the blueprint zip) costs no
    // routine: the answer is empty. Only a table whose own routine waits gets one, which ends the
    // load when that routine ends.
    Engine::Routine LoadOne(IDataManager* table, std::string* log);
    Engine::Routine FinishLoad(TableLoad load, Engine::Routine pending, std::string* log);
    void EndLoad(const TableLoad& load, std::string* log);
    bool WantsDoneLine(const std::string* log) const;
    void SetStepProgression(const std::string& text, bool append);

    bool interrupted_ = false;
    // Kept here, not in the routine: an interrupted routine's frame is destroyed while the table
    // routine it started still writes to the log.
    std::string loadLog_;
};

} // namespace OrvCore
