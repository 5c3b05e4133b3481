#include "core/data/LoadingManager.h"

#include <algorithm>
#include <unordered_set>

#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "core/data/TableHost.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace OrvCore {

namespace {
std::string WithoutDataManager(std::string name) {
    static constexpr std::string_view kWord = "DataManager";
    for (std::size_t at = name.find(kWord); at != std::string::npos; at = name.find(kWord, at)) {
        name.erase(at, kWord.size());
    }
    return name;
}

std::string SecondsText(double seconds) {
    return Engine::Json::DoubleText(seconds);
}
} // namespace

bool LoadingManager::ShouldYield() {
    float now = Engine::Time::realtimeSinceStartup();
    if (now - lastYieldTime > 0.03f) {
        lastYieldTime = now;
        return true;
    }
    return false;
}

void LoadingManager::SetStepProgression(const std::string& text, bool append) {
    GetTableHost().SetStepProgression(text, append);
}

Engine::Routine LoadingManager::LoadAll(OnFinishedDelegate callback) {
    Engine::RoutineHandle handle = StartRoutine(LoadAllCo(std::move(callback)));
    mLoadAllCo = handle;
    co_await handle;
}

Engine::Routine LoadingManager::LoadOneDirect(IDataManager* table, std::string* logBuilder,
                                              OnFinishedDelegate callback) {
    co_await LoadOne(table, logBuilder);
    if (callback) {
        callback();
    }
}

void LoadingManager::Add(IDataManager* table) {
    LoadableList.push_back(table);
}

Engine::Routine LoadingManager::LoadAllCo(OnFinishedDelegate callback) {
    interrupted_ = false;
    doneLoading = false;
    currentLoadProgress = 0;
    isBusy = true;
    SetStepProgression("Waiting for next DataManager", false);
    loadLog_.clear();
    const double start = Engine::Time::realtimeSinceStartupAsDouble();

    Add(&FeatureGateDataManager::Instance());
    std::size_t i = 0;
    for (; i < LoadableList.size(); ++i) {
        co_await LoadOne(LoadableList[i], &loadLog_);
        if (interrupted_) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    if (!FeatureGatesLoadedEvent.Empty()) {
        FeatureGatesLoadedEvent.Invoke();
    }
    InitDataManagers();
    if (interrupted_) {
        co_return;
    }
    for (; i < LoadableList.size(); ++i) {
        co_await LoadOne(LoadableList[i], &loadLog_);
        if (interrupted_) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Debug::Log("EEEEEE : LoadAllDone\n" + loadLog_ + "\n" +
                       SecondsText(Engine::Time::realtimeSinceStartupAsDouble() - start));
    if (callback) {
        callback();
    }
    GetTableHost().ReleaseBlueprints();
    doneLoading = true;
    isBusy = false;
}

Engine::Routine LoadingManager::LoadOne(IDataManager* table, std::string* log) {
    if (!table) {
        Engine::Debug::LogWarning(Engine::Format(
            "Null data manager passed into LoadingManager.LoadOne() at load progress index {0}",
            currentLoadProgress));
    } else if (table->IsLoaded()) {
        Engine::Debug::LogWarning(Engine::Format("Skipping already loaded manager {0}", table->TypeName()));
    } else {
        const std::string name = table->TypeName();
        currentManager = table;
        const double start = Engine::Time::realtimeSinceStartupAsDouble();
        RJUtils::DebugLog("LoadingManager -- Loading " + name);
        CurrentLoadingJson = WithoutDataManager(name);
        const int failuresBefore = DataTables::FailureCount();
        co_await table->Load();
        currentManager = nullptr;
        if (!table->IsLoaded()) {
            // A table routine that ended without loading and without saying why (an error raised
            // inside a table's own routine) must stop the sequence like any unreadable table.
            if (!interrupted_ && DataTables::FailureCount() == failuresBefore) {
                DataTables::ReportParseFailure(table->FilePath());
            }
            co_return;
        }
        const std::string line =
            name + " Done : time = " + SecondsText(Engine::Time::realtimeSinceStartupAsDouble() - start);
        Engine::Debug::Log(line);
        if (log) {
            *log += line;
            *log += '\n';
        }
        SetStepProgression(" -- Done", true);
        ++loadingCount;
    }
    ++currentLoadProgress;
}

void LoadingManager::InterruptLoadingData() {
    interrupted_ = true;
    isBusy = false;
    if (mLoadAllCo) {
        StopRoutine(mLoadAllCo);
    }
    mLoadAllCo = {};
}

void LoadingManager::UnloadAll() {
    for (IDataManager* table : LoadableList) {
        if (table) {
            table->Unload();
        }
    }
    doneLoading = false;
}

void LoadingManager::SortLoadableListByDependencies() {
    std::vector<IDataManager*> output;
    std::unordered_set<IDataManager*> placed;
    std::unordered_set<IDataManager*> visiting;
    bool cycle = false;
    std::function<void(IDataManager*)> visit = [&](IDataManager* table) {
        if (placed.count(table)) {
            return;
        }
        if (table && !table->Dependencies().empty()) {
            visiting.insert(table);
            for (IDataManager* dependency : table->Dependencies()) {
                if (visiting.count(dependency)) {
                    Engine::Debug::LogError("DATA ERROR: dependency cycle between " + table->TypeName() +
                                            " and " +
                                            (dependency ? dependency->TypeName() : std::string("null")));
                    cycle = true;
                    continue;
                }
                visit(dependency);
            }
            visiting.erase(table);
        }
        if (placed.insert(table).second) {
            output.push_back(table);
        }
    };
    const std::vector<IDataManager*> current = LoadableList;
    for (IDataManager* table : current) {
        visit(table);
    }
    LoadableList = std::move(output);
    if (cycle) {
        DataTables::ShowDataError("Dependency cycle in the data tables");
    }
}

} // namespace OrvCore
